/*
 * Draws the Notes page's toolbar and menu icons with QPainter. Each picture is built in a 32-unit
 * square from a few shapes: a note sheet, a plus sign, a pencil, a cross, an envelope, a printer
 * and a magnifier. Icon renders the same drawing at 16, 24 and 32 pixels by scaling the painter,
 * so every size comes from one set of coordinates.
 */
#include "notes/ui/NoteToolbarArtwork.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

const QColor kPaper(255, 236, 110);
const QColor kInk(60, 60, 60);

// Widths are in the 32-unit drawing space, so strokes shrink along with the icon.
QPen pen(const QColor& colour, double width = 1.4) {
    QPen p(colour, width);
    p.setJoinStyle(Qt::RoundJoin);
    p.setCapStyle(Qt::RoundCap);
    return p;
}

// A yellow note with a folded corner and a few lines of text, in a 32 x 32 square.
void drawNote(QPainter& p, const QRectF& r, const QColor& paper = kPaper) {
    QPainterPath sheet;
    // For a sheet 20 units wide the fold is 5.6 units, cut from the top-right corner.
    const double fold = r.width() * 0.28;
    sheet.moveTo(r.topLeft());
    sheet.lineTo(r.right() - fold, r.top());
    sheet.lineTo(r.right(), r.top() + fold);
    sheet.lineTo(r.bottomRight());
    sheet.lineTo(r.bottomLeft());
    sheet.closeSubpath();
    p.setPen(pen(kInk));
    p.setBrush(paper);
    p.drawPath(sheet);
    // darker(125) divides the paper's brightness by 1.25 for the folded flap.
    p.setBrush(paper.darker(125));
    QPainterPath corner;
    corner.moveTo(r.right() - fold, r.top());
    corner.lineTo(r.right() - fold, r.top() + fold);
    corner.lineTo(r.right(), r.top() + fold);
    corner.closeSubpath();
    p.drawPath(corner);
    p.setPen(pen(kInk.lighter(150), 1.0));
    // Text lines start below the fold, every 4 units and 3 units inside each edge. For
    // QRectF(4,3,20,25) with fold 5.6 they fall at y = 11.6, 15.6, 19.6 and 23.6, and stop before
    // 25, which is the bottom (28) minus 3.
    for (double y = r.top() + fold + 3; y < r.bottom() - 3; y += 4)
        p.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 3, y));
}

void drawPlus(QPainter& p, const QPointF& c, double size) {
    p.setPen(pen(QColor(20, 130, 40), 3.2));
    p.drawLine(QPointF(c.x() - size, c.y()), QPointF(c.x() + size, c.y()));
    p.drawLine(QPointF(c.x(), c.y() - size), QPointF(c.x(), c.y() + size));
}

void drawPencil(QPainter& p) {
    p.save();
    // The pencil is drawn around its own origin, then moved to (20,20) and turned 45 degrees; save
    // and restore keep this transform out of the shapes drawn later.
    p.translate(20, 20);
    p.rotate(45);
    p.setPen(pen(kInk, 1.0));
    p.setBrush(QColor(230, 160, 40));
    p.drawRect(QRectF(-3, -13, 6, 18));
    p.setBrush(QColor(240, 210, 170));
    QPainterPath tip;
    tip.moveTo(-3, 5);
    tip.lineTo(3, 5);
    tip.lineTo(0, 11);
    tip.closeSubpath();
    p.drawPath(tip);
    p.setBrush(QColor(230, 120, 140));
    p.drawRect(QRectF(-3, -16, 6, 3));
    p.restore();
}

void drawCross(QPainter& p, const QPointF& c, double size) {
    p.setPen(pen(QColor(210, 30, 30), 3.6));
    p.drawLine(c + QPointF(-size, -size), c + QPointF(size, size));
    p.drawLine(c + QPointF(-size, size), c + QPointF(size, -size));
}

void drawEnvelope(QPainter& p) {
    const QRectF r(3, 8, 26, 17);
    p.setPen(pen(kInk));
    p.setBrush(QColor(250, 250, 245));
    p.drawRect(r);
    // The flap lines meet at (16, 18.5), 2 units below the envelope's centre, and the seal sits 1
    // unit lower at (16, 19.5).
    p.drawLine(r.topLeft(), QPointF(r.center().x(), r.center().y() + 2));
    p.drawLine(r.topRight(), QPointF(r.center().x(), r.center().y() + 2));
    p.setBrush(QColor(210, 40, 40));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(r.center().x(), r.center().y() + 3), 2.5, 2.5);
}

void drawPrinter(QPainter& p) {
    p.setPen(pen(kInk));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 3, 14, 10));
    p.setBrush(QColor(175, 180, 190));
    p.drawRoundedRect(QRectF(3, 12, 26, 11), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 19, 14, 10));
    p.setPen(pen(kInk.lighter(150), 1.0));
    p.drawLine(QPointF(11, 23), QPointF(21, 23));
    p.drawLine(QPointF(11, 26), QPointF(19, 26));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 180, 60));
    p.drawEllipse(QPointF(25, 15.5), 1.4, 1.4);
}

void drawMagnifier(QPainter& p) {
    p.setPen(pen(kInk, 3.0));
    p.drawLine(QPointF(20, 20), QPointF(28, 28));
    p.setPen(pen(kInk, 1.8));
    p.setBrush(QColor(200, 230, 255, 200));
    p.drawEllipse(QPointF(15, 15), 7, 7);
}

void draw(QPainter& p, NoteToolbarArtwork::Picture picture) {
    using namespace NoteToolbarArtwork;
    switch (picture) {
    case New:
        drawNote(p, QRectF(4, 3, 20, 25));
        drawPlus(p, QPointF(24, 23), 5);
        break;
    case Edit:
        drawNote(p, QRectF(3, 3, 20, 25));
        drawPencil(p);
        break;
    case Delete:
        drawNote(p, QRectF(4, 3, 20, 25));
        drawCross(p, QPointF(23, 22), 5);
        break;
    case EMail:
        drawEnvelope(p);
        break;
    case Print:
        drawPrinter(p);
        break;
    case Preview:
        drawNote(p, QRectF(3, 3, 20, 25), QColor(250, 250, 250));
        drawMagnifier(p);
        break;
    case PrintAll:
        // Two sheets offset by 4 units form a stack; the printer is then scaled to 80% and shifted
        // so that it overlaps their lower part.
        drawNote(p, QRectF(10, 1, 17, 21));
        drawNote(p, QRectF(6, 5, 17, 21));
        p.save();
        p.translate(4, 6);
        p.scale(0.8, 0.8);
        drawPrinter(p);
        p.restore();
        break;
    }
}

} // namespace

namespace NoteToolbarArtwork {

QIcon Icon(Picture picture) {
    QIcon icon;
    for (int size : {16, 24, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // At 16 pixels the factor is 0.5, halving every coordinate and pen width of the 32-unit
        // drawing.
        p.scale(size / 32.0, size / 32.0);
        draw(p, picture);
        // Painting is finished before the pixmap is handed to the icon.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace NoteToolbarArtwork
