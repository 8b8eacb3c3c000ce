#pragma once

#include "notes/Note.h"

class PrintDocument;

// A note on paper, added to a print document under the kind word "Note": a shaded title, the
// importance line, a shaded table of the three dates, then the text line by line. first starts
// the document, continued starts a new page before the note, last finishes the document.
void AddNote(PrintDocument& doc, const TNotes& note, bool first, bool continued, bool last);
