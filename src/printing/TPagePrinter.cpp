#include "printing/TPagePrinter.h"

#include "printing/PageSink.h"
#include "storage/Clock.h"

#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>

#include <cmath>

namespace {

constexpr double kEpsilon = 1e-6;
constexpr double kLineWidth = 0.01;   // inches: border and grid lines
constexpr double kCellPadding = 0.04; // inches between a cell's edge and its text

using TableColumn = PrintTableColumn;

QList<TableColumn> parseTableFormat(const QString& format, QChar separator, double defaultWidth,
                                    bool tableGrid) {
    QList<TableColumn> columns;
    if (format.isEmpty())
        return columns;
    for (QString spec : format.split(separator)) {
        TableColumn column{Qt::AlignLeft, defaultWidth, tableGrid};
        spec = spec.trimmed();
        if (!spec.isEmpty()) {
            const QChar first = spec.at(0);
            if (first == u'<' || first == u'>' || first == u'^') {
                column.alignment = first == u'<'   ? Qt::AlignLeft
                                   : first == u'>' ? Qt::AlignRight
                                                   : Qt::AlignHCenter;
                spec = spec.mid(1).trimmed();
            }
        }
        bool ok = false;
        double width = spec.toDouble(&ok);
        if (ok && std::isfinite(width) && width != 0) {
            if (width < 0) {
                column.grid = false;
                width = -width;
            }
            column.width = width;
        }
        columns.append(column);
    }
    return columns;
}

// Line breaks left inside a line are drawn as blanks.
QString printable(const QString& text) {
    QString result = text;
    for (QChar& c : result)
        if (c == u'\r' || c == u'\n')
            c = u' ';
    return result;
}

// How many characters of text fit in width; never splits a surrogate pair.
qsizetype fittingLength(const QString& text, const QFontMetricsF& metrics, double width) {
    if (metrics.horizontalAdvance(text) <= width + kEpsilon)
        return text.size();
    qsizetype low = 0, high = text.size();
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (metrics.horizontalAdvance(text.left(middle)) <= width + kEpsilon)
            low = middle;
        else
            high = middle - 1;
    }
    if (low > 0 && low < text.size() && text.at(low).isLowSurrogate())
        --low;
    return low;
}

// The longest beginning of text that fits in width, and its advance: text is measured once when
// it fits, as nearly all cells do.
struct FittedText {
    QString text;
    double advance;
};

FittedText fitText(const QString& text, const QFontMetricsF& metrics, double width) {
    const double advance = metrics.horizontalAdvance(text);
    if (advance <= width + kEpsilon)
        return {text, advance};
    const QString fitted = text.left(fittingLength(text, metrics, width));
    return {fitted, metrics.horizontalAdvance(fitted)};
}

double alignedX(Qt::Alignment alignment, double left, double width, double advance) {
    if (alignment & Qt::AlignRight)
        return left + width - advance;
    if (alignment & Qt::AlignHCenter)
        return left + (width - advance) / 2;
    return left;
}

} // namespace

TPagePrinter::TPagePrinter(QObject* parent)
    : QObject(parent), m_paperSize(QPageSize(QPageSize::A4).size(QPageSize::Inch)) {}

TPagePrinter::~TPagePrinter() {
    if (m_painter)
        m_painter->end();
}

void TPagePrinter::SetPaperSize(const QSizeF& inches) {
    if (inches.width() > 0 && inches.height() > 0)
        m_paperSize = inches;
}

QSizeF TPagePrinter::PageSize() const {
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
    const int index = m_lineSpacing >= lsHalfSpace && m_lineSpacing <= lsDoubleSpace
                          ? int(m_lineSpacing)
                          : int(lsSingleSpace);
    return bodyMetrics().lineSpacing() * factors[index];
}

const QFont& TPagePrinter::bodyFont() const {
    bodyMetrics();
    return m_bodyFont;
}

const QFontMetricsF& TPagePrinter::bodyMetrics() const {
    if (!m_bodyMetrics || !(m_bodyFontKey == m_font)) {
        m_bodyFontKey = m_font;
        m_bodyFont = m_font.ToQFont(UnitsPerInch);
        m_bodyMetrics.emplace(m_bodyFont);
    }
    return *m_bodyMetrics;
}

const QList<TableColumn>& TPagePrinter::tableColumns() const {
    auto key = std::make_tuple(m_tableFormat, m_separator, m_defaultColWidth, m_tableGrid);
    if (m_tableColumnsKey != key) {
        m_tableColumns =
            parseTableFormat(m_tableFormat, m_separator, m_defaultColWidth, m_tableGrid);
        m_tableColumnsKey = std::move(key);
    }
    return m_tableColumns;
}

void TPagePrinter::StartDocument() {
    if (m_painter) {
        m_painter->end();
        m_painter.reset();
    }
    m_pages.clear();
    m_currentPage = 0;
    beginPage();
}

void TPagePrinter::StartNewPage() {
    if (!m_painter) {
        StartDocument();
        return;
    }
    endPage();
    beginPage();
}

