// The Notes page: its rows and their texts, the sort order and the column clicks, the detail
// view, the read date, the commands and where they are reached from, and deleting.
#include "TestEnvironment.h"
#include "notes_ui_support.h"

#include "notes/CompareNotes.h"
#include "notes/NoteFile.h"
#include "notes/NoteTexts.h"
#include "notes/ui/NoteColumns.h"
#include "notes/ui/TNoteListView.h"
#include "notes/ui/TNotesPage.h"
#include "pages/ui/ItemListModel.h"
#include "storage/Clock.h"
#include "storage/ui/DialogSeam.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QTextBlock>
#include <QTextBrowser>
#include <QtTest>

namespace {

// Monday 4 March 2024, 10:00.
TDateTime Monday() {
    // Dates in the notes are counted back from this moment by whole days.
    return EncodeDate(2024, 3, 4) + EncodeTime(10, 0);
}

QList<TNotes> ThreeNotes() {
    const TDateTime d = Monday();
    // Entered order is gamma, beta, Alpha; modified order is Alpha, gamma, beta; read order is
    // gamma, beta, Alpha; the column-click rows below rely on these.
    return {MakeNote(QStringLiteral("beta"), 1, QStringLiteral("B text"), d - 2, d - 1, d - 5),
            MakeNote(QStringLiteral("Alpha"), 3, QStringLiteral("A text"), d - 1, d - 3, d - 4),
            MakeNote(QStringLiteral("gamma"), 2, QStringLiteral("G text"), d - 3, d - 2, d - 6)};
}

// Five commands that need a selected note, each reachable as a button, a menu item and a context
// menu item, 15 names in all.
const char* const NoteCommandActions[] = {
    "btnEditNote",   "itmEditNote",  "ctxEditNote",    "btnDeleteNote",  "itmDeleteNote",
    "ctxDeleteNote", "btnEMailNote", "itmEMailNote",   "ctxEMailNote",   "btnPrintNote",
    "itmPrintNote",  "ctxPrintNote", "btnPreviewNote", "itmPreviewNote", "ctxPreviewNote"};

// Returns the first action found with that name, or nullptr when there is none.
QAction* action(QMainWindow& frm, const char* name) {
    for (QAction* a : frm.findChildren<QAction*>(QString::fromLatin1(name)))
        return a;
    return nullptr;
}

void clickHeader(TNotesPage& page, int column) {
    QHeaderView* header = page.lvNotes->header();
    // Clicks the middle of the section as it sits in the viewport, so header scrolling does not
    // move the click off its column.
    const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
}

// Answers the next dialog with result, noting its caption.
void answerNoting(QString& caption, int result) {
    // caption is held by reference, so the caller's string must outlive the dialog it is waiting
    // for.
    DialogSeam::QueueAnswer([&caption, result](QDialog* dialog) {
        caption = dialog->windowTitle();
        return result;
    });
}

} // namespace

class TestNotesPage : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void rowsShowTheirNotes_data();
    void rowsShowTheirNotes();
    void compareNotes_data();
    void compareNotes();
    void columnClickRule_data();
    void columnClickRule();
    void columnClicksSortThePage_data();
    void columnClicksSortThePage();
    void selectingShowsTheTextAndMarksTheNoteRead();
    void detailViewShowsPlainLines_data();
    void detailViewShowsPlainLines();
    void commandsFollowTheSelection();
    void everyTriggerRunsItsCommand_data();
    void everyTriggerRunsItsCommand();
    void keysAndDoubleClickOnTheList_data();
    void keysAndDoubleClickOnTheList();
    void keyReleasedAfterADialogDoesNothing();
    void nothingSelectedDoesNothing();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void deleteTakesTheSelectedNoteNotItsTwin();
    void viewSettingsComeBack();
};

void TestNotesPage::init() {
    DialogSeam::ClearAnswers();
    DialogSeam::ShownMessages().clear();
    Clock::Set(Monday());
}

void TestNotesPage::cleanup() {
    const bool pending = DialogSeam::HasQueuedAnswers();
    DialogSeam::ClearAnswers();
    Clock::Reset();
    QVERIFY2(!pending, "a dialog that was expected did not open");
}

