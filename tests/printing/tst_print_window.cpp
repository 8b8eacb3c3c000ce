#include "DrawnPage_support.h"
#include "PrintTestDocument_support.h"
#include "TestEnvironment.h"

#include "printing/PrintSettings.h"
#include "printing/ui/SystemPrinter.h"
#include "printing/ui/TPagePreview.h"
#include "printing/ui/TfrmPrint.h"
#include "storage/Clock.h"
#include "storage/PreferenceStore.h"
#include "storage/ui/DialogSeam.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>
#include <algorithm>

#include <pwd.h>
#include <unistd.h>

#include <cmath>
#include <memory>

// The print and preview window: documents built through the add-item protocol, headers and
// footers from the preferences, page navigation, zoom, and printing to a sink or a PDF file.
class TestPrintWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newWindowShowsOneBlankPage();
    void itemsMakeOneDocumentWithItsPages();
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

    void pageBoxKeepsToThePages_data();
    void pageBoxKeepsToThePages();
    void zoomEntries_data();
    void zoomEntries();
    void fittingZooms_data();
    void fittingZooms();
    void typedZoom_data();
    void typedZoom();

    void collateOrders_data();
    void collateOrders();
    void pageRangeIsOfferedAgain();
    void cancelledPrintDialogChangesNothing();
    void cancelledPrintRunClearsTheStatus();
    void printToFileWritesThePreviewedPages();
    void unwritableFileIsReported();
    void statusTextsOfTheMainWindow();
    void preferenceButtonsRebuildAtOnce_data();
    void preferenceButtonsRebuildAtOnce();
    void printerSetupRebuildsForThePrinter();
    void escapeAndCancelCloseWithCancel();
    void enterPrints();

private:
    std::unique_ptr<TestEnvironment> m_env;
    QStringList m_statuses;
};

namespace {

constexpr double U = TPagePrinter::UnitsPerInch;

QString userName() {
    const passwd* entry = getpwuid(getuid());
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QStringLiteral("Unknown");
}

// The moment the tests build their documents at.
TDateTime fixedNow() {
    return EncodeDate(2024, 3, 5) + EncodeTime(14, 7);
}

QString fixedNowText() {
    return QLocale::system().toString(ToQDateTime(fixedNow()), QLocale::ShortFormat);
}

QStringList bodyLines(int count) {
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("Body line %1").arg(i);
    return lines;
}

void storeSettings(const std::function<void(PrintSettings&)>& change) {
    PreferenceStore store;
    PrintSettings settings = PrintSettings::Load(store);
    change(settings);
    settings.Save(store);
}

// The texts in the top margin (header) or bottom margin (footer) of a page, left to right.
QStringList marginTexts(TPagePrinter& prn, int page, bool footer) {
    const DrawnPage drawn = ReadPage(*prn.Page(page));
    const double top = footer ? (prn.PageSize().height() - prn.MarginBottom()) * U : 0;
    const double bottom = footer ? prn.PageSize().height() * U : prn.MarginTop() * U;
    QList<DrawnText> texts = drawn.textsBetween(top, bottom);
    std::sort(texts.begin(), texts.end(), [](const DrawnText& a, const DrawnText& b) {
        return a.baseline.x() < b.baseline.x();
    });
    QStringList result;
    for (const DrawnText& text : texts)
        result << text.text;
    return result;
}

QList<DrawnText> bodyTexts(TPagePrinter& prn, int page) {
    return ReadPage(*prn.Page(page))
        .textsBetween(prn.MarginTop() * U, (prn.PageSize().height() - prn.MarginBottom()) * U);
}

// Answers the next print dialog: change sets the printer up as the user would, then "Print".
void answerPrintDialog(const std::function<void(QPrinter&)>& change) {
    DialogSeam::QueueAnswer([change](QDialog* dialog) {
        auto* print = qobject_cast<QPrintDialog*>(dialog);
        if (!print)
            return int(QDialog::Rejected);
        change(*print->printer());
        return int(QDialog::Accepted);
    });
}

QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000))
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

int pdfPageCount(const QString& path) {
    const QString info = run(QStringLiteral("pdfinfo"), {path});
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// Ligatures ("fi" drawn as one glyph) read back as their letters.
QString pdfPageText(const QString& path, int page) {
    return run(QStringLiteral("pdftotext"),
               {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                QStringLiteral("-l"), QString::number(page), path, QStringLiteral("-")})
        .normalized(QString::NormalizationForm_KC);
}

QImage pdfPageImage(const QString& path, int page, int dpi, const QString& prefix) {
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QString::number(page),
         QStringLiteral("-l"), QString::number(page), QStringLiteral("-singlefile"),
         QStringLiteral("-png"), path, prefix});
    return QImage(prefix + QStringLiteral(".png"));
}

// The runs of rows that hold ink, from the top.
QList<QPair<int, int>> inkRows(const QImage& image) {
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    QList<QPair<int, int>> runs;
    int start = -1;
    for (int y = 0; y <= gray.height(); ++y) {
        bool ink = false;
        if (y < gray.height()) {
            const uchar* line = gray.constScanLine(y);
            for (int x = 0; x < gray.width() && !ink; ++x)
                ink = line[x] < 150;
        }
        if (ink && start < 0)
            start = y;
        if (!ink && start >= 0) {
            runs.append({start, y - 1});
            start = -1;
        }
    }
    return runs;
}

