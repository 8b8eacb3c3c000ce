/*
 * Qt Test cases for TPagePrinter and the header, footer, font and settings helpers around it. Most
 * cases set up a fixed-pitch printer with plainPrinter and lay out text, tables or bands between
 * StartDocument and FinishDocument. They then replay a page's picture with ReadPage and check
 * positions in device units, within a unit or less. Each _data function supplies rows that the
 * test of the same name reads through QFETCH. OpeningSink records the job calls and pages a
 * PrintPages run makes, and every case gets its own TestEnvironment, made in init and destroyed in
 * cleanup.
 */
#include "DrawnPage_support.h"
#include "TestEnvironment.h"

#include "printing/HeaderFooterPattern.h"
#include "printing/PageSink.h"
#include "printing/PrintFont.h"
#include "printing/PrintSettings.h"
#include "printing/TPagePrinter.h"
#include "storage/PreferenceStore.h"

#include <QFontMetricsF>
#include <QtTest>

#include <cmath>
#include <memory>

// The page printer: patterns of headers and footers, line writing with wrapping and TABs, page
// breaks, tables, bands, and the order of pages in a print run.
class TestPagePrinter : public QObject {
    Q_OBJECT

private slots:
    void init() { m_env = std::make_unique<TestEnvironment>(); }
    void cleanup() { m_env.reset(); }

    void patternSections_data();
    void patternSections();
    void pageMarkerTakesEachPageNumber();
    void standardHeaderText_data();
    void standardHeaderText();

    void wrapping_data();
    void wrapping();
    void wrappingFollowsFontAndWidth();
    void emptyTextIsAnEmptyLine();
    void alignment_data();
    void alignment();
    void newPageWhenTheBodyIsFull();
    void lineSpacing_data();
    void lineSpacing();
    void bandBeforeTheBottomMovesToTheNextPage();

    void tableColumns_data();
    void tableColumns();
    void tableCellsWithoutGridLines();
    void separatorInsideTextStaysText();
    void fillBandCoversThePrintableWidth();

    void headerSectionsShareTheWidth();
    void headerAndFooterKeepOutOfTheBorders();
    void noHeaderForAnEmptyPattern();
    void newPageEventComesFirstOnEveryPage();
    void drawnPageMatchesItsPicture();

    void printOrder_data();
    void printOrder();
    void cancelledRunEndsTheJobWithThePagesSent();
    void sinkThatCannotOpenRaises();

    void storedFont_data();
    void storedFont();
    void printSettingsReadTheirStoredNames();
    void printSettingsDefaults();

private:
    std::unique_ptr<TestEnvironment> m_env;
};

namespace {

// Device units per inch: printer geometry comes in inches and is multiplied by U to compare with
// drawn positions.
constexpr double U = TPagePrinter::UnitsPerInch;

// A fixed-pitch font, so every character has the width charWidth measures and a column count can
// be turned into a width.
PrintFont mono(double size = 10) {
    PrintFont font;
    font.Name = QStringLiteral("DejaVu Sans Mono");
    font.Size = size;
    return font;
}

double charWidth(const PrintFont& font) {
    // The advance of one character at printer resolution, in device units.
    return QFontMetricsF(font.ToQFont(U)).horizontalAdvance(u'x');
}

// A printer with nothing but the body: no header, footer or borders, in a fixed-pitch font.
void plainPrinter(TPagePrinter& prn) {
    prn.SetPaperSize(QSizeF(8.5, 11));
    prn.SetPageBorders({});
    prn.SetFont(mono());
    prn.SetHeaderFont(mono());
    prn.SetFooterFont(mono());
}

// Makes the body columns characters (and half of one) wide.
void fitColumns(TPagePrinter& prn, double columns) {
    // Ten columns of width c give 10.5c device units, turned into inches; this is why a
    // right-aligned three-character text starts at 7.5 characters.
    const double width = (columns + 0.5) * charWidth(prn.Font()) / U;
    prn.SetMargins(1, 1, 1, prn.PageSize().width() - 1 - width);
}

QList<DrawnPage> readAll(const TPagePrinter& prn) {
    QList<DrawnPage> pages;
    for (int i = 1; i <= prn.PageCount(); ++i)
        pages << ReadPage(*prn.Page(i));
    return pages;
}

// Writes sections as "L:text|C:text|R:text". Right is tested before centre, so a section with both
// flags reads R, and one with neither reads L.
QString describe(const QList<HeaderSection>& sections) {
    QStringList parts;
    for (const HeaderSection& s : sections) {
        const QChar a = s.Alignment & Qt::AlignRight     ? u'R'
                        : s.Alignment & Qt::AlignHCenter ? u'C'
                                                         : u'L';
        parts << QString(a) + u':' + s.Text;
    }
    return parts.join(u'|');
}

// A sink whose BeginJob fails when opens is false; its ErrorText is the reason a failed run is
// expected to report.
class OpeningSink : public PageSink {
public:
    bool BeginJob(const QString& title, const QSizeF&) override {
        this->title = title;
        ++jobs;
        return opens;
    }
    void SendPage(const TPagePrinter&, int pageNumber) override { pages << pageNumber; }
    void EndJob() override { ++ended; }
    QString ErrorText() const override { return QStringLiteral("no paper"); }

    bool opens = true;
    QString title;
    int jobs = 0;
    int ended = 0;
    QList<int> pages;
};

} // namespace

