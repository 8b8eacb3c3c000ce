// A note on paper: its layout on the page, the printed text read back from a real PDF, the
// preview, and every note printed at once in a chosen order.
#include "DrawnPage_support.h"
#include "PdfReadBack.h"
#include "TestEnvironment.h"
#include "notes_ui_support.h"

#include "notes/NotePrintLayout.h"
#include "notes/NoteTexts.h"
#include "notes/ui/TNotesPage.h"
#include "shell/OrganizerData.h"
#include "printing/PrintDocument.h"
#include "printing/ui/SystemPrinter.h"
#include "printing/ui/TfrmPrint.h"
#include "storage/Clock.h"
#include "storage/ui/DialogSeam.h"

#include <QPicture>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QScreen>
#include <QtTest>

namespace {

// Drawing units per inch of the page printer; positions and pixel font sizes on a drawn page are
// in these units, so 2 * U is two inches.
constexpr double U = TPagePrinter::UnitsPerInch;

// Three different fixed dates, one each for entered, modified and read, so each date label can be
// matched with its own date.
TDateTime Entered() {
    return EncodeDate(2024, 1, 15);
}
TDateTime Modified() {
    return EncodeDate(2024, 2, 20);
}
TDateTime Read() {
    return EncodeDate(2024, 3, 25);
}

// Answers the next print dialog by printing into a PDF file.
void printInto(const QString& pdf) {
    // The answer is a function, so it can set the output file; any dialog that is not a print
    // dialog is rejected and prints nothing.
    DialogSeam::QueueAnswer([pdf](QDialog* dialog) {
        auto* print = qobject_cast<QPrintDialog*>(dialog);
        if (!print)
            return int(QDialog::Rejected);
        // A file name ending in .pdf makes QPrinter write PDF to that file instead of printing.
        print->printer()->setOutputFileName(pdf);
        return int(QDialog::Accepted);
    });
}

// The pixel size of the body font changed by points.
int pixelSize(PrintFont font, double points) {
    // font is taken by value, so the caller's font is not changed; ToQFont(U) turns the point size
    // into a pixel size at U units per inch.
    font.Size += points;
    return font.ToQFont(U).pixelSize();
}

// The texts of a page drawn in the title font: bold, three points above the body font.
QStringList titlesOf(PrintDocument& doc, int page) {
    QStringList titles;
    // Date labels are bold as well, but at two points below the body font, so only the title
    // passes both tests.
    for (const DrawnText& text : ReadPage(*doc.Prn().Page(page)).texts)
        if (text.font.bold() && text.font.pixelSize() == pixelSize(doc.DefaultFont(), 3))
            titles << text.text;
    return titles;
}

// The names of the notes that start on each page.
QStringList titlesPerPage(PrintDocument& doc, const QStringList& names) {
    // One entry per page: the names found on it joined by commas, or an empty string when no
    // listed note starts there, so the list is as long as the page count.
    QStringList titles;
    for (int page = 1; page <= doc.Prn().PageCount(); ++page) {
        QStringList found;
        for (const QString& title : titlesOf(doc, page))
            if (names.contains(title))
                found << title;
        titles << found.join(u',');
    }
    return titles;
}

// Entered dates put gamma first, then beta, then Alpha; importance 1, 2, 3 goes to beta, gamma,
// Alpha; the capital A shows whether name order ignores case.
QList<TNotes> ThreeNotes() {
    return {MakeNote(QStringLiteral("beta"), 1, QStringLiteral("B body"), Entered() - 2),
            MakeNote(QStringLiteral("Alpha"), 3, QStringLiteral("A body"), Entered() - 1),
            MakeNote(QStringLiteral("gamma"), 2, QStringLiteral("G body"), Entered() - 3)};
}

} // namespace

class TestNotePrint : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void bodyLines_data();
    void bodyLines();
    void layoutOnThePage_data();
    void layoutOnThePage();
    void printedNoteReadsBack_data();
    void printedNoteReadsBack();
    void previewShowsTheSelectedNote();
    void previewOutlivesTheNote();
    void printAllPrintsEveryNoteInOrder_data();
    void printAllPrintsEveryNoteInOrder();

private:
    // Made afresh in init and dropped in cleanup; its path() gives the PDF file locations for each
    // test.
    std::unique_ptr<TestEnvironment> m_env;
};