QPair<int, int> inkColumns(const QImage& image) {
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    int left = gray.width(), right = -1;
    for (int y = 0; y < gray.height(); ++y) {
        const uchar* line = gray.constScanLine(y);
        for (int x = 0; x < gray.width(); ++x)
            if (line[x] < 150) {
                left = qMin(left, x);
                right = qMax(right, x);
            }
    }
    return {left, right};
}

} // namespace

void TestPrintWindow::init() {
    m_env = std::make_unique<TestEnvironment>();
    DialogSeam::ClearAnswers();
    Clock::Set(fixedNow());
    m_statuses.clear();
    TfrmPrint::ShowMainStatus = [this](const QString& text) { m_statuses << text; };
    TfrmPrint::ShowOptions = nullptr;
    QPrinter& printer = SystemPrinter();
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setCopyCount(1);
    printer.setCollateCopies(false);
    printer.setOutputFileName(QString());
}

void TestPrintWindow::cleanup() {
    QVERIFY2(!DialogSeam::HasQueuedAnswers(), "a dialog that was expected did not open");
    DialogSeam::ClearAnswers();
    Clock::Reset();
    TfrmPrint::ShowMainStatus = nullptr;
    TfrmPrint::ShowOptions = nullptr;
    m_env.reset();
}

void TestPrintWindow::newWindowShowsOneBlankPage() {
    TfrmPrint frm;
    QCOMPARE(frm.windowTitle(), QStringLiteral("Print Preview"));
    QCOMPARE(frm.Prn().PageCount(), 1);
    QCOMPARE(frm.Prn().CurrentPage(), 1);
    QVERIFY(ReadPage(*frm.Prn().Page(1)).texts.isEmpty());
    QCOMPARE(frm.findChild<QLabel*>("sbMainPanel0")->text(), QStringLiteral("Page 1 of 1"));
    QVERIFY(!frm.OnBuildDocument);
    // The zoom box starts on "Fit To Width" and then shows what fitting gave.
    auto* zoom = frm.findChild<QComboBox*>("cb97ZoomList");
    QCOMPARE(zoom->currentIndex(), 7);
    QTRY_COMPARE(zoom->currentText(), QString::number(frm.PrnView().ZoomPercent()) + u'%');
}

void TestPrintWindow::itemsMakeOneDocumentWithItsPages() {
    TfrmPrint frm;
    frm.setWindowTitle(QStringLiteral("Print All Entries (sorted by Name)"));
    const QList<TestItem> items{{QStringLiteral("Alpha"), QStringLiteral("Test"), bodyLines(3)},
                                {QStringLiteral("Bravo"), QStringLiteral("Test"), bodyLines(100)},
                                {QStringLiteral("Charlie"), QStringLiteral("Test"), bodyLines(2)}};
    frm.OnBuildDocument = [&] { AddTestItems(frm, items); };
    frm.OnBuildDocument();

    // Each item after the first on a new page; Bravo's body runs over two pages.
    QCOMPARE(frm.Prn().PageCount(), 4);
    QCOMPARE(frm.Prn().CurrentPage(), 1);
    QCOMPARE(frm.Prn().Title(), QStringLiteral("Dorvane 98 - Entry (Alpha)"));
    QCOMPARE(frm.findChild<QLabel*>("sbMainPanel0")->text(), QStringLiteral("Page 1 of 4"));
    QCOMPARE(frm.findChild<QSpinBox*>("sedtPageNb")->maximum(), 4);

    const QString pdf = m_env->path(QStringLiteral("all.pdf"));
    answerPrintDialog([&](QPrinter& printer) { printer.setOutputFileName(pdf); });
    frm.btnPrintClick();
    QCOMPARE(pdfPageCount(pdf), 4);

    const QStringList pages{pdfPageText(pdf, 1), pdfPageText(pdf, 2), pdfPageText(pdf, 3),
                            pdfPageText(pdf, 4)};
    QVERIFY(pages[0].contains("Alpha") && pages[0].contains("Body line 3"));
    QVERIFY(!pages[0].contains("Bravo"));
    QVERIFY(pages[1].contains("Bravo") && pages[1].contains("Body line 1\n"));
    QVERIFY(pages[2].contains("Body line 100") && !pages[2].contains("Charlie"));
    QVERIFY(pages[3].contains("Charlie") && pages[3].contains("Body line 2"));
    for (int i = 0; i < 4; ++i) {
        QVERIFY2(pages[i].contains(QStringLiteral("Page %1").arg(i + 1)), qPrintable(pages[i]));
        QVERIFY(pages[i].contains(QStringLiteral("Printed by ") + userName()));
        // Details only where an item starts.
        QCOMPARE(pages[i].contains("Kind:"), i != 2);
    }
    // Every body line once, in order.
    const QString all = pages.join(QString());
    int last = -1;
    for (int i = 1; i <= 100; ++i) {
        const int at = int(all.indexOf(QRegularExpression(QStringLiteral("Body line %1\\b").arg(i)),
                                       all.indexOf(QStringLiteral("Bravo"))));
        QVERIFY2(at > last, qPrintable(QStringLiteral("line %1").arg(i)));
        last = at;
    }
}

