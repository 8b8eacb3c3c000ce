#pragma once

#include "printing/HeaderFooterPattern.h"
#include "printing/PrintFont.h"

#include <QBrush>
#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <variant>
#include <vector>

class QPainter;

// One column of a table row: where its text stands, its width, and whether it has a grid.
struct PrintTableColumn {
    Qt::Alignment alignment = Qt::AlignLeft;
    double width = 1; // inches
    bool grid = true;
};

// The pages of a laid-out document as short lists of what each page draws: lines of text, table
// rows, bands, header and footer lines and borders, in device units. Laying a document out needs
// only where things go; measuring and shaping the texts is left to the moment a page is drawn,
// so a long document is ready as soon as its page breaks are known and only the pages that are
// shown or printed cost their drawing.
class PrintedPages {
public:
    // A line of text at the body's left edge, aligned in width; with a brush, its text gets the
    // brush as background.
    struct TextLine {
        QString text;
        QBrush brush;
        double left, y, width, lineSpace;
        int font;
        Qt::Alignment alignment;
    };
    // A row of cells in the columns, from left, one line high.
    struct TableRow {
        QStringList cells;
        QBrush brush;
        double left, y, lineSpace;
        int font;
        int columns;
    };
    struct Band {
        QRectF rect;
        QBrush brush;
    };
    // A header or footer line: the sections side by side, each width wide, centred between top
    // and bottom.
    struct Sections {
        QList<HeaderSection> sections;
        double left, width, top, bottom;
        int font;
    };
    // Border lines on the sides (TPagePrinter::TPageBorder bits) of a box.
    struct Borders {
        double left, top, right, bottom;
        int sides;
    };
    using Step = std::variant<TextLine, TableRow, Band, Sections, Borders>;

    struct Font {
        PrintFont key;
        QFont font;
        QFontMetricsF metrics;
    };
    struct Columns {
        QString format;
        QChar separator;
        double defaultWidth;
        bool grid;
        QList<PrintTableColumn> columns;
    };

    void Clear();
    // Starts the next page; steps are added to the last page.
    void AddPage();
    void Add(Step step) { m_steps.push_back(std::move(step)); }
    int Count() const { return int(m_pageStarts.size()); }

    // The index of a font or of a table format, made once per document.
    int FontIndex(const PrintFont& font);
    const Font& FontAt(int index) const { return m_fonts[std::size_t(index)]; }
    int ColumnsIndex(const QString& format, QChar separator, double defaultWidth, bool grid);
    const Columns& ColumnsAt(int index) const { return m_columns[std::size_t(index)]; }

    // Draws page (1-based) in device units on the painter, from the painter's current state.
    void Draw(QPainter& painter, int page) const;

    // How many characters of text fit in width; never splits a surrogate pair.
    static qsizetype FittingLength(const QString& text, const QFontMetricsF& metrics, double width);

private:
    void drawStep(QPainter& painter, const Step& step, int page) const;

    std::vector<Step> m_steps;
    std::vector<std::size_t> m_pageStarts;
    std::vector<Font> m_fonts;
    std::vector<Columns> m_columns;
    int m_lastFont = -1;
    int m_lastColumns = -1;
};