// Every test gets a fresh environment and a fixed clock, and the shared system printer is set back
// to A4 portrait with one copy and no output file, so settings from an earlier test do not carry
// over.
void TestNotePrint::init() {
    m_env = std::make_unique<TestEnvironment>();
    DialogSeam::ClearAnswers();
    Clock::Set(EncodeDate(2024, 4, 2) + EncodeTime(9, 0));
    QPrinter& printer = SystemPrinter();
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setCopyCount(1);
    printer.setOutputFileName(QString());
}

// Pending answers are read before clearing; the verify comes last so that clock and environment
// are reset even when it fails.
void TestNotePrint::cleanup() {
    const bool pending = DialogSeam::HasQueuedAnswers();
    DialogSeam::ClearAnswers();
    Clock::Reset();
    m_env.reset();
    QVERIFY2(!pending, "a dialog that was expected did not open");
}

// Only a CR LF or an LF CR pair splits lines; a lone CR or LF stays inside its line; one final
// break adds no line, yet "a\r\n\r\n" still gives "a" and one empty line, and empty text gives a
// single empty line.
void TestNotePrint::bodyLines_data() {
    QTest::addColumn<QString>("contents");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("one line") << "x" << QStringList{"x"};
    QTest::newRow("CR LF") << "a\r\nb" << QStringList{"a", "b"};
    QTest::newRow("ends with CR LF") << "a\r\nb\r\n" << QStringList{"a", "b"};
    QTest::newRow("empty lines kept") << "a\r\n\r\n\r\nb" << QStringList{"a", "", "", "b"};
    QTest::newRow("ends with an empty line") << "a\r\n\r\n" << QStringList{"a", ""};
    QTest::newRow("LF CR") << "a\n\rb" << QStringList{"a", "b"};
    QTest::newRow("lone CR and LF stay") << "a\rb\nc" << QStringList{"a\rb\nc"};
    QTest::newRow("only spaces") << "   \r\nx" << QStringList{"   ", "x"};
    QTest::newRow("empty") << "" << QStringList{""};
}

void TestNotePrint::bodyLines() {
    QFETCH(QString, contents);
    QFETCH(QStringList, lines);
    QCOMPARE(PrintedNoteLines(contents), lines);
}

// Importance 1 to 3 prints its own priority line; any other value, 9 here, prints as normal
// priority.
void TestNotePrint::layoutOnThePage_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("importance");
    QTest::addColumn<QString>("importanceLine");

    QTest::newRow("important") << "Shopping" << 1 << "High priority";
    QTest::newRow("normal") << "Shopping" << 2 << "Normal priority";
    QTest::newRow("low") << "Shopping" << 3 << "Low priority";
    QTest::newRow("other importance") << "Shopping" << 9 << "Normal priority";
    QTest::newRow("empty name") << "" << 2 << "Normal priority";
}