void TestPrintWindow::defaultHeaderAndFooter() {
    TfrmPrint frm;
    AddTestItems(frm, {{QStringLiteral("Alpha"), QStringLiteral("Test"), bodyLines(100)}});
    QCOMPARE(frm.Prn().PageCount(), 2);
    for (int page : {1, 2}) {
        QCOMPARE(marginTexts(frm.Prn(), page, false),
                 (QStringList{kTestKindWord, QStringLiteral("Printed by ") + userName()}));
        QCOMPARE(marginTexts(frm.Prn(), page, true),
                 (QStringList{fixedNowText(), QStringLiteral("Page %1").arg(page)}));
    }
    // Two left-aligned sections, each half the printable width.
    const DrawnPage drawn = ReadPage(*frm.Prn().Page(1));
    const double half = std::round(frm.Prn().PrintableWidth() / 2 * 100) / 100;
    QVERIFY(std::abs(drawn.find(kTestKindWord)->baseline.x() - U) < 1);
    QVERIFY(std::abs(drawn.find(QStringLiteral("Printed by ") + userName())->baseline.x() -
                     (1 + half) * U) < 1);
}

void TestPrintWindow::headerAndFooterChoices_data() {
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
    QTest::newRow("header date") << false << dateOnly
                                 << QStringList{QStringLiteral("Date: ") + fixedNowText()};
    QTest::newRow("footer date") << true << dateOnly << QStringList{fixedNowText()};

    HeaderFooterSettings titleAndPage = none;
    titleAndPage.Title = titleAndPage.PageNb = true;
    QTest::newRow("title and page")
        << false << titleAndPage << QStringList{kTestKindWord, QStringLiteral("Page 1")};

    HeaderFooterSettings custom = none;
    custom.Custom = true;
    custom.Predefined = false;
    custom.CustomText = QStringLiteral("&c&i");
    QTest::newRow("custom footer with the title")
        << true << custom << QStringList{QStringLiteral("Dorvane 98 - Entry (Alpha)")};

    HeaderFooterSettings customOff = custom;
    customOff.Print = false;
    QTest::newRow("custom header switched off") << false << customOff << QStringList{};
}

void TestPrintWindow::headerAndFooterChoices() {
    QFETCH(bool, footer);
    QFETCH(HeaderFooterSettings, settings);
    QFETCH(QStringList, texts);
    storeSettings([&](PrintSettings& s) {
        HeaderFooterSettings& target = footer ? s.Footer : s.Header;
        const StoredFont font = target.Font;
        target = settings;
        target.Font = font;
    });
    TfrmPrint frm;
    AddTestItems(frm, {{QStringLiteral("Alpha"), QStringLiteral("Test"), bodyLines(1)}});
    QCOMPARE(marginTexts(frm.Prn(), 1, footer), texts);
}

void TestPrintWindow::customHeaderOfThreeSections() {
    storeSettings([](PrintSettings& s) {
        s.Header.Custom = true;
        s.Header.Predefined = false;
        s.Header.CustomText = QStringLiteral("&lLeft&cMiddle&rPage &p");
    });
    TfrmPrint frm;
    AddTestItems(frm, {{QStringLiteral("Alpha"), QStringLiteral("Test"), bodyLines(1)},
                       {QStringLiteral("Bravo"), QStringLiteral("Test"), bodyLines(1)}});
    QCOMPARE(marginTexts(frm.Prn(), 2, false), (QStringList{"Left", "Middle", "Page 2"}));

    const DrawnPage drawn = ReadPage(*frm.Prn().Page(2));
    const QFontMetricsF metrics(drawn.find("Left")->font);
    const double column = std::round(frm.Prn().PrintableWidth() / 3 * 100) / 100 * U;
    const double left = frm.Prn().MarginLeft() * U;
    QVERIFY(std::abs(drawn.find("Left")->baseline.x() - left) < 1);
    QVERIFY(std::abs(drawn.find("Middle")->baseline.x() +
                     metrics.horizontalAdvance(QStringLiteral("Middle")) / 2 -
                     (left + 1.5 * column)) < 1);
    QVERIFY(std::abs(drawn.find("Page 2")->baseline.x() +
                     metrics.horizontalAdvance(QStringLiteral("Page 2")) - (left + 3 * column)) <
            1);
}

void TestPrintWindow::lineSpacingPreference_data() {
    QTest::addColumn<int>("stored");
    QTest::addColumn<double>("factor");
    QTest::newRow("half") << 0 << 0.5;
    QTest::newRow("single") << 1 << 1.0;
    QTest::newRow("single and a half") << 2 << 1.5;
    QTest::newRow("double") << 3 << 2.0;
    QTest::newRow("unknown value is single") << 7 << 1.0;
    QTest::newRow("negative value is single") << -1 << 1.0;
}

void TestPrintWindow::lineSpacingPreference() {
    QFETCH(int, stored);
    QFETCH(double, factor);
    storeSettings([&](PrintSettings& s) { s.LineSpacing = stored; });
    TfrmPrint frm;
    AddTestItems(frm, {{QStringLiteral("Alpha"), QStringLiteral("Test"), bodyLines(2)}});
    QList<DrawnText> texts = bodyTexts(frm.Prn(), 1);
    const DrawnText second = texts.takeLast();
    const DrawnText first = texts.takeLast();
    QCOMPARE(first.text, QStringLiteral("Body line 1"));
    const double single = QFontMetricsF(first.font).lineSpacing();
    QVERIFY(std::abs(second.baseline.y() - first.baseline.y() - factor * single) < 0.01);
}