void TestPagePrinter::patternSections_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("sections");
    // An empty pattern yields no sections, so describe returns an empty string.
    QTest::newRow("empty pattern") << ""
                                   << "";
    QTest::newRow("plain text is a left section") << "Hello"
                                                  << "L:Hello";
    // &l, &c and &r start left, centre and right sections, while &p becomes the {$PAGE} marker,
    // filled per page later.
    QTest::newRow("three sections") << "&lLeft&cMiddle&rPage &p"
                                    << "L:Left|C:Middle|R:Page {$PAGE}";
    QTest::newRow("text before the first code") << "Top&rRight"
                                                << "L:Top|R:Right";
    QTest::newRow("empty last section") << "&lA&r"
                                        << "L:A|R:";
    QTest::newRow("title") << "&c&i"
                           << "C:Report (May)";
    QTest::newRow("file name") << "&f"
                               << "L:out.pdf";
    QTest::newRow("file with folder") << "&F"
                                      << "L:/tmp/print/out.pdf";
    // A doubled ampersand is one literal ampersand, and the character after it is not read as a
    // code.
    QTest::newRow("double ampersand") << "A&&B"
                                      << "L:A&B";
    QTest::newRow("ampersand then p is text") << "&&p"
                                              << "L:&p";
    // An unknown code and a trailing lone ampersand each become a single blank.
    QTest::newRow("unknown code is a blank") << "A&xB"
                                             << "L:A B";
    QTest::newRow("lone ampersand at the end") << "A&"
                                               << "L:A ";
    QTest::newRow("page marker typed") << "&r{$PAGE}"
                                       << "R:{$PAGE}";
    // Dates and times come from values.Now, formatted for the UK English locale the test sets.
    QTest::newRow("short date") << "&d"
                                << "L:05/03/2024";
    QTest::newRow("long date") << "&D"
                               << "L:Tuesday, 5 March 2024";
    QTest::newRow("short time") << "&t"
                                << "L:14:07";
    QTest::newRow("long time") << "&T"
                               << "L:14:07:09 CET";
}

void TestPagePrinter::patternSections() {
    QFETCH(QString, pattern);
    QFETCH(QString, sections);
    PatternValues values;
    values.Title = QStringLiteral("Report (May)");
    values.OutputFileName = QStringLiteral("/tmp/print/out.pdf");
    // The moment and the locale are fixed, so the expected date and time texts are known in
    // advance.
    values.Now = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
    values.Locale = QLocale(QLocale::English, QLocale::UnitedKingdom);
    QCOMPARE(describe(ParseHeaderFooterPattern(pattern, values)), sections);
}

void TestPagePrinter::pageMarkerTakesEachPageNumber() {
    // Every {$PAGE} is replaced with the number, and an unclosed marker stays as plain text.
    QCOMPARE(SectionTextForPage(QStringLiteral("Page {$PAGE} of {$PAGE}"), 12),
             QStringLiteral("Page 12 of 12"));
    QCOMPARE(SectionTextForPage(QStringLiteral("{$PAGE"), 3), QStringLiteral("{$PAGE"));
}

void TestPagePrinter::standardHeaderText_data() {
    QTest::addColumn<bool>("footer");
    QTest::addColumn<HeaderFooterSettings>("settings");
    QTest::addColumn<QString>("pattern");

    // A default-constructed HeaderFooterSettings stands for the header defaults; the footer's come
    // from PrintSettings::FooterDefaults.
    const HeaderFooterSettings header;
    const HeaderFooterSettings footer = PrintSettings::FooterDefaults();
    // In the predefined pattern each ticked part gets its own &l section, except the page number,
    // which goes right.
    QTest::newRow("default header") << false << header << "&lNote&lPrinted by ann";
    QTest::newRow("default footer") << true << footer << "&l01/02/24 10:00&rPage {$PAGE}";

    HeaderFooterSettings all = header;
    all.Date = all.PageNb = true;
    QTest::newRow("every part of a header")
        << false << all << "&lNote&lPrinted by ann&lDate: 01/02/24 10:00&rPage {$PAGE}";

    HeaderFooterSettings none = header;
    none.Name = none.Title = false;
    // With no part ticked the pattern is empty, and an empty pattern draws no header at all.
    QTest::newRow("no part ticked") << false << none << "";

    HeaderFooterSettings off = all;
    off.Print = false;
    QTest::newRow("printing switched off") << false << off << "";

    HeaderFooterSettings custom = all;
    custom.Custom = true;
    custom.Predefined = false;
    custom.CustomText = QStringLiteral("&c&i &d");
    // A custom pattern is returned exactly as typed; the Date and PageNb ticks are ignored.
    QTest::newRow("custom pattern kept as typed") << false << custom << "&c&i &d";

    HeaderFooterSettings offCustom = custom;
    offCustom.Print = false;
    // Print switched off wins over a custom pattern too.
    QTest::newRow("custom but switched off") << false << offCustom << "";
}

void TestPagePrinter::standardHeaderText() {
    QFETCH(bool, footer);
    QFETCH(HeaderFooterSettings, settings);
    QFETCH(QString, pattern);
    // After footer come the title, user name and date text that the predefined parts insert.
    QCOMPARE(HeaderFooterPatternText(settings, footer, QStringLiteral("Note"),
                                     QStringLiteral("ann"), QStringLiteral("01/02/24 10:00")),
             pattern);
}

void TestPagePrinter::wrapping_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    // The body is ten characters wide.
    QTest::newRow("fits") << "short line" << QStringList{"short line"};
    // The line breaks after the last blank that fits and keeps it: "aaaa bbbb " is exactly ten
    // characters.
    QTest::newRow("breaks after the last blank")
        << "aaaa bbbb cccc" << QStringList{"aaaa bbbb ", "cccc"};
    // When the break falls right on a blank, that blank is dropped; a second blank starts the next
    // line.
    QTest::newRow("blank at the break is dropped")
        << "aaaaaaaaaa bbb" << QStringList{"aaaaaaaaaa", "bbb"};
    QTest::newRow("only one blank is dropped")
        << "aaaaaaaaaa  bb" << QStringList{"aaaaaaaaaa", " bb"};
    // A word wider than the line is cut every ten characters.
    QTest::newRow("word longer than the width is cut")
        << "abcdefghijklmnopqrstuvwxy" << QStringList{"abcdefghij", "klmnopqrst", "uvwxy"};
    QTest::newRow("long word after a short one")
        << "ab cdefghijklmno" << QStringList{"ab ", "cdefghijkl", "mno"};
    // TAB stops are every eight columns: after "a" the TAB reaches column 8, so seven blanks
    // precede "b".
    QTest::newRow("TAB to the next stop") << "a\tb" << QStringList{"a       b"};
    // At column 8 the TAB runs on to 16, eight blanks: two end the first line, one is dropped at
    // the break, and five start the next.
    QTest::newRow("TAB at a stop") << "abcdefgh\tx" << QStringList{"abcdefgh  ", "     x"};
    // The first TAB fills seven blanks up to "y" at column 8; the second gives seven more: one
    // ends the line, one is dropped, five precede "z".
    QTest::newRow("TABs then wrapping") << "x\ty\tz" << QStringList{"x       y ", "     z"};
}

