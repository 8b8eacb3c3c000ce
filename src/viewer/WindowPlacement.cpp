/*
 * Screen geometry for note windows: centring on the cursor, pulling a top left back onto the
 * screen, and counting cascade steps past taken places.
 */
#include "WindowPlacement.h"

#include <algorithm>

namespace glimmet {

namespace {
// With cursor 100, length 215 and a screen starting at 0, the start -7 is raised to 1. Near the
// far end the window is pulled back to meet the edge. The final max keeps a window longer than the
// screen at the screen's start.
int placeAlong(int cursor, int length, int screenStart, int screenLength) {
    int start = cursor - length / 2;
    if (start <= screenStart)
        start = screenStart + 1;
    if (start + length > screenStart + screenLength)
        start = screenStart + screenLength - length;
    return std::max(start, screenStart);
}

int keepAlong(int start, int length, int screenStart, int screenLength) {
    start = std::min(start, screenStart + screenLength - length);
    return std::max(start, screenStart);
}
} // namespace

QPoint PlaceOnCursor(QPoint cursor, QSize size, QRect screen) {
    return QPoint(placeAlong(cursor.x(), size.width(), screen.x(), screen.width()),
                  placeAlong(cursor.y(), size.height(), screen.y(), screen.height()));
}

QPoint KeepOnScreen(QPoint topLeft, QSize size, QRect screen) {
    return QPoint(keepAlong(topLeft.x(), size.width(), screen.x(), screen.width()),
                  keepAlong(topLeft.y(), size.height(), screen.y(), screen.height()));
}

int CascadeSteps(QPoint first, QSize size, const QList<QPoint>& taken, QRect screen, int step) {
    const auto isTaken = [&](QPoint place) {
        return std::any_of(taken.begin(), taken.end(), [&](QPoint corner) {
            return qAbs(corner.x() - place.x()) < step && qAbs(corner.y() - place.y()) < step;
        });
    };
    // A place counts as taken when another corner lies less than one step away on both axes. A
    // step of 0 or less gives 0.
    if (step <= 0 || !isTaken(first))
        return 0;
    for (const int direction : {1, -1}) {
        // With first at (100,100) and step 20, the loop tries (120,120), (140,140) and so on until
        // the window would leave the screen, then tries (80,80) and onward the same way.
        for (int steps = direction;; steps += direction) {
            const QPoint place = first + QPoint(steps, steps) * step;
            if (!screen.contains(QRect(place, size)))
                break;
            if (!isTaken(place))
                return steps;
        }
    }
    // If no free place fits on the screen, the window stays at its first place.
    return 0;
}

} // namespace glimmet
