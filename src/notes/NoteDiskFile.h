#pragma once

#include "notes/Note.h"

#include <QByteArray>
#include <QString>

// A note as a file of its own, the form in which it is dragged out of the organizer and which
// the note reader opens. The name and importance travel in the file's name:
// "<name>.Note-Important", ".Note-Normal" or ".Note-Low".

// ".Note-Important" for 1, ".Note-Low" for 3, ".Note-Normal" for any other importance.
QString NoteFileExtension(qint32 importance);

// The name followed by the extension, without the characters " * / : < > ? \ | anywhere (every
// other character stays). A name of nothing but those characters leaves just the extension.
QString NoteFileName(const TNotes& note);

// "Date entered: ", the entry date in the short date format, CR LF, CR LF, then the note's text
// exactly as stored, in UTF-8; nothing follows the text.
QByteArray NoteFileContent(const TNotes& note);

// Writes the note's file into folder (created when missing), replacing a file of the same name,
// and returns its full path. Raises DataFileError when the file cannot be written.
QString WriteNoteFile(const TNotes& note, const QString& folder);
