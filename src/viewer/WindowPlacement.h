#pragma once

#include <QList>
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

// The top left corner moved as little as needed for the window to lie on the screen area; a
// window larger than the screen keeps its top left corner on it.
QPoint KeepOnScreen(QPoint topLeft, QSize size, QRect screen);

// How far each further note window stands down and to the right of the one before: far enough
// that the caption of the one underneath can be read.
inline constexpr int kCascadeStep = 24;

// Where a new note window goes when other note windows are open, their top left corners at
// taken: the number of steps along the diagonal through its first place (down and to the right
// when positive, up and to the left when negative). A place is taken when another window's
// corner is less than a step away from it both across and down. The first free place wins:
// the first place itself, then further down as long as the window stays on the screen, then
// further up. When every place is taken, the first place.
int CascadeSteps(QPoint first, QSize size, const QList<QPoint>& taken, QRect screen,
                 int step = kCascadeStep);

} // namespace glimmet
