/*
 * Tests that PrintDocument lays out and writes printed items without a window. Each test may first
 * store print preferences through StoreTestPrintSettings, then build a document with AddTestItems
 * or with direct AddItem and BeginItem calls. It then reads the drawn pages back through ReadPage,
 * MarginTexts and BodyTexts to check the texts, fonts, lines and positions. Positions are in
 * drawing units, converted from the printer's inch values with U. The PDF tests pass a builder
 * callback to WritePdf and inspect the resulting file with the PdfReadBack helpers.
 */
#include "DrawnPage_support.h"
#include "PdfReadBack.h"
#include "PrintTestDocument_support.h"
#include "TestEnvironment.h"

#include "printing/PrintDocument.h"
#include "printing/PrintSettings.h"
#include "storage/Clock.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageSize>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <memory>

// Building a printed document without any window: the add-item protocol, headers, footers and
// layout from the printing preferences, the new-page rule, and writing the pages to a PDF file.
class TestPrintDocument : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void defaultHeaderAndFooter();
    void headerAndFooterChoices_data();
    void headerAndFooterChoices();
    void customHeaderOfThreeSections();
    void lineSpacingPreference_data();
    void lineSpacingPreference();
    void borderPreferences_data();
    void borderPreferences();
    void fontPreferences();
    void barInItemTextStaysText();
    void failingItemKeepsWhatWasBuilt();
    void newPageHandlerStartsTwoLinesLower();

    void pdfHoldsEveryPageOnce_data();
    void pdfHoldsEveryPageOnce();
    void pdfThatCannotBeWritten_data();
    void pdfThatCannotBeWritten();
    void pdfReplacesAnEarlierFile();

private:
    // Created afresh in init and destroyed in cleanup, so each test gets its own environment; the
    // PDF tests take their file paths and data folder from it.
    std::unique_ptr<TestEnvironment> m_env;
};

// Registers PrinterDefaults with the meta-type system so it can be a QTest data column and be read
// back with QFETCH.
Q_DECLARE_METATYPE(PrinterDefaults)

namespace {

// Multiplies inch values from the page printer (margins, printable width) into the units that
// drawn texts and lines are measured in.
constexpr double U = TPagePrinter::UnitsPerInch;

// Bravo's 100 body lines run past one page; the PDF tests rely on this set spanning at least four
// pages.
QList<TestItem> threeItems() {
    return {{QStringLiteral("Alpha"), QStringLiteral("Test"), TestBodyLines(3)},
            {QStringLiteral("Bravo"), QStringLiteral("Test"), TestBodyLines(100)},
            {QStringLiteral("Charlie"), QStringLiteral("Test"), TestBodyLines(2)}};
}

} // namespace

void TestPrintDocument::init() {
    m_env = std::make_unique<TestEnvironment>();
    // Fixing the clock makes the printed date equal TestNowText(), so the date checks do not
    // depend on when the test runs.
    Clock::Set(TestNow());
}

void TestPrintDocument::cleanup() {
    // Undoes init in reverse order so later tests see the real clock again.
    Clock::Reset();
    m_env.reset();
}

// With no stored preferences, the header holds the kind word and the printing user, and the footer
// holds the date and the page number, on every page alike.
void TestPrintDocument::defaultHeaderAndFooter() {
    PrintDocument doc;
    AddTestItems(doc, {{QStringLiteral("Alpha"), QStringLiteral("Test"), TestBodyLines(100)}});
    QCOMPARE(doc.Prn().PageCount(), 2);
    for (int page : {1, 2}) {
        QCOMPARE(MarginTexts(doc.Prn(), page, false),
                 (QStringList{kTestKindWord, QStringLiteral("Printed by ") + TestUserName()}));
        QCOMPARE(MarginTexts(doc.Prn(), page, true),
                 (QStringList{TestNowText(), QStringLiteral("Page %1").arg(page)}));
    }
    // Two left-aligned sections, each half the printable width.
    const DrawnPage drawn = ReadPage(*doc.Prn().Page(1));
    // Half the printable width, rounded to two decimals in inches. For example, a width of 6.5 in
    // gives 3.25, so the second section is expected at 1 + 3.25 = 4.25 in from the page edge,
    // where 1 in is the left margin checked on the next line.
    const double half = std::round(doc.Prn().PrintableWidth() / 2 * 100) / 100;
    QVERIFY(std::abs(drawn.find(kTestKindWord)->baseline.x() - U) < 1);
    QVERIFY(std::abs(drawn.find(QStringLiteral("Printed by ") + TestUserName())->baseline.x() -
                     (1 + half) * U) < 1);
}