void TestNotesPage::rowsShowTheirNotes_data() {
    QTest::addColumn<int>("importance");
    QTest::addColumn<QString>("priority");
    QTest::addColumn<bool>("picture");

    // Importance 1 to 3 shows its priority text and picture; 0 and 7 show neither.
    QTest::newRow("important") << 1 << "Important" << true;
    QTest::newRow("normal") << 2 << "Normal" << true;
    QTest::newRow("low") << 3 << "Low" << true;
    QTest::newRow("zero") << 0 << "" << false;
    QTest::newRow("seven") << 7 << "" << false;
}

void TestNotesPage::rowsShowTheirNotes() {
    QFETCH(int, importance);
    QFETCH(QString, priority);
    QFETCH(bool, picture);
    const TDateTime entered = EncodeDate(2023, 11, 2), modified = EncodeDate(2024, 1, 15),
                    read = EncodeDate(2024, 2, 29);
    NotesFixture f(
        {MakeNote(QStringLiteral("Plan"), importance, QString(), entered, modified, read)});

    const QStringList expected{"Plan", priority, ShortDate(entered), ShortDate(modified),
                               ShortDate(read)};
    QStringList cells;
    for (int column = 0; column < 5; ++column)
        cells << f.cell(QStringLiteral("Plan"), column);
    QCOMPARE(cells, expected);
    // The short dates carry the year, checked loosely by its last two digits.
    QVERIFY(cells[2].contains("23") && cells[3].contains("24"));

    NoteListModel& model = *f.page().Model;
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));
    QCOMPARE(model.headerData(4, Qt::Horizontal).toString(), QStringLiteral("Last read"));
    const QVariant decoration =
        model.index(model.RowOf(f.note(QStringLiteral("Plan"))), 0).data(Qt::DecorationRole);
    QCOMPARE(decoration.isValid(), picture);
    if (picture) // the picture of its importance
        QCOMPARE(qvariant_cast<QPixmap>(decoration).toImage(),
                 f.host().ListImages(PageHost::NoteImages)[importance - 1].toImage());
}

// Column 1 to 5 sorts ascending by name, priority, entered, modified and read; a negative column
// sorts descending; 0 or anything beyond 5 either way compares as 0.
void TestNotesPage::compareNotes_data() {
    QTest::addColumn<QString>("name1");
    QTest::addColumn<QString>("name2");
    QTest::addColumn<int>("importance1");
    QTest::addColumn<int>("importance2");
    QTest::addColumn<double>("date1"); // every date of the note
    QTest::addColumn<double>("date2");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("expected");

    // day is a whole day; morning and evening fall on the same day, so only the time of day
    // separates them.
    const double day = 45000, morning = day + 0.375, evening = day + 0.75;
    QTest::newRow("name before") << "apple"
                                 << "Banana" << 2 << 2 << day << day << 1 << -1;
    QTest::newRow("name after") << "banana"
                                << "Apple" << 2 << 2 << day << day << 1 << 1;
    // Upper case Z sorts after lower case a once a-z count as upper case.
    QTest::newRow("letter case ignored") << "Zeta"
                                         << "alpha" << 2 << 2 << day << day << 1 << 1;
    // Names equal apart from case give -1 in either order, while descending gives 1 for equal
    // names, the reverse of ascending.
    QTest::newRow("equal names") << "abc"
                                 << "ABC" << 2 << 2 << day << day << 1 << -1;
    QTest::newRow("equal names other way") << "ABC"
                                           << "abc" << 2 << 2 << day << day << 1 << -1;
    QTest::newRow("shorter first") << "Note"
                                   << "Note 2" << 2 << 2 << day << day << 1 << -1;
    // Only a-z change: é stays after É, as its bytes are.
    QTest::newRow("accents keep their case") << "é"
                                             << "É" << 2 << 2 << day << day << 1 << 1;
    QTest::newRow("after ASCII") << "é"
                                 << "z" << 2 << 2 << day << day << 1 << 1;
    // An emoji sorts after U+FFFD, though comparing UTF-16 units would put it first, as its first
    // unit is a surrogate below U+FFFD.
    QTest::newRow("beyond the basic plane") << "😀"
                                            << "\uFFFD" << 2 << 2 << day << day << 1 << 1;
    QTest::newRow("priority") << "a"
                              << "b" << 1 << 3 << day << day << 2 << -1;
    QTest::newRow("priority after") << "a"
                                    << "b" << 3 << 1 << day << day << 2 << 1;
    QTest::newRow("equal priority") << "a"
                                    << "b" << 2 << 2 << day << day << 2 << -1;
    QTest::newRow("entered, time counts") << "a"
                                          << "b" << 2 << 2 << evening << morning << 3 << 1;
    QTest::newRow("modified") << "a"
                              << "b" << 2 << 2 << morning << evening << 4 << -1;
    QTest::newRow("read") << "a"
                          << "b" << 2 << 2 << evening << morning << 5 << 1;
    QTest::newRow("descending") << "apple"
                                << "Banana" << 2 << 2 << day << day << -1 << 1;
    QTest::newRow("descending equal") << "x"
                                      << "x" << 2 << 2 << day << day << -1 << 1;
    QTest::newRow("descending priority") << "a"
                                         << "b" << 3 << 1 << day << day << -2 << -1;
    QTest::newRow("no column") << "a"
                               << "b" << 1 << 3 << day << day << 0 << 0;
    QTest::newRow("column 6") << "a"
                              << "b" << 1 << 3 << day << day << 6 << 0;
    QTest::newRow("column -6") << "a"
                               << "b" << 1 << 3 << day << day << -6 << 0;
}

