/*
 * Qt Test cases for TfrmPrint, the print preview window, checking what it shows, how it zooms and
 * pages, and what it prints. Each test makes a window and fills its document, either directly with
 * AddTestItems or through an OnBuildDocument callback that Rebuild runs. The test then drives the
 * window's widgets, found by object name, and answers its modal dialogs with answers queued on
 * DialogSeam. Output is checked through a RecordingSink that takes the pages, or through PDF files
 * that are read back for page count, text and rendered images. init puts the shared state back
 * before each test: the system printer, the clock and the two static hooks of TfrmPrint. cleanup
 * fails the test if a queued answer was never used.
 */
#include "DrawnPage_support.h"
#include "PdfReadBack.h"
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
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>
#include <algorithm>

#include <cmath>
#include <memory>

// The print and preview window: it shows a document built through the add-item protocol, opens
// filling the screen, keeps the page box and the zoom, rebuilds after every change of settings,
// and prints to a sink or a PDF file.
class TestPrintWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newWindowShowsOneBlankPage();
    void itemsMakeOneDocumentWithItsPages();
    void previewOpensFillingTheScreen();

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
    void pdfWithoutAWindowMatchesThePreview();
    void unwritableFileIsReported();
    void statusTextsOfTheMainWindow();
    void preferenceButtonsRebuildAtOnce_data();
    void preferenceButtonsRebuildAtOnce();
    void printerSetupRebuildsForThePrinter();
    void escapeAndCancelCloseWithCancel();
    void enterPrints();

private:
    // Owns the temporary environment for one test: made in init, reset in cleanup, and its path()
    // gives where PDF files and page images are written.
    std::unique_ptr<TestEnvironment> m_env;
    // Each text the window passes to TfrmPrint::ShowMainStatus, in order; the hook installed in
    // init appends here, including texts sent while a window is built or destroyed.
    QStringList m_statuses;
};

namespace {

// Page units per inch of the page printer, used with a page size in inches to predict the width of
// a drawn page.
constexpr double U = TPagePrinter::UnitsPerInch;

// Two items, the first with a line long enough to wrap.
QList<TestItem> shoppingList() {
    // Printed, the two items take two pages, because each item after the first starts a new page;
    // the wrapped line is later checked word by word across its break.
    return {{QStringLiteral("Shopping list"),
             QStringLiteral("Errand"),
             {QStringLiteral("Bread, milk and eggs"), QString(),
              QStringLiteral("A line long enough to be wrapped by the page printer, because it "
                             "does not fit in the width of the page between its margins, not "
                             "even in the small font the printing options give by default.")}},
            {QStringLiteral("Second"), QStringLiteral("Test"), TestBodyLines(3)}};
}

// Answers the next print dialog: change sets the printer up as the user would, then "Print".
void answerPrintDialog(const std::function<void(QPrinter&)>& change) {
    // The answer is used by the next dialog opened through DialogSeam; any dialog other than a
    // print dialog is rejected without calling change, so a wrong dialog shows up as a print that
    // never happened.
    DialogSeam::QueueAnswer([change](QDialog* dialog) {
        auto* print = qobject_cast<QPrintDialog*>(dialog);
        if (!print)
            return int(QDialog::Rejected);
        // change acts on the dialog's own printer, so what it sets is what the window reads back
        // once the dialog is accepted.
        change(*print->printer());
        return int(QDialog::Accepted);
    });
}

} // namespace

void TestPrintWindow::init() {
    m_env = std::make_unique<TestEnvironment>();
    DialogSeam::ClearAnswers();
    Clock::Set(TestNow());
    m_statuses.clear();
    // Installed before any window exists, so the status a window sends on construction is caught
    // too.
    TfrmPrint::ShowMainStatus = [this](const QString& text) { m_statuses << text; };
    TfrmPrint::ShowOptions = nullptr;
    // SystemPrinter gives one printer shared by every test, and tests leave it changed
    // (collateOrders sets 2 copies, pdfWithoutAWindowMatchesThePreview sets Letter landscape), so
    // it is set back to A4 portrait, one uncollated copy and no output file.
    QPrinter& printer = SystemPrinter();
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setCopyCount(1);
    printer.setCollateCopies(false);
    printer.setOutputFileName(QString());
}