void TestPrintWindow::borderPreferences_data() {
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

void TestPrintWindow::borderPreferences() {
    QFETCH(bool, left);
    QFETCH(bool, top);
    QFETCH(bool, bottom);
    QFETCH(bool, right);
    QFETCH(int, horizontal);
    QFETCH(int, upright);
    storeSettings([&](PrintSettings& s) {
        s.LeftBorder = left;
        s.TopBorder = top;
        s.BottomBorder = bottom;
        s.RightBorder = right;
    });
    TfrmPrint frm;
    AddTestItems(frm, {{QStringLiteral("Alpha"), QStringLiteral("Test"), bodyLines(1)}});
    // Lines outside the body are borders (underlines are inside).
    TPagePrinter& prn = frm.Prn();
    const QRectF body(prn.MarginLeft() * U, prn.MarginTop() * U, prn.PrintableWidth() * U,
                      (prn.PageSize().height() - prn.MarginTop() - prn.MarginBottom()) * U);
    int across = 0, down = 0;
    for (const QLineF& line : ReadPage(*prn.Page(1)).lines) {
        across += line.y1() == line.y2() && (line.y1() < body.top() || line.y1() > body.bottom());
        down += line.x1() == line.x2() && (line.x1() < body.left() || line.x1() > body.right());
    }
    QCOMPARE(across, horizontal);
    QCOMPARE(down, upright);
}

void TestPrintWindow::fontPreferences() {
    storeSettings([](PrintSettings& s) {
        s.DocumentFont.Name = QStringLiteral("DejaVu Serif");
        s.DocumentFont.Size = 12;
        s.DocumentFont.Style = FontItalic;
        s.DocumentFont.Color = 0x0000FF;
        s.Header.Font.Name = QStringLiteral("DejaVu Sans Mono");
        s.Header.Font.Size = 7;
        s.Header.Font.Style = FontBold;
    });
    TfrmPrint frm;
    AddTestItems(frm, {{QStringLiteral("Alpha"), QStringLiteral("Test"), bodyLines(1)}});
    QCOMPARE(frm.DefaultFont().Name, QStringLiteral("DejaVu Serif"));
    const DrawnPage drawn = ReadPage(*frm.Prn().Page(1));
    const DrawnText* body = drawn.find(QStringLiteral("Body line 1"));
    QCOMPARE(body->font.family(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(body->font.pixelSize(), 100); // 12 points at 600 units to the inch
    QVERIFY(body->font.italic() && !body->font.bold());
    QCOMPARE(body->color, QColor(255, 0, 0));
    // The title is the body font, bold and underlined, 3 points larger.
    const DrawnText* title = drawn.find(QStringLiteral("Alpha"));
    QCOMPARE(title->font.pixelSize(), 125);
    QVERIFY(title->font.bold() && title->font.italic());
    const DrawnText* header = drawn.find(kTestKindWord);
    QCOMPARE(header->font.family(), QStringLiteral("DejaVu Sans Mono"));
    QCOMPARE(header->font.pixelSize(), 58);
    QVERIFY(header->font.bold());
}

void TestPrintWindow::barInItemTextStaysText() {
    TfrmPrint frm;
    AddTestItems(frm, {{QStringLiteral("A | B"), QStringLiteral("left|right"), {"x | y"}}});
    const DrawnPage drawn = ReadPage(*frm.Prn().Page(1));
    QVERIFY(drawn.find(QStringLiteral("A | B")));
    QVERIFY(drawn.find(QStringLiteral("x | y")));
    const DrawnText* value = drawn.find(QStringLiteral("left|right"));
    QVERIFY(value);
    // In the second column, two inches in.
    QVERIFY(std::abs(value->baseline.x() - (frm.Prn().MarginLeft() + 2.04) * U) < 1);
}

void TestPrintWindow::failingItemKeepsWhatWasBuilt() {
    TfrmPrint frm;
    frm.AddItem(kTestKindWord, QStringLiteral("One"), true, false, false, [&] {
        frm.Prn().WriteTextLine(QStringLiteral("before the failure"));
        throw std::runtime_error("bad record");
    });
    frm.AddItem(kTestKindWord, QStringLiteral("Two"), false, true, true,
                [&] { frm.Prn().WriteTextLine(QStringLiteral("second item")); });
    QCOMPARE(frm.Prn().PageCount(), 2);
    QVERIFY(!frm.Prn().IsBuilding());
    QVERIFY(ReadPage(*frm.Prn().Page(1)).find(QStringLiteral("before the failure")));
    QVERIFY(ReadPage(*frm.Prn().Page(2)).find(QStringLiteral("second item")));
    QCOMPARE(frm.findChild<QLabel*>("sbMainPanel0")->text(), QStringLiteral("Page 1 of 2"));

    // A failure in the last item still finishes the document.
    frm.AddItem(kTestKindWord, QStringLiteral("Only"), true, false, true,
                [&] { throw std::runtime_error("bad record"); });
    QCOMPARE(frm.Prn().PageCount(), 1);
    QVERIFY(!frm.Prn().IsBuilding());
}

void TestPrintWindow::newPageHandlerStartsTwoLinesLower() {
    TfrmPrint frm;
    frm.BeginItem(QStringLiteral("Appointment schedule"), QString(), true, false);
    frm.Prn().OnNewPage = [&] { frm.PrnNewPage(); };
    for (const QString& line : bodyLines(150))
        frm.Prn().WriteTextLine(line);
    frm.Prn().OnNewPage = nullptr;
    frm.Prn().StartNewPage();
    frm.Prn().WriteTextLine(QStringLiteral("after detaching"));
    frm.EndItem(true);

    const double top = frm.Prn().MarginTop() * U;
    const double space = frm.Prn().LineSpace();
    auto firstTop = [&](int page) {
        const DrawnText text = bodyTexts(frm.Prn(), page).first();
        return text.baseline.y() - QFontMetricsF(text.font).ascent();
    };
    QVERIFY(std::abs(firstTop(1) - top) < 0.5);
    QVERIFY(std::abs(firstTop(2) - (top + 2 * space)) < 0.5);
    const int last = frm.Prn().PageCount();
    QCOMPARE(bodyTexts(frm.Prn(), last).first().text, QStringLiteral("after detaching"));
    QVERIFY(std::abs(firstTop(last) - top) < 0.5);
}

void TestPrintWindow::pageBoxKeepsToThePages_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("page");
    QTest::newRow("zero shows the first page") << "0" << 1;
    QTest::newRow("a page") << "2" << 2;
    QTest::newRow("the last page") << "3" << 3;
    QTest::newRow("beyond the last shows the last") << "99" << 3;
    QTest::newRow("negative shows the first") << "-4" << 1;
}

void TestPrintWindow::pageBoxKeepsToThePages() {
    QFETCH(QString, typed);
    QFETCH(int, page);
    TfrmPrint frm;
    AddTestItems(frm, {{"A", "Test", {}}, {"B", "Test", {}}, {"C", "Test", {}}});
    auto* box = frm.findChild<QSpinBox*>("sedtPageNb");
    box->setValue(2);
    QCOMPARE(frm.Prn().CurrentPage(), 2);
    box->selectAll();
    QTest::keyClicks(box, typed);
    QCOMPARE(frm.Prn().CurrentPage(), page);
    QCOMPARE(frm.findChild<QLabel*>("sbMainPanel0")->text(),
             QStringLiteral("Page %1 of 3").arg(page));
    QCOMPARE(box->value(), page);
}

void TestPrintWindow::zoomEntries_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("percent");
    const int percents[] = {200, 175, 150, 125, 100, 50, 25};
    for (int i = 0; i < 7; ++i)
        QTest::newRow(qPrintable(QString::number(percents[i]) + u'%')) << i << percents[i];
}

void TestPrintWindow::zoomEntries() {
    QFETCH(int, index);
    QFETCH(int, percent);
    TfrmPrint frm;
    auto* zoom = frm.findChild<QComboBox*>("cb97ZoomList");
    zoom->setCurrentIndex(index);
    emit zoom->activated(index);
    QCOMPARE(frm.PrnView().ZoomPercent(), percent);
    const QSize page = frm.PrnView().PageRect().size();
    QCOMPARE(page.width(),
             int(std::lround(frm.Prn().PageSize().width() *
                             frm.PrnView().PageWidget()->logicalDpiX() * percent / 100.0)));
    QTRY_COMPARE(zoom->currentText(), QString::number(percent) + u'%');
    QCOMPARE(frm.PrnView().ZoomPercent(), percent); // the box's new text changes nothing
}

void TestPrintWindow::fittingZooms_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("width");
    QTest::addColumn<bool>("height");
    QTest::newRow("Fit To Width") << 7 << true << false;
    QTest::newRow("Fit To Height") << 8 << false << true;
    QTest::newRow("Whole Page") << 9 << true << true;
}