void TestNotePrint::layoutOnThePage() {
    QFETCH(QString, name);
    QFETCH(int, importance);
    QFETCH(QString, importanceLine);
    // The body holds a "|" and a tab, to check that the bar stays text and the tabbed line comes
    // after the first.
    const TNotes note = MakeNote(name, importance, QStringLiteral("Milk | eggs\r\n\tBread"),
                                 Entered(), Modified(), Read());
    PrintDocument doc;
    // Rebuild calls OnBuildDocument to draw the pages, so the note is added only when the document
    // is built.
    doc.OnBuildDocument = [&] { AddNote(doc, note, true, false, true); };
    doc.Rebuild();
    QCOMPARE(doc.Prn().PageCount(), 1);
    // The document title carries the note's name in parentheses, or no parentheses at all when the
    // name is empty.
    QCOMPARE(doc.Prn().Title(), name.isEmpty()
                                    ? QStringLiteral("Dorvane 98 - Note")
                                    : QStringLiteral("Dorvane 98 - Note (%1)").arg(name));

    const DrawnPage page = ReadPage(*doc.Prn().Page(1));
    const PrintFont body = doc.DefaultFont();

    // Two shaded bands across the printable width: the title's and the dates'.
    const QColor grey(239, 239, 239);
    QList<QRectF> bands;
    // A band is a grey rectangle whose width is within one unit of the printable width, which is
    // given in inches and so is multiplied by U.
    for (const DrawnRect& rect : page.rects)
        if (rect.fill == grey && std::abs(rect.rect.width() - doc.Prn().PrintableWidth() * U) < 1)
            bands << rect.rect;
    QCOMPARE(bands.size(), 2);

    // The title: bold, three points larger, on the first band; an empty name leaves the band
    // empty.
    const QStringList titles = titlesOf(doc, 1);
    QCOMPARE(titles, name.isEmpty() ? QStringList() : QStringList{name});
    // With an empty name there is no title text to place on the band.
    const DrawnText* title = name.isEmpty() ? nullptr : page.find(name);
    if (title)
        QVERIFY(bands[0].contains(title->baseline));

    const DrawnText* priority = page.find(importanceLine);
    QVERIFY(priority);
    QVERIFY(!priority->font.bold());
    QCOMPARE(priority->font.pixelSize(), pixelSize(body, -1));
    // The priority line lies below the title, or below the top of the first band when there is no
    // title, and above the dates band.
    QVERIFY(priority->baseline.y() > (title ? title->baseline.y() : bands[0].top()));
    QVERIFY(priority->baseline.y() < bands[1].top());

    // The dates: bold labels, the dates two inches further right.
    const QStringList labels{"Entered on:", "Last modified on:", "Last read on:"};
    const QList<TDateTime> dates{Entered(), Modified(), Read()};
    double previous = 0;
    for (int i = 0; i < 3; ++i) {
        // A label may be drawn with a trailing space, so both forms are looked for.
        const DrawnText* label = page.find(labels[i]);
        if (!label)
            label = page.find(labels[i] + u' ');
        QVERIFY2(label, qPrintable(labels[i]));
        QVERIFY(label->font.bold());
        QCOMPARE(label->font.pixelSize(), pixelSize(body, -2));
        QVERIFY(bands[1].contains(label->baseline));
        // previous starts at 0, so the first label only needs a positive baseline; each later
        // label must lie below the one before.
        QVERIFY(label->baseline.y() > previous);
        previous = label->baseline.y();
        const DrawnText* date = nullptr;
        // A date counts only when its baseline is within one unit of its label's; if several texts
        // match, the last one is kept.
        for (const DrawnText& text : page.texts)
            if (text.text == ShortDate(dates[i]) && std::abs(text.baseline.y() - previous) < 1)
                date = &text;
        QVERIFY2(date, qPrintable(ShortDate(dates[i])));
        // The horizontal gap is rounded to whole units and must equal two inches.
        QCOMPARE(qRound(date->baseline.x() - label->baseline.x()), qRound(2 * U));
    }

    // The body in the body font; "|" is text, not a table column.
    const DrawnText* first = page.find(QStringLiteral("Milk | eggs"));
    QVERIFY(first);
    QVERIFY(!first->font.bold());
    QCOMPARE(first->font.pixelSize(), pixelSize(body, 0));
    QVERIFY(first->baseline.y() > bands[1].bottom());
    const QStringList lines = page.textLines();
    // The tabbed line may be drawn with leading spaces, so it is matched by pattern and must come
    // after "Milk | eggs" in reading order.
    QVERIFY2(lines.indexOf(QRegularExpression(QStringLiteral("^ *Bread$"))) >
                 lines.indexOf(QStringLiteral("Milk | eggs")),
             qPrintable(lines.join(u'\n')));
}

// The blank line inside the "plain" text has no entry in bodyLines, since the lines are compared
// as read back from the PDF.
void TestNotePrint::printedNoteReadsBack_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("importance");
    QTest::addColumn<QString>("contents");
    QTest::addColumn<QStringList>("bodyLines");

    QTest::newRow("plain") << "Shopping list" << 1 << "Milk\r\nBread\r\n\r\nEggs"
                           << QStringList{"Milk", "Bread", "Eggs"};
    QTest::newRow("empty name") << "" << 3 << "Nameless" << QStringList{"Nameless"};
    QTest::newRow("bar in text") << "a|b" << 2 << "left | right|end"
                                 << QStringList{"left | right|end"};
    QTest::newRow("body ending in CR LF") << "Ends" << 2 << "First\r\nLast\r\n"
                                          << QStringList{"First", "Last"};
}