void TestPagePrinter::wrapping() {
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    TPagePrinter prn;
    plainPrinter(prn);
    fitColumns(prn, 10);
    prn.StartDocument();
    prn.WriteTextLine(text);
    // A following line shows how many lines the wrapped text used.
    prn.WriteTextLine(QStringLiteral("end"));
    prn.FinishDocument();

    const DrawnPage page = ReadPage(*prn.Page(1));
    QCOMPARE(page.textLines(), lines + QStringList{"end"});
    // Each part took a line of its own.
    const DrawnText* end = page.find(QStringLiteral("end"));
    QVERIFY(end);
    // The gap between the first baseline and "end", in line spaces, equals the number of wrapped
    // lines.
    QCOMPARE(std::lround((end->baseline.y() - page.texts.first().baseline.y()) / prn.LineSpace()),
             long(lines.size()));
}

// The same text again after the font or the width changed is wrapped anew, not as before.
void TestPagePrinter::wrappingFollowsFontAndWidth() {
    const QString text = QStringLiteral("aaaa bbbb cccc dddd");
    TPagePrinter prn;
    plainPrinter(prn);
    fitColumns(prn, 10);
    prn.StartDocument();
    prn.WriteTextLine(text);
    prn.SetFont(mono(20)); // characters twice as wide: five to the line
    prn.WriteTextLine(text);
    prn.SetFont(mono());
    // At twenty columns in the default font, the nineteen-character text fits on one line.
    fitColumns(prn, 20);
    prn.WriteTextLine(text);
    prn.FinishDocument();

    QCOMPARE(ReadPage(*prn.Page(1)).textLines(),
             (QStringList{"aaaa bbbb ", "cccc dddd", "aaaa ", "bbbb ", "cccc ", "dddd", text}));
}

void TestPagePrinter::emptyTextIsAnEmptyLine() {
    TPagePrinter prn;
    plainPrinter(prn);
    prn.StartDocument();
    prn.WriteTextLine(QStringLiteral("one"));
    // An empty string draws nothing but still moves down one line, so "three" lies two line spaces
    // below "one".
    prn.WriteTextLine(QString());
    prn.WriteTextLine(QStringLiteral("three"));
    prn.FinishDocument();
    const DrawnPage page = ReadPage(*prn.Page(1));
    QCOMPARE(page.texts.size(), 2);
    QCOMPARE(page.texts[1].baseline.y() - page.texts[0].baseline.y(), 2 * prn.LineSpace());
}

void TestPagePrinter::alignment_data() {
    QTest::addColumn<int>("alignment");
    QTest::addColumn<double>("columnsFromLeft"); // where the text starts, in characters
    QTest::newRow("left") << int(Qt::AlignLeft) << 0.0;
    QTest::newRow("right") << int(Qt::AlignRight) << 7.5; // 3 characters in 10.5
    // (10.5 − 3) / 2 = 3.75 characters from the left margin.
    QTest::newRow("centred") << int(Qt::AlignHCenter) << 3.75;
}

void TestPagePrinter::alignment() {
    QFETCH(int, alignment);
    QFETCH(double, columnsFromLeft);
    TPagePrinter prn;
    plainPrinter(prn);
    fitColumns(prn, 10);
    prn.StartDocument();
    prn.WriteAlignedLine(Qt::Alignment(alignment), QStringLiteral("abc"));
    prn.WriteTextLine(QStringLiteral("xyz"));
    prn.FinishDocument();
    // The alignment applies to that call only, so the printer is left-aligned again afterwards.
    QCOMPARE(prn.Alignment(), Qt::AlignLeft); // for that one line only
    const DrawnPage page = ReadPage(*prn.Page(1));
    const double cw = charWidth(prn.Font());
    // Expected start: the one-inch left margin, U, plus the column offset in characters, within
    // one device unit.
    QVERIFY(std::abs(page.find("abc")->baseline.x() - (U + columnsFromLeft * cw)) < 1.0);
    QVERIFY(std::abs(page.find("xyz")->baseline.x() - U) < 1.0);
}

void TestPagePrinter::newPageWhenTheBodyIsFull() {
    TPagePrinter prn;
    plainPrinter(prn);
    prn.StartDocument();
    const int count = 150;
    for (int i = 1; i <= count; ++i)
        prn.WriteTextLine(QStringLiteral("Line %1").arg(i));
    prn.FinishDocument();

    const double top = prn.MarginTop() * U;
    const double bottom = (prn.PageSize().height() - prn.MarginBottom()) * U;
    // Lines per page is the body height over the line space, rounded down; the 1e-9 stops an exact
    // multiple from losing a line to floating-point error.
    const int perPage = int(std::floor((bottom - top) / prn.LineSpace() + 1e-9));
    // Ceiling division: for example, 150 lines at 60 per page give 3 pages.
    QCOMPARE(prn.PageCount(), (count + perPage - 1) / perPage);
    QCOMPARE(prn.CurrentPage(), 1);

    int next = 1;
    for (const DrawnPage& page : readAll(prn)) {
        const QStringList lines = page.textLines();
        QCOMPARE(lines.first(), QStringLiteral("Line %1").arg(next));
        for (const DrawnText& text : page.texts) {
            QCOMPARE(text.text, QStringLiteral("Line %1").arg(next++));
            const QFontMetricsF metrics(text.font);
            // Each line's top (baseline minus ascent) and its bottom, one line space lower, stay
            // inside the body with half a unit of slack.
            QVERIFY(text.baseline.y() - metrics.ascent() >= top - 0.5);
            QVERIFY(text.baseline.y() - metrics.ascent() + prn.LineSpace() <= bottom + 0.5);
        }
        // Every page except the last one is full.
        if (next <= count)
            QCOMPARE(page.texts.size(), perPage);
    }
    QCOMPARE(next, count + 1);
}