void TestPrintWindow::fittingZooms() {
    QFETCH(int, index);
    QFETCH(bool, width);
    QFETCH(bool, height);
    TfrmPrint frm;
    frm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frm));
    auto* zoom = frm.findChild<QComboBox*>("cb97ZoomList");
    zoom->setCurrentIndex(4);
    emit zoom->activated(4);
    zoom->setCurrentIndex(index);
    emit zoom->activated(index);
    const int percent = frm.PrnView().ZoomPercent();
    QVERIFY(percent != 100);
    QTRY_COMPARE(zoom->currentText(), QString::number(percent) + u'%');

    // The page fits in the chosen direction and fills most of it.
    const QSize room = frm.PrnView().viewport()->size() - QSize(24, 24);
    const QSize page = frm.PrnView().PageRect().size();
    if (width)
        QVERIFY(page.width() <= room.width());
    if (height)
        QVERIFY(page.height() <= room.height());
    if (width && !height)
        QVERIFY(page.width() >= 0.9 * room.width());
    if (height && !width)
        QVERIFY(page.height() >= 0.9 * room.height());
    if (width && height)
        QVERIFY(page.width() >= 0.9 * room.width() || page.height() >= 0.9 * room.height());

    // Fitting follows the window.
    frm.resize(frm.width() + 200, frm.height() + 200);
    QTRY_VERIFY(frm.PrnView().ZoomPercent() > percent);
    QTRY_COMPARE(zoom->currentText(), QString::number(frm.PrnView().ZoomPercent()) + u'%');
}

void TestPrintWindow::typedZoom_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("percent");
    QTest::newRow("whole number") << "150" << 150;
    QTest::newRow("small number") << "42" << 42;
    QTest::newRow("with a percent sign is ignored") << "150%" << 100;
    QTest::newRow("words are ignored") << "big" << 100;
    QTest::newRow("decimal is ignored") << "12.5" << 100;
    QTest::newRow("empty is ignored") << "" << 100;
    QTest::newRow("above the largest zoom") << "100000" << TPagePreview::MaxZoom;
    QTest::newRow("zero is the smallest zoom") << "0" << TPagePreview::MinZoom;
}

