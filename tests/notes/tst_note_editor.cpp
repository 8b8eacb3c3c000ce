// The note editor through the Notes page's New and Edit commands: what it shows, what it keeps,
// and the dates each way of closing it leaves.
#include "TestEnvironment.h"
#include "notes_ui_support.h"

#include "notes/NoteFile.h"
#include "notes/NoteTexts.h"
#include "notes/ui/NoteColumns.h"
#include "notes/ui/TNotesPage.h"
#include "notes/ui/TfrmNewNote.h"
#include "pages/ui/ItemListModel.h"
#include "storage/Clock.h"
#include "storage/ui/DialogSeam.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {

// Every moment here falls on 14 May 2024, so the short dates the editor shows give the day only.
// The exact moment stored is checked on the note itself.
TDateTime At(int hour, int minute) {
    return EncodeDate(2024, 5, 14) + EncodeTime(hour, minute);
}

// What the editor showed when it opened.
struct Shown {
    // The answer fills these from the editor's fields before any edit is made.
    QString caption;
    QString name;
    QString contents;
    QString entered, modified, read;
    int importance = 0;
};

// Answers the next editor: notes what it shows, lets edit change it as the user would, sets
// the clock to closeAt (the moment the user closes it) and closes it with result.
void answerEditor(Shown& shown, const std::function<void(TfrmNewNote&)>& edit, TDateTime closeAt,
                  int result) {
    // The answer runs when the page opens its next dialog; any dialog other than the note editor
    // is rejected untouched. shown is captured by reference, so it must outlive the dialog. The
    // clock is set after the edit and before returning, so any date the page stamps on close reads
    // closeAt.
    DialogSeam::QueueAnswer([&shown, edit, closeAt, result](QDialog* dialog) {
        auto* editor = qobject_cast<TfrmNewNote*>(dialog);
        if (!editor)
            return int(QDialog::Rejected);
        shown.caption = editor->windowTitle();
        shown.name = editor->ebxName->text();
        shown.contents = editor->mmoContents->toPlainText();
        shown.entered = editor->ebxDateEntered->text();
        shown.modified = editor->ebxDateModified->text();
        shown.read = editor->ebxDateRead->text();
        shown.importance = editor->Importance();
        if (edit)
            edit(*editor);
        Clock::Set(closeAt);
        return result;
    });
}

// A null rb leaves the importance as the editor showed it.
void type(TfrmNewNote& editor, const QString& name, const QString& contents, QRadioButton* rb) {
    editor.ebxName->setText(name);
    editor.mmoContents->setPlainText(contents);
    if (rb)
        rb->setChecked(true);
}

// Notes.dat is read afresh, so this shows what reached the disk, not what is in memory. An index
// past the end yields a default TNotes, so a missing note fails on its fields.
TNotes savedNote(const NotesFixture& f, int index) {
    TNoteList saved;
    LoadNotes(saved, f.notesFilePath());
    return index < saved.count() ? saved.at(index) : TNotes();
}

} // namespace

class TestNoteEditor : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void newNoteIsEnteredWhenTheEditorOpens_data();
    void newNoteIsEnteredWhenTheEditorOpens();
    void cancelledNewNoteAddsNothing();
    void editChangesTheNote_data();
    void editChangesTheNote();
    void cancelledEditOnlyMarksTheNoteRead();
    void textKeepsItsLinesTabsAndSpaces_data();
    void textKeepsItsLinesTabsAndSpaces();
    void newNoteMessageOpensTheEditor();
};

void TestNoteEditor::init() {
    DialogSeam::ClearAnswers();
    Clock::Set(At(9, 15));
}

void TestNoteEditor::cleanup() {
    const bool pending = DialogSeam::HasQueuedAnswers();
    DialogSeam::ClearAnswers();
    Clock::Reset();
    QVERIFY2(!pending, "a dialog that was expected did not open");
}

void TestNoteEditor::newNoteIsEnteredWhenTheEditorOpens_data() {
    QTest::addColumn<QString>("button"); // the importance chosen
    QTest::addColumn<int>("importance");

    // The buttons' object names and the importance each stores.
    QTest::newRow("important") << "rbImportant" << 1;
    QTest::newRow("normal") << "rbMedium" << 2;
    QTest::newRow("low") << "rbLow" << 3;
}

