/*
 * Replays a page onto a paint device whose engine paints nothing. Instead, the engine appends each
 * text, rectangle and line it receives to a DrawnPage, mapped through the painter's combined
 * transform into the page printer's device units. ReadPage plays a stored QPicture through
 * TPagePrinter::PlayPage, and ReadDrawnPage has the printer draw the page straight onto the
 * painter. Both run at UnitsPerInch, so their results can be compared item by item. DrawnPage's
 * helpers then group texts into rows by baseline, filter them by height, or look one up by its
 * text.
 */
#include "DrawnPage_support.h"

#include "printing/TPagePrinter.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPicture>

#include <algorithm>
#include <array>
#include <map>

namespace {

// Declares every feature, so QPainter hands paths, polygons and text items straight to these
// overrides. It writes into a DrawnPage it does not own, which must outlive it.
class RecordingEngine : public QPaintEngine {
public:
    explicit RecordingEngine(DrawnPage& page) : QPaintEngine(AllFeatures), m_page(page) {}

    // Painter state is never stored here; each record step reads pen, brush and transform from the
    // painter at the moment of the call.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    Type type() const override { return User; }
    // Pixmaps are accepted and dropped, so images never appear in a DrawnPage.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    // Rectangles reach the engine as paths or polygons, depending on how they were drawn.
    void drawPath(const QPainterPath& path) override {
        // A two-element path whose second element is a line-to is one segment and is filed under
        // lines; any other path, a closed rectangle for example, is kept as its bounding
        // rectangle.
        if (path.elementCount() == 2 && path.elementAt(1).isLineTo())
            drawLines(std::array{QLineF(path.elementAt(0), path.elementAt(1))}.data(), 1);
        else
            record(path.boundingRect());
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override {
        // Two points make a line; more points are reduced to their bounding box, so a four-point
        // rectangle outline becomes one DrawnRect.
        if (count == 2)
            drawLines(std::array{QLineF(points[0], points[1])}.data(), 1);
        else
            record(QPolygonF(QList<QPointF>(points, points + count)).boundingRect());
    }

    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        // The item position is in logical coordinates and is mapped to device units; the colour
        // kept is the pen's, which text is drawn with.
        m_page.texts.append({item.text(), painter()->combinedTransform().map(p), item.font(),
                             painter()->pen().color()});
    }

    void drawRects(const QRectF* rects, int count) override {
        for (int i = 0; i < count; ++i)
            record(rects[i]);
    }

    void drawLines(const QLineF* lines, int count) override {
        for (int i = 0; i < count; ++i)
            m_page.lines.append(painter()->combinedTransform().map(lines[i]));
    }

private:
    // A rectangle counts as filled only when the brush has a style, otherwise its fill stays an
    // invalid QColor; it counts as outlined whenever the pen is not Qt::NoPen.
    void record(const QRectF& rect) {
        const QBrush brush = painter()->brush();
        m_page.rects.append({painter()->combinedTransform().mapRect(rect),
                             brush.style() == Qt::NoBrush ? QColor() : brush.color(),
                             painter()->pen().style() != Qt::NoPen});
    }

    DrawnPage& m_page;
};

// A paint device whose resolution is TPagePrinter::UnitsPerInch, so a painter on it works in the
// printer's own units; the engine is mutable because paintEngine() is const.
class RecordingDevice : public QPaintDevice {
public:
    explicit RecordingDevice(DrawnPage& page) : m_engine(page) {}
    QPaintEngine* paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return 100000;
        case PdmWidthMM:
        case PdmHeightMM:
            return 4233;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return int(TPagePrinter::UnitsPerInch);
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    mutable RecordingEngine m_engine;
};

} // namespace

DrawnPage ReadPage(const QPicture& picture) {
    DrawnPage page;
    RecordingDevice device(page);
    QPainter painter(&device);
    TPagePrinter::PlayPage(painter, picture, TPagePrinter::UnitsPerInch);
    // Ending the painter before returning closes the engine while the local page it writes into is
    // still alive.
    painter.end();
    return page;
}

DrawnPage ReadDrawnPage(const TPagePrinter& printer, int number) {
    DrawnPage page;
    RecordingDevice device(page);
    QPainter painter(&device);
    printer.DrawPage(painter, number, TPagePrinter::UnitsPerInch);
    painter.end();
    return page;
}

QStringList DrawnPage::textLines() const {
    // std::map keeps rows sorted by their rounded baseline, so the lines come out from the top of
    // the page down.
    std::map<long, QList<DrawnText>> rows;
    for (const DrawnText& text : texts) {
        // Baselines within two units of a known row join it.
        long key = std::lround(text.baseline.y());
        // The key is rewritten as matches are found, so later rows are compared with the row
        // already joined: a text at 101.4 rounds to 101, joins row 100, then row 103 is 3 away and
        // is not taken.
        for (const auto& row : rows)
            if (std::abs(row.first - key) <= 2)
                key = row.first;
        rows[key].append(text);
    }
    QStringList result;
    for (auto& [y, row] : rows) {
        // Within a row, texts are ordered by where they start, so a right-aligned text drawn first
        // still comes last.
        std::sort(row.begin(), row.end(), [](const DrawnText& a, const DrawnText& b) {
            return a.baseline.x() < b.baseline.x();
        });
        QStringList parts;
        for (const DrawnText& text : row)
            parts << text.text;
        result << parts.join(QStringLiteral(" | "));
    }
    return result;
}

// Both bounds are inclusive: a baseline lying exactly on top or bottom is kept.
QList<DrawnText> DrawnPage::textsBetween(double top, double bottom) const {
    QList<DrawnText> result;
    for (const DrawnText& text : texts)
        if (text.baseline.y() >= top && text.baseline.y() <= bottom)
            result << text;
    return result;
}

// Returns the first text drawn with exactly that string, as a pointer into texts that is valid
// only while this DrawnPage is unchanged; nullptr when none matches.
const DrawnText* DrawnPage::find(const QString& wanted) const {
    for (const DrawnText& text : texts)
        if (text.text == wanted)
            return &text;
    return nullptr;
}