void TestPrintWindow::typedZoom() {
    QFETCH(QString, text);
    QFETCH(int, percent);
    TfrmPrint frm;
    auto* zoom = frm.findChild<QComboBox*>("cb97ZoomList");
    zoom->setCurrentIndex(4);
    emit zoom->activated(4);
    QCOMPARE(frm.PrnView().ZoomPercent(), 100);

    // Every whole number typed applies at once; Enter applies the text again and goes no
    // further (it would print anywhere else in the window).
    bool printed = false;
    DialogSeam::QueueAnswer([&](QDialog*) {
        printed = true;
        return int(QDialog::Rejected);
    });
    zoom->lineEdit()->setText(text);
    QCOMPARE(frm.PrnView().ZoomPercent(), percent);
    frm.PrnView().SetZoomPercent(100);
    QTest::keyClick(zoom->lineEdit(), Qt::Key_Return);
    QCOMPARE(frm.PrnView().ZoomPercent(), percent);
    QVERIFY(!printed);
    DialogSeam::ClearAnswers();
}

void TestPrintWindow::collateOrders_data() {
    QTest::addColumn<bool>("collate");
    QTest::addColumn<QList<int>>("order");
    QTest::newRow("collated") << true << QList<int>{1, 2, 1, 2};
    QTest::newRow("not collated") << false << QList<int>{1, 1, 2, 2};
}

void TestPrintWindow::collateOrders() {
    QFETCH(bool, collate);
    QFETCH(QList<int>, order);
    TfrmPrint frm;
    frm.OnBuildDocument = [&] { AddTestItems(frm, {{"A", "Test", {}}, {"B", "Test", {}}}); };
    frm.OnBuildDocument();
    RecordingSink sink;
    frm.SetPageSink(&sink);
    answerPrintDialog([&](QPrinter& printer) {
        printer.setCopyCount(2);
        printer.setCollateCopies(collate);
    });
    frm.btnPrintClick();
    QCOMPARE(sink.pages, order);
    QCOMPARE(sink.title, QStringLiteral("Dorvane 98 - Entry (A)"));
    QCOMPARE(frm.Prn().Copies(), 2);
    QCOMPARE(frm.Prn().Collate(), collate);
    QCOMPARE(SystemPrinter().copyCount(), 2);

    // The next print offers the same choices.
    bool offered = false;
    answerPrintDialog([&](QPrinter& printer) {
        offered = printer.copyCount() == 2 && printer.collateCopies() == collate;
    });
    frm.btnPrintClick();
    QVERIFY(offered);
}

void TestPrintWindow::pageRangeIsOfferedAgain() {
    TfrmPrint frm;
    int builds = 0;
    frm.OnBuildDocument = [&] {
        ++builds;
        AddTestItems(frm, {{"A", "Test", {}},
                           {"B", "Test", {}},
                           {"C", "Test", {}},
                           {"D", "Test", {}},
                           {"E", "Test", {}}});
    };
    frm.OnBuildDocument();
    RecordingSink sink;
    frm.SetPageSink(&sink);

    QPair<int, int> firstOffer;
    answerPrintDialog([&](QPrinter& printer) {
        firstOffer = {printer.fromPage(), printer.toPage()};
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 3);
    });
    frm.btnPrintClick();
    QCOMPARE(firstOffer, qMakePair(1, 5));
    QCOMPARE(sink.pages, (QList<int>{2, 3}));
    QCOMPARE(builds, 2); // rebuilt for the chosen printer

    QPrinter::PrintRange range = QPrinter::AllPages;
    QPair<int, int> secondOffer;
    answerPrintDialog([&](QPrinter& printer) {
        range = printer.printRange();
        secondOffer = {printer.fromPage(), printer.toPage()};
    });
    frm.btnPrintClick();
    QCOMPARE(range, QPrinter::PageRange);
    QCOMPARE(secondOffer, qMakePair(2, 3));
    QCOMPARE(sink.pages, (QList<int>{2, 3, 2, 3}));

    // "All" prints every page.
    answerPrintDialog([&](QPrinter& printer) { printer.setPrintRange(QPrinter::AllPages); });
    frm.btnPrintClick();
    QCOMPARE(sink.pages.mid(4), (QList<int>{1, 2, 3, 4, 5}));
}

void TestPrintWindow::cancelledPrintDialogChangesNothing() {
    TfrmPrint frm;
    int builds = 0;
    frm.OnBuildDocument = [&] {
        ++builds;
        AddTestItems(frm, {{"A", "Test", {}}});
    };
    frm.OnBuildDocument();
    RecordingSink sink;
    frm.SetPageSink(&sink);
    m_statuses.clear();
    DialogSeam::QueueAnswer(QDialog::Rejected);
    frm.btnPrintClick();
    QCOMPARE(builds, 1);
    QVERIFY(sink.pages.isEmpty());
    QVERIFY(m_statuses.isEmpty());
    QCOMPARE(frm.Prn().Copies(), 1);
}

void TestPrintWindow::cancelledPrintRunClearsTheStatus() {
    TfrmPrint frm;
    AddTestItems(frm, {{"A", "Test", {}}, {"B", "Test", {}}, {"C", "Test", {}}});
    RecordingSink sink;
    sink.afterPage = [](int taken) {
        if (taken != 2)
            return;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<QProgressDialog*>(widget);
                progress && progress->isVisible()) {
                QCOMPARE(progress->windowTitle(), QStringLiteral("Print Progress"));
                auto* cancel = progress->findChild<QPushButton*>();
                QCOMPARE(cancel->text(), QStringLiteral("&Cancel"));
                cancel->click();
            }
    };
    frm.SetPageSink(&sink);
    answerPrintDialog([](QPrinter&) {});
    m_statuses.clear();
    frm.btnPrintClick();
    QCOMPARE(sink.pages, (QList<int>{1, 2}));
    QCOMPARE(sink.ended, 1);
    QCOMPARE(m_statuses, (QStringList{QStringLiteral("Printing..."), QString()}));
    QCOMPARE(frm.Prn().PageCount(), 3);
}