void TestNotesPage::compareNotes() {
    QFETCH(QString, name1);
    QFETCH(QString, name2);
    QFETCH(int, importance1);
    QFETCH(int, importance2);
    QFETCH(double, date1);
    QFETCH(double, date2);
    QFETCH(int, column);
    QFETCH(int, expected);
    const TNotes a = MakeNote(name1, importance1, QString(), date1, date1, date1);
    const TNotes b = MakeNote(name2, importance2, QString(), date2, date2, date2);
    QCOMPARE(CompareNotes(&a, &b, column), expected);
    // A null note on either side always compares as 0.
    QCOMPARE(CompareNotes(&a, nullptr, column), 0);
    QCOMPARE(CompareNotes(nullptr, &b, column), 0);

    // The sort puts them in the order the comparison gives; equal keys keep their order.
    std::vector<TNotes*> rows{const_cast<TNotes*>(&a), const_cast<TNotes*>(&b)};
    SortNotes(rows, column);
    // b comes first only when a sorts after b and b sorts before a; in "descending equal" both
    // comparisons give 1, so a stable sort leaves a first.
    const bool swapped = expected > 0 && CompareNotes(&b, &a, column) < 0;
    QCOMPARE(rows.front(), swapped ? &b : &a);
}

void TestNotesPage::columnClickRule_data() {
    QTest::addColumn<int>("sortColumn");
    QTest::addColumn<int>("clicked");
    QTest::addColumn<int>("expected");

    // Clicking the current column flips the sign; a new column takes the current direction; from 0
    // or from a value outside the columns, such as 9, the new column sorts ascending.
    QTest::newRow("same column reverses") << 1 << 1 << -1;
    QTest::newRow("same column back") << -1 << 1 << 1;
    QTest::newRow("new column ascending") << 1 << 2 << 2;
    QTest::newRow("new column keeps descending") << -1 << 2 << -2;
    QTest::newRow("from no order") << 0 << 3 << 3;
    QTest::newRow("descending date reverses") << -3 << 3 << 3;
    QTest::newRow("last column") << -4 << 5 << -5;
    QTest::newRow("out of range") << 9 << 1 << 1;
}

void TestNotesPage::columnClickRule() {
    QFETCH(int, sortColumn);
    QFETCH(int, clicked);
    QFETCH(int, expected);
    QCOMPARE(NextNoteSortColumn(sortColumn, clicked), expected);
}