// Each row names which margin is configured, the settings to store there, and the exact texts
// expected in that margin on page 1. An empty list means nothing is drawn there.
void TestPrintDocument::headerAndFooterChoices_data() {
    QTest::addColumn<bool>("footer");
    QTest::addColumn<HeaderFooterSettings>("settings");
    QTest::addColumn<QStringList>("texts");

    HeaderFooterSettings none;
    none.Title = none.Name = none.Date = none.PageNb = false;
    QTest::newRow("standard header with every box off") << false << none << QStringList{};

    HeaderFooterSettings off;
    off.Print = false;
    QTest::newRow("header switched off") << false << off << QStringList{};

    HeaderFooterSettings dateOnly = none;
    dateOnly.Date = true;
    // The header labels the date with "Date: ", while the footer row below expects the bare date.
    QTest::newRow("header date") << false << dateOnly
                                 << QStringList{QStringLiteral("Date: ") + TestNowText()};
    QTest::newRow("footer date") << true << dateOnly << QStringList{TestNowText()};

    HeaderFooterSettings titleAndPage = none;
    titleAndPage.Title = titleAndPage.PageNb = true;
    QTest::newRow("title and page")
        << false << titleAndPage << QStringList{kTestKindWord, QStringLiteral("Page 1")};

    HeaderFooterSettings custom = none;
    custom.Custom = true;
    custom.Predefined = false;
    custom.CustomText = QStringLiteral("&c&i");
    // The expected text is the same document title that the PDF test later reads from the file's
    // Title field.
    QTest::newRow("custom footer with the title")
        << true << custom << QStringList{QStringLiteral("Dorvane 98 - Entry (Alpha)")};

    HeaderFooterSettings customOff = custom;
    customOff.Print = false;
    // Print off wins even over a custom text.
    QTest::newRow("custom header switched off") << false << customOff << QStringList{};
}

void TestPrintDocument::headerAndFooterChoices() {
    QFETCH(bool, footer);
    QFETCH(HeaderFooterSettings, settings);
    QFETCH(QStringList, texts);
    StoreTestPrintSettings([&](PrintSettings& s) {
        // Keeps the stored font, because assigning the row's settings would otherwise also replace
        // the font; only the flags and texts from the row are under test.
        HeaderFooterSettings& target = footer ? s.Footer : s.Header;
        const StoredFont font = target.Font;
        target = settings;
        target.Font = font;
    });
    PrintDocument doc;
    AddTestItems(doc, {{QStringLiteral("Alpha"), QStringLiteral("Test"), TestBodyLines(1)}});
    QCOMPARE(MarginTexts(doc.Prn(), 1, footer), texts);
}

// Checks the custom header codes for left, centre and right sections and the page number. The
// check uses page 2, where the page code must print 2 rather than 1.
void TestPrintDocument::customHeaderOfThreeSections() {
    StoreTestPrintSettings([](PrintSettings& s) {
        s.Header.Custom = true;
        s.Header.Predefined = false;
        s.Header.CustomText = QStringLiteral("&lLeft&cMiddle&rPage &p");
    });
    PrintDocument doc;
    AddTestItems(doc, {{QStringLiteral("Alpha"), QStringLiteral("Test"), TestBodyLines(1)},
                       {QStringLiteral("Bravo"), QStringLiteral("Test"), TestBodyLines(1)}});
    QCOMPARE(MarginTexts(doc.Prn(), 2, false), (QStringList{"Left", "Middle", "Page 2"}));

    const DrawnPage drawn = ReadPage(*doc.Prn().Page(2));
    const QFontMetricsF metrics(drawn.find("Left")->font);
    // Each section is a third of the printable width, rounded to two decimals in inches and then
    // converted to units.
    const double column = std::round(doc.Prn().PrintableWidth() / 3 * 100) / 100 * U;
    const double left = doc.Prn().MarginLeft() * U;
    QVERIFY(std::abs(drawn.find("Left")->baseline.x() - left) < 1);
    // The middle text is centred, so its midpoint sits at one and a half columns from the margin;
    // the right text is right-aligned, so it ends at three columns.
    QVERIFY(std::abs(drawn.find("Middle")->baseline.x() +
                     metrics.horizontalAdvance(QStringLiteral("Middle")) / 2 -
                     (left + 1.5 * column)) < 1);
    QVERIFY(std::abs(drawn.find("Page 2")->baseline.x() +
                     metrics.horizontalAdvance(QStringLiteral("Page 2")) - (left + 3 * column)) <
            1);
}