void TestPrintWindow::printToFileWritesThePreviewedPages() {
    TfrmPrint frm;
    frm.OnBuildDocument = [&] {
        AddTestItems(frm, {{QStringLiteral("Shopping list"),
                            QStringLiteral("Errand"),
                            {QStringLiteral("Bread, milk and eggs"), QString(),
                             QStringLiteral("A line long enough to be wrapped by the page "
                                            "printer, because it does not fit in the width of "
                                            "the page between its margins, not even in the "
                                            "small font the printing options give by default.")}},
                           {QStringLiteral("Second"), QStringLiteral("Test"), bodyLines(3)}});
    };
    frm.OnBuildDocument();
    frm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frm));

    const QString pdf = m_env->path(QStringLiteral("Shopping list.pdf"));
    answerPrintDialog([&](QPrinter& printer) { printer.setOutputFileName(pdf); });
    frm.btnPrintClick();
    QVERIFY(frm.isVisible()); // printing leaves the preview open
    QVERIFY(frm.Prn().PrintToFile());
    QCOMPARE(frm.Prn().OutputFileName(), pdf);
    QCOMPARE(pdfPageCount(pdf), 2);
    QVERIFY(pdfPageText(pdf, 1).contains("Bread, milk and eggs"));
    // The long line is wrapped, and nothing of it is lost at the break.
    const QString firstPage = pdfPageText(pdf, 1);
    const QStringList firstLines = firstPage.split(u'\n');
    const auto wrapped = std::find_if(firstLines.begin(), firstLines.end(), [](const QString& l) {
        return l.contains(QStringLiteral("A line long"));
    });
    QVERIFY(wrapped != firstLines.end());
    QVERIFY(!wrapped->contains(QStringLiteral("default.")));
    QVERIFY(firstPage.simplified().contains(QStringLiteral(
        "page printer, because it does not fit in the width of the page between its "
        "margins, not even in the small font the printing options give by default.")));
    QVERIFY(pdfPageText(pdf, 2).contains("Body line 3"));

    // The printed page looks like the previewed one: same size, same rows of ink.
    frm.PrnView().SetZoomPercent(100);
    const int dpi = frm.PrnView().PageWidget()->logicalDpiX();
    const QImage preview = frm.PrnView().PageWidget()->grab(frm.PrnView().PageRect()).toImage();
    const QImage printed = pdfPageImage(pdf, 1, dpi, m_env->path(QStringLiteral("page1")));
    QVERIFY(!printed.isNull());
    // Set DORVANE_KEEP_PRINT_IMAGES to a folder to look at both pictures.
    const QString keep = qEnvironmentVariable("DORVANE_KEEP_PRINT_IMAGES");
    if (!keep.isEmpty()) {
        preview.save(keep + QStringLiteral("/preview-page1.png"));
        printed.save(keep + QStringLiteral("/pdf-page1.png"));
        QFile::copy(pdf, keep + QStringLiteral("/printed.pdf"));
    }

    QVERIFY(std::abs(preview.width() - printed.width()) <= 1);
    QVERIFY(std::abs(preview.height() - printed.height()) <= 1);
    const QList<QPair<int, int>> previewRows = inkRows(preview);
    const QList<QPair<int, int>> printedRows = inkRows(printed);
    QVERIFY(previewRows.size() > 8);
    QCOMPARE(previewRows.size(), printedRows.size());
    for (qsizetype i = 0; i < previewRows.size(); ++i) {
        QVERIFY2(std::abs(previewRows[i].first - printedRows[i].first) <= 2 &&
                     std::abs(previewRows[i].second - printedRows[i].second) <= 2,
                 qPrintable(QStringLiteral("ink row %1: %2-%3 on screen, %4-%5 printed")
                                .arg(i)
                                .arg(previewRows[i].first)
                                .arg(previewRows[i].second)
                                .arg(printedRows[i].first)
                                .arg(printedRows[i].second)));
    }
    const QPair<int, int> previewColumns = inkColumns(preview);
    const QPair<int, int> printedColumns = inkColumns(printed);
    QVERIFY(std::abs(previewColumns.first - printedColumns.first) <= 2);
    QVERIFY(std::abs(previewColumns.second - printedColumns.second) <= 2);
    // Printing to a file is offered again, with the same file.
    QString offered;
    answerPrintDialog([&](QPrinter& printer) {
        offered =
            printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
    });
    frm.btnPrintClick();
    QCOMPARE(offered, pdf);
}

void TestPrintWindow::unwritableFileIsReported() {
    TfrmPrint frm;
    AddTestItems(frm, {{"A", "Test", {}}});
    // A folder stands where the file should go.
    const QString blocked = m_env->path(QStringLiteral("taken.pdf"));
    QVERIFY(QDir().mkpath(blocked));
    answerPrintDialog([&](QPrinter& printer) { printer.setOutputFileName(blocked); });
    DialogSeam::QueueAnswer(QMessageBox::Ok);
    DialogSeam::ShownMessages().clear();
    m_statuses.clear();
    frm.btnPrintClick();
    QCOMPARE(DialogSeam::ShownMessages().size(), 1);
    QVERIFY(DialogSeam::ShownMessages().first().contains(blocked));
    QCOMPARE(m_statuses.last(), QString());
    QCOMPARE(SystemPrinter().copyCount(), 1);
}

