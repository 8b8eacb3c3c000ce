#pragma once

#include <QColor>
#include <QString>

namespace glimmet {

// The three looks of a note, chosen by the note file's extension.
enum class NoteKind { Normal, Important, Low };

// ".Note-Important" and ".Note-Low", spelt exactly so (case included); any other extension,
// ".Note-Normal" and none included, is a normal note.
NoteKind NoteKindOfPath(const QString& path);

// The window colour of each kind: yellow, red, grey.
QColor NoteColour(NoteKind kind);

// The note's name: the file name without its last extension.
QString NoteCaption(const QString& path);

} // namespace glimmet
