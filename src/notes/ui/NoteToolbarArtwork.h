#pragma once

#include <QIcon>

// The pictures of the Notes page's toolbar buttons and menu items, drawn by our own code.
namespace NoteToolbarArtwork {

enum Picture { New, Edit, Delete, EMail, Print, Preview, PrintAll };

QIcon Icon(Picture picture);

} // namespace NoteToolbarArtwork
