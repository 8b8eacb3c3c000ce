#pragma once

#include "TfrmGlimmet.h"

#include <QStringList>

#include <memory>

namespace glimmet {

// The program's title, also the caption of its message boxes.
inline constexpr char kApplicationTitle[] = "Glimmet";

// What the reader does with its arguments (the program name left out): the first names the note
// file, the rest are ignored. Returns the shown window, or nothing when the program is to end:
// at once and silently without an argument, after a message when the file is missing or
// cannot be read.
std::unique_ptr<TfrmGlimmet> StartGlimmet(const QStringList& arguments);

} // namespace glimmet