void TestPrintWindow::cleanup() {
    // A queued answer left over means a dialog the test prepared for never opened; the answers are
    // still cleared so the next test starts with none.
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
    // Even with nothing added, the page printer holds one page, so the page box and the status
    // panel have a page 1 of 1 to show.
    QCOMPARE(frm.Prn().PageCount(), 1);
    QCOMPARE(frm.Prn().CurrentPage(), 1);
    QVERIFY(ReadPage(*frm.Prn().Page(1)).texts.isEmpty());
    QCOMPARE(frm.findChild<QLabel*>("sbMainPanel0")->text(), QStringLiteral("Page 1 of 1"));
    QVERIFY(!frm.Document().OnBuildDocument);
    // The zoom box starts on "Fit To Width" and then shows what fitting gave.
    auto* zoom = frm.findChild<QComboBox*>("cb97ZoomList");
    // Index 7 is the Fit To Width entry; the box's text then turns into the fitted percentage,
    // which may come later, hence the QTRY comparison.
    QCOMPARE(zoom->currentIndex(), 7);
    QTRY_COMPARE(zoom->currentText(), QString::number(frm.PrnView().ZoomPercent()) + u'%');
}

void TestPrintWindow::itemsMakeOneDocumentWithItsPages() {
    TfrmPrint frm;
    frm.setWindowTitle(QStringLiteral("Print All Entries (sorted by Name)"));
    const QList<TestItem> items{
        {QStringLiteral("Alpha"), QStringLiteral("Test"), TestBodyLines(3)},
        {QStringLiteral("Bravo"), QStringLiteral("Test"), TestBodyLines(100)},
        {QStringLiteral("Charlie"), QStringLiteral("Test"), TestBodyLines(2)}};
    // Rebuild runs this callback; capturing frm by reference lets each rebuild add the items to
    // the same document again.
    frm.Document().OnBuildDocument = [&] { AddTestItems(frm.Document(), items); };
    frm.Document().Rebuild();

    // Each item after the first on a new page; Bravo's body runs over two pages.
    QCOMPARE(frm.Prn().PageCount(), 4);
    QCOMPARE(frm.Prn().CurrentPage(), 1);
    // The page printer's title comes from the first item added, not from the window title set
    // above.
    QCOMPARE(frm.Prn().Title(), QStringLiteral("Dorvane 98 - Entry (Alpha)"));
    QCOMPARE(frm.findChild<QLabel*>("sbMainPanel0")->text(), QStringLiteral("Page 1 of 4"));
    QCOMPARE(frm.findChild<QSpinBox*>("sedtPageNb")->maximum(), 4);

    const QString pdf = m_env->path(QStringLiteral("all.pdf"));
    // Setting an output file name in the dialog makes the run write a PDF instead of going to a
    // printer.
    answerPrintDialog([&](QPrinter& printer) { printer.setOutputFileName(pdf); });
    frm.btnPrintClick();
    QCOMPARE(PdfPageCount(pdf), 4);

    const QStringList pages{PdfText(pdf, 1), PdfText(pdf, 2), PdfText(pdf, 3), PdfText(pdf, 4)};
    QVERIFY(pages[0].contains("Alpha") && pages[0].contains("Body line 3"));
    QVERIFY(!pages[0].contains("Bravo"));
    QVERIFY(pages[1].contains("Bravo") && pages[1].contains("Body line 1\n"));
    QVERIFY(pages[2].contains("Body line 100") && !pages[2].contains("Charlie"));
    QVERIFY(pages[3].contains("Charlie") && pages[3].contains("Body line 2"));
    for (int i = 0; i < 4; ++i) {
        QVERIFY2(pages[i].contains(QStringLiteral("Page %1").arg(i + 1)), qPrintable(pages[i]));
        QVERIFY(pages[i].contains(QStringLiteral("Printed by ") + TestUserName()));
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

void TestPrintWindow::previewOpensFillingTheScreen() {
    TfrmPrint frm;
    AddTestItems(frm.Document(),
                 {{QStringLiteral("Alpha"), QStringLiteral("Test"), TestBodyLines(80)}});
    frm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frm));

    // The window takes the whole working area of its screen.
    const QRect screen = frm.screen()->availableGeometry();
    // QTRY because the window system may place and size the window a little after it is exposed.
    QTRY_COMPARE(frm.frameGeometry(), screen);

    // The page is fitted to the width of the view: as wide as the view allows, no wider, and
    // the zoom box shows the entry and then the percentage it gave.
    auto* zoom = frm.findChild<QComboBox*>("cb97ZoomList");
    QCOMPARE(zoom->currentIndex(), 7);
    QCOMPARE(zoom->itemText(zoom->currentIndex()), QStringLiteral("Fit To Width"));
    QVERIFY(frm.PrnView().IsFitting());
    const TPagePreview& view = frm.PrnView();
    QTRY_COMPARE(zoom->currentText(), QString::number(view.ZoomPercent()) + u'%');
    // The room is the viewport width less the page's left offset taken on both sides.
    const int room = view.viewport()->width() - 2 * view.PageRect().left();
    // Predicts a page's pixel width: e.g. an A4 page, about 8.27 inches wide, at 96 dpi and 100 %
    // is lround(793.7) = 794 pixels.
    auto pageWidthAt = [&](int percent) {
        return int(std::lround(frm.Prn().PageSize().width() * view.PageWidget()->logicalDpiX() *
                               percent / 100.0));
    };
    QCOMPARE(view.PageRect().width(), pageWidthAt(view.ZoomPercent()));
    // It fits, and one percent more would not (the page's shadow takes 3 pixels).
    QVERIFY2(view.PageRect().width() + 3 <= room && pageWidthAt(view.ZoomPercent() + 1) + 3 > room,
             qPrintable(QStringLiteral("page %1 pixels wide at %2 % in a view of %3")
                            .arg(view.PageRect().width())
                            .arg(view.ZoomPercent())
                            .arg(room)));
    // No horizontal scroll bar shows the view itself agrees the page fits, not only the arithmetic
    // above.
    QVERIFY(!view.horizontalScrollBar()->isVisible());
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
    AddTestItems(frm.Document(), {{"A", "Test", {}}, {"B", "Test", {}}, {"C", "Test", {}}});
    auto* box = frm.findChild<QSpinBox*>("sedtPageNb");
    // Starting on page 2 lets both directions of clamping be seen: zero and negative go back to 1,
    // and 99 goes forward to 3.
    box->setValue(2);
    QCOMPARE(frm.Prn().CurrentPage(), 2);
    // Selecting the text first makes the typed characters replace the 2 rather than add to it.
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
    // The first seven entries are fixed percentages, largest first; indexes 7 to 9 are the fitting
    // entries covered by fittingZooms.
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
    // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so it is
    // emitted here to run the window's handler.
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
    // Going to 100 % first makes the chosen fitting entry, not the initial Fit To Width, decide
    // the zoom; percent != 100 then shows fitting changed it.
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
    // Fitting one direction must fill at least 90 % of it: a room 1000 pixels wide needs a page at
    // least 900 pixels wide.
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
    // 100000 is clamped to MaxZoom and 0 to MinZoom, while text that is not a whole number leaves
    // the zoom at 100.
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
    // Any dialog opening from here on sets printed; it is rejected so nothing is printed, and
    // cleared at the end because none should open.
    DialogSeam::QueueAnswer([&](QDialog*) {
        printed = true;
        return int(QDialog::Rejected);
    });
    zoom->lineEdit()->setText(text);
    QCOMPARE(frm.PrnView().ZoomPercent(), percent);
    // Setting 100 before Enter shows Enter applies the typed text again: for "150" the zoom goes
    // back to 150, for ignored text it stays at 100.
    frm.PrnView().SetZoomPercent(100);
    QTest::keyClick(zoom->lineEdit(), Qt::Key_Return);
    QCOMPARE(frm.PrnView().ZoomPercent(), percent);
    QVERIFY(!printed);
    DialogSeam::ClearAnswers();
}