void TestPagePrinter::lineSpacing_data() {
    QTest::addColumn<int>("spacing");
    QTest::addColumn<double>("factor");
    QTest::newRow("half") << int(TPagePrinter::lsHalfSpace) << 0.5;
    QTest::newRow("single") << int(TPagePrinter::lsSingleSpace) << 1.0;
    QTest::newRow("single and a half") << int(TPagePrinter::lsSingleAndAHalf) << 1.5;
    QTest::newRow("double") << int(TPagePrinter::lsDoubleSpace) << 2.0;
}

void TestPagePrinter::lineSpacing() {
    QFETCH(int, spacing);
    QFETCH(double, factor);
    TPagePrinter prn;
    plainPrinter(prn);
    // Single spacing is measured from the font's own metrics at printer resolution.
    const double single = QFontMetricsF(prn.Font().ToQFont(U)).lineSpacing();
    prn.SetLineSpacing(TPagePrinter::TLineSpacing(spacing));
    prn.StartDocument();
    prn.WriteTextLine(QStringLiteral("a"));
    prn.WriteTextLine(QStringLiteral("b"));
    prn.FinishDocument();
    const DrawnPage page = ReadPage(*prn.Page(1));
    QCOMPARE(page.texts.size(), 2);
    // Half, single, one-and-a-half and double spacing multiply that line spacing by 0.5, 1, 1.5
    // and 2.
    QVERIFY(std::abs(page.texts[1].baseline.y() - page.texts[0].baseline.y() - factor * single) <
            0.01);
}

void TestPagePrinter::bandBeforeTheBottomMovesToTheNextPage() {
    TPagePrinter prn;
    plainPrinter(prn);
    prn.StartDocument();
    const double bottom = (prn.PageSize().height() - prn.MarginBottom()) * U;
    // Two lines of room are left: a band of three lines starts the next page.
    prn.SetWritePosition(QPointF(0, bottom - 2.5 * prn.LineSpace()));
    // The band and the title written over it move together, so page 1 keeps no rectangles.
    prn.FillBand(3, Qt::gray);
    prn.WriteTextLine(QStringLiteral("Title"));
    prn.FinishDocument();
    QCOMPARE(prn.PageCount(), 2);
    const DrawnPage second = ReadPage(*prn.Page(2));
    QCOMPARE(second.textLines(), QStringList{"Title"});
    QCOMPARE(second.rects.size(), 2); // the band, and the text's background over it
    // On the new page the band starts at the top margin.
    QCOMPARE(second.rects.first().rect.top(), prn.MarginTop() * U);
    QVERIFY(ReadPage(*prn.Page(1)).rects.isEmpty());
}

void TestPagePrinter::tableColumns_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("row");
    // Per cell, in inches from the left margin: where its text starts.
    QTest::addColumn<QList<double>>("starts");
    QTest::addColumn<int>("gridCells");

    // "x" is one character: the padding is 0.04 inch.
    QTest::newRow("widths and alignments") << "<2|>1.5|^1"
                                           << "x|x|x" << QList<double>{0.04, 3.46, 4.0} << 3;
    QTest::newRow("missing width is the default")
        << "<|<abc|<1"
        << "x|x|x" << QList<double>{0.04, 0.54, 1.04} << 3;
    // Cells past the last column get the default width: after the 1-inch column come 0.5-inch
    // columns at 1 and 1.5.
    QTest::newRow("more cells than columns") << "<1"
                                             << "x|x|x" << QList<double>{0.04, 1.04, 1.54} << 3;
    // Columns without cells are still drawn: three outlined grid cells for a single text.
    QTest::newRow("fewer cells than columns") << "<1|<1|<1"
                                              << "x" << QList<double>{0.04} << 3;
    // With negative widths, the size of the width is used, so the second column starts at 2
    // inches, and no grid line is drawn.
    QTest::newRow("negative width has no grid") << "<-2|<-3"
                                                << "x|x" << QList<double>{0.04, 2.04} << 0;
}

void TestPagePrinter::tableColumns() {
    QFETCH(QString, format);
    QFETCH(QString, row);
    QFETCH(QList<double>, starts);
    QFETCH(int, gridCells);
    TPagePrinter prn;
    plainPrinter(prn);
    // The width, in inches, for columns without a usable width of their own.
    prn.SetDefaultColWidth(0.5);
    prn.SetTableFormat(format);
    prn.StartDocument();
    prn.WriteTableRow(row);
    prn.WriteTextLine(QStringLiteral("after"));
    prn.FinishDocument();

    const DrawnPage page = ReadPage(*prn.Page(1));
    const double cw = charWidth(prn.Font());
    QList<DrawnText> cells = page.texts;
    // The last text drawn is "after"; the rest are the row's cells.
    cells.removeLast();
    QCOMPARE(cells.size(), starts.size());
    for (int i = 0; i < starts.size(); ++i) {
        // A centred "x" starts half a character left of its column's middle; a right one a
        // whole character before the padding.
        double expected = U + starts[i] * U;
        // Section i of the format is column i's format, and its first character is the alignment.
        if (format.section(u'|', i, i).startsWith(u'^'))
            expected -= cw / 2;
        if (format.section(u'|', i, i).startsWith(u'>'))
            expected -= cw;
        QVERIFY2(std::abs(cells[i].baseline.x() - expected) < 1.0,
                 qPrintable(QStringLiteral("cell %1 at %2, expected %3")
                                .arg(i)
                                .arg(cells[i].baseline.x())
                                .arg(expected)));
    }
    int outlined = 0;
    for (const DrawnRect& rect : page.rects)
        outlined += rect.outlined;
    QCOMPARE(outlined, gridCells);
    // The row took one line.
    const DrawnText* after = page.find("after");
    const double afterTop = after->baseline.y() - QFontMetricsF(after->font).ascent();
    // The next line starts one line space below the top margin, so the row took exactly one line.
    QVERIFY(std::abs(afterTop - (prn.MarginTop() * U + prn.LineSpace())) < 0.5);
}

