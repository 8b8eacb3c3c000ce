/*
 * A scroll area holds one PageView whose size is the page at the current zoom plus a gap on every
 * side. PageView paints the grey background, a shadow and the white page, then asks the page
 * printer to draw its current page at the zoomed pixels per inch. The zoom is either set directly
 * or derived by applyFit from the viewport size. setZoom clamps it, resizes the view and emits
 * ZoomChanged only when the value really changes. A document change re-lays out and refits the
 * page, and a page change scrolls back to the top.
 */
#include "printing/ui/TPagePreview.h"

#include "printing/TPagePrinter.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include <cmath>

namespace {

constexpr int kGap = 12; // grey space around the page
const QColor kBackground(128, 128, 128);

} // namespace

class TPagePreview::PageView : public QWidget {
public:
    PageView(TPagePreview& preview) : QWidget(&preview), m_preview(preview) {
        // The paint event fills its whole rectangle itself, so Qt need not clear it first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    // The size in pixels is inches times ppi, rounded and at least 1. For example, an 8.5 x 11
    // inch page at 96 dpi and 100 % is 816 x 1056, placed kGap in from the top left.
    QRect pageRect() const {
        const QSizeF inches = m_preview.m_printer.PageSize();
        const double ppi = m_preview.pixelsPerInch();
        return QRect(kGap, kGap, qMax(1, int(std::lround(inches.width() * ppi))),
                     qMax(1, int(std::lround(inches.height() * ppi))));
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.fillRect(event->rect(), kBackground);
        const QRect page = pageRect();
        // The shadow sits 3 pixels down and right, which is why percentFor also subtracts 3.
        painter.fillRect(page.translated(3, 3), QColor(64, 64, 64));
        painter.fillRect(page, Qt::white);

        const TPagePrinter& printer = m_preview.m_printer;
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // Clipping keeps anything drawn past the page edge off the grey. After the translate, the
        // page printer draws in page coordinates starting at 0,0.
        painter.setClipRect(page);
        painter.translate(page.topLeft());
        printer.DrawPage(painter, printer.CurrentPage(), m_preview.pixelsPerInch());
        // The margin box is in inches times ppi; pen width 0 draws a one-pixel dotted line at any
        // zoom.
        if (printer.ShowMargins()) {
            const double ppi = m_preview.pixelsPerInch();
            const QSizeF size = printer.PageSize();
            painter.setPen(QPen(Qt::gray, 0, Qt::DotLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(
                QRectF(printer.MarginLeft() * ppi, printer.MarginTop() * ppi,
                       (size.width() - printer.MarginLeft() - printer.MarginRight()) * ppi,
                       (size.height() - printer.MarginTop() - printer.MarginBottom()) * ppi));
        }
    }

private:
    TPagePreview& m_preview;
};

TPagePreview::TPagePreview(TPagePrinter& printer, QWidget* parent)
    : QScrollArea(parent), m_printer(printer), m_view(new PageView(*this)) {
    setObjectName(QStringLiteral("Prn"));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kBackground);
    viewport()->setPalette(palette);
    viewport()->setBackgroundRole(QPalette::Window);
    viewport()->setAutoFillBackground(true);
    setAlignment(Qt::AlignCenter);
    setWidget(m_view);
    // The view keeps the size relayout gives it, so the area scrolls instead of stretching the
    // page.
    setWidgetResizable(false);
    relayout();
    // Relayout comes before applyFit so the view has the new page size, and applyFit may then
    // change the zoom again.
    connect(&m_printer, &TPagePrinter::DocumentChanged, this, [this] {
        relayout();
        applyFit();
        m_view->update();
    });
    connect(&m_printer, &TPagePrinter::CurrentPageChanged, this, [this] {
        verticalScrollBar()->setValue(0);
        m_view->update();
    });
}

QWidget* TPagePreview::PageWidget() const {
    return m_view;
}

QRect TPagePreview::PageRect() const {
    return m_view->pageRect();
}

double TPagePreview::pixelsPerInch() const {
    // The zoom scales the screen's logical dpi: at 96 dpi and 150 %, one page inch is 144 pixels.
    return m_view->logicalDpiX() * m_zoom / 100.0;
}

void TPagePreview::relayout() {
    const QRect page = m_view->pageRect();
    m_view->resize(page.width() + 2 * kGap, page.height() + 2 * kGap);
}

void TPagePreview::setZoom(int percent) {
    // An unchanged zoom after clamping returns early, so no ZoomChanged is emitted.
    const int zoom = qBound(MinZoom, percent, MaxZoom);
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    relayout();
    m_view->update();
    emit ZoomChanged(m_zoom);
}

void TPagePreview::SetZoomPercent(int percent) {
    m_fit = Fit::None;
    setZoom(percent);
}

void TPagePreview::FitWidth() {
    m_fit = Fit::Width;
    applyFit();
}

void TPagePreview::FitHeight() {
    m_fit = Fit::Height;
    applyFit();
}

void TPagePreview::FitPage() {
    m_fit = Fit::Page;
    applyFit();
}

// percentFor is the largest whole percent at which the page length fits into the pixels less both
// gaps and the shadow. For example, a window 800 pixels wide, an 8.5 inch page and 96 dpi give
// floor((800 - 24 - 3) * 100 / 816) = 94.
void TPagePreview::applyFit() {
    if (m_fit == Fit::None)
        return;
    const QSizeF inches = m_printer.PageSize();
    const double dpi = m_view->logicalDpiX();
    const QSize room = maximumViewportSize();
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    auto percentFor = [&](double pixels, double pageInches) {
        return int(std::floor((pixels - 2 * kGap - 3) * 100.0 / (pageInches * dpi)));
    };
    int zoom = 100;
    switch (m_fit) {
    // The width is fitted first; only when the page at that zoom is taller than the window is the
    // fit done again on the width left beside the scroll bar.
    case Fit::Width:
        zoom = percentFor(room.width(), inches.width());
        // A page taller than the window brings a vertical scroll bar that takes width away.
        if (inches.height() * dpi * zoom / 100.0 + 2 * kGap > room.height())
            zoom = percentFor(room.width() - scrollBar, inches.width());
        break;
    case Fit::Height:
        zoom = percentFor(room.height(), inches.height());
        if (inches.width() * dpi * zoom / 100.0 + 2 * kGap > room.width())
            zoom = percentFor(room.height() - scrollBar, inches.height());
        break;
    case Fit::Page:
        // The whole page fits both ways at the smaller percent, so no scroll bar appears and none
        // is allowed for.
        zoom = qMin(percentFor(room.width(), inches.width()),
                    percentFor(room.height(), inches.height()));
        break;
    case Fit::None:
        break;
    }
    setZoom(zoom);
}

void TPagePreview::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    // Each resize refits while a fitting is on; applyFit returns at once for a fixed zoom.
    applyFit();
}