void TestPrintWindow::collateOrders_data() {
    QTest::addColumn<bool>("collate");
    QTest::addColumn<QList<int>>("order");
    // With 2 copies of pages 1 and 2, collating prints whole sets 1,2,1,2, and not collating
    // repeats each page: 1,1,2,2.
    QTest::newRow("collated") << true << QList<int>{1, 2, 1, 2};
    QTest::newRow("not collated") << false << QList<int>{1, 1, 2, 2};
}

void TestPrintWindow::collateOrders() {
    QFETCH(bool, collate);
    QFETCH(QList<int>, order);
    TfrmPrint frm;
    frm.Document().OnBuildDocument = [&] {
        AddTestItems(frm.Document(), {{"A", "Test", {}}, {"B", "Test", {}}});
    };
    frm.Document().Rebuild();
    // The sink takes the pages in place of a printer and records each page number and the title it
    // is given.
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
    // The shared system printer keeps the copy count as well, and the next print dialog opens on
    // that printer.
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
    frm.Document().OnBuildDocument = [&] {
        ++builds;
        AddTestItems(frm.Document(), {{"A", "Test", {}},
                                      {"B", "Test", {}},
                                      {"C", "Test", {}},
                                      {"D", "Test", {}},
                                      {"E", "Test", {}}});
    };
    frm.Document().Rebuild();
    RecordingSink sink;
    frm.SetPageSink(&sink);

    QPair<int, int> firstOffer;
    answerPrintDialog([&](QPrinter& printer) {
        firstOffer = {printer.fromPage(), printer.toPage()};
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 3);
    });
    frm.btnPrintClick();
    // The first offer spans the whole document, pages 1 to 5.
    QCOMPARE(firstOffer, qMakePair(1, 5));
    QCOMPARE(sink.pages, (QList<int>{2, 3}));
    // One build came from Rebuild above; accepting the dialog adds the second.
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
    // Accepted with the offered range unchanged, the second run prints 2 and 3 again, recorded
    // after the first run's pages.
    QCOMPARE(sink.pages, (QList<int>{2, 3, 2, 3}));

    // "All" prints every page.
    answerPrintDialog([&](QPrinter& printer) { printer.setPrintRange(QPrinter::AllPages); });
    frm.btnPrintClick();
    // mid(4) skips the four pages recorded by the two earlier runs.
    QCOMPARE(sink.pages.mid(4), (QList<int>{1, 2, 3, 4, 5}));
}

