#pragma once

#include "printing/HeaderFooterPattern.h"
#include "printing/PrintFont.h"
#include "printing/PrintedPages.h"

#include <QBrush>
#include <QFontMetricsF>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPicture>
#include <QPointF>
#include <QSizeF>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class PageSink;
class QPainter;

// Lays a document out line by line on numbered pages, in device units (UnitsPerInch to the inch),
// with a header, footer and border lines on every page. Laying out records what each page draws
// (PrintedPages); a page is drawn when it is shown or printed: the preview draws the current
// page on screen at any zoom, a print run draws the pages on the printer or into a PDF file.
// Measures given to it are in inches.
class TPagePrinter : public QObject {
    Q_OBJECT
public:
    static constexpr double UnitsPerInch = 600.0;

    enum TLineSpacing { lsHalfSpace, lsSingleSpace, lsSingleAndAHalf, lsDoubleSpace };
    enum TPageBorder { pbLeft = 1, pbTop = 2, pbBottom = 4, pbRight = 8 };
    Q_DECLARE_FLAGS(TPageBorders, TPageBorder)
    enum TOrientation { poPortrait, poLandscape };

    explicit TPagePrinter(QObject* parent = nullptr);
    ~TPagePrinter() override;

    // Paper: its size as it stands upright, and the orientation it is printed in.
    QSizeF PaperSize() const { return m_paperSize; }
    void SetPaperSize(const QSizeF& inches);
    TOrientation Orientation() const { return m_orientation; }
    void SetOrientation(TOrientation orientation) { m_orientation = orientation; }
    QSizeF PageSize() const; // inches, as the page lies
    double MarginTop() const { return m_marginTop; }
    double MarginBottom() const { return m_marginBottom; }
    double MarginLeft() const { return m_marginLeft; }
    double MarginRight() const { return m_marginRight; }
    void SetMargins(double top, double bottom, double left, double right);
    double PageBorderOffset() const { return m_borderOffset; }
    void SetPageBorderOffset(double inches) { m_borderOffset = inches; }
    TPageBorders PageBorders() const { return m_borders; }
    void SetPageBorders(TPageBorders borders) { m_borders = borders; }
    bool ShowMargins() const { return m_showMargins; }
    void SetShowMargins(bool show) { m_showMargins = show; }

    // Text. Font() may be changed in place; the next line is written with it.
    PrintFont& Font() { return m_font; }
    const PrintFont& Font() const { return m_font; }
    void SetFont(const PrintFont& font) { m_font = font; }
    const PrintFont& HeaderFont() const { return m_headerFont; }
    void SetHeaderFont(const PrintFont& font) { m_headerFont = font; }
    const PrintFont& FooterFont() const { return m_footerFont; }
    void SetFooterFont(const PrintFont& font) { m_footerFont = font; }
    TLineSpacing LineSpacing() const { return m_lineSpacing; }
    void SetLineSpacing(TLineSpacing spacing) { m_lineSpacing = spacing; }
    Qt::Alignment Alignment() const { return m_alignment; }
    void SetAlignment(Qt::Alignment alignment) { m_alignment = alignment; }
    int TabSize() const { return m_tabSize; }
    void SetTabSize(int size) { m_tabSize = size; }
    bool WordWrap() const { return m_wordWrap; }
    void SetWordWrap(bool wrap) { m_wordWrap = wrap; }

    // Tables: TableFormat lists the columns, separated by TokenSeparator; each is an optional
    // alignment character ("<" left, ">" right, "^" centred) and a width in inches. A missing or
    // unreadable width means DefaultColWidth; a negative one the same width without grid lines.
    QString TableFormat() const { return m_tableFormat; }
    void SetTableFormat(const QString& format) { m_tableFormat = format; }
    QChar TokenSeparator() const { return m_separator; }
    void SetTokenSeparator(QChar separator) { m_separator = separator; }
    double DefaultColWidth() const { return m_defaultColWidth; }
    void SetDefaultColWidth(double inches) { m_defaultColWidth = inches; }
    bool TableGrid() const { return m_tableGrid; }
    void SetTableGrid(bool grid) { m_tableGrid = grid; }

    // The page canvas's brush: table cells are filled with it and text written while it is
    // solid gets its colour as background. FillBand sets it; layouts clear it when done.
    QBrush Brush() const { return m_brush; }
    void SetBrush(const QBrush& brush) { m_brush = brush; }

    // Headers and footers: a pattern of section and value codes (see ParseHeaderFooterPattern).
    // The values of the codes are taken now; the page number on every page.
    QString FriendlyHeader() const { return m_headerPattern; }
    void SetFriendlyHeader(const QString& pattern);
    QString FriendlyFooter() const { return m_footerPattern; }
    void SetFriendlyFooter(const QString& pattern);
    QList<HeaderSection> HeaderSections() const { return m_headerSections; }
    QList<HeaderSection> FooterSections() const { return m_footerSections; }

    // The print job.
    QString Title() const { return m_title; }
    void SetTitle(const QString& title) { m_title = title; }
    int Copies() const { return m_copies; }
    void SetCopies(int copies) { m_copies = qMax(1, copies); }
    bool Collate() const { return m_collate; }
    void SetCollate(bool collate) { m_collate = collate; }
    bool PrintToFile() const { return m_printToFile; }
    void SetPrintToFile(bool toFile) { m_printToFile = toFile; }
    QString OutputFileName() const { return m_outputFileName; }
    void SetOutputFileName(const QString& fileName) { m_outputFileName = fileName; }
    bool ShowProgress() const { return m_showProgress; }
    void SetShowProgress(bool show) { m_showProgress = show; }

