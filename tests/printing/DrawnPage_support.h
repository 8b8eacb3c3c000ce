#pragma once

#include <QColor>
#include <QFont>
#include <QLineF>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QStringList>

class QPicture;
class TPagePrinter;

// What a page picture draws, read back by replaying it on a recording device, in the page
// printer's own device units.
struct DrawnText {
    QString text;
    QPointF baseline; // where the text starts, on its baseline
    QFont font;
    QColor color;
};

struct DrawnRect {
    QRectF rect;
    QColor fill; // invalid when not filled
    bool outlined = false;
};

struct DrawnPage {
    QList<DrawnText> texts; // in drawing order
    QList<DrawnRect> rects;
    QList<QLineF> lines;

    // Texts sharing a baseline, left to right, joined with " | "; lines from the top.
    QStringList textLines() const;
    // The texts whose baseline lies between top and bottom.
    QList<DrawnText> textsBetween(double top, double bottom) const;
    const DrawnText* find(const QString& text) const;
};

DrawnPage ReadPage(const QPicture& page);
// What the page printer draws for a page on a painter (as the preview and a print run do).
DrawnPage ReadDrawnPage(const TPagePrinter& printer, int page);