void TestPrintWindow::cancelledPrintDialogChangesNothing() {
    TfrmPrint frm;
    int builds = 0;
    frm.Document().OnBuildDocument = [&] {
        ++builds;
        AddTestItems(frm.Document(), {{"A", "Test", {}}});
    };
    frm.Document().Rebuild();
    RecordingSink sink;
    frm.SetPageSink(&sink);
    m_statuses.clear();
    // A plain dialog code as the answer rejects whatever dialog opens.
    DialogSeam::QueueAnswer(QDialog::Rejected);
    frm.btnPrintClick();
    // Cancelling causes no rebuild, prints nothing, sends no status, and leaves the page printer
    // at the one copy set in init.
    QCOMPARE(builds, 1);
    QVERIFY(sink.pages.isEmpty());
    QVERIFY(m_statuses.isEmpty());
    QCOMPARE(frm.Prn().Copies(), 1);
}

void TestPrintWindow::cancelledPrintRunClearsTheStatus() {
    TfrmPrint frm;
    AddTestItems(frm.Document(), {{"A", "Test", {}}, {"B", "Test", {}}, {"C", "Test", {}}});
    RecordingSink sink;
    // afterPage runs after the sink takes each page; after page 2 it finds the visible progress
    // dialog among the top-level widgets and clicks its cancel button, so page 3 is never taken.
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
    // The run is ended once even though cancelled, the status goes from "Printing..." back to
    // empty, and the document keeps all 3 pages.
    QCOMPARE(sink.ended, 1);
    QCOMPARE(m_statuses, (QStringList{QStringLiteral("Printing..."), QString()}));
    QCOMPARE(frm.Prn().PageCount(), 3);
}

