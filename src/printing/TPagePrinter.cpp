/*
 * Builds a document page by page and draws its pages on request. StartDocument opens the first
 * page; WriteTextLine, WriteTableRow and FillBand add steps to m_content at the running height m_y
 * and start a new page when the body is full; FinishDocument closes the last page. Each page start
 * records the header, footer and borders, and each page end stores the page size in device units,
 * so m_pageSizes holds only finished pages. Page, DrawPage and PrintPages accept only those
 * finished pages. Text is wrapped with the body font's metrics, and both the metrics and the
 * wrapped lines are cached between writes.
 */
#include "printing/TPagePrinter.h"

#include "printing/PageSink.h"
#include "storage/Clock.h"

#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>

#include <cmath>

namespace {

// Tolerance for height comparisons, so a line that exactly fills the body does not start a new
// page because of rounding.
constexpr double kEpsilon = 1e-6;

} // namespace

TPagePrinter::TPagePrinter(QObject* parent)
    : QObject(parent), m_paperSize(QPageSize(QPageSize::A4).size(QPageSize::Inch)) {}

TPagePrinter::~TPagePrinter() = default;

void TPagePrinter::SetPaperSize(const QSizeF& inches) {
    // A size with a zero or negative side is ignored and the previous paper is kept.
    if (inches.width() > 0 && inches.height() > 0)
        m_paperSize = inches;
}

QSizeF TPagePrinter::PageSize() const {
    // Landscape swaps the sides, so A4 at about 8.27 × 11.69 inches lies as 11.69 × 8.27.
    return m_orientation == poLandscape ? m_paperSize.transposed() : m_paperSize;
}

void TPagePrinter::SetMargins(double top, double bottom, double left, double right) {
    m_marginTop = top;
    m_marginBottom = bottom;
    m_marginLeft = left;
    m_marginRight = right;
}

void TPagePrinter::SetFriendlyHeader(const QString& pattern) {
    m_headerPattern = pattern;
    // The title, output file name and current time are fixed into the sections now; changing the
    // title afterwards leaves this header as it was until the pattern is set again.
    m_headerSections = ParseHeaderFooterPattern(
        pattern, PatternValues{m_title, m_outputFileName, ToQDateTime(Clock::Now())});
}

void TPagePrinter::SetFriendlyFooter(const QString& pattern) {
    m_footerPattern = pattern;
    m_footerSections = ParseHeaderFooterPattern(
        pattern, PatternValues{m_title, m_outputFileName, ToQDateTime(Clock::Now())});
}

double TPagePrinter::bodyTop() const {
    return InchesToUnits(m_marginTop);
}

double TPagePrinter::bodyBottom() const {
    // For example, an 11.69-inch page with a 1-inch bottom margin gives 10.69 × 600 = 6414 units.
    return InchesToUnits(PageSize().height() - m_marginBottom);
}

double TPagePrinter::bodyLeft() const {
    return InchesToUnits(m_marginLeft);
}

double TPagePrinter::bodyWidth() const {
    return InchesToUnits(PrintableWidth());
}

double TPagePrinter::PrintableWidth() const {
    return PageSize().width() - m_marginLeft - m_marginRight;
}

QPointF TPagePrinter::WritePosition() const {
    return QPointF(bodyLeft(), m_y);
}

double TPagePrinter::LineSpace() const {
    static constexpr double factors[] = {0.5, 1.0, 1.5, 2.0};
    // The factors follow the enum order; a value outside the enum falls back to single spacing.
    // Double spacing with a font line spacing of 100 units gives 200.
    const int index = m_lineSpacing >= lsHalfSpace && m_lineSpacing <= lsDoubleSpace
                          ? int(m_lineSpacing)
                          : int(lsSingleSpace);
    return bodyMeasure().lineSpacing * factors[index];
}

const TPagePrinter::MeasuredFont& TPagePrinter::bodyMeasure() const {
    // The entry found last time is checked first, before the linear search.
    if (m_bodyMeasured < m_measured.size() && m_measured[m_bodyMeasured].font == m_font)
        return m_measured[m_bodyMeasured];
    for (std::size_t i = 0; i < m_measured.size(); ++i)
        if (m_measured[i].font == m_font)
            return m_measured[m_bodyMeasured = i];
    // Clearing the vector invalidates references returned earlier, so callers must not keep one
    // across another call.
    if (m_measured.size() >= 64) // a layout of ever new fonts keeps only the recent ones
        m_measured.clear();
    const QFontMetricsF metrics(m_font.ToQFont(UnitsPerInch));
    m_measured.push_back({m_font, metrics, metrics.lineSpacing()});
    m_bodyMeasured = m_measured.size() - 1;
    return m_measured.back();
}