void TestNoteEditor::newNoteIsEnteredWhenTheEditorOpens() {
    QFETCH(QString, button);
    QFETCH(int, importance);
    NotesFixture f({MakeNote(QStringLiteral("Old"))});
    Shown shown;
    answerEditor(
        shown,
        [&](TfrmNewNote& editor) {
            type(editor, QStringLiteral("Groceries"), QStringLiteral("Milk\nBread"),
                 editor.findChild<QRadioButton*>(button));
        },
        At(9, 20), QDialog::Accepted);
    // The page opens the editor, and the queued answer fills it in and accepts. The new note is
    // added after the existing "Old".
    f.page().btnNewNoteClick();

    QCOMPARE(shown.caption, QStringLiteral("Add a new note"));
    QCOMPARE(shown.name, QString());
    QCOMPARE(shown.contents, QString());
    QCOMPARE(shown.importance, 2); // Normal unless the user chooses
    QCOMPARE(shown.entered, ShortDate(At(9, 15)));
    QCOMPARE(shown.modified, ShortDate(At(9, 15)));
    QCOMPARE(shown.read, ShortDate(At(9, 15)));

    // Opened at 9:15 and confirmed at 9:20: all three dates are 9:15.
    QCOMPARE(f.notes().count(), 2);
    const TNotes& note = f.notes().at(1);
    QCOMPARE(note.Name, QStringLiteral("Groceries"));
    // The editor's "\n" is stored as CRLF.
    QCOMPARE(note.Contents, QStringLiteral("Milk\r\nBread"));
    QCOMPARE(note.Importance, importance);
    QCOMPARE(note.DateEntered, At(9, 15));
    QCOMPARE(note.DateModified, At(9, 15));
    QCOMPARE(note.DateRead, At(9, 15));
    // The new id is eight upper-case hex digits, differs from the existing note's id, and is also
    // the key the list holds the note under.
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-F]{8}$")).match(note.UniqueID).hasMatch());
    QVERIFY(note.UniqueID != f.notes().at(0).UniqueID);
    QCOMPARE(f.notes().idAt(1), note.UniqueID);

    // Listed (the page sorts by name), and saved at once.
    QCOMPARE(f.rowNames(), QStringList({"Groceries", "Old"}));
    const TNotes saved = savedNote(f, 1);
    QCOMPARE(saved.Name, note.Name);
    QCOMPARE(saved.Contents, note.Contents);
    QCOMPARE(saved.Importance, importance);
    QCOMPARE(saved.UniqueID, note.UniqueID);
    // Read back from disk, the entered date keeps the day but not the 9:15 time.
    QCOMPARE(saved.DateEntered, EncodeDate(2024, 5, 14));
}

void TestNoteEditor::cancelledNewNoteAddsNothing() {
    NotesFixture f({MakeNote(QStringLiteral("Old"))});
    // The file's bytes must be identical afterwards: a cancelled new note causes no save.
    const QByteArray before = f.notesFile();
    Shown shown;
    answerEditor(
        shown, [](TfrmNewNote& editor) { editor.ebxName->setText(QStringLiteral("Never")); },
        At(9, 20), QDialog::Rejected);
    f.page().btnNewNoteClick();
    QCOMPARE(shown.caption, QStringLiteral("Add a new note"));
    QCOMPARE(f.notes().count(), 1);
    QCOMPARE(f.rowNames(), QStringList{"Old"});
    QCOMPARE(f.notesFile(), before);
}

void TestNoteEditor::editChangesTheNote_data() {
    QTest::addColumn<int>("importance");
    QTest::addColumn<int>("shownImportance");
    QTest::addColumn<QString>("button"); // the user's choice; empty: left as shown
    QTest::addColumn<int>("result");

    // importance is the stored value, shownImportance what the editor shows when it opens, button
    // the user's choice, and result the value stored after Ok.
    QTest::newRow("important to low") << 1 << 1 << "rbLow" << 3;
    QTest::newRow("low kept") << 3 << 3 << "" << 3;
    QTest::newRow("normal to important") << 2 << 2 << "rbImportant" << 1;
    // An importance no button stands for shows Normal, and becomes Normal on Ok.
    QTest::newRow("seven") << 7 << 2 << "" << 2;
}

void TestNoteEditor::editChangesTheNote() {
    QFETCH(int, importance);
    QFETCH(int, shownImportance);
    QFETCH(QString, button);
    QFETCH(int, result);
    const TDateTime entered = EncodeDate(2024, 1, 2);
    const TDateTime modified = EncodeDate(2024, 2, 3);
    NotesFixture f(
        {MakeNote(QStringLiteral("Plan"), importance, QStringLiteral("Line 1\r\n\tLine 2"), entered,
                  modified, EncodeDate(2024, 3, 1), QStringLiteral("00C0FFEE"))});
    // Edit acts on the selected note, so it is selected first. The clock moves to 11:00 only
    // afterwards, so the read date set on opening is distinguishable.
    f.select(QStringLiteral("Plan"));
    Clock::Set(At(11, 0));

    Shown shown;
    answerEditor(
        shown,
        [&](TfrmNewNote& editor) {
            editor.ebxName->setText(QStringLiteral("Plan B"));
            editor.mmoContents->appendPlainText(QStringLiteral("Line 3"));
            if (!button.isEmpty())
                editor.findChild<QRadioButton*>(button)->setChecked(true);
        },
        At(11, 5), QDialog::Accepted);
    f.page().btnEditNoteClick();

    QCOMPARE(shown.caption, QStringLiteral("Edit this note"));
    QCOMPARE(shown.name, QStringLiteral("Plan"));
    QCOMPARE(shown.contents, QStringLiteral("Line 1\n\tLine 2"));
    QCOMPARE(shown.entered, ShortDate(entered));
    QCOMPARE(shown.modified, ShortDate(modified));
    QCOMPARE(shown.read, ShortDate(At(11, 0))); // read now, as it opens
    QCOMPARE(shown.importance, shownImportance);

    TNotes* note = f.note(QStringLiteral("Plan B"));
    QVERIFY(note);
    QCOMPARE(note->Contents, QStringLiteral("Line 1\r\n\tLine 2\r\nLine 3"));
    QCOMPARE(note->Importance, result);
    QCOMPARE(note->DateEntered, entered);
    // Modified and read take 11:05, the moment of closing, while the entered date and the id stay
    // as they were.
    QCOMPARE(note->DateModified, At(11, 5));
    QCOMPARE(note->DateRead, At(11, 5));
    QCOMPARE(note->UniqueID, QStringLiteral("00C0FFEE"));
    QCOMPARE(f.notes().count(), 1);
    QCOMPARE(f.rowNames(), QStringList{"Plan B"});
    const TNotes saved = savedNote(f, 0);
    QCOMPARE(saved.Name, QStringLiteral("Plan B"));
    QCOMPARE(saved.Importance, result);
    // The note is saved as soon as Ok is pressed, and the file keeps only the date of the change.
    QCOMPARE(saved.DateModified, EncodeDate(2024, 5, 14));
}

