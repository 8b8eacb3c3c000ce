#pragma once

#include "NoteAppearance.h"

#include <QIcon>
#include <QPixmap>

namespace glimmet {

// Glimmet's pictures, drawn by resources/viewer/make-artwork.sh and built into the program.
// The icon of each kind (the normal note's is the program's icon) and the banner across the
// top of its window.
QIcon NoteIcon(NoteKind kind);
QPixmap NoteBanner(NoteKind kind);

} // namespace glimmet