// Stored values 0 to 3 select half, single, one-and-a-half and double spacing; any other value,
// negative ones included, falls back to single.
void TestPrintDocument::lineSpacingPreference_data() {
    QTest::addColumn<int>("stored");
    QTest::addColumn<double>("factor");
    QTest::newRow("half") << 0 << 0.5;
    QTest::newRow("single") << 1 << 1.0;
    QTest::newRow("single and a half") << 2 << 1.5;
    QTest::newRow("double") << 3 << 2.0;
    QTest::newRow("unknown value is single") << 7 << 1.0;
    QTest::newRow("negative value is single") << -1 << 1.0;
}

void TestPrintDocument::lineSpacingPreference() {
    QFETCH(int, stored);
    QFETCH(double, factor);
    StoreTestPrintSettings([&](PrintSettings& s) { s.LineSpacing = stored; });
    PrintDocument doc;
    AddTestItems(doc, {{QStringLiteral("Alpha"), QStringLiteral("Test"), TestBodyLines(2)}});
    // The two body lines are the last texts of the body, so taking the last two skips the title
    // drawn before them.
    QList<DrawnText> texts = BodyTexts(doc.Prn(), 1);
    const DrawnText second = texts.takeLast();
    const DrawnText first = texts.takeLast();
    QCOMPARE(first.text, QStringLiteral("Body line 1"));
    const double single = QFontMetricsF(first.font).lineSpacing();
    // The baseline step must be the factor times the font's own line spacing; for the double row
    // that is twice lineSpacing().
    QVERIFY(std::abs(second.baseline.y() - first.baseline.y() - factor * single) < 0.01);
}

// Each row gives the four border flags and how many horizontal and vertical lines are expected
// outside the body area.
void TestPrintDocument::borderPreferences_data() {
    QTest::addColumn<bool>("left");
    QTest::addColumn<bool>("top");
    QTest::addColumn<bool>("bottom");
    QTest::addColumn<bool>("right");
    QTest::addColumn<int>("horizontal");
    QTest::addColumn<int>("upright");
    QTest::newRow("top and bottom") << false << true << true << false << 2 << 0;
    QTest::newRow("none") << false << false << false << false << 0 << 0;
    QTest::newRow("sides") << true << false << false << true << 0 << 2;
    QTest::newRow("all four") << true << true << true << true << 2 << 2;
}

void TestPrintDocument::borderPreferences() {
    QFETCH(bool, left);
    QFETCH(bool, top);
    QFETCH(bool, bottom);
    QFETCH(bool, right);
    QFETCH(int, horizontal);
    QFETCH(int, upright);
    StoreTestPrintSettings([&](PrintSettings& s) {
        s.LeftBorder = left;
        s.TopBorder = top;
        s.BottomBorder = bottom;
        s.RightBorder = right;
    });
    PrintDocument doc;
    AddTestItems(doc, {{QStringLiteral("Alpha"), QStringLiteral("Test"), TestBodyLines(1)}});
    // Lines outside the body are borders (underlines are inside).
    TPagePrinter& prn = doc.Prn();
    // The body area runs from the top and left margins across the printable width, down to the
    // page height less both vertical margins.
    const QRectF body(prn.MarginLeft() * U, prn.MarginTop() * U, prn.PrintableWidth() * U,
                      (prn.PageSize().height() - prn.MarginTop() - prn.MarginBottom()) * U);
    int across = 0, down = 0;
    for (const QLineF& line : ReadPage(*prn.Page(1)).lines) {
        // A line counts when its two ends share a y (or an x) and it lies outside the body. The
        // bool adds 1 or 0 to the count.
        across += line.y1() == line.y2() && (line.y1() < body.top() || line.y1() > body.bottom());
        down += line.x1() == line.x2() && (line.x1() < body.left() || line.x1() > body.right());
    }
    QCOMPARE(across, horizontal);
    QCOMPARE(down, upright);
}