// Cancel discards the name, text and importance typed. The read date set when the editor opened at
// 12:00 stays, not the 12:10 of closing, and comparing whole notes checks that every other field
// is unchanged.
void TestNoteEditor::cancelledEditOnlyMarksTheNoteRead() {
    const TNotes original =
        MakeNote(QStringLiteral("Plan"), 1, QStringLiteral("Text"), EncodeDate(2024, 1, 2),
                 EncodeDate(2024, 2, 3), EncodeDate(2024, 3, 1), QStringLiteral("00C0FFEE"));
    NotesFixture f({original});
    f.select(QStringLiteral("Plan"));
    const QByteArray before = f.notesFile();
    Clock::Set(At(12, 0));

    Shown shown;
    answerEditor(
        shown,
        [](TfrmNewNote& editor) {
            type(editor, QStringLiteral("Changed"), QStringLiteral("Changed"), editor.rbLow);
        },
        At(12, 10), QDialog::Rejected);
    f.page().btnEditNoteClick();

    TNotes expected = original;
    expected.DateRead = At(12, 0);
    QCOMPARE(*f.note(QStringLiteral("Plan")), expected);
    // The list's Last read column already shows the new date.
    QCOMPARE(f.cell(QStringLiteral("Plan"), NoteLastRead), ShortDate(At(12, 0)));
    QCOMPARE(f.notesFile(), before); // in memory until the next save
}

// Each row is text that trimming, a line-break conversion or markup handling could change. Every
// row must come through opening the editor and pressing Ok unchanged.
void TestNoteEditor::textKeepsItsLinesTabsAndSpaces_data() {
    QTest::addColumn<QString>("contents");

    QTest::newRow("lines and TABs") << "a\tb\r\n\r\n\tc";
    QTest::newRow("final line break") << "a\r\n";
    QTest::newRow("only spaces") << "   \r\n x ";
    QTest::newRow("non-breaking space") << "1\u00A0000 \u00A0";
    QTest::newRow("quotes and markup") << "\"x\" <b>y</b> &amp;";
    QTest::newRow("empty") << "";
}

void TestNoteEditor::textKeepsItsLinesTabsAndSpaces() {
    QFETCH(QString, contents);
    NotesFixture f({MakeNote(QStringLiteral("n"), 2, contents)});
    f.select(QStringLiteral("n"));
    Shown shown;
    // There is no edit here: accepting the editor as it was shown must leave Contents exactly as
    // it was.
    answerEditor(shown, {}, At(10, 0), QDialog::Accepted);
    f.page().btnEditNoteClick();
    QCOMPARE(f.note(QStringLiteral("n"))->Contents, contents);
}

void TestNoteEditor::newNoteMessageOpensTheEditor() {
    // The tray's "new note" and the launchers' message 5024 run the same command, even with
    // the window hidden and another page showing.
    NotesFixture f;
    // Another page is put in front and the window hidden first. The command must still open the
    // editor and bring the Notes page forward.
    f.host().ShowPage(PageHost::Calendar);
    f.frm().hide();
    Shown shown;
    answerEditor(
        shown, [](TfrmNewNote& editor) { editor.ebxName->setText(QStringLiteral("From tray")); },
        At(9, 16), QDialog::Accepted);
    f.host().RunNewItemCommand(PageHost::NewNote);
    QCOMPARE(shown.caption, QStringLiteral("Add a new note"));
    QCOMPARE(f.host().CurrentPage(), PageHost::Notes);
    QCOMPARE(f.rowNames(), QStringList{"From tray"});
    QCOMPARE(savedNote(f, 0).Name, QStringLiteral("From tray"));
}

QTEST_MAIN(TestNoteEditor)
#include "tst_note_editor.moc"