void TestPagePrinter::tableCellsWithoutGridLines() {
    TPagePrinter prn;
    plainPrinter(prn);
    // Without the grid, each cell is only filled with the brush: two 1-inch, one-line rectangles
    // with no outline.
    prn.SetTableGrid(false);
    prn.SetTableFormat(QStringLiteral("<1|<1"));
    prn.StartDocument();
    prn.SetBrush(QBrush(QColor(239, 239, 239)));
    prn.WriteTableRow(QStringLiteral("a|b"));
    prn.FinishDocument();
    const DrawnPage page = ReadPage(*prn.Page(1));
    QCOMPARE(page.rects.size(), 2);
    for (const DrawnRect& rect : page.rects) {
        QVERIFY(!rect.outlined);
        QCOMPARE(rect.fill, QColor(239, 239, 239));
        QCOMPARE(rect.rect.width(), U);
        QCOMPARE(rect.rect.height(), prn.LineSpace());
    }
}

void TestPagePrinter::separatorInsideTextStaysText() {
    TPagePrinter prn;
    plainPrinter(prn);
    // With 0x01 as separator, "|" inside a cell is ordinary text. The second cell starts at 3.04
    // inches: the left margin, the first column's two inches and the padding.
    prn.SetTokenSeparator(QChar(0x01));
    prn.SetTableFormat(QStringLiteral("<-2") + QChar(0x01) + QStringLiteral("<-3"));
    prn.StartDocument();
    prn.WriteTableRow(QStringLiteral("Name:") + QChar(0x01) + QStringLiteral("left | right"));
    prn.FinishDocument();
    const DrawnPage page = ReadPage(*prn.Page(1));
    QCOMPARE(page.texts.size(), 2);
    QCOMPARE(page.texts[1].text, QStringLiteral("left | right"));
    QVERIFY(std::abs(page.texts[1].baseline.x() - (3 + 0.04) * U) < 1.0);
}

void TestPagePrinter::fillBandCoversThePrintableWidth() {
    TPagePrinter prn;
    plainPrinter(prn);
    prn.StartDocument();
    prn.AdvanceLine();
    const QPointF at = prn.WritePosition();
    // Font() returns a reference, so this makes the current font 14 points, the size the band
    // height is measured against.
    prn.Font().Size += 4;
    // A band 1.5 lines of the current font high, drawn from the write position across the
    // printable width.
    prn.FillBand(1.5, ColorFromBgr(15724527));
    prn.WriteTextLine(QStringLiteral("Heading"));
    prn.SetBrush(Qt::NoBrush);
    prn.Font() = mono();
    prn.WriteTextLine(QStringLiteral("Body"));
    prn.FinishDocument();

    const DrawnPage page = ReadPage(*prn.Page(1));
    const DrawnRect band = page.rects.first();
    QCOMPARE(band.fill, QColor(239, 239, 239));
    QCOMPARE(band.rect.topLeft(), at);
    QCOMPARE(band.rect.width(), prn.PrintableWidth() * U);
    const double bigLine = QFontMetricsF(mono(14).ToQFont(U)).lineSpacing();
    QVERIFY(std::abs(band.rect.height() - 1.5 * bigLine) < 0.01);
    // The heading has the band's colour behind it; the body none.
    QCOMPARE(page.rects.size(), 2);
    QCOMPARE(page.rects[1].fill, QColor(239, 239, 239));
    QVERIFY(page.rects[1].rect.top() >= band.rect.top());
}

void TestPagePrinter::headerSectionsShareTheWidth() {
    TPagePrinter prn;
    plainPrinter(prn);
    prn.SetFriendlyHeader(QStringLiteral("&lLeft&cMiddle&rPage &p"));
    prn.StartDocument();
    prn.StartNewPage();
    prn.FinishDocument();

    // Each section gets a third of the printable width, rounded to hundredths of an inch, then
    // turned into device units.
    const double share = std::round(prn.PrintableWidth() / 3 * 100) / 100 * U;
    const double cw = charWidth(prn.HeaderFont());
    for (int number : {1, 2}) {
        const DrawnPage page = ReadPage(*prn.Page(number));
        QCOMPARE(page.textLines(),
                 QStringList{QStringLiteral("Left | Middle | Page %1").arg(number)});
        const DrawnText* left = page.find("Left");
        const DrawnText* middle = page.find("Middle");
        const DrawnText* right = page.find(QStringLiteral("Page %1").arg(number));
        QVERIFY(std::abs(left->baseline.x() - U) < 1.0);
        // "Middle" has six characters, so its centre, three characters in, sits at the middle of
        // the second third.
        QVERIFY(std::abs(middle->baseline.x() + 3 * cw - (U + 1.5 * share)) < 1.0);
        // "Page N" has six characters and is right-aligned, so it ends at the end of the third
        // share.
        QVERIFY(std::abs(right->baseline.x() + 6 * cw - (U + 3 * share)) < 1.0);
        // The header is drawn above the top margin.
        QVERIFY(left->baseline.y() < prn.MarginTop() * U);
    }
}