void TestPrintWindow::printToFileWritesThePreviewedPages() {
    TfrmPrint frm;
    frm.Document().OnBuildDocument = [&] { AddTestItems(frm.Document(), shoppingList()); };
    frm.Document().Rebuild();
    frm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frm));

    const QString pdf = m_env->path(QStringLiteral("Shopping list.pdf"));
    answerPrintDialog([&](QPrinter& printer) { printer.setOutputFileName(pdf); });
    frm.btnPrintClick();
    QVERIFY(frm.isVisible()); // printing leaves the preview open
    QVERIFY(frm.Prn().PrintToFile());
    QCOMPARE(frm.Prn().OutputFileName(), pdf);
    QCOMPARE(PdfPageCount(pdf), 2);
    QVERIFY(PdfText(pdf, 1).contains("Bread, milk and eggs"));
    // The long line is wrapped, and nothing of it is lost at the break.
    const QString firstPage = PdfText(pdf, 1);
    // The line holding the start of the long text must not also hold its last word, which shows
    // the text was wrapped.
    const QStringList firstLines = firstPage.split(u'\n');
    const auto wrapped = std::find_if(firstLines.begin(), firstLines.end(), [](const QString& l) {
        return l.contains(QStringLiteral("A line long"));
    });
    QVERIFY(wrapped != firstLines.end());
    QVERIFY(!wrapped->contains(QStringLiteral("default.")));
    // simplified() joins the wrapped lines with single spaces, so the whole tail is found only if
    // no word was lost at the break.
    QVERIFY(firstPage.simplified().contains(QStringLiteral(
        "page printer, because it does not fit in the width of the page between its "
        "margins, not even in the small font the printing options give by default.")));
    QVERIFY(PdfText(pdf, 2).contains("Body line 3"));

    // The printed page looks like the previewed one: same size, same rows of ink.
    frm.PrnView().SetZoomPercent(100);
    const int dpi = frm.PrnView().PageWidget()->logicalDpiX();
    const QImage preview = frm.PrnView().PageWidget()->grab(frm.PrnView().PageRect()).toImage();
    const QImage printed = PdfPageImage(pdf, 1, dpi, m_env->path(QStringLiteral("page1")));
    QVERIFY(!printed.isNull());
    // Set DORVANE_KEEP_PRINT_IMAGES to a folder to look at both pictures.
    const QString keep = qEnvironmentVariable("DORVANE_KEEP_PRINT_IMAGES");
    if (!keep.isEmpty()) {
        preview.save(keep + QStringLiteral("/preview-page1.png"));
        printed.save(keep + QStringLiteral("/pdf-page1.png"));
        QFile::copy(pdf, keep + QStringLiteral("/printed.pdf"));
    }

    // More than 8 inked rows makes sure the grab really holds drawn text before the two images are
    // compared.
    QVERIFY(InkRows(preview).size() > 8);
    const QStringList differences = InkDifferences(preview, printed);
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(u'\n')));
    // Printing to a file is offered again, with the same file.
    QString offered;
    // Reads back the file name only when the dialog opens set to PDF output, so an empty result
    // means printing to a file was not offered.
    answerPrintDialog([&](QPrinter& printer) {
        offered =
            printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
    });
    frm.btnPrintClick();
    QCOMPARE(offered, pdf);
}