void TestNotesPage::columnClicksSortThePage_data() {
    QTest::addColumn<QList<int>>("clicks"); // 0-based header sections
    QTest::addColumn<int>("sortColumn");
    QTest::addColumn<QStringList>("order");

    // The page opens sorted by name ascending, column 1.
    QTest::newRow("as it opens") << QList<int>{} << 1 << QStringList{"Alpha", "beta", "gamma"};
    QTest::newRow("name again") << QList<int>{0} << -1 << QStringList{"gamma", "beta", "Alpha"};
    // A new column keeps the direction: Low first.
    QTest::newRow("then priority")
        << QList<int>{0, 1} << -2 << QStringList{"Alpha", "gamma", "beta"};
    QTest::newRow("priority twice")
        << QList<int>{0, 1, 1} << 2 << QStringList{"beta", "gamma", "Alpha"};
    QTest::newRow("entered") << QList<int>{2} << 3 << QStringList{"gamma", "beta", "Alpha"};
    QTest::newRow("modified") << QList<int>{3} << 4 << QStringList{"Alpha", "gamma", "beta"};
    // Name clicked to -1, then the last section gives -5: the latest read first, Alpha (d - 4),
    // then beta (d - 5), then gamma (d - 6).
    QTest::newRow("read descending")
        << QList<int>{0, 4} << -5 << QStringList{"Alpha", "beta", "gamma"};
}

void TestNotesPage::columnClicksSortThePage() {
    QFETCH(QList<int>, clicks);
    QFETCH(int, sortColumn);
    QFETCH(QStringList, order);
    NotesFixture f(ThreeNotes());
    // Header sections count from 0, while sort columns count from 1.
    for (int column : clicks)
        clickHeader(f.page(), column);
    QCOMPARE(f.page().SortColumn(), sortColumn);
    QCOMPARE(f.rowNames(), order);
    // Sorting leaves no note selected.
    QCOMPARE(f.page().SelectedNote(), nullptr);

    // The order is kept with the view settings and comes back with them.
    f.page().SaveView();
    f.Restart();
    QCOMPARE(f.page().SortColumn(), sortColumn);
    QCOMPARE(f.rowNames(), order);
}

void TestNotesPage::selectingShowsTheTextAndMarksTheNoteRead() {
    NotesFixture f(ThreeNotes());
    // The file's bytes before selecting, to show that marking a note read writes nothing by
    // itself.
    const QByteArray before = f.notesFile();
    const TDateTime now = EncodeDate(2024, 3, 9) + EncodeTime(8, 30);
    Clock::Set(now);

    f.select(QStringLiteral("gamma"));
    QCOMPARE(f.page().mmoNotes->toPlainText(), QStringLiteral("G text"));
    // The note keeps the full moment of reading, time of day included.
    QCOMPARE(f.note(QStringLiteral("gamma"))->DateRead, now);
    QCOMPARE(f.cell(QStringLiteral("gamma"), NoteLastRead), ShortDate(now));
    // The other notes keep their loaded read dates, which carry no time of day.
    QCOMPARE(f.note(QStringLiteral("beta"))->DateRead, DateOf(Monday()) - 5);
    // Reading alone writes nothing...
    QCOMPARE(f.notesFile(), before);

    // ...until the window goes at the end of the run.
    f.Restart();
    // After the restart the read date comes back as the day alone, without 8:30, and the cell
    // shows the same short date.
    QCOMPARE(f.note(QStringLiteral("gamma"))->DateRead, EncodeDate(2024, 3, 9));
    QCOMPARE(f.cell(QStringLiteral("gamma"), NoteLastRead), ShortDate(now));
}

void TestNotesPage::detailViewShowsPlainLines_data() {
    QTest::addColumn<QString>("contents");
    QTest::addColumn<QStringList>("lines");

    // A tab always becomes seven spaces, not a jump to a tab stop: two tabs give fourteen.
    QTest::newRow("TAB as seven spaces") << "a\tb" << QStringList{"a       b"};
    QTest::newRow("two TABs") << "\t\tx" << QStringList{"              x"};
    QTest::newRow("CR LF lines") << "one\r\ntwo\r\nthree" << QStringList{"one", "two", "three"};
    QTest::newRow("final line break") << "one\r\n" << QStringList{"one"};
    QTest::newRow("empty lines") << "one\r\n\r\n\r\ntwo" << QStringList{"one", "", "", "two"};
    // Unlike printing, the detail view breaks the line at a lone CR.
    QTest::newRow("lone CR keeps the next character") << "a\rb" << QStringList{"a", "b"};
    QTest::newRow("markup is text") << "<b>bold</b> &amp; <a href=\"x\">x</a>"
                                    << QStringList{"<b>bold</b> &amp; <a href=\"x\">x</a>"};
    QTest::newRow("empty") << "" << QStringList{""};
}