void TestPrintDocument::fontPreferences() {
    StoreTestPrintSettings([](PrintSettings& s) {
        s.DocumentFont.Name = QStringLiteral("DejaVu Serif");
        s.DocumentFont.Size = 12;
        s.DocumentFont.Style = FontItalic;
        // The test requires this stored integer to be read with red in its lowest byte, hence the
        // red QColor expected below.
        s.DocumentFont.Color = 0x0000FF;
        s.Header.Font.Name = QStringLiteral("DejaVu Sans Mono");
        s.Header.Font.Size = 7;
        s.Header.Font.Style = FontBold;
    });
    PrintDocument doc;
    AddTestItems(doc, {{QStringLiteral("Alpha"), QStringLiteral("Test"), TestBodyLines(1)}});
    QCOMPARE(doc.DefaultFont().Name, QStringLiteral("DejaVu Serif"));
    const DrawnPage drawn = ReadPage(*doc.Prn().Page(1));
    const DrawnText* body = drawn.find(QStringLiteral("Body line 1"));
    QCOMPARE(body->font.family(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(body->font.pixelSize(), 100); // 12 points at 600 units to the inch
    QVERIFY(body->font.italic() && !body->font.bold());
    QCOMPARE(body->color, QColor(255, 0, 0));
    // The title is the body font, bold and underlined, 3 points larger.
    const DrawnText* title = drawn.find(QStringLiteral("Alpha"));
    // The title is 12 + 3 = 15 points, and 15 / 72 × 600 = 125 units. It also keeps the body's
    // italic style.
    QCOMPARE(title->font.pixelSize(), 125);
    QVERIFY(title->font.bold() && title->font.italic());
    const DrawnText* header = drawn.find(kTestKindWord);
    QCOMPARE(header->font.family(), QStringLiteral("DejaVu Sans Mono"));
    // 7 points is 7 / 72 × 600 ≈ 58.3 units, which the header font holds as 58.
    QCOMPARE(header->font.pixelSize(), 58);
    QVERIFY(header->font.bold());
}

// A bar in a title, value or body line is drawn as a literal character and does not split the
// text.
void TestPrintDocument::barInItemTextStaysText() {
    PrintDocument doc;
    AddTestItems(doc, {{QStringLiteral("A | B"), QStringLiteral("left|right"), {"x | y"}}});
    const DrawnPage drawn = ReadPage(*doc.Prn().Page(1));
    QVERIFY(drawn.find(QStringLiteral("A | B")));
    QVERIFY(drawn.find(QStringLiteral("x | y")));
    const DrawnText* value = drawn.find(QStringLiteral("left|right"));
    QVERIFY(value);
    // In the second column, two inches in.
    QVERIFY(std::abs(value->baseline.x() - (doc.Prn().MarginLeft() + 2.04) * U) < 1);
}

// The three flags appear to mark the first item, a new page and the last item; the unfinished-PDF
// row relies on a first item without the last flag leaving the document open.
void TestPrintDocument::failingItemKeepsWhatWasBuilt() {
    PrintDocument doc;
    QSignalSpy ended(&doc, &PrintDocument::ItemEnded);
    doc.AddItem(kTestKindWord, QStringLiteral("One"), true, false, false, [&] {
        doc.Prn().WriteTextLine(QStringLiteral("before the failure"));
        // Throwing after a line has been written checks that an exception from the builder does
        // not discard that line or stop the next item.
        throw std::runtime_error("bad record");
    });
    doc.AddItem(kTestKindWord, QStringLiteral("Two"), false, true, true,
                [&] { doc.Prn().WriteTextLine(QStringLiteral("second item")); });
    QCOMPARE(doc.Prn().PageCount(), 2);
    QVERIFY(!doc.Prn().IsBuilding());
    QVERIFY(ReadPage(*doc.Prn().Page(1)).find(QStringLiteral("before the failure")));
    QVERIFY(ReadPage(*doc.Prn().Page(2)).find(QStringLiteral("second item")));
    QCOMPARE(ended.size(), 2); // every item reports its end, the failing one too

    // A failure in the last item still finishes the document.
    doc.AddItem(kTestKindWord, QStringLiteral("Only"), true, false, true,
                [&] { throw std::runtime_error("bad record"); });
    QCOMPARE(doc.Prn().PageCount(), 1);
    QVERIFY(!doc.Prn().IsBuilding());
}

// Once attached, the new-page handler makes every page after the first start two line spaces below
// the top margin. After detaching, a new page starts at the margin again.
void TestPrintDocument::newPageHandlerStartsTwoLinesLower() {
    PrintDocument doc;
    doc.BeginItem(QStringLiteral("Appointment schedule"), QString(), true, false);
    doc.AttachNewPageHandler();
    // 150 lines force at least one page break while the handler is attached.
    for (const QString& line : TestBodyLines(150))
        doc.Prn().WriteTextLine(line);
    doc.DetachNewPageHandler();
    doc.Prn().StartNewPage();
    doc.Prn().WriteTextLine(QStringLiteral("after detaching"));
    doc.EndItem(true);

    const double top = doc.Prn().MarginTop() * U;
    const double space = doc.Prn().LineSpace();
    auto firstTop = [&](int page) {
        const DrawnText text = BodyTexts(doc.Prn(), page).first();
        // The top of a text is its baseline less the font's ascent.
        return text.baseline.y() - QFontMetricsF(text.font).ascent();
    };
    QVERIFY(std::abs(firstTop(1) - top) < 0.5);
    QVERIFY(std::abs(firstTop(2) - (top + 2 * space)) < 0.5);
    const int last = doc.Prn().PageCount();
    QCOMPARE(BodyTexts(doc.Prn(), last).first().text, QStringLiteral("after detaching"));
    QVERIFY(std::abs(firstTop(last) - top) < 0.5);
}

void TestPrintDocument::pdfHoldsEveryPageOnce_data() {
    QTest::addColumn<bool>("askPrinter");
    QTest::addColumn<PrinterDefaults>("printer");
    QTest::addColumn<QString>("pageSize");

    // Without ReadPrinter the document uses A4 portrait; the second row expects Letter turned to
    // landscape, 792 × 612 points.
    QTest::newRow("no printer to ask") << false << PrinterDefaults() << "595 x 842 pts (A4)";
    PrinterDefaults letter;
    letter.PaperSize = QPageSize(QPageSize::Letter).size(QPageSize::Inch);
    letter.Orientation = TPagePrinter::poLandscape;
    letter.Copies = 3; // copies are the printer's business: the file has each page once
    QTest::newRow("letter, landscape, three copies") << true << letter << "792 x 612 pts (letter)";
}

void TestPrintDocument::pdfHoldsEveryPageOnce() {
    QFETCH(bool, askPrinter);
    QFETCH(PrinterDefaults, printer);
    QFETCH(QString, pageSize);
    // The same builder runs inside WritePdf and again for the reference document, so both are laid
    // out from identical settings.
    auto build = [&](PrintDocument& doc) {
        if (askPrinter)
            doc.ReadPrinter = [printer] { return printer; };
        AddTestItems(doc, threeItems());
    };
    const QString pdf = m_env->path(QStringLiteral("items.pdf"));
    // Preset to a non-empty text, so the check below shows that a successful WritePdf clears the
    // error.
    QString error = QStringLiteral("not set");
    QVERIFY(PrintDocument::WritePdf(pdf, build, &error));
    QVERIFY(error.isEmpty());

    // The same document, built for comparison.
    PrintDocument reference;
    build(reference);
    const int pages = reference.Prn().PageCount();
    QVERIFY(pages >= 4);
    QCOMPARE(PdfPageCount(pdf), pages);
    QCOMPARE(PdfInfoField(pdf, QStringLiteral("Title")),
             QStringLiteral("Dorvane 98 - Entry (Alpha)"));
    QCOMPARE(PdfInfoField(pdf, QStringLiteral("Page size")), pageSize);
    // Every text drawn on a reference page must appear in the PDF text of the same page. Both
    // sides are simplified, so whitespace differences are ignored.
    for (int page = 1; page <= pages; ++page) {
        const QString text = PdfText(pdf, page).simplified();
        for (const DrawnText& drawn : ReadPage(*reference.Prn().Page(page)).texts)
            QVERIFY2(
                text.contains(drawn.text.simplified()),
                qPrintable(
                    QStringLiteral("page %1 lacks \"%2\":\n%3").arg(page).arg(drawn.text, text)));
        QVERIFY(text.contains(QStringLiteral("Page %1").arg(page)));
    }
}

void TestPrintDocument::pdfThatCannotBeWritten_data() {
    QTest::addColumn<QString>("fileName");
    // Besides the -1 case, a count of 0 adds no item at all.
    QTest::addColumn<int>("items"); // -1: the document is left unfinished
    QTest::addColumn<QString>("error");

    // For the two file-system rows the reason only has to name the file that could not be written.
    QTest::newRow("nothing to print") << "empty.pdf" << 0 << "There is nothing to print.";
    QTest::newRow("unfinished document") << "half.pdf" << -1 << "The document is not finished.";
    QTest::newRow("a folder in the way") << "folder.pdf" << 1 << "folder.pdf";
    QTest::newRow("missing folder") << "no such folder/items.pdf" << 1 << "items.pdf";
}

void TestPrintDocument::pdfThatCannotBeWritten() {
    QFETCH(QString, fileName);
    QFETCH(int, items);
    QFETCH(QString, error);
    const QString path = m_env->path(fileName);
    if (fileName == QStringLiteral("folder.pdf"))
        QVERIFY(QDir().mkpath(path));
    QString reason;
    const bool written = PrintDocument::WritePdf(
        path,
        [&](PrintDocument& doc) {
            // A single first item without the last flag leaves the document unfinished.
            if (items < 0)
                AddTestItem(doc, {QStringLiteral("Alpha"), QStringLiteral("Test"), {}}, true, false,
                            false);
            for (int i = 0; i < items; ++i)
                AddTestItem(doc, {QStringLiteral("Item %1").arg(i), QStringLiteral("Test"), {}},
                            i == 0, i != 0, i == items - 1);
        },
        &reason);
    QVERIFY(!written);
    QVERIFY2(reason.contains(error), qPrintable(reason));
    // A failed write must leave no file at the target path.
    QVERIFY(!QFileInfo(path).isFile());
}

void TestPrintDocument::pdfReplacesAnEarlierFile() {
    const QString pdf = m_env->path(QStringLiteral("items.pdf"));
    QVERIFY(
        PrintDocument::WritePdf(pdf, [](PrintDocument& doc) { AddTestItems(doc, threeItems()); }));
    QVERIFY(PdfPageCount(pdf) >= 4);
    // The overload without an error pointer is used here; the second write replaces the four-page
    // file with a single page.
    QVERIFY(PrintDocument::WritePdf(pdf, [](PrintDocument& doc) {
        AddTestItems(doc, {{QStringLiteral("Only"), QStringLiteral("Test"), {}}});
    }));
    QCOMPARE(PdfPageCount(pdf), 1);
    QVERIFY(PdfText(pdf, 1).contains(QStringLiteral("Only")));
    // Nothing is left beside it.
    QCOMPARE(QDir(m_env->dataFolder()).entryList(QDir::Files), QStringList{"items.pdf"});
}

// QTEST_MAIN supplies main(), and the moc include is needed because the Q_OBJECT class is declared
// in this source file.
QTEST_MAIN(TestPrintDocument)
#include "tst_print_document.moc"
