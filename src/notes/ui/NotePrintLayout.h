#pragma once

#include "notes/Note.h"

class TfrmPrint;

// A note on paper, added to the print window's document under the kind word "Note": a shaded
// title, the importance line, a shaded table of the three dates, then the text line by line.
// first starts the document, continued starts a new page before the note, last finishes the
// document.
void AddNote(TfrmPrint& frm, const TNotes& note, bool first, bool continued, bool last);