void TestNotePrint::printedNoteReadsBack() {
    QFETCH(QString, name);
    QFETCH(int, importance);
    QFETCH(QString, contents);
    QFETCH(QStringList, bodyLines);
    NotesFixture f({MakeNote(name, importance, contents, Entered(), Modified(), Read()),
                    MakeNote(QStringLiteral("zzz other"), 2, QStringLiteral("Not this one"))});
    // Selecting the note stamps its read date from the clock, so setting the clock to Read() keeps
    // the "Last read on" line equal to the expected date.
    Clock::Set(Read());
    f.select(name);
    const QString pdf = m_env->path(QStringLiteral("note.pdf"));
    printInto(pdf);
    f.page().btnPrintNoteClick();

    QCOMPARE(PdfInfoField(pdf, QStringLiteral("Pages")), QStringLiteral("1"));
    QCOMPARE(PdfInfoField(pdf, QStringLiteral("Title")),
             name.isEmpty() ? QStringLiteral("Dorvane 98 - Note")
                            : QStringLiteral("Dorvane 98 - Note (%1)").arg(name));
    const QStringList lines = TextLines(PdfText(pdf));
    QStringList expected;
    if (!name.isEmpty())
        expected << name;
    expected << PrintedImportanceLine(importance)
             << QStringLiteral("Entered on: ") + ShortDate(Entered())
             << QStringLiteral("Last modified on: ") + ShortDate(Modified())
             << QStringLiteral("Last read on: ") + ShortDate(Read()) << bodyLines;
    // Between the page's header and footer, exactly these lines in this order.
    const qsizetype start = lines.indexOf(expected.first());
    QVERIFY2(start >= 0, qPrintable(lines.join(u'\n')));
    QCOMPARE(lines.mid(start, expected.size()), expected);
    QVERIFY2(!lines.join(u'\n').contains(QStringLiteral("Not this one")),
             qPrintable(lines.join(u'\n')));
    // The first line of the page's header then starts with "Note".
    if (name.isEmpty()) // the header names the kind only
        QVERIFY(lines.first().startsWith(QStringLiteral("Note")));

    // Without any window (as the command line prints), the note reads back the same.
    const QString alone = m_env->path(QStringLiteral("alone.pdf"));
    // Copied out of the store before writing, so the writer does not depend on the page.
    const TNotes note = *f.note(name);
    QString error;
    // The error text is filled only when WritePdf fails.
    QVERIFY2(PrintDocument::WritePdf(
                 alone, [&](PrintDocument& doc) { AddNote(doc, note, true, false, true); }, &error),
             qPrintable(error));
    QCOMPARE(PdfInfoField(alone, QStringLiteral("Title")),
             PdfInfoField(pdf, QStringLiteral("Title")));
    // The whole text, header and footer included, must match the file printed through the page.
    QCOMPARE(TextLines(PdfText(alone)), lines);
}

void TestNotePrint::previewShowsTheSelectedNote() {
    NotesFixture f(ThreeNotes());
    f.select(QStringLiteral("gamma"));
    QString caption, title;
    bool fillsTheScreen = false;
    QStringList titles;
    const QString pdf = m_env->path(QStringLiteral("preview.pdf"));
    // Everything is gathered inside the answer, while the preview is still open; returning
    // Rejected then closes it.
    DialogSeam::QueueAnswer([&](QDialog* dialog) {
        auto* frm = qobject_cast<TfrmPrint*>(dialog);
        if (!frm)
            return int(QDialog::Rejected);
        caption = frm->windowTitle();
        // Shown, it fills the screen, wherever the page placed it.
        frm->show();
        // qWaitFor polls until the frame matches the screen's available area or its timeout runs
        // out, leaving fillsTheScreen false in that case.
        if (QTest::qWaitForWindowExposed(frm))
            fillsTheScreen = QTest::qWaitFor(
                [&] { return frm->frameGeometry() == frm->screen()->availableGeometry(); });
        frm->hide();
        title = frm->Prn().Title();
        // Only the note that was selected may be in the preview, so the result must be one page
        // naming gamma.
        titles = titlesPerPage(frm->Document(), {"Alpha", "beta", "gamma"});
        // Printing from the preview prints the same note.
        printInto(pdf);
        frm->btnPrintClick();
        return int(QDialog::Rejected);
    });
    f.page().btnPreviewNoteClick();
    QCOMPARE(caption, QStringLiteral("Preview a note"));
    QVERIFY(fillsTheScreen); // a page is readable only large
    QCOMPARE(title, QStringLiteral("Dorvane 98 - Note (gamma)"));
    QCOMPARE(titles, QStringList{"gamma"});
    QVERIFY(TextLines(PdfText(pdf)).contains(QStringLiteral("G body")));
}