void TestPagePrinter::headerAndFooterKeepOutOfTheBorders() {
    TPagePrinter prn;
    plainPrinter(prn);
    // Top, bottom and left borders only, drawn in that order as the line checks below expect.
    prn.SetPageBorders(TPagePrinter::pbTop | TPagePrinter::pbBottom | TPagePrinter::pbLeft);
    prn.SetFriendlyHeader(QStringLiteral("Head"));
    prn.SetFriendlyFooter(QStringLiteral("Foot"));
    prn.StartDocument();
    prn.FinishDocument();

    const DrawnPage page = ReadPage(*prn.Page(1));
    // Border lines sit PageBorderOffset inches outside the body on each side.
    const double offset = prn.PageBorderOffset() * U;
    const double top = prn.MarginTop() * U - offset;
    const double bottom = (prn.PageSize().height() - prn.MarginBottom()) * U + offset;
    QCOMPARE(page.lines.size(), 3);
    QCOMPARE(page.lines[0].y1(), top);
    QCOMPARE(page.lines[0].x1(), prn.MarginLeft() * U - offset);
    QCOMPARE(page.lines[1].y1(), bottom);
    QCOMPARE(page.lines[2].x1(), page.lines[2].x2()); // the left border is upright

    const QFontMetricsF metrics(prn.HeaderFont().ToQFont(U));
    const DrawnText* head = page.find("Head");
    const DrawnText* foot = page.find("Foot");
    // Centred in the margin's part outside the border lines.
    QVERIFY(std::abs(head->baseline.y() - metrics.ascent() - (top - metrics.height()) / 2) < 1);
    // The footer is centred in the strip between the bottom border and the foot of the page.
    const double pageHeight = prn.PageSize().height() * U;
    QVERIFY(std::abs(foot->baseline.y() - metrics.ascent() -
                     (bottom + (pageHeight - bottom - metrics.height()) / 2)) < 1);
}

void TestPagePrinter::noHeaderForAnEmptyPattern() {
    TPagePrinter prn;
    plainPrinter(prn);
    prn.SetFriendlyHeader(QStringLiteral("Head"));
    // Setting an empty pattern after a non-empty one removes the header.
    prn.SetFriendlyHeader(QString());
    prn.SetFriendlyFooter(QString());
    prn.StartDocument();
    prn.WriteTextLine(QStringLiteral("body"));
    prn.FinishDocument();
    QCOMPARE(ReadPage(*prn.Page(1)).textLines(), QStringList{"body"});
}

void TestPagePrinter::newPageEventComesFirstOnEveryPage() {
    TPagePrinter prn;
    plainPrinter(prn);
    prn.SetFriendlyHeader(QStringLiteral("Head"));
    int calls = 0;
    // OnNewPage runs on every new page before the header is drawn, so the text it writes takes the
    // first body line.
    prn.OnNewPage = [&] {
        ++calls;
        prn.WriteTextLine(QStringLiteral("(continued)"));
    };
    prn.StartDocument();
    prn.WriteTextLine(QStringLiteral("first"));
    prn.StartNewPage();
    prn.WriteTextLine(QStringLiteral("second"));
    prn.FinishDocument();

    QCOMPARE(calls, 2);
    for (int number : {1, 2}) {
        const DrawnPage page = ReadPage(*prn.Page(number));
        QCOMPARE(page.texts[0].text, QStringLiteral("(continued)"));
        QCOMPARE(page.texts[1].text, QStringLiteral("Head"));
        // The body line written afterwards is one line space below the event's line.
        QCOMPARE(page.texts[0].baseline.y() + prn.LineSpace(), page.texts[2].baseline.y());
    }
}

void TestPagePrinter::printOrder_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("copies");
    QTest::addColumn<bool>("collate");
    QTest::addColumn<int>("pageCount");
    QTest::addColumn<QList<int>>("order");
    // Collated copies repeat the whole range; uncollated ones repeat each page in place.
    QTest::newRow("two copies collated") << 1 << 2 << 2 << true << 2 << QList<int>{1, 2, 1, 2};
    QTest::newRow("two copies not collated") << 1 << 2 << 2 << false << 2 << QList<int>{1, 1, 2, 2};
    QTest::newRow("one copy") << 1 << 3 << 1 << false << 3 << QList<int>{1, 2, 3};
    QTest::newRow("range") << 2 << 3 << 2 << true << 5 << QList<int>{2, 3, 2, 3};
    // A "to" beyond the last page is clipped to it.
    QTest::newRow("beyond the last page") << 2 << 9 << 1 << true << 3 << QList<int>{2, 3};
    QTest::newRow("to 0 means the last page") << 1 << 0 << 1 << true << 2 << QList<int>{1, 2};
    // A range starting after the last page sends nothing.
    QTest::newRow("range past the end") << 4 << 6 << 1 << true << 3 << QList<int>{};
    QTest::newRow("no copies means one") << 1 << 1 << 0 << true << 1 << QList<int>{1};
}

void TestPagePrinter::printOrder() {
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, copies);
    QFETCH(bool, collate);
    QFETCH(int, pageCount);
    QFETCH(QList<int>, order);
    QCOMPARE(TPagePrinter::PrintOrder(from, to, copies, collate, pageCount), order);

    // The run sends exactly that order.
    TPagePrinter prn;
    plainPrinter(prn);
    prn.StartDocument();
    // StartDocument gives the first page and each StartNewPage one more, so pageCount pages exist.
    for (int i = 1; i < pageCount; ++i)
        prn.StartNewPage();
    prn.FinishDocument();
    prn.SetCopies(copies);
    prn.SetCollate(collate);
    prn.SetPrintRange(from, to);
    prn.SetTitle(QStringLiteral("Dorvane 98 - Test"));
    OpeningSink sink;
    QVERIFY(prn.PrintPages(sink));
    QCOMPARE(sink.pages, order);
    // Each BeginJob is matched by exactly one EndJob.
    QCOMPARE(sink.ended, sink.jobs);
    // The title is checked only when the order has pages to send.
    if (!order.isEmpty())
        QCOMPARE(sink.title, QStringLiteral("Dorvane 98 - Test"));
}

void TestPagePrinter::cancelledRunEndsTheJobWithThePagesSent() {
    TPagePrinter prn;
    plainPrinter(prn);
    prn.StartDocument();
    prn.StartNewPage();
    prn.StartNewPage();
    prn.FinishDocument();
    OpeningSink sink;
    QList<int> asked;
    // The callback gets sent, total and page before each page. Returning false at the third page
    // (sent 2, total 3) stops the run, so page 3 is asked about but never sent.
    const bool done = prn.PrintPages(sink, [&](int sent, int total, int page) {
        asked << page;
        return !(sent == 2 && total == 3);
    });
    QVERIFY(!done);
    QCOMPARE(asked, (QList<int>{1, 2, 3}));
    QCOMPARE(sink.pages, (QList<int>{1, 2}));
    // A cancelled run still ends its job once.
    QCOMPARE(sink.ended, 1);
}