void TPagePrinter::FinishDocument() {
    if (m_painter)
        endPage();
    m_currentPage = m_pages.empty() ? 0 : 1;
    emit DocumentChanged();
    emit CurrentPageChanged(m_currentPage);
}

void TPagePrinter::beginPage() {
    m_pages.push_back(std::make_unique<QPicture>());
    m_painter = std::make_unique<QPainter>(m_pages.back().get());
    m_currentPage = int(m_pages.size());
    m_y = bodyTop();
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
    m_painter->end();
    m_painter.reset();
    const QSizeF size = PageSize() * UnitsPerInch;
    m_pages.back()->setBoundingRect(QRect(0, 0, qRound(size.width()), qRound(size.height())));
}

void TPagePrinter::ShowPage(int page) {
    const int clamped = m_pages.empty() ? 0 : qBound(1, page, PageCount());
    if (clamped == m_currentPage)
        return;
    m_currentPage = clamped;
    emit CurrentPageChanged(m_currentPage);
}

const QPicture* TPagePrinter::Page(int page) const {
    if (page < 1 || page > PageCount())
        return nullptr;
    if (m_painter && page == PageCount())
        return nullptr;
    return m_pages[size_t(page - 1)].get();
}

void TPagePrinter::ensureRoom(double height) {
    if (!m_painter || m_inNewPage)
        return;
    if (m_y + height > bodyBottom() + kEpsilon && m_y > bodyTop() + kEpsilon)
        StartNewPage();
}

void TPagePrinter::AdvanceLine() {
    if (!m_painter)
        return;
    const double space = LineSpace();
    m_y += space;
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
        const int tab = m_tabSize > 0 ? m_tabSize : 1;
        result += QString(tab - int(result.size() % tab), u' ');
    }
    return result;
}

// Each line takes the longest beginning that fits, cut back to just after its last blank when
// the next character is not a blank; a word longer than the width is cut where it stops
// fitting, and a blank standing at a break is dropped.
QStringList TPagePrinter::wrapText(const QString& text) const {
    const QFontMetricsF& metrics = bodyMetrics();
    const double width = bodyWidth();
    if (!m_wordWrap || metrics.horizontalAdvance(text) <= width + kEpsilon)
        return {text};
    QStringList lines;
    QString rest = text;
    while (!rest.isEmpty()) {
        qsizetype length = fittingLength(rest, metrics, width);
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
        const qsizetype blank = rest.lastIndexOf(u' ', length - 1);
        if (blank >= 0)
            length = blank + 1;
        lines.append(rest.left(length));
        rest = rest.mid(length);
    }
    return lines;
}

void TPagePrinter::drawLine(const QString& line) {
    const QFont& font = bodyFont();
    const QFontMetricsF& metrics = bodyMetrics();
    const QString text = printable(line);
    const double advance = metrics.horizontalAdvance(text);
    const double x = alignedX(m_alignment, bodyLeft(), bodyWidth(), advance);
    if (m_brush.style() != Qt::NoBrush && !text.isEmpty())
        m_painter->fillRect(QRectF(x, m_y, advance, LineSpace()), m_brush);
    if (text.isEmpty())
        return;
    m_painter->setFont(font);
    m_painter->setPen(m_font.Color);
    m_painter->drawText(QPointF(x, m_y + metrics.ascent()), text);
}

void TPagePrinter::WriteTextLine(const QString& text) {
    if (!m_painter)
        return;
    for (const QString& line : wrapText(expandTabs(text))) {
        ensureRoom(LineSpace());
        drawLine(line);
        AdvanceLine();
    }
}

void TPagePrinter::WriteAlignedLine(Qt::Alignment alignment, const QString& text) {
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
    if (!m_painter)
        return;
    const QStringList cells = row.split(m_separator);
    const QList<TableColumn>& columns = tableColumns();
    const qsizetype count = qMax(cells.size(), columns.size());

    const double space = LineSpace();
    ensureRoom(space);
    const QFont& font = bodyFont();
    const QFontMetricsF& metrics = bodyMetrics();
    const double padding = InchesToUnits(kCellPadding);
    const double baseline = m_y + (space - metrics.height()) / 2 + metrics.ascent();
    m_painter->setFont(font);

    double x = bodyLeft();
    for (qsizetype i = 0; i < count; ++i) {
        const TableColumn column = i < columns.size()
                                       ? columns.at(i)
                                       : TableColumn{Qt::AlignLeft, m_defaultColWidth, m_tableGrid};
        const QRectF cell(x, m_y, InchesToUnits(column.width), space);
        if (m_brush.style() != Qt::NoBrush)
            m_painter->fillRect(cell, m_brush);
        if (column.grid) {
            m_painter->setPen(QPen(Qt::black, InchesToUnits(kLineWidth)));
            m_painter->setBrush(Qt::NoBrush);
            m_painter->drawRect(cell);
        }
        if (i < cells.size() && !cells.at(i).isEmpty()) {
            const double room = qMax(0.0, cell.width() - 2 * padding);
            const FittedText fitted = fitText(printable(cells.at(i)), metrics, room);
            const double textX = alignedX(column.alignment, x + padding, room, fitted.advance);
            m_painter->setPen(m_font.Color);
            m_painter->drawText(QPointF(textX, baseline), fitted.text);
        }
        x += cell.width();
    }
    AdvanceLine();
}