// The preview lets events run: the note may be deleted meanwhile (by sync, by another window),
// and the preview's next rebuild still shows it as it was opened.
void TestNotePrint::previewOutlivesTheNote() {
    NotesFixture f(ThreeNotes());
    f.select(QStringLiteral("gamma"));
    QStringList titles;
    DialogSeam::QueueAnswer([&](QDialog* dialog) {
        auto* frm = qobject_cast<TfrmPrint*>(dialog);
        if (!frm)
            return int(QDialog::Rejected);
        // Removing the note from the store while the preview is open, then rebuilding, shows
        // whether the preview still needs the store's entry.
        NoteStore& store = f.host().Data().NoteItems;
        store.Remove(f.note(QStringLiteral("gamma")));
        frm->Document().Rebuild();
        titles = titlesPerPage(frm->Document(), {"Alpha", "beta", "gamma"});
        return int(QDialog::Rejected);
    });
    f.page().btnPreviewNoteClick();
    // The note really left the store, yet the rebuilt preview still named it.
    QVERIFY(!f.note(QStringLiteral("gamma")));
    QCOMPARE(titles, QStringList{"gamma"});
}

// "by priority" puts importance 1 first (beta, gamma, Alpha), "by date" follows the entered dates
// (gamma, beta, Alpha), and the content trigger prints in name order under the name caption.
void TestNotePrint::printAllPrintsEveryNoteInOrder_data() {
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("order");

    QTest::newRow("by name") << "itmPrintAllNotesByName"
                             << "Print All Notes (sorted by Name)"
                             << QStringList{"Alpha", "beta", "gamma"};
    // Important first, though the page shows names descending.
    QTest::newRow("by priority") << "popPrintAllNotesByPriority"
                                 << "Print All Notes (sorted by Priority)"
                                 << QStringList{"beta", "gamma", "Alpha"};
    QTest::newRow("by date") << "btnPrintAllNotes"
                             << "Print All Notes (sorted by Date entered)"
                             << QStringList{"gamma", "beta", "Alpha"};
    QTest::newRow("by content") << "itmPrintAllNotesByContent"
                                << "Print All Notes (sorted by Name)"
                                << QStringList{"Alpha", "beta", "gamma"};
}

void TestNotePrint::printAllPrintsEveryNoteInOrder() {
    QFETCH(QString, trigger);
    QFETCH(QString, caption);
    QFETCH(QStringList, order);
    NotesFixture f(ThreeNotes());
    // Descending by name, so the page's own order differs from every print order and a restore can
    // be told apart.
    f.page().SetSortColumn(-1);
    const QStringList shownBefore = f.rowNames();
    QCOMPARE(shownBefore, QStringList({"gamma", "beta", "Alpha"}));

    QString shownCaption;
    QStringList titles;
    int pages = 0;
    const QString pdf = m_env->path(QStringLiteral("all.pdf"));
    DialogSeam::QueueAnswer([&](QDialog* dialog) {
        auto* frm = qobject_cast<TfrmPrint*>(dialog);
        if (!frm)
            return int(QDialog::Rejected);
        shownCaption = frm->windowTitle();
        pages = frm->Prn().PageCount();
        titles = titlesPerPage(frm->Document(), order);
        printInto(pdf);
        frm->btnPrintClick();
        return int(QDialog::Rejected);
    });
    QAction* action = nullptr;
    // Several children may carry the same name; the last one found is triggered.
    for (QAction* a : f.frm().findChildren<QAction*>(trigger))
        action = a;
    QVERIFY(action);
    action->trigger();

    QCOMPARE(shownCaption, caption);
    QCOMPARE(pages, 3); // each note after the first on a page of its own
    QCOMPARE(titles, order);
    // The PDF in the same order, with one page numbering.
    for (int page = 1; page <= 3; ++page) {
        const QString text = PdfText(pdf, page);
        QVERIFY2(text.contains(order[page - 1]), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Page %1").arg(page)), qPrintable(text));
    }
    // The page's own order comes back.
    QCOMPARE(f.page().SortColumn(), -1);
    QCOMPARE(f.rowNames(), shownBefore);
}

QTEST_MAIN(TestNotePrint)
#include "tst_note_print.moc"
