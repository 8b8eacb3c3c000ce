#pragma once

#include "notes/Note.h"

#include <QString>
#include <QStringList>

// The texts the Notes page, the note's print-out and its mail show.

// A date in the user's short date format.
QString ShortDateText(TDateTime value);

// The list's picture of a note: 0 Important, 1 Normal, 2 Low (anything else has none).
int NoteImageIndex(qint32 importance);
// The Priority cell, which follows the picture: "Important", "Normal", "Low", else empty.
QString ImportanceWord(qint32 importance);

// The list's columns, in order.
enum NoteColumn { NoteName, NotePriority, NoteDateEntered, NoteLastModified, NoteLastRead };
constexpr int NoteColumnCount = 5;
QString NoteColumnCaption(int column);
int NoteColumnInitialWidth(int column);
QString NoteColumnText(const TNotes& note, int column);

// The detail view's lines: the text cut at each CR (a CR LF ends one line; the text after the
// last line break is a line when it is not empty), every TAB shown as seven spaces.
QStringList NoteTextLines(const QString& contents);

// The print-out's importance line: "High priority", "Low priority", else "Normal priority".
QString PrintedImportanceLine(qint32 importance);
// The print-out's body lines: the text cut at each CR LF or LF CR pair (a lone CR or LF stays
// inside its line); a line break at the very end starts no further line.
QStringList PrintedNoteLines(const QString& contents);

// The mail of a note: subject "Dorvane 98 Note : " and the name; the progress window's title
// "Note: " and the name. The body is the note's text unchanged.
QString NoteMailSubject(const TNotes& note);
QString NoteMailCaption(const TNotes& note);
