#pragma once

#include <QByteArray>
#include <QString>

namespace glimmet {

// The text of a note file as the reader shows it. The organizer writes note files in UTF-8;
// files from its 1998 predecessor are in the Windows ANSI code page, so bytes that are not valid
// UTF-8 are read as Windows-1252. A leading UTF-8 byte order mark is not part of the note.
QString DecodeNoteBytes(const QByteArray& bytes);

// Windows-1252 bytes as text; the five bytes without a character give the C1 control of the
// same number, as Windows does.
QString DecodeWindows1252(QByteArrayView bytes);

// The same text with every line break (CR LF, CR or LF) written as one LF, the form the memo
// takes. Nothing else changes: TABs, blanks and a last line break stay.
QString WithUnixLineBreaks(const QString& text);

} // namespace glimmet