void TestPrintWindow::pdfWithoutAWindowMatchesThePreview() {
    // Set up for another paper than the document's own, which the file must follow too.
    SystemPrinter().setPageSize(QPageSize(QPageSize::Letter));
    SystemPrinter().setPageOrientation(QPageLayout::Landscape);
    TfrmPrint frm;
    frm.Document().OnBuildDocument = [&] { AddTestItems(frm.Document(), shoppingList()); };
    frm.Document().Rebuild();
    frm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frm));
    const QString printed = m_env->path(QStringLiteral("printed.pdf"));
    answerPrintDialog([&](QPrinter& printer) { printer.setOutputFileName(printed); });
    frm.btnPrintClick();

    const QString alone = m_env->path(QStringLiteral("without a window.pdf"));
    QString error;
    // WritePdf builds and writes a document with no window; the callback sets ReadPrinter before
    // adding the same items, and the checks below show the file then follows the Letter landscape
    // set on the shared printer.
    QVERIFY2(PrintDocument::WritePdf(
                 alone,
                 [](PrintDocument& doc) {
                     doc.ReadPrinter = SystemPrinterDefaults;
                     AddTestItems(doc, shoppingList());
                 },
                 &error),
             qPrintable(error));
    QCOMPARE(PdfPageCount(alone), frm.Prn().PageCount());
    QCOMPARE(PdfInfoField(alone, QStringLiteral("Title")),
             PdfInfoField(printed, QStringLiteral("Title")));
    QCOMPARE(PdfInfoField(alone, QStringLiteral("Page size")),
             PdfInfoField(printed, QStringLiteral("Page size")));
    // 792 x 612 points is Letter on its side: 11 by 8.5 inches at 72 points to the inch.
    QCOMPARE(PdfInfoField(alone, QStringLiteral("Page size")),
             QStringLiteral("792 x 612 pts (letter)"));

    // The first page looks like the preview (a thin underline that the screen draws grey and
    // the file black makes row-by-row comparison of other pages unreliable) ...
    frm.PrnView().SetZoomPercent(100);
    const int dpi = frm.PrnView().PageWidget()->logicalDpiX();
    const QImage preview = frm.PrnView().PageWidget()->grab(frm.PrnView().PageRect()).toImage();
    const QImage first = PdfPageImage(alone, 1, dpi, m_env->path(QStringLiteral("alone1")));
    QVERIFY(InkRows(preview).size() > 8);
    const QStringList differences = InkDifferences(preview, first);
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(u'\n')));

    // ... and every page is the one the print window prints.
    for (int page = 1; page <= frm.Prn().PageCount(); ++page) {
        const QImage written =
            PdfPageImage(alone, page, dpi, m_env->path(QStringLiteral("alone%1").arg(page)));
        const QImage expected =
            PdfPageImage(printed, page, dpi, m_env->path(QStringLiteral("printed%1").arg(page)));
        QVERIFY(!written.isNull() && !expected.isNull());
        // Pages of the two files are rendered at the same dpi and compared whole, pixel for pixel.
        QVERIFY2(written == expected, qPrintable(QStringLiteral("page %1").arg(page)));
    }
}

void TestPrintWindow::unwritableFileIsReported() {
    TfrmPrint frm;
    AddTestItems(frm.Document(), {{"A", "Test", {}}});
    // A folder stands where the file should go.
    const QString blocked = m_env->path(QStringLiteral("taken.pdf"));
    // A folder at the file's path makes writing the PDF fail.
    QVERIFY(QDir().mkpath(blocked));
    answerPrintDialog([&](QPrinter& printer) { printer.setOutputFileName(blocked); });
    // The second queued answer closes the error message that follows the accepted print dialog.
    DialogSeam::QueueAnswer(QMessageBox::Ok);
    DialogSeam::ShownMessages().clear();
    m_statuses.clear();
    frm.btnPrintClick();
    // Exactly one message is shown and it names the path; the status ends empty after the failed
    // run.
    QCOMPARE(DialogSeam::ShownMessages().size(), 1);
    QVERIFY(DialogSeam::ShownMessages().first().contains(blocked));
    QCOMPARE(m_statuses.last(), QString());
    QCOMPARE(SystemPrinter().copyCount(), 1);
}