    // Called at every page start, before the header is drawn, with the write position at the
    // top of the body. Whatever it writes comes first on the page.
    std::function<void()> OnNewPage;

    // Building a document.
    void StartDocument();
    void StartNewPage();
    void FinishDocument();
    bool IsBuilding() const { return m_building; }
    int PageCount() const { return m_content.Count(); }
    int CurrentPage() const { return m_currentPage; }
    void ShowPage(int page);
    // A finished page (1-based) as a picture in device units, made when first asked for; nullptr
    // while the page is being laid out or out of range.
    const QPicture* Page(int page) const;
    // Draws a finished page with the given number of device pixels to the inch, from the
    // painter's current origin; nothing for a page being laid out or out of range.
    void DrawPage(QPainter& painter, int page, double pixelsPerInch) const;
    void RefreshPreview() { emit DocumentChanged(); }

    // Where the next line starts, in device units; lines always start at the left margin, so
    // only the height of a new position counts.
    QPointF WritePosition() const;
    void SetWritePosition(const QPointF& position) { m_y = position.y(); }
    double LineSpace() const;      // one line of the current font and spacing, in device units
    double PrintableWidth() const; // inches
    static double InchesToUnits(double inches) { return inches * UnitsPerInch; }

    void AdvanceLine();
    void WriteTextLine(const QString& text);
    void WriteAlignedLine(Qt::Alignment alignment, const QString& text);
    void WriteTableRow(const QString& row);
    // The same with the cells given one by one: a separator inside a cell stays text.
    void WriteTableRow(const QStringList& cells);
    void FillBand(double lines, const QColor& color);

    // Printing: the pages from PrintFrom to PrintTo (0: the last page), Copies times.
    void SetPrintRange(int from, int to);
    int PrintFrom() const { return m_printFrom; }
    int PrintTo() const { return m_printTo; }
    // The pages in the order they are sent: with collate the whole range once per copy,
    // without it each page copies times in a row. Pages beyond pageCount are left out.
    static QList<int> PrintOrder(int from, int to, int copies, bool collate, int pageCount);
    // Asked before each page with the pages sent so far, their total and the next page;
    // returning false cancels the run.
    using ProgressFunction = std::function<bool(int sent, int total, int page)>;
    // Sends the pages to the sink; false when cancelled (the job then ends with the pages
    // already sent). Raises PrintJobError when the sink cannot open the job.
    bool PrintPages(PageSink& sink, const ProgressFunction& progress = {}) const;

    // Replays a page picture (Page()) with the given number of device pixels to the inch, from
    // the painter's current origin.
    static void PlayPage(QPainter& painter, const QPicture& page, double pixelsPerInch);

signals:
    void DocumentChanged();
    void CurrentPageChanged(int page);

private:
    double bodyTop() const;
    double bodyBottom() const;
    double bodyLeft() const;
    double bodyWidth() const;
    void beginPage();
    void endPage();
    void ensureRoom(double height);
    void drawHeaderFooter();
    void drawSections(const QList<HeaderSection>& sections, const PrintFont& font, double top,
                      double bottom);
    void drawBorders();
    void drawLine(const QString& line);
    QStringList wrapText(const QString& text);
    QStringList wrapUncached(const QString& text) const;
    QString expandTabs(const QString& text) const;
    // The body font's metrics and line spacing. Layouts switch between a few fonts (bold
    // headings, plain text) on every item, so each font's are kept once made.
    struct MeasuredFont {
        PrintFont font;
        QFontMetricsF metrics;
        double lineSpacing;
    };
    const MeasuredFont& bodyMeasure() const;
    const QFontMetricsF& bodyMetrics() const { return bodyMeasure().metrics; }

    QSizeF m_paperSize;
    TOrientation m_orientation = poPortrait;
    double m_marginTop = 1, m_marginBottom = 1, m_marginLeft = 1, m_marginRight = 1;
    double m_borderOffset = 0.0625;
    TPageBorders m_borders = TPageBorders(pbLeft | pbTop | pbBottom | pbRight);
    bool m_showMargins = false;

    PrintFont m_font, m_headerFont, m_footerFont;
    TLineSpacing m_lineSpacing = lsSingleSpace;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    int m_tabSize = 8;
    bool m_wordWrap = true;
    QString m_tableFormat;
    QChar m_separator = u'|';
    double m_defaultColWidth = 1;
    bool m_tableGrid = true;
    QBrush m_brush;

    QString m_headerPattern, m_footerPattern;
    QList<HeaderSection> m_headerSections, m_footerSections;

    QString m_title;
    int m_copies = 1;
    bool m_collate = false;
    bool m_printToFile = false;
    QString m_outputFileName;
    bool m_showProgress = true;
    int m_printFrom = 1;
    int m_printTo = 0;

    mutable std::vector<MeasuredFont> m_measured;
    mutable std::size_t m_bodyMeasured = 0; // where the body font was last found
    // Texts already wrapped, by font index and text, for the width and wrapping they were
    // wrapped with: long documents write the same notes on many days.
    QHash<std::pair<int, QString>, QStringList> m_wrapped;
    double m_wrappedWidth = -1;
    bool m_wrappedWrap = true;

    PrintedPages m_content;
    std::vector<QSizeF> m_pageSizes; // device units, of each finished page
    mutable std::vector<std::unique_ptr<QPicture>> m_pictures;
    bool m_building = false; // the last page is being laid out
    int m_currentPage = 0;
    double m_y = 0;
    bool m_inNewPage = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TPagePrinter::TPageBorders)
