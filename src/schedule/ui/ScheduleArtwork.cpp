/*
 * Draws the schedule's pictures with QPainter instead of loading them: four 32-pixel group
 * pictures, a 12-pixel bullet and a 64-pixel paper tile. Each draw function starts from a fresh
 * image, turns on antialiasing for the pictures, and paints shapes back to front so that later
 * shapes cover earlier ones. Pictures and BackgroundTile each draw their images once, on the first
 * call, into function-local statics. After that they return references to those same stored
 * images.
 */
#include "schedule/ui/ScheduleArtwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace ScheduleArtwork {

namespace {

// Both pictures are square, and every coordinate in the draw functions below is in pixels of these
// sizes, so changing a size without scaling the coordinates crops or shrinks the drawing.
constexpr int GroupSize = 32;
constexpr int BulletSize = 12;

// The premultiplied ARGB format keeps the alpha channel, so the transparent corners and the
// antialiased edges blend with whatever the image is drawn over.
QImage blank(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A clipboard with three ticked lines.
QImage drawTasks() {
    QImage image = blank(GroupSize);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Coordinates ending in .5 put a thin stroke in the middle of a pixel row rather than on the
    // border between two rows, which keeps edges sharp.
    p.setPen(QPen(QColor(90, 60, 30), 1.2));
    p.setBrush(QColor(176, 124, 70));
    p.drawRoundedRect(QRectF(5.5, 3.5, 21, 27), 2, 2);
    p.setPen(QPen(QColor(150, 150, 150), 0.8));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8.5, 7.5, 15, 20));
    p.setPen(QPen(QColor(80, 80, 80), 1));
    p.setBrush(QColor(200, 200, 210));
    p.drawRoundedRect(QRectF(11.5, 1.5, 9, 5), 1.5, 1.5);
    // Three rows 5.5 pixels apart, at y 12, 17.5 and 23. Each row is a green tick followed by a
    // blue line.
    for (int row = 0; row < 3; ++row) {
        const double y = 12 + row * 5.5;
        p.setPen(QPen(QColor(20, 140, 40), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(10, y), QPointF(11.5, y + 1.5), QPointF(14, y - 1.5)}));
        p.setPen(QPen(QColor(60, 60, 160), 1.2));
        p.drawLine(QPointF(15.5, y), QPointF(21.5, y));
    }
    return image;
}

// A red alarm clock with two bells.
QImage drawAlarms() {
    QImage image = blank(GroupSize);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(120, 10, 10), 1));
    p.setBrush(QColor(220, 40, 40));
    // QPainter takes angles in sixteenths of a degree. The left bell's half-disc spans 30 to 210
    // degrees and the right one -30 to 150, so the two tilt away from each other.
    p.drawChord(QRectF(3, 2, 11, 11), 30 * 16, 180 * 16);
    p.drawChord(QRectF(18, 2, 11, 11), -30 * 16, 180 * 16);
    // The legs and bells are painted before the face, so the face covers their inner ends.
    p.setPen(QPen(QColor(60, 60, 60), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 26), QPointF(7, 30));
    p.drawLine(QPointF(22, 26), QPointF(25, 30));
    // The gradient's centre (14, 14) lies up and to the left of the face's centre (16, 17), so the
    // bright spot is off-centre. It darkens over a 14-pixel radius.
    QRadialGradient face(QPointF(14, 14), 14);
    face.setColorAt(0, QColor(240, 70, 60));
    face.setColorAt(1, QColor(170, 20, 20));
    p.setPen(QPen(QColor(110, 10, 10), 1));
    p.setBrush(face);
    p.drawEllipse(QRectF(4.5, 5.5, 23, 23));
    p.setBrush(QColor(255, 252, 240));
    p.setPen(QPen(QColor(120, 120, 120), 0.8));
    p.drawEllipse(QRectF(8, 9, 16, 16));
    p.setPen(QPen(Qt::black, 1.6, Qt::SolidLine, Qt::RoundCap));
    // Both hands start at the dial's centre (16, 17): one points straight up, the other down to
    // the right.
    p.drawLine(QPointF(16, 17), QPointF(16, 11.5));
    p.drawLine(QPointF(16, 17), QPointF(20, 19));
    return image;
}