void TestPrintWindow::statusTextsOfTheMainWindow() {
    {
        TfrmPrint frm;
        // Building the window alone sends "Preparing to print..."; showing it then clears the
        // status.
        QCOMPARE(m_statuses, QStringList{QStringLiteral("Preparing to print...")});
        AddTestItems(frm.Document(), {{"A", "Test", {}}});
        frm.show();
        QCOMPARE(m_statuses.last(), QString());
        RecordingSink sink;
        frm.SetPageSink(&sink);
        answerPrintDialog([](QPrinter&) {});
        frm.btnPrintClick();
        QCOMPARE(m_statuses.last(), QStringLiteral("Printing...")); // stays after a whole run
    }
    // Leaving the block destroys frm, which clears the "Printing..." it left.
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
    frm.Document().OnBuildDocument = [&] {
        ++builds;
        AddTestItems(frm.Document(), {{"A", "Test", {}}});
    };
    frm.Document().Rebuild();
    // Before any change the first margin text on page 1 is the test item's kind word.
    QCOMPARE(MarginTexts(frm.Prn(), 1, false).first(), kTestKindWord);

    // The Options dialog stores a new header, then the user cancels it: the document is
    // rebuilt anyway, with what is stored.
    QWidget* openedOn = nullptr;
    int openedPage = -1;
    // The hook records the parent and the options page the window asks for, stores a custom header
    // and returns, which is how a cancelled dialog looks to the window.
    TfrmPrint::ShowOptions = [&](QWidget* parent, TfrmPrint::OptionsPage which) {
        openedOn = parent;
        openedPage = int(which);
        StoreTestPrintSettings([](PrintSettings& s) {
            s.Header.Custom = true;
            s.Header.Predefined = false;
            s.Header.CustomText = QStringLiteral("&cChanged");
        });
    };
    frm.findChild<QToolButton*>(button)->click();
    QCOMPARE(openedOn, &frm);
    QCOMPARE(openedPage, page);
    QCOMPARE(builds, 2);
    // After the second build, page 1's margin holds only "Changed", the stored header's text
    // without its "&c".
    QCOMPARE(MarginTexts(frm.Prn(), 1, false), QStringList{"Changed"});

    // Without a way to open the dialog the document is still rebuilt.
    TfrmPrint::ShowOptions = nullptr;
    frm.findChild<QToolButton*>(button)->click();
    QCOMPARE(builds, 3);
}

void TestPrintWindow::printerSetupRebuildsForThePrinter() {
    TfrmPrint frm;
    QString titleSeenByRebuild;
    frm.Document().OnBuildDocument = [&] {
        // Records the page printer's title when a build starts, showing that a setup run sets its
        // own title before rebuilding and the first item's title replaces it afterwards.
        titleSeenByRebuild = frm.Prn().Title();
        AddTestItems(frm.Document(), {{"A", "Test", {}}});
    };
    frm.Document().Rebuild();
    QVERIFY(frm.Prn().PageSize().height() > frm.Prn().PageSize().width());

    DialogSeam::QueueAnswer([](QDialog* dialog) {
        auto* setup = qobject_cast<QPageSetupDialog*>(dialog);
        if (!setup)
            return int(QDialog::Rejected);
        setup->printer()->setPageOrientation(QPageLayout::Landscape);
        // The 3 copies set in the page setup dialog reach the page printer's Copies along with the
        // new orientation.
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
        // Setting Accepted first means a Rejected result can come only from the key or the button.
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
    AddTestItems(frm.Document(), {{"A", "Test", {}}});
    frm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frm));
    bool asked = false;
    // The answer records that Return opened a print dialog and rejects it, so nothing prints and
    // the window stays open.
    DialogSeam::QueueAnswer([&](QDialog* dialog) {
        asked = qobject_cast<QPrintDialog*>(dialog) != nullptr;
        return int(QDialog::Rejected);
    });
    QTest::keyClick(&frm, Qt::Key_Return);
    QVERIFY(asked);
    QVERIFY(frm.isVisible());
}

// QTEST_MAIN creates the QApplication the widgets need and runs each private slot as a test, with
// init and cleanup around each one.
QTEST_MAIN(TestPrintWindow)
#include "tst_print_window.moc"
