/*
 * Records printed pages as one flat list of drawing steps, with the index at which each page
 * begins, and replays one page's steps onto a QPainter. Steps are text lines, table rows, filled
 * bands, header and footer sections, and borders. Fonts and table formats are kept in tables and
 * referred to by index. FontIndex and ColumnsIndex try the last entry used before searching, so
 * the QFont, its metrics and the parsed columns are built once for each distinct value. AddPage
 * must come before a page's steps, since Draw takes a page's steps from its start index up to the
 * next page's start. Text too wide for its room is cut, not wrapped.
 */
#include "printing/PrintedPages.h"

#include "printing/TPagePrinter.h"

#include <QPainter>

#include <cmath>

namespace {

// A tolerance, so text measuring exactly the width is not cut by rounding.
constexpr double kEpsilon = 1e-6;
constexpr double kLineWidth = 0.01;   // inches: border and grid lines
constexpr double kCellPadding = 0.04; // inches between a cell's edge and its text

QList<PrintTableColumn> parseTableFormat(const QString& format, QChar separator,
                                         double defaultWidth, bool tableGrid) {
    QList<PrintTableColumn> columns;
    // An empty format gives no columns, and every cell of such a row then takes the default width.
    if (format.isEmpty())
        return columns;
    // Each spec is an optional alignment sign followed by a width in inches. With separator ';',
    // "<2;>1.5;-1" gives left 2, right 1.5, and 1 without grid. "^x" gives a centred column of the
    // default width.
    for (QString spec : format.split(separator)) {
        PrintTableColumn column{Qt::AlignLeft, defaultWidth, tableGrid};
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
        // An unparsable, infinite or zero width keeps defaultWidth; a negative width also turns
        // the grid off for that column.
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
    // Text with no line breaks is returned without being copied.
    if (!text.contains(u'\r') && !text.contains(u'\n'))
        return text;
    QString result = text;
    for (QChar& c : result)
        if (c == u'\r' || c == u'\n')
            c = u' ';
    return result;
}

// The longest beginning of text that fits in width, and its advance: text is measured once when
// it fits, as nearly all cells do.
struct FittedText {
    QString text;
    double advance;
};

FittedText fitText(const QString& text, const QFontMetricsF& metrics, double width) {
    const double advance = metrics.horizontalAdvance(text);
    // Most text fits, so it is measured once and returned whole.
    if (advance <= width + kEpsilon)
        return {text, advance};
    const QString fitted = text.left(PrintedPages::FittingLength(text, metrics, width));
    return {fitted, metrics.horizontalAdvance(fitted)};
}

// Right alignment puts the text's end at left + width, and centring splits the slack. For left 0,
// width 100 and advance 40, centring gives 30. An advance wider than the room starts left of left.
double alignedX(Qt::Alignment alignment, double left, double width, double advance) {
    if (alignment & Qt::AlignRight)
        return left + width - advance;
    if (alignment & Qt::AlignHCenter)
        return left + (width - advance) / 2;
    return left;
}

} // namespace

qsizetype PrintedPages::FittingLength(const QString& text, const QFontMetricsF& metrics,
                                      double width) {
    // Text that fits whole skips the search.
    if (metrics.horizontalAdvance(text) <= width + kEpsilon)
        return text.size();
    // Binary search for the longest prefix that fits. The middle rounds up, so low = middle always
    // moves: for 10 characters the first probe is 5.
    qsizetype low = 0, high = text.size();
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (metrics.horizontalAdvance(text.left(middle)) <= width + kEpsilon)
            low = middle;
        else
            high = middle - 1;
    }
    // A cut just before a low surrogate would split a pair, so the prefix also drops its high
    // surrogate.
    if (low > 0 && low < text.size() && text.at(low).isLowSurrogate())
        --low;
    return low;
}

void PrintedPages::Clear() {
    // The last-hit indexes are reset along with the tables, since an old index would point past
    // the cleared entries.
    m_steps.clear();
    m_pageStarts.clear();
    m_fonts.clear();
    m_columns.clear();
    m_lastFont = -1;
    m_lastColumns = -1;
}

void PrintedPages::AddPage() {
    // The page starts at the current step count, so every step recorded after this call belongs to
    // it.
    m_pageStarts.push_back(m_steps.size());
}

int PrintedPages::FontIndex(const PrintFont& font) {
    // The last font used is checked first, since consecutive steps usually share it.
    if (m_lastFont >= 0 && m_fonts[std::size_t(m_lastFont)].key == font)
        return m_lastFont;
    for (std::size_t i = 0; i < m_fonts.size(); ++i)
        if (m_fonts[i].key == font)
            return m_lastFont = int(i);
    // Font and metrics are built at the page printer's units, the same units the steps' positions
    // use.
    const QFont qfont = font.ToQFont(TPagePrinter::UnitsPerInch);
    m_fonts.push_back({font, qfont, QFontMetricsF(qfont)});
    return m_lastFont = int(m_fonts.size() - 1);
}

int PrintedPages::ColumnsIndex(const QString& format, QChar separator, double defaultWidth,
                               bool grid) {
    const auto matches = [&](const Columns& c) {
        // The cheap fields are compared before the format string.
        return c.separator == separator && c.defaultWidth == defaultWidth && c.grid == grid &&
               c.format == format;
    };
    if (m_lastColumns >= 0 && matches(m_columns[std::size_t(m_lastColumns)]))
        return m_lastColumns;
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        if (matches(m_columns[i]))
            return m_lastColumns = int(i);
    // Parsed once for each distinct combination of format, separator, width and grid.
    m_columns.push_back({format, separator, defaultWidth, grid,
                         parseTableFormat(format, separator, defaultWidth, grid)});
    return m_lastColumns = int(m_columns.size() - 1);
}