void TestPagePrinter::sinkThatCannotOpenRaises() {
    TPagePrinter prn;
    plainPrinter(prn);
    prn.StartDocument();
    prn.FinishDocument();
    OpeningSink sink;
    sink.opens = false;
    // When BeginJob fails, PrintPages throws PrintJobError carrying the sink's ErrorText, and
    // sends no page.
    try {
        prn.PrintPages(sink);
        QFAIL("no error raised");
    } catch (const PrintJobError& error) {
        QCOMPARE(error.Reason(), QStringLiteral("no paper"));
    }
    QVERIFY(sink.pages.isEmpty());
}

void TestPagePrinter::storedFont_data() {
    QTest::addColumn<StoredFont>("stored");
    QTest::addColumn<double>("size");
    QTest::addColumn<int>("style");
    QTest::addColumn<QColor>("color");

    StoredFont plain;
    plain.Name = QStringLiteral("Courier New");
    plain.Size = 12;
    plain.Height = -16;
    plain.Color = 0x0000FF; // red, as 0xBBGGRR
    plain.Style = FontBold | FontUnderline;
    // A usable Size of 12 points is taken over Height.
    QTest::newRow("size wins over height") << plain << 12.0 << 5 << QColor(255, 0, 0);

    StoredFont noSize = plain;
    noSize.Size = 0;
    // With Size 0, Height −16 gives 12 points.
    QTest::newRow("height when the size is unusable") << noSize << 12.0 << 5 << QColor(255, 0, 0);

    StoredFont nothing = plain;
    nothing.Size = -3;
    nothing.Height = 0;
    nothing.Color = 0xFF0000;
    // With neither usable the size is 8 points; colour 0xFF0000 read as BGR is blue.
    QTest::newRow("neither gives 8 points") << nothing << 8.0 << 5 << QColor(0, 0, 255);

    StoredFont huge = plain;
    huge.Size = 100000;
    huge.Height = -100000;
    huge.Color = int(0x80000008); // a system colour
    huge.Style = 0xFF;
    // Out-of-range size and height fall back to 8 points, the system colour to black, and style
    // 0xFF is cut to 15.
    QTest::newRow("absurd values") << huge << 8.0 << 15 << QColor(Qt::black);
}

void TestPagePrinter::storedFont() {
    QFETCH(StoredFont, stored);
    QFETCH(double, size);
    QFETCH(int, style);
    QFETCH(QColor, color);
    const PrintFont font = PrintFont::FromStored(stored);
    QCOMPARE(font.Name, stored.Name);
    QCOMPARE(font.Size, size);
    QCOMPARE(font.Style, style);
    QCOMPARE(font.Color, color);
    const QFont qfont = font.ToQFont(U);
    // The pixel size is the point size times U / 72, rounded.
    QCOMPARE(qfont.pixelSize(), int(std::lround(size * U / 72)));
    QCOMPARE(qfont.bold(), bool(style & FontBold));
    QCOMPARE(qfont.underline(), bool(style & FontUnderline));
    QCOMPARE(qfont.italic(), bool(style & FontItalic));
}

void TestPagePrinter::printSettingsReadTheirStoredNames() {
    PreferenceStore store;
    // Values are written under the program key set last: general printing names first, then the
    // header and footer group.
    store.SetProgramKey(QStringLiteral("Printing\\"));
    store.WriteValue(QStringLiteral("DefaultFontName"), QStringLiteral("Times"));
    store.WriteValue(QStringLiteral("DefaultFontSize"), 11);
    store.WriteValue(QStringLiteral("DefaultFontStyle"), 2);
    store.WriteValue(QStringLiteral("DefaultFontColor"), 0x00FF00);
    store.WriteValue(QStringLiteral("LineSpacing"), 3);
    store.WriteValue(QStringLiteral("cbLeftBorder"), true);
    store.WriteValue(QStringLiteral("cbTopBorder"), false);
    store.WriteValue(QStringLiteral("cbBottomBorder"), false);
    store.WriteValue(QStringLiteral("cbRightBorder"), true);
    store.SetProgramKey(QStringLiteral("Printing\\Header,Footer\\"));
    store.WriteValue(QStringLiteral("cbPrintHeader"), false);
    store.WriteValue(QStringLiteral("rbCustomHeader"), true);
    store.WriteValue(QStringLiteral("rbPredefinedHeader"), false);
    store.WriteValue(QStringLiteral("cbPrintHeaderName"), false);
    store.WriteValue(QStringLiteral("cbPrintHeaderDate"), true);
    store.WriteValue(QStringLiteral("cbPrintHeaderTitle"), false);
    store.WriteValue(QStringLiteral("cbPrintHeaderPageNb"), true);
    store.WriteValue(QStringLiteral("ebxCustomHeader"), QStringLiteral("&cHead"));
    store.WriteValue(QStringLiteral("HeaderFontSize"), 14);
    store.WriteValue(QStringLiteral("cbPrintFooterName"), true);
    store.WriteValue(QStringLiteral("cbPrintFooterDate"), false);
    store.WriteValue(QStringLiteral("ebxCustomFooter"), QStringLiteral("&rFoot"));
    store.WriteValue(QStringLiteral("FooterFontName"), QStringLiteral("Mono"));

    // A second store reads back what the first one wrote.
    PreferenceStore reader;
    const PrintSettings s = PrintSettings::Load(reader);
    QCOMPARE(s.DocumentFont.Name, QStringLiteral("Times"));
    QCOMPARE(s.DocumentFont.Size, 11);
    QCOMPARE(s.DocumentFont.Style, 2);
    QCOMPARE(s.DocumentFont.Color, 0x00FF00);
    QCOMPARE(s.LineSpacing, 3);
    QVERIFY(s.LeftBorder && !s.TopBorder && !s.BottomBorder && s.RightBorder);
    QVERIFY(!s.Header.Print && s.Header.Custom && !s.Header.Predefined);
    QVERIFY(!s.Header.Name && s.Header.Date && !s.Header.Title && s.Header.PageNb);
    QCOMPARE(s.Header.CustomText, QStringLiteral("&cHead"));
    QCOMPARE(s.Header.Font.Size, 14);
    QVERIFY(s.Footer.Name && !s.Footer.Date && s.Footer.PageNb);
    QCOMPARE(s.Footer.CustomText, QStringLiteral("&rFoot"));
    QCOMPARE(s.Footer.Font.Name, QStringLiteral("Mono"));

    // Saving writes the same names back.
    PrintSettings changed = s;
    changed.Footer.Title = true;
    // Saving through reader writes cbPrintFooterTitle into the header and footer group, where
    // store then reads it.
    changed.Save(reader);
    store.SetProgramKey(QStringLiteral("Printing\\Header,Footer\\"));
    QCOMPARE(store.ReadValue(QStringLiteral("cbPrintFooterTitle"), false), true);
    // Loading again gives back exactly the changed settings.
    QCOMPARE(PrintSettings::Load(reader), changed);
}