void TPagePrinter::StartDocument() {
    m_content.Clear();
    m_wrapped.clear(); // keyed by the font indexes of the document
    m_pageSizes.clear();
    m_pictures.clear();
    m_currentPage = 0;
    m_building = true;
    beginPage();
}

void TPagePrinter::StartNewPage() {
    // Asking for a new page while no document is being built starts a fresh document instead.
    if (!m_building) {
        StartDocument();
        return;
    }
    // The page is closed before the next opens, so its size is recorded with the orientation and
    // paper in force at its end.
    endPage();
    beginPage();
}

void TPagePrinter::FinishDocument() {
    if (m_building)
        endPage();
    m_building = false;
    // After finishing, the preview shows page 1, or 0 when the document has no pages.
    m_currentPage = PageCount() == 0 ? 0 : 1;
    emit DocumentChanged();
    emit CurrentPageChanged(m_currentPage);
}

void TPagePrinter::beginPage() {
    m_content.AddPage();
    m_currentPage = PageCount();
    m_y = bodyTop();
    // While OnNewPage runs, ensureRoom and AdvanceLine make no page breaks, so the callback cannot
    // recursively start pages even if it writes past the body. Reset clears the flag even when the
    // callback throws.
    if (OnNewPage && !m_inNewPage) {
        m_inNewPage = true;
        struct Reset {
            bool& flag;
            ~Reset() { flag = false; }
        } reset{m_inNewPage};
        OnNewPage();
    }
    drawHeaderFooter();
    drawBorders();
}

void TPagePrinter::endPage() {
    // For example, A4 portrait is 8.27 × 600 ≈ 4962 units wide.
    m_pageSizes.push_back(PageSize() * UnitsPerInch);
}

void TPagePrinter::ShowPage(int page) {
    // Numbers below 1 show page 1 and numbers past the end show the last page; no signal is sent
    // when the page does not change.
    const int clamped = PageCount() == 0 ? 0 : qBound(1, page, PageCount());
    if (clamped == m_currentPage)
        return;
    m_currentPage = clamped;
    emit CurrentPageChanged(m_currentPage);
}

const QPicture* TPagePrinter::Page(int page) const {
    if (page < 1 || page > int(m_pageSizes.size()))
        return nullptr;
    // The picture cache grows lazily to the number of finished pages; StartDocument empties it
    // because page numbers restart.
    if (m_pictures.size() < m_pageSizes.size())
        m_pictures.resize(m_pageSizes.size());
    std::unique_ptr<QPicture>& picture = m_pictures[std::size_t(page - 1)];
    if (!picture) {
        picture = std::make_unique<QPicture>();
        QPainter painter(picture.get());
        m_content.Draw(painter, page);
        painter.end();
        const QSizeF size = m_pageSizes[std::size_t(page - 1)];
        // The bounding rectangle covers the whole page, so the picture keeps the page size even
        // when its drawing stops short of the edges.
        picture->setBoundingRect(QRect(0, 0, qRound(size.width()), qRound(size.height())));
    }
    return picture.get();
}