void TestNotesPage::detailViewShowsPlainLines() {
    QFETCH(QString, contents);
    QFETCH(QStringList, lines);
    NotesFixture f({MakeNote(QStringLiteral("n"), 2, contents)});
    f.select(QStringLiteral("n"));

    QTextDocument* document = f.page().mmoNotes->document();
    QStringList shown;
    // Every block and fragment is walked, so any text shown as a link or in bold would fail,
    // proving the text is not read as markup.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        shown << block.text();
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            QVERIFY(!format.isAnchor());
            QVERIFY(!format.font().bold());
        }
    }
    QCOMPARE(shown, lines);
}

void TestNotesPage::commandsFollowTheSelection() {
    NotesFixture f(ThreeNotes());
    QMainWindow& frm = f.frm();
    // A missing action logs a warning and counts as disabled, so the comparison fails with its
    // name in the log.
    const auto enabledStates = [&frm] {
        QList<bool> states;
        for (const char* name : NoteCommandActions) {
            QAction* a = action(frm, name);
            if (!a)
                qWarning("no action %s", name);
            states << (a && a->isEnabled());
        }
        return states;
    };
    // std::size gives one state per name in NoteCommandActions.
    const QList<bool> none(std::size(NoteCommandActions), false);
    const QList<bool> all(std::size(NoteCommandActions), true);

    QCOMPARE(enabledStates(), none);
    // Adding a note needs no selection, so both triggers for it stay enabled.
    QVERIFY(action(frm, "btnNewNote")->isEnabled() && action(frm, "itmAddNewNote")->isEnabled());
    f.select(QStringLiteral("beta"));
    QCOMPARE(enabledStates(), all);
    // Refreshing the list drops the selection, which disables the commands again and empties the
    // detail text.
    f.page().RefreshNoteList();
    QCOMPARE(enabledStates(), none);
    QCOMPARE(f.page().mmoNotes->toPlainText(), QString());
}

void TestNotesPage::everyTriggerRunsItsCommand_data() {
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("caption"); // of the window it opens

    // Each command lists its three triggers; a nullptr marks an unused slot, and every trigger
    // becomes a row named after it.
    const struct {
        const char* names[3];
        const char* caption;
    } commands[] = {
        {{"btnNewNote", "itmAddNewNote", "ctxNewNote"}, "Add a new note"},
        {{"btnEditNote", "itmEditNote", "ctxEditNote"}, "Edit this note"},
        {{"btnDeleteNote", "itmDeleteNote", "ctxDeleteNote"}, "Confirmation"},
        {{"btnEMailNote", "itmEMailNote", "ctxEMailNote"}, "Select E-Mail recipients"},
        {{"btnPreviewNote", "itmPreviewNote", "ctxPreviewNote"}, "Preview a note"},
        {{"btnPrintAllNotes", "popPrintAllNotesByDate", "itmPrintAllNotesByDate"},
         "Print All Notes (sorted by Date entered)"},
        {{"itmPrintAllNotesByName", "popPrintAllNotesByName", "itmPrintAllNotesByContent"},
         "Print All Notes (sorted by Name)"},
        {{"itmPrintAllNotesByPriority", "popPrintAllNotesByPriority", nullptr},
         "Print All Notes (sorted by Priority)"},
    };
    for (const auto& command : commands)
        for (const char* name : command.names)
            if (name)
                QTest::newRow(name)
                    << QString::fromLatin1(name) << QString::fromLatin1(command.caption);
}