void PrintedPages::Draw(QPainter& painter, int page) const {
    // Pages are numbered from 1; a number outside the range draws nothing.
    if (page < 1 || page > Count())
        return;
    const std::size_t begin = m_pageStarts[std::size_t(page - 1)];
    // The last page runs to the end of the steps.
    const std::size_t end = page < Count() ? m_pageStarts[std::size_t(page)] : m_steps.size();
    for (std::size_t i = begin; i < end; ++i)
        drawStep(painter, m_steps[i], page);
}

void PrintedPages::drawStep(QPainter& painter, const Step& step, int page) const {
    if (const auto* line = std::get_if<TextLine>(&step)) {
        const Font& font = FontAt(line->font);
        const QString text = printable(line->text);
        const bool filled = line->brush.style() != Qt::NoBrush;
        // A left-aligned line on no band starts at the left edge whatever its width.
        const double advance = filled || (line->alignment & (Qt::AlignRight | Qt::AlignHCenter))
                                   ? font.metrics.horizontalAdvance(text)
                                   : 0;
        const double x = alignedX(line->alignment, line->left, line->width, advance);
        // The band covers the text's advance only, starting where the text starts and one line
        // space tall.
        if (filled)
            painter.fillRect(QRectF(x, line->y, advance, line->lineSpace), line->brush);
        painter.setFont(font.font);
        painter.setPen(font.key.Color);
        // The step's y is the top of the line; adding the ascent gives the baseline.
        painter.drawText(QPointF(x, line->y + font.metrics.ascent()), text);
    } else if (const auto* row = std::get_if<TableRow>(&step)) {
        const Font& font = FontAt(row->font);
        const Columns& format = ColumnsAt(row->columns);
        const QStringList& cells = row->cells;
        // Cells beyond the format use the default column, and format columns with no cell still
        // draw empty grid cells.
        const qsizetype count = qMax(cells.size(), format.columns.size());
        const double padding = TPagePrinter::InchesToUnits(kCellPadding);
        // Centres the text in the line space: with line space 120 and font height 100 the baseline
        // is y + 10 + ascent.
        const double baseline =
            row->y + (row->lineSpace - font.metrics.height()) / 2 + font.metrics.ascent();
        const bool filled = row->brush.style() != Qt::NoBrush;
        painter.setFont(font.font);
        double x = row->left;
        for (qsizetype i = 0; i < count; ++i) {
            const PrintTableColumn column =
                i < format.columns.size()
                    ? format.columns.at(i)
                    : PrintTableColumn{Qt::AlignLeft, format.defaultWidth, format.grid};
            const QRectF cell(x, row->y, TPagePrinter::InchesToUnits(column.width), row->lineSpace);
            if (filled)
                painter.fillRect(cell, row->brush);
            if (column.grid) {
                // The pen is set again for each grid cell, because drawing a cell's text switches
                // it to the font colour.
                painter.setPen(QPen(Qt::black, TPagePrinter::InchesToUnits(kLineWidth)));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(cell);
            }
            if (i < cells.size() && !cells.at(i).isEmpty()) {
                // Padding is taken from both sides; a cell narrower than twice the padding leaves
                // no room rather than negative room.
                const double room = qMax(0.0, cell.width() - 2 * padding);
                const FittedText fitted = fitText(printable(cells.at(i)), font.metrics, room);
                const double textX = alignedX(column.alignment, x + padding, room, fitted.advance);
                painter.setPen(font.key.Color);
                painter.drawText(QPointF(textX, baseline), fitted.text);
            }
            x += cell.width();
        }
    } else if (const auto* band = std::get_if<Band>(&step)) {
        // A band is a plain filled rectangle with no outline.
        painter.fillRect(band->rect, band->brush);
    } else if (const auto* line = std::get_if<Sections>(&step)) {
        const Font& font = FontAt(line->font);
        // The baseline centres the font between the line's top and bottom.
        const double baseline = line->top + (line->bottom - line->top - font.metrics.height()) / 2 +
                                font.metrics.ascent();
        painter.setFont(font.font);
        painter.setPen(font.key.Color);
        double x = line->left;
        // Sections sit side by side, each in a slot of line->width, with its own alignment inside
        // the slot.
        for (const HeaderSection& section : line->sections) {
            // The section text is taken for this page number through SectionTextForPage, then
            // fitted to its slot.
            const FittedText fitted = fitText(printable(SectionTextForPage(section.Text, page)),
                                              font.metrics, line->width);
            if (!fitted.text.isEmpty())
                painter.drawText(
                    QPointF(alignedX(section.Alignment, x, line->width, fitted.advance), baseline),
                    fitted.text);
            x += line->width;
        }
    } else if (const auto* borders = std::get_if<Borders>(&step)) {
        const double left = borders->left, right = borders->right;
        const double top = borders->top, bottom = borders->bottom;
        // Only the sides set in the mask are drawn, and adjacent sides meet at shared corners.
        painter.setPen(QPen(Qt::black, TPagePrinter::InchesToUnits(kLineWidth)));
        if (borders->sides & TPagePrinter::pbTop)
            painter.drawLine(QPointF(left, top), QPointF(right, top));
        if (borders->sides & TPagePrinter::pbBottom)
            painter.drawLine(QPointF(left, bottom), QPointF(right, bottom));
        if (borders->sides & TPagePrinter::pbLeft)
            painter.drawLine(QPointF(left, top), QPointF(left, bottom));
        if (borders->sides & TPagePrinter::pbRight)
            painter.drawLine(QPointF(right, top), QPointF(right, bottom));
    }
}