namespace {

// The state a fresh painter has: a black pen, no brush, the default font.
void startFromFreshState(QPainter& painter) {
    painter.setPen(QPen());
    painter.setBrush(Qt::NoBrush);
    painter.setFont(QFont());
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setOpacity(1);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

} // namespace

void TPagePrinter::DrawPage(QPainter& painter, int page, double pixelsPerInch) const {
    if (page < 1 || page > int(m_pageSizes.size()))
        return;
    // On a 96-pixel-per-inch screen the scale is 96 / 600 = 0.16.
    const double scale = pixelsPerInch / UnitsPerInch;
    painter.save();
    painter.scale(scale, scale);
    // The page is drawn from the state a fresh painter has, not from the caller's.
    startFromFreshState(painter);
    m_content.Draw(painter, page);
    painter.restore();
}

void TPagePrinter::ensureRoom(double height) {
    // No page breaks are made while no document is being built or while OnNewPage is writing.
    if (!m_building || m_inNewPage)
        return;
    // A page breaks only when the item does not fit and the position is below the body top. An
    // item taller than the whole body is therefore placed on an empty page instead of starting
    // empty pages without end.
    if (m_y + height > bodyBottom() + kEpsilon && m_y > bodyTop() + kEpsilon)
        StartNewPage();
}

void TPagePrinter::AdvanceLine() {
    if (!m_building)
        return;
    const double space = LineSpace();
    m_y += space;
    // The check looks one line ahead. With the body bottom at 6414 and a line of 100, advancing to
    // 6350 starts a new page (6450 > 6414), so the next write begins on it.
    if (!m_inNewPage && m_y + space > bodyBottom() + kEpsilon)
        StartNewPage();
}

QString TPagePrinter::expandTabs(const QString& text) const {
    if (!text.contains(u'\t'))
        return text;
    QString result;
    for (const QChar c : text) {
        if (c != u'\t') {
            result += c;
            continue;
        }
        // A tab pads to the next multiple of the tab size, counted in the expanded text, and a
        // size of 0 or less counts as 1. With size 8, "ab\t" becomes "ab" and 6 blanks.
        const int tab = m_tabSize > 0 ? m_tabSize : 1;
        result += QString(tab - int(result.size() % tab), u' ');
    }
    return result;
}

QStringList TPagePrinter::wrapText(const QString& text) {
    const double width = bodyWidth();
    // Wrapped lines depend on the width and on the wrap setting, so a change to either empties the
    // whole cache.
    if (width != m_wrappedWidth || m_wordWrap != m_wrappedWrap) {
        m_wrapped.clear();
        m_wrappedWidth = width;
        m_wrappedWrap = m_wordWrap;
    }
    // The font index is part of the key, so the same text in two fonts is wrapped separately.
    auto key = std::make_pair(m_content.FontIndex(m_font), text);
    if (const auto found = m_wrapped.constFind(key); found != m_wrapped.cend())
        return *found;
    QStringList lines = wrapUncached(text);
    m_wrapped.insert(std::move(key), lines);
    return lines;
}

// Each line takes the longest beginning that fits, cut back to just after its last blank when
// the next character is not a blank; a word longer than the width is cut where it stops
// fitting, and a blank standing at a break is dropped.
QStringList TPagePrinter::wrapUncached(const QString& text) const {
    const QFontMetricsF& metrics = bodyMetrics();
    const double width = bodyWidth();
    // With wrapping off, a line wider than the body stays whole; an empty text gives one empty
    // line.
    if (!m_wordWrap || metrics.horizontalAdvance(text) <= width + kEpsilon)
        return {text};
    QStringList lines;
    QString rest = text;
    while (!rest.isEmpty()) {
        qsizetype length = PrintedPages::FittingLength(rest, metrics, width);
        if (length == 0) // not even one character fits: it gets a line of its own
            length = rest.at(0).isHighSurrogate() && rest.size() > 1 ? 2 : 1;
        if (length >= rest.size()) {
            lines.append(rest);
            break;
        }
        if (rest.at(length) == u' ') {
            lines.append(rest.left(length));
            rest = rest.mid(length + 1);
            continue;
        }
        // With "hello world" where "hello wo" fits (8), the character at 8 is 'r' and the last
        // blank is at 5. The line becomes "hello ", keeping its trailing blank, and the rest is
        // "world".
        const qsizetype blank = rest.lastIndexOf(u' ', length - 1);
        if (blank >= 0)
            length = blank + 1;
        lines.append(rest.left(length));
        rest = rest.mid(length);
    }
    return lines;
}

void TPagePrinter::drawLine(const QString& line) {
    // An empty line records nothing, but WriteTextLine still advances, so an empty text leaves a
    // blank line.
    if (line.isEmpty())
        return;
    m_content.Add(PrintedPages::TextLine{line, m_brush, bodyLeft(), m_y, bodyWidth(), LineSpace(),
                                         m_content.FontIndex(m_font), m_alignment});
}

void TPagePrinter::WriteTextLine(const QString& text) {
    if (!m_building)
        return;
    for (const QString& line : wrapText(expandTabs(text))) {
        ensureRoom(LineSpace());
        drawLine(line);
        AdvanceLine();
    }
}

void TPagePrinter::WriteAlignedLine(Qt::Alignment alignment, const QString& text) {
    // Restore puts the previous alignment back when the write returns or throws.
    const Qt::Alignment previous = m_alignment;
    m_alignment = alignment;
    struct Restore {
        Qt::Alignment& target;
        Qt::Alignment value;
        ~Restore() { target = value; }
    } restore{m_alignment, previous};
    WriteTextLine(text);
}

void TPagePrinter::WriteTableRow(const QString& row) {
    // Every separator splits, even one meant as text; the list overload keeps such cells whole.
    if (m_building)
        WriteTableRow(row.split(m_separator));
}

void TPagePrinter::WriteTableRow(const QStringList& cells) {
    if (!m_building)
        return;
    const double space = LineSpace();
    ensureRoom(space);
    // A row is one line high whatever its cells hold: their texts are fitted when it is drawn.
    m_content.Add(PrintedPages::TableRow{
        cells, m_brush, bodyLeft(), m_y, space, m_content.FontIndex(m_font),
        m_content.ColumnsIndex(m_tableFormat, m_separator, m_defaultColWidth, m_tableGrid)});
    AdvanceLine();
}

void TPagePrinter::FillBand(double lines, const QColor& color) {
    if (!m_building)
        return;
    // The band does not move the write position: it lies behind the lines written next. It also
    // leaves m_brush set, so those lines and rows get its colour.
    const double height = lines * LineSpace();
    ensureRoom(height);
    m_brush = QBrush(color);
    m_content.Add(PrintedPages::Band{QRectF(bodyLeft(), m_y, bodyWidth(), height), m_brush});
}

void TPagePrinter::drawSections(const QList<HeaderSection>& sections, const PrintFont& font,
                                double top, double bottom) {
    if (sections.isEmpty())
        return;
    // Every section gets the same share of the printable width, to two decimals of an inch.
    const double share = std::round(PrintableWidth() / sections.size() * 100.0) / 100.0;
    m_content.Add(PrintedPages::Sections{sections, bodyLeft(), InchesToUnits(share), top, bottom,
                                         m_content.FontIndex(font)});
}

void TPagePrinter::drawHeaderFooter() {
    const double pageHeight = InchesToUnits(PageSize().height());
    const double offset = InchesToUnits(m_borderOffset);
    // The header fills the space from the page top to the body top, less the border offset when a
    // top border is drawn; the footer mirrors this below the body.
    const double headerBottom = bodyTop() - (m_borders & pbTop ? offset : 0);
    const double footerTop = bodyBottom() + (m_borders & pbBottom ? offset : 0);
    drawSections(m_headerSections, m_headerFont, 0, headerBottom);
    drawSections(m_footerSections, m_footerFont, footerTop, pageHeight);
}

void TPagePrinter::drawBorders() {
    if (!m_borders)
        return;
    const double offset = InchesToUnits(m_borderOffset);
    // The border box is the body grown by the offset on every side; sides selects which of its
    // edges are drawn.
    m_content.Add(PrintedPages::Borders{bodyLeft() - offset, bodyTop() - offset,
                                        bodyLeft() + bodyWidth() + offset, bodyBottom() + offset,
                                        int(m_borders)});
}

void TPagePrinter::SetPrintRange(int from, int to) {
    m_printFrom = from;
    m_printTo = to;
}

QList<int> TPagePrinter::PrintOrder(int from, int to, int copies, bool collate, int pageCount) {
    QList<int> order;
    // A start below 1 means page 1; an end of 0 or less, or past the count, means the last page.
    const int first = qMax(1, from);
    const int last = to <= 0 ? pageCount : qMin(to, pageCount);
    if (first > last)
        return order;
    // Copies below 1 count as one. Pages 1–2 with two copies give 1,2,1,2 collated and 1,1,2,2
    // otherwise.
    const int count = qMax(1, copies);
    if (collate) {
        for (int copy = 0; copy < count; ++copy)
            for (int page = first; page <= last; ++page)
                order.append(page);
    } else {
        for (int page = first; page <= last; ++page)
            for (int copy = 0; copy < count; ++copy)
                order.append(page);
    }
    return order;
}

bool TPagePrinter::PrintPages(PageSink& sink, const ProgressFunction& progress) const {
    // Only finished pages are printed; a page still being laid out is not counted.
    const int finished = int(m_pageSizes.size());
    const QList<int> order = PrintOrder(m_printFrom, m_printTo, m_copies, m_collate, finished);
    if (order.isEmpty())
        return true;
    // An empty order returns true without opening a job.
    if (!sink.BeginJob(m_title, PageSize()))
        throw PrintJobError(sink.ErrorText());
    for (qsizetype i = 0; i < order.size(); ++i) {
        // The progress callback is asked before each page; on cancel the job is ended with the
        // pages already sent.
        if (progress && !progress(int(i), int(order.size()), order.at(i))) {
            sink.EndJob();
            return false;
        }
        sink.SendPage(*this, order.at(i));
    }
    sink.EndJob();
    return true;
}

void TPagePrinter::PlayPage(QPainter& painter, const QPicture& page, double pixelsPerInch) {
    // Playing a picture rescales it from its own resolution to the device's; the factor here
    // undoes that, so that one device unit of the page is pixelsPerInch / UnitsPerInch pixels.
    const QPaintDevice* device = painter.device();
    const double scale = pixelsPerInch / UnitsPerInch;
    // The picture's own resolution over the device's undoes the rescaling done on playback. When
    // both are equal, the factor stays at 0.16 for 96 pixels per inch.
    const double sx = scale * page.logicalDpiX() / device->logicalDpiX();
    const double sy = scale * page.logicalDpiY() / device->logicalDpiY();
    painter.save();
    painter.scale(sx, sy);
    // A picture records only the changes from the state it started in (a black pen, no
    // brush, the default font): start the replay from that state, not from the caller's.
    startFromFreshState(painter);
    painter.drawPicture(0, 0, page);
    painter.restore();
}
