#include "WindowPlacement.h"

#include <algorithm>

namespace glimmet {

namespace {
int placeAlong(int cursor, int length, int screenStart, int screenLength) {
    int start = cursor - length / 2;
    if (start <= screenStart)
        start = screenStart + 1;
    if (start + length > screenStart + screenLength)
        start = screenStart + screenLength - length;
    return std::max(start, screenStart);
}
} // namespace

QPoint PlaceOnCursor(QPoint cursor, QSize size, QRect screen) {
    return QPoint(placeAlong(cursor.x(), size.width(), screen.x(), screen.width()),
                  placeAlong(cursor.y(), size.height(), screen.y(), screen.height()));
}

} // namespace glimmet