void TestNotesPage::everyTriggerRunsItsCommand() {
    QFETCH(QString, trigger);
    QFETCH(QString, caption);
    NotesFixture f(ThreeNotes());
    f.select(QStringLiteral("beta"));
    // Every command first brings its page forward.
    f.host().ShowPage(PageHost::Home);

    QString shown;
    // The confirmation is answered 2, which keeps the note; every other dialog is rejected, so the
    // note count stays 3.
    answerNoting(shown, caption == QLatin1String("Confirmation") ? 2 : QDialog::Rejected);
    QAction* a = action(f.frm(), trigger.toLatin1().constData());
    QVERIFY(a);
    a->trigger();
    QCOMPARE(shown, caption);
    QCOMPARE(f.host().CurrentPage(), PageHost::Notes);
    QCOMPARE(f.notes().count(), 3);
}

void TestNotesPage::keysAndDoubleClickOnTheList_data() {
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<QString>("caption");

    QTest::newRow("F2") << "F2"
                        << "Edit this note";
    QTest::newRow("Enter") << "Enter"
                           << "Edit this note";
    QTest::newRow("Return") << "Return"
                            << "Edit this note";
    QTest::newRow("Delete") << "Delete"
                            << "Confirmation";
    QTest::newRow("double click") << "double click"
                                  << "Edit this note";
}

void TestNotesPage::keysAndDoubleClickOnTheList() {
    QFETCH(QString, gesture);
    QFETCH(QString, caption);
    NotesFixture f(ThreeNotes());
    f.select(QStringLiteral("gamma"));
    TNoteListView* list = f.page().lvNotes;
    list->setFocus();

    QString shown;
    answerNoting(shown, caption == QLatin1String("Confirmation") ? 2 : QDialog::Rejected);
    if (gesture == QLatin1String("double click")) {
        // Row 2 in sort order is gamma, the selected note, as the page opens sorted by name.
        const QRect row = list->visualRect(f.page().SortedRows->index(2, 1));
        // As the window system sends it: press, release, double click, release.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, row.center());
    } else {
        // Any other gesture name maps to Delete.
        const Qt::Key key = gesture == QLatin1String("F2")       ? Qt::Key_F2
                            : gesture == QLatin1String("Enter")  ? Qt::Key_Enter
                            : gesture == QLatin1String("Return") ? Qt::Key_Return
                                                                 : Qt::Key_Delete;
        QTest::keyClick(list, key);
    }
    QCOMPARE(shown, caption);
}

void TestNotesPage::keyReleasedAfterADialogDoesNothing() {
    NotesFixture f(ThreeNotes());
    f.select(QStringLiteral("gamma"));
    // Enter pressed in a dialog closes it; the release then lands on the list.
    const UnexpectedDialog editor;
    // Releases arrive with no press before them, and neither may open the editor or the
    // confirmation.
    QTest::keyRelease(f.page().lvNotes, Qt::Key_Return);
    QTest::keyRelease(f.page().lvNotes, Qt::Key_Delete);
    QVERIFY(!editor.Reached());
    // Cleared here, before cleanup's check for pending answers.
    DialogSeam::ClearAnswers();
}

void TestNotesPage::nothingSelectedDoesNothing() {
    // No notes, so nothing is or can be selected.
    NotesFixture f;
    TNotesPage& page = f.page();
    const UnexpectedDialog dialog;
    QTest::keyClick(page.lvNotes, Qt::Key_Delete);
    QTest::keyClick(page.lvNotes, Qt::Key_F2);
    page.btnEditNoteClick();
    page.btnDeleteNoteClick();
    page.btnEMailNoteClick();
    page.btnPrintNoteClick();
    page.btnPreviewNoteClick();
    // Print All with no notes stops too.
    page.PrintAllNotes(1, QStringLiteral("Name"));
    QVERIFY(!dialog.Reached());
    DialogSeam::ClearAnswers();
    QCOMPARE(f.page().SortColumn(), 1);
}

void TestNotesPage::deleteAsksFirst_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QStringList>("left");

    // Answer 1 deletes and 2 keeps; a named note is asked about with a closing ":" and its name
    // below the question, a nameless one with "?".
    QTest::newRow("yes") << "beta" << 1 << "Are you sure you want to delete this note :"
                         << QStringList{"", "Alpha", "gamma"};
    QTest::newRow("no") << "beta" << 2 << "Are you sure you want to delete this note :"
                        << QStringList{"", "Alpha", "beta", "gamma"};
    QTest::newRow("no name") << "" << 1 << "Are you sure you want to delete this note ?"
                             << QStringList{"Alpha", "beta", "gamma"};
}

