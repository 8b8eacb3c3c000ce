#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace glimmet {

// The top left corner of a window of the given outer size centred on the mouse cursor on the
// given screen area. It never starts on or before the screen's first column or row (one pixel in
// instead), and where it would stick out on the right or bottom it moves back so that its edge
// touches the screen's edge. A window larger than the screen keeps its top left corner (and so
// its caption bar) on the screen.
QPoint PlaceOnCursor(QPoint cursor, QSize size, QRect screen);

} // namespace glimmet