// An appointment book: a calendar leaf with rings and a red day.
QImage drawAppointments() {
    QImage image = blank(GroupSize);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(70, 70, 90), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(3.5, 5.5, 25, 24), 2, 2);
    p.setBrush(QColor(40, 90, 200));
    p.drawRect(QRectF(3.5, 5.5, 25, 7));
    p.setPen(QPen(QColor(90, 90, 90), 1.6, Qt::SolidLine, Qt::RoundCap));
    // Three rings at x 9, 16 and 23, each running from y 3 to y 8 across the blue band's top edge.
    for (double x : {9.0, 16.0, 23.0})
        p.drawLine(QPointF(x, 3), QPointF(x, 8));
    p.setPen(Qt::NoPen);
    // A 3-by-4 grid of cells. Only row 1, column 2 is red, at x 6.5 + 2 × 5.5 = 17.5 and y 15 +
    // 4.5 = 19.5.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column) {
            const bool today = row == 1 && column == 2;
            p.setBrush(today ? QColor(220, 30, 30) : QColor(170, 180, 200));
            p.drawRect(QRectF(6.5 + column * 5.5, 15 + row * 4.5, 3.5, 3));
        }
    return image;
}

// A yellow note with a folded corner.
QImage drawNotes() {
    QImage image = blank(GroupSize);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The outline cuts off the lower right corner diagonally, from (27, 22) to (21, 28). The
    // darker triangle drawn on that cut is the fold.
    QPainterPath sheet;
    sheet.moveTo(5, 4);
    sheet.lineTo(27, 4);
    sheet.lineTo(27, 22);
    sheet.lineTo(21, 28);
    sheet.lineTo(5, 28);
    sheet.closeSubpath();
    QLinearGradient paper(0, 4, 0, 28);
    paper.setColorAt(0, QColor(255, 245, 140));
    paper.setColorAt(1, QColor(245, 220, 80));
    p.setPen(QPen(QColor(150, 120, 20), 1));
    p.setBrush(paper);
    p.drawPath(sheet);
    p.setBrush(QColor(220, 190, 60));
    p.drawPolygon(QPolygonF({QPointF(27, 22), QPointF(21, 22), QPointF(21, 28)}));
    p.setPen(QPen(QColor(130, 110, 60), 1));
    for (int row = 0; row < 4; ++row)
        p.drawLine(QPointF(8, 9.5 + row * 4), QPointF(row == 3 ? 18 : 24, 9.5 + row * 4));
    return image;
}

// A small green ball.
QImage drawBullet() {
    QImage image = blank(BulletSize);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The highlight at (4.5, 4.5) lies up and to the left of the ball's centre (6, 6). The colour
    // reaches mid-green at 3 pixels and the dark stop at 6.
    QRadialGradient ball(QPointF(4.5, 4.5), 6);
    ball.setColorAt(0, QColor(200, 255, 200));
    ball.setColorAt(0.5, QColor(40, 170, 60));
    ball.setColorAt(1, QColor(10, 90, 30));
    p.setPen(Qt::NoPen);
    p.setBrush(ball);
    p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
    return image;
}

// Light paper with a faint weave, seamless when tiled.
QPixmap drawTile() {
    // An opaque format is used because the tile covers the whole background. The spacing of 8
    // divides 64 evenly, so lines fall at 0 to 56, and the next tile's line at 64 continues the
    // pattern without a seam.
    constexpr int size = 64;
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(QColor(253, 251, 243));
    QPainter p(&image);
    p.setPen(QPen(QColor(238, 234, 220), 1));
    for (int i = 0; i < size; i += 8) {
        p.drawLine(0, i, size, i);
        p.drawLine(i, 0, i, size);
    }
    p.setPen(QPen(QColor(246, 243, 232), 1));
    // Paler rows at 4, 12 … 60 halve the horizontal spacing, and they also repeat every 8 pixels,
    // so the tile still joins seamlessly.
    for (int i = 4; i < size; i += 8)
        p.drawLine(0, i, size, i);
    return QPixmap::fromImage(image);
}

} // namespace

// The five images are drawn on the first call only. The initializer follows the order the header
// gives: tasks, alarms, appointments, notes, bullet.
const SchedulePictures& Pictures() {
    static const SchedulePictures pictures = {drawTasks(), drawAlarms(), drawAppointments(),
                                              drawNotes(), drawBullet()};
    return pictures;
}

// Drawn once like Pictures; every call returns a reference to the same stored tile.
const QPixmap& BackgroundTile() {
    static const QPixmap tile = drawTile();
    return tile;
}

} // namespace ScheduleArtwork