void TestPagePrinter::printSettingsDefaults() {
    PreferenceStore store;
    const PrintSettings s = PrintSettings::Load(store);
    // With nothing stored, Load returns the defaults checked below.
    QCOMPARE(s.LineSpacing, 1);
    QVERIFY(!s.LeftBorder && s.TopBorder && s.BottomBorder && !s.RightBorder);
    // Header: title and name; footer: date and page.
    QVERIFY(s.Header.Print && s.Header.Predefined && !s.Header.Custom);
    QVERIFY(s.Header.Title && s.Header.Name && !s.Header.Date && !s.Header.PageNb);
    QVERIFY(s.Footer.Print && s.Footer.Predefined && !s.Footer.Custom);
    QVERIFY(!s.Footer.Title && !s.Footer.Name && s.Footer.Date && s.Footer.PageNb);
    QCOMPARE(s.DocumentFont.Name, QStringLiteral("Arial"));
    QCOMPARE(s.DocumentFont.Size, 8);
    QCOMPARE(s.DocumentFont.Height, -11);
    QCOMPARE(s.Header.CustomText, QString());
}

// The preview and a print run draw a page straight from the page printer; it must be the page
// the picture of it shows: texts, fills, grid and border lines, header and footer with the page
// number.
void TestPagePrinter::drawnPageMatchesItsPicture() {
    TPagePrinter prn;
    plainPrinter(prn);
    prn.SetPageBorders(TPagePrinter::pbLeft | TPagePrinter::pbTop | TPagePrinter::pbBottom |
                       TPagePrinter::pbRight);
    prn.SetFriendlyHeader(QStringLiteral("&lLeft&cMiddle&rPage &p"));
    prn.SetFriendlyFooter(QStringLiteral("&rfoot &p"));
    fitColumns(prn, 30);
    prn.StartDocument();
    prn.FillBand(2, Qt::lightGray);
    prn.WriteAlignedLine(Qt::AlignHCenter, QStringLiteral("centred on a band"));
    prn.SetBrush(Qt::NoBrush);
    prn.SetTableFormat(QStringLiteral("<0.5|>-1|^1"));
    prn.WriteTableRow(QStringLiteral("a cell far too long for its column|right|mid"));
    prn.WriteTextLine(QStringLiteral("a line long enough to be wrapped over two lines"));
    prn.StartNewPage();
    prn.WriteAlignedLine(Qt::AlignRight, QStringLiteral("second page"));
    prn.FinishDocument();
    QCOMPARE(prn.PageCount(), 2);

    for (int number = 1; number <= 2; ++number) {
        const DrawnPage picture = ReadPage(*prn.Page(number));
        // The same page drawn straight onto a painter by DrawPage, to compare with the replayed
        // picture.
        const DrawnPage drawn = ReadDrawnPage(prn, number);
        QVERIFY(picture.find(QStringLiteral("Page %1").arg(number)));
        QCOMPARE(drawn.texts.size(), picture.texts.size());
        for (qsizetype i = 0; i < picture.texts.size(); ++i) {
            QCOMPARE(drawn.texts[i].text, picture.texts[i].text);
            QVERIFY2(QLineF(drawn.texts[i].baseline, picture.texts[i].baseline).length() < 0.5,
                     qPrintable(picture.texts[i].text));
            QCOMPARE(drawn.texts[i].color, picture.texts[i].color);
        }
        QCOMPARE(drawn.rects.size(), picture.rects.size());
        for (qsizetype i = 0; i < picture.rects.size(); ++i) {
            // Rectangles are compared by left edge, width, fill and outline; heights are not
            // compared.
            QVERIFY(std::abs(drawn.rects[i].rect.left() - picture.rects[i].rect.left()) < 0.5);
            QVERIFY(std::abs(drawn.rects[i].rect.width() - picture.rects[i].rect.width()) < 0.5);
            QCOMPARE(drawn.rects[i].fill, picture.rects[i].fill);
            QCOMPARE(drawn.rects[i].outlined, picture.rects[i].outlined);
        }
        QCOMPARE(drawn.lines.size(), picture.lines.size());
        for (qsizetype i = 0; i < picture.lines.size(); ++i)
            QVERIFY(QLineF(drawn.lines[i].p1(), picture.lines[i].p1()).length() < 0.5 &&
                    QLineF(drawn.lines[i].p2(), picture.lines[i].p2()).length() < 0.5);
    }
    // The page being laid out has no picture yet; the finished ones keep theirs.
    prn.StartDocument();
    // Starting a new document leaves page 1 without a picture until StartNewPage finishes it.
    QCOMPARE(prn.Page(1), nullptr);
    prn.StartNewPage();
    QVERIFY(prn.Page(1));
    // Page 2 is now the page being laid out, so it has no picture.
    QCOMPARE(prn.Page(2), nullptr);
}

QTEST_MAIN(TestPagePrinter)
#include "tst_page_printer.moc"