void TestNotesPage::deleteAsksFirst() {
    QFETCH(QString, name);
    QFETCH(int, answer);
    QFETCH(QString, question);
    QFETCH(QStringList, left);
    QList<TNotes> notes = ThreeNotes();
    // A nameless note sorts first, as the empty string in the expected rows shows.
    notes << MakeNote(QString());
    NotesFixture f(notes);
    f.select(name);
    const QByteArray before = f.notesFile();
    // The read dates of the other notes, to show that the deletion marks none of them read.
    QHash<QString, TDateTime> read;
    for (int i = 0; i < f.notes().count(); ++i)
        if (f.notes().at(i).Name != name)
            read.insert(f.notes().at(i).Name, f.notes().at(i).DateRead);

    QString asked, about;
    DialogSeam::QueueAnswer([&](QDialog* dialog) {
        asked = dialog->findChild<QLabel*>(QStringLiteral("lblConfirmationText"))->text();
        about = dialog->findChild<QLabel*>(QStringLiteral("lblDesc"))->text();
        return answer;
    });
    f.page().btnDeleteNoteClick();
    QCOMPARE(asked, question);
    QCOMPARE(about, name);
    QCOMPARE(f.rowNames(), left);
    // A deletion rebuilds the list; a refusal leaves the note selected.
    QCOMPARE(f.page().SelectedNote() == nullptr, answer == 1);
    // No other note counts as read for it.
    for (auto it = read.cbegin(); it != read.cend(); ++it)
        QCOMPARE(f.note(it.key())->DateRead, it.value());

    // A deletion is saved at once; a refusal writes nothing.
    if (answer == 2)
        QCOMPARE(f.notesFile(), before);
    // The file is read back and its names sorted ignoring case, so they can be compared with the
    // page's rows in name order.
    TNoteList saved;
    LoadNotes(saved, f.notesFilePath());
    QStringList savedNames;
    for (int i = 0; i < saved.count(); ++i)
        savedNames << saved.at(i).Name;
    std::sort(savedNames.begin(), savedNames.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    QCOMPARE(savedNames, left);
}

void TestNotesPage::deleteTakesTheSelectedNoteNotItsTwin() {
    // A hand-edited file may hold one identifier twice.
    const QString id = QStringLiteral("0000ABCD");
    // Both notes carry the same identifier, so deleting must go by the selected note rather than
    // by its identifier.
    NotesFixture f({MakeNote(QStringLiteral("First"), 2, QString(), 45000, 45000, 45000, id),
                    MakeNote(QStringLiteral("Second"), 2, QString(), 45000, 45000, 45000, id)});
    f.select(QStringLiteral("Second"));
    DialogSeam::QueueAnswer(1);
    f.page().btnDeleteNoteClick();
    QCOMPARE(f.rowNames(), QStringList{"First"});
    TNoteList saved;
    LoadNotes(saved, f.notesFilePath());
    QCOMPARE(saved.count(), 1);
    QCOMPARE(saved.at(0).Name, QStringLiteral("First"));
}

void TestNotesPage::viewSettingsComeBack() {
    NotesFixture f(ThreeNotes());
    TNoteListView* list = f.page().lvNotes;
    // Distinct widths per column, so a width restored to the wrong column would show.
    const QList<int> widths{200, 55, 101, 77, 120};
    for (int column = 0; column < 5; ++column)
        list->setColumnWidth(column, widths[column]);
    QSplitter* splitter = f.page().spltNotes;
    // The second pane gets the rest of the height, less the handle, so the list's pane is exactly
    // 150.
    splitter->setSizes({150, splitter->height() - 150 - splitter->handleWidth()});
    f.page().SaveView();

    f.Restart();
    list = f.page().lvNotes;
    QList<int> restored;
    for (int column = 0; column < 5; ++column)
        restored << list->columnWidth(column);
    QCOMPARE(restored, widths);
    // The list fills the splitter's first pane, so its height comes back as the saved 150.
    QCOMPARE(list->height(), 150);
}

QTEST_MAIN(TestNotesPage)
#include "tst_notes_page.moc"