void TPagePrinter::FillBand(double lines, const QColor& color) {
    if (!m_painter)
        return;
    const double height = lines * LineSpace();
    ensureRoom(height);
    m_brush = QBrush(color);
    m_painter->fillRect(QRectF(bodyLeft(), m_y, bodyWidth(), height), m_brush);
}

void TPagePrinter::drawSections(const QList<HeaderSection>& sections, const PrintFont& font,
                                double top, double bottom) {
    if (sections.isEmpty())
        return;
    // Every section gets the same share of the printable width, to two decimals of an inch.
    const double share = std::round(PrintableWidth() / sections.size() * 100.0) / 100.0;
    const double width = InchesToUnits(share);
    const QFont qfont = font.ToQFont(UnitsPerInch);
    const QFontMetricsF metrics(qfont);
    const double baseline = top + (bottom - top - metrics.height()) / 2 + metrics.ascent();
    m_painter->setFont(qfont);
    m_painter->setPen(font.Color);
    double x = bodyLeft();
    for (const HeaderSection& section : sections) {
        const FittedText fitted =
            fitText(printable(SectionTextForPage(section.Text, m_currentPage)), metrics, width);
        if (!fitted.text.isEmpty())
            m_painter->drawText(
                QPointF(alignedX(section.Alignment, x, width, fitted.advance), baseline),
                fitted.text);
        x += width;
    }
}

void TPagePrinter::drawHeaderFooter() {
    const double pageHeight = InchesToUnits(PageSize().height());
    const double offset = InchesToUnits(m_borderOffset);
    const double headerBottom = bodyTop() - (m_borders & pbTop ? offset : 0);
    const double footerTop = bodyBottom() + (m_borders & pbBottom ? offset : 0);
    drawSections(m_headerSections, m_headerFont, 0, headerBottom);
    drawSections(m_footerSections, m_footerFont, footerTop, pageHeight);
}

void TPagePrinter::drawBorders() {
    if (!m_borders)
        return;
    const double offset = InchesToUnits(m_borderOffset);
    const double left = bodyLeft() - offset;
    const double right = bodyLeft() + bodyWidth() + offset;
    const double top = bodyTop() - offset;
    const double bottom = bodyBottom() + offset;
    m_painter->setPen(QPen(Qt::black, InchesToUnits(kLineWidth)));
    if (m_borders & pbTop)
        m_painter->drawLine(QPointF(left, top), QPointF(right, top));
    if (m_borders & pbBottom)
        m_painter->drawLine(QPointF(left, bottom), QPointF(right, bottom));
    if (m_borders & pbLeft)
        m_painter->drawLine(QPointF(left, top), QPointF(left, bottom));
    if (m_borders & pbRight)
        m_painter->drawLine(QPointF(right, top), QPointF(right, bottom));
}

void TPagePrinter::SetPrintRange(int from, int to) {
    m_printFrom = from;
    m_printTo = to;
}

QList<int> TPagePrinter::PrintOrder(int from, int to, int copies, bool collate, int pageCount) {
    QList<int> order;
    const int first = qMax(1, from);
    const int last = to <= 0 ? pageCount : qMin(to, pageCount);
    if (first > last)
        return order;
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
    const int finished = m_painter ? PageCount() - 1 : PageCount();
    const QList<int> order = PrintOrder(m_printFrom, m_printTo, m_copies, m_collate, finished);
    if (order.isEmpty())
        return true;
    if (!sink.BeginJob(m_title, PageSize()))
        throw PrintJobError(sink.ErrorText());
    for (qsizetype i = 0; i < order.size(); ++i) {
        if (progress && !progress(int(i), int(order.size()), order.at(i))) {
            sink.EndJob();
            return false;
        }
        sink.SendPage(*m_pages[size_t(order.at(i) - 1)], order.at(i));
    }
    sink.EndJob();
    return true;
}

void TPagePrinter::PlayPage(QPainter& painter, const QPicture& page, double pixelsPerInch) {
    // Playing a picture rescales it from its own resolution to the device's; the factor here
    // undoes that, so that one device unit of the page is pixelsPerInch / UnitsPerInch pixels.
    const QPaintDevice* device = painter.device();
    const double scale = pixelsPerInch / UnitsPerInch;
    const double sx = scale * page.logicalDpiX() / device->logicalDpiX();
    const double sy = scale * page.logicalDpiY() / device->logicalDpiY();
    painter.save();
    painter.scale(sx, sy);
    // A picture records only the changes from the state it started in (a black pen, no
    // brush, the default font): start the replay from that state, not from the caller's.
    painter.setPen(QPen());
    painter.setBrush(Qt::NoBrush);
    painter.setFont(QFont());
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setOpacity(1);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawPicture(0, 0, page);
    painter.restore();
}