void TestPrintWindow::statusTextsOfTheMainWindow() {
    {
        TfrmPrint frm;
        QCOMPARE(m_statuses, QStringList{QStringLiteral("Preparing to print...")});
        AddTestItems(frm, {{"A", "Test", {}}});
        frm.show();
        QCOMPARE(m_statuses.last(), QString());
        RecordingSink sink;
        frm.SetPageSink(&sink);
        answerPrintDialog([](QPrinter&) {});
        frm.btnPrintClick();
        QCOMPARE(m_statuses.last(), QStringLiteral("Printing...")); // stays after a whole run
    }
    QCOMPARE(m_statuses.last(), QString());
}

void TestPrintWindow::preferenceButtonsRebuildAtOnce_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("page");
    QTest::newRow("Headers & Footers")
        << "btnHeadersFooters" << int(TfrmPrint::OptionsPage::HeadersFooters);
    QTest::newRow("Printing Options") << "btnPrintOptions" << int(TfrmPrint::OptionsPage::Printing);
}

void TestPrintWindow::preferenceButtonsRebuildAtOnce() {
    QFETCH(QString, button);
    QFETCH(int, page);
    TfrmPrint frm;
    int builds = 0;
    frm.OnBuildDocument = [&] {
        ++builds;
        AddTestItems(frm, {{"A", "Test", {}}});
    };
    frm.OnBuildDocument();
    QCOMPARE(marginTexts(frm.Prn(), 1, false).first(), kTestKindWord);

    // The Options dialog stores a new header, then the user cancels it: the document is
    // rebuilt anyway, with what is stored.
    QWidget* openedOn = nullptr;
    int openedPage = -1;
    TfrmPrint::ShowOptions = [&](QWidget* parent, TfrmPrint::OptionsPage which) {
        openedOn = parent;
        openedPage = int(which);
        storeSettings([](PrintSettings& s) {
            s.Header.Custom = true;
            s.Header.Predefined = false;
            s.Header.CustomText = QStringLiteral("&cChanged");
        });
    };
    frm.findChild<QToolButton*>(button)->click();
    QCOMPARE(openedOn, &frm);
    QCOMPARE(openedPage, page);
    QCOMPARE(builds, 2);
    QCOMPARE(marginTexts(frm.Prn(), 1, false), QStringList{"Changed"});

    // Without a way to open the dialog the document is still rebuilt.
    TfrmPrint::ShowOptions = nullptr;
    frm.findChild<QToolButton*>(button)->click();
    QCOMPARE(builds, 3);
}

void TestPrintWindow::printerSetupRebuildsForThePrinter() {
    TfrmPrint frm;
    QString titleSeenByRebuild;
    frm.OnBuildDocument = [&] {
        titleSeenByRebuild = frm.Prn().Title();
        AddTestItems(frm, {{"A", "Test", {}}});
    };
    frm.OnBuildDocument();
    QVERIFY(frm.Prn().PageSize().height() > frm.Prn().PageSize().width());

    DialogSeam::QueueAnswer([](QDialog* dialog) {
        auto* setup = qobject_cast<QPageSetupDialog*>(dialog);
        if (!setup)
            return int(QDialog::Rejected);
        setup->printer()->setPageOrientation(QPageLayout::Landscape);
        setup->printer()->setCopyCount(3);
        return int(QDialog::Accepted);
    });
    frm.findChild<QToolButton*>("btnPrintSetup")->click();
    QCOMPARE(titleSeenByRebuild, QStringLiteral("Dorvane 98 - Printer setup"));
    QCOMPARE(frm.Prn().Title(), QStringLiteral("Dorvane 98 - Entry (A)"));
    QVERIFY(frm.Prn().PageSize().width() > frm.Prn().PageSize().height());
    QCOMPARE(frm.Prn().Copies(), 3);
    // Pages are drawn landscape.
    QCOMPARE(frm.Prn().Page(1)->boundingRect().width(), qRound(frm.Prn().PageSize().width() * U));

    // A cancelled set-up still rebuilds.
    DialogSeam::QueueAnswer(QDialog::Rejected);
    titleSeenByRebuild.clear();
    frm.findChild<QToolButton*>("btnPrintSetup")->click();
    QCOMPARE(titleSeenByRebuild, QStringLiteral("Dorvane 98 - Printer setup"));
}

void TestPrintWindow::escapeAndCancelCloseWithCancel() {
    {
        TfrmPrint frm;
        frm.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frm));
        frm.setResult(QDialog::Accepted);
        QTest::keyClick(&frm, Qt::Key_Escape);
        QVERIFY(!frm.isVisible());
        QCOMPARE(frm.result(), int(QDialog::Rejected));
    }
    {
        TfrmPrint frm;
        frm.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frm));
        frm.setResult(QDialog::Accepted);
        frm.findChild<QToolButton*>("btnCancel")->click();
        QVERIFY(!frm.isVisible());
        QCOMPARE(frm.result(), int(QDialog::Rejected));
    }
}

void TestPrintWindow::enterPrints() {
    TfrmPrint frm;
    AddTestItems(frm, {{"A", "Test", {}}});
    frm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frm));
    bool asked = false;
    DialogSeam::QueueAnswer([&](QDialog* dialog) {
        asked = qobject_cast<QPrintDialog*>(dialog) != nullptr;
        return int(QDialog::Rejected);
    });
    QTest::keyClick(&frm, Qt::Key_Return);
    QVERIFY(asked);
    QVERIFY(frm.isVisible());
}

QTEST_MAIN(TestPrintWindow)
#include "tst_print_window.moc"
