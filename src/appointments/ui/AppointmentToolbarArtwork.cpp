/*
 * Draws each toolbar picture onto a transparent, antialiased 32 x 32 pixmap and wraps it in an
 * icon. Every picture first paints one or two calendar sheets through drawSheet, each at its own
 * place and size, and then paints the command's sign over them. Icon draws anew on every call and
 * caches nothing.
 */
#include "appointments/ui/AppointmentToolbarArtwork.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

const QColor kInk(60, 60, 60);
const QColor kSheet(250, 250, 245);
const QColor kBinding(190, 40, 40);

// Round joins and caps give soft ends to the short thick strokes the signs are made of.
QPen pen(const QColor& colour, double width = 1.6) {
    QPen p(colour, width);
    p.setJoinStyle(Qt::RoundJoin);
    p.setCapStyle(Qt::RoundCap);
    return p;
}

// A calendar sheet with a red binding and a grid of days, in a 32 x 32 square.
void drawSheet(QPainter& p, const QRectF& r, bool grid) {
    p.setPen(pen(kInk, 1.2));
    p.setBrush(kSheet);
    p.drawRoundedRect(r, 2, 2);
    p.setBrush(kBinding);
    // The binding covers the top 22% of the sheet, drawn over its top edge.
    p.drawRect(QRectF(r.left(), r.top(), r.width(), r.height() * 0.22));
    p.setPen(pen(kInk.lighter(170), 1.0));
    // With grid the sheet gets four rows of dots, otherwise three. For the ForDay sheet (3, 3, 26,
    // 26), the dots start at y 13.32 and step 3.92. Across, they sit at x 6, 12.67, 19.33 and 26.
    const int rows = grid ? 4 : 3;
    const double top = r.top() + r.height() * 0.32;
    const double step = (r.bottom() - top - 2) / rows;
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < 4; ++j)
            p.drawPoint(QPointF(r.left() + 3 + j * (r.width() - 6) / 3, top + i * step + 2));
}

// The grey body spans 35% to 80% of the height. The white paper above it is drawn after the body,
// as is the output tray from 70% down, so the tray covers the body's lower part.
void drawPrinter(QPainter& p, const QRectF& r) {
    p.setPen(pen(kInk, 1.2));
    p.setBrush(QColor(200, 200, 200));
    p.drawRoundedRect(QRectF(r.left(), r.top() + r.height() * 0.35, r.width(), r.height() * 0.45),
                      2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(r.left() + r.width() * 0.2, r.top(), r.width() * 0.6, r.height() * 0.35));
    p.drawRect(QRectF(r.left() + r.width() * 0.2, r.top() + r.height() * 0.7, r.width() * 0.6,
                      r.height() * 0.3));
}

QPixmap draw(AppointmentToolbarArtwork::Picture picture) {
    using namespace AppointmentToolbarArtwork;
    // Starts fully transparent so only the drawn shapes show on the toolbar.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (picture) {
    case New:
        drawSheet(p, QRectF(3, 5, 22, 24), false);
        p.setPen(pen(QColor(30, 140, 40), 3));
        p.drawLine(QPointF(24, 16), QPointF(24, 30));
        p.drawLine(QPointF(17, 23), QPointF(31, 23));
        break;
    case Edit:
        drawSheet(p, QRectF(3, 5, 22, 24), false);
        p.setPen(pen(QColor(200, 150, 30), 3.5));
        p.drawLine(QPointF(14, 28), QPointF(29, 11));
        p.setPen(pen(kInk, 1.5));
        p.drawLine(QPointF(12, 30), QPointF(14, 28));
        break;
    case Delete:
        drawSheet(p, QRectF(3, 5, 22, 24), false);
        p.setPen(pen(QColor(200, 30, 30), 3));
        p.drawLine(QPointF(17, 17), QPointF(29, 29));
        p.drawLine(QPointF(29, 17), QPointF(17, 29));
        break;
    case EMail: {
        // A smaller sheet sits top left, leaving room for the envelope that overlaps its lower
        // right.
        drawSheet(p, QRectF(2, 2, 18, 20), false);
        const QRectF envelope(9, 15, 21, 14);
        p.setPen(pen(kInk, 1.2));
        p.setBrush(QColor(255, 250, 220));
        p.drawRect(envelope);
        QPainterPath flap;
        flap.moveTo(envelope.topLeft());
        // The flap is a V from the top corners to one pixel below the envelope's centre.
        flap.lineTo(envelope.center().x(), envelope.center().y() + 1);
        flap.lineTo(envelope.topRight());
        p.drawPath(flap);
        break;
    }
    case Print:
        drawSheet(p, QRectF(8, 1, 16, 16), false);
        drawPrinter(p, QRectF(3, 14, 26, 16));
        break;
    case Preview:
        drawSheet(p, QRectF(3, 3, 20, 24), false);
        p.setPen(pen(kInk, 2));
        p.setBrush(QColor(180, 220, 255, 160));
        p.drawEllipse(QPointF(19, 18), 6, 6);
        p.setPen(pen(kInk, 3));
        p.drawLine(QPointF(23.5, 22.5), QPointF(29, 28));
        break;
    case ForDay:
        // The only sheet drawn with four rows of dots. The red square on it marks one day.
        drawSheet(p, QRectF(3, 3, 26, 26), true);
        p.setPen(pen(kBinding, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(13, 15, 7, 6));
        break;
    case PrintAll:
        // The back sheet is drawn first so the front one overlaps it, and the two read as a stack
        // above the printer.
        drawSheet(p, QRectF(11, 0, 14, 14), false);
        drawSheet(p, QRectF(7, 2, 14, 14), false);
        drawPrinter(p, QRectF(3, 14, 26, 16));
        break;
    }
    return pixmap;
}

} // namespace

namespace AppointmentToolbarArtwork {

// Each call paints a new pixmap, so callers that want to share an icon keep their own copy.
QIcon Icon(Picture picture) {
    return QIcon(draw(picture));
}

} // namespace AppointmentToolbarArtwork
