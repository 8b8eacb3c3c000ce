/*
 * Builds the Notes page harness the notes tests share. Free helpers build TNotes records and
 * format dates the way the page shows them. NotesFixture writes the given notes to Notes.dat with
 * SaveNotes before open() starts a TestOrganizer host on the Notes page, then finds rows, cells
 * and notes by name. UnexpectedDialog queues a dialog answer whose only effect is to record that
 * it ran. m_page points at a page owned by m_host, so it is cleared before the host goes each
 * time.
 */
#include "notes_ui_support.h"

#include "QuietStart.h"

#include "notes/NoteFile.h"
#include "notes/ui/TNoteListView.h"
#include "notes/ui/TNotesPage.h"
#include "pages/ui/ItemListModel.h"
#include "storage/DataFolder.h"
#include "storage/ui/DialogSeam.h"

#include <QLocale>
#include <QtTest>

TNotes MakeNote(const QString& name, qint32 importance, const QString& contents, TDateTime entered,
                TDateTime modified, TDateTime read, const QString& id) {
    TNotes note;
    note.Name = name;
    note.Importance = importance;
    note.Contents = contents;
    note.DateEntered = entered;
    note.DateModified = modified;
    note.DateRead = read;
    note.UniqueID = id;
    return note;
}

QString ShortDate(TDateTime value) {
    return QLocale::system().toString(ToQDate(value), QLocale::ShortFormat);
}

// A note without a UniqueID gets the counter as eight upper-case hex digits: the first such note
// gets "00000001", the second "00000002". Ids given by the caller are kept as they are.
NotesFixture::NotesFixture(const QList<TNotes>& notes) {
    TNoteList list;
    int n = 0;
    for (const TNotes& note : notes) {
        auto record = std::make_unique<TNotes>(note);
        if (record->UniqueID.isEmpty())
            record->UniqueID = QStringLiteral("%1").arg(++n, 8, 16, QLatin1Char('0')).toUpper();
        const QString id = record->UniqueID;
        list.append(id, std::move(record));
    }
    SaveNotes(list, notesFilePath());
    open();
}

// m_page points into the host, so it is cleared before the host is destroyed. open() then builds a
// fresh host from the files left on disk.
void NotesFixture::Restart() {
    m_page = nullptr;
    m_host.reset();
    open();
}

void NotesFixture::open() {
    m_host = std::make_unique<TestOrganizer>();
    m_page = &m_host->AddPage<TNotesPage>();
    // As the main window does when it is shown: the stored view, then the page in front.
    m_page->LoadView();
    // Shown, so that the list has its real size and rows can be clicked.
    frm().resize(900, 700);
    frm().show();
    m_host->ShowPage(PageHost::Notes);
    // A window that never shows only gives a warning. The tests that click still run and fail at
    // their own checks.
    if (!QTest::qWaitForWindowExposed(&frm()))
        qWarning("the page's window did not show");
}

NotesFixture::~NotesFixture() {
    m_page = nullptr;
    m_host.reset();
}

const TNoteList& NotesFixture::notes() {
    return m_host->Data().NoteList;
}

QStringList NotesFixture::rowNames() {
    QStringList names;
    for (const TNotes* note : page().Rows())
        names << note->Name;
    return names;
}

QString NotesFixture::cell(const QString& name, int column) {
    NoteListModel& model = *page().Model;
    // The row is read from the model directly, not from the sorted view, so the source row that
    // RowOf gives is the right one here.
    const int row = model.RowOf(note(name));
    return model.index(row, column).data().toString();
}

// NoteItems is searched in store order and the first name match is returned, or nullptr if there
// is none.
TNotes* NotesFixture::note(const QString& name) {
    NoteStore& store = m_host->Data().NoteItems;
    for (int i = 0; i < store.Count(); ++i)
        if (store.At(i)->Name == name)
            return store.At(i);
    return nullptr;
}

void NotesFixture::select(const QString& name) {
    TNoteListView& view = *page().lvNotes;
    // The source row is mapped to its row in the sorted view, because the click has to land where
    // that row is drawn. A negative row means the name is not listed, and the test fails with the
    // name as its message.
    const int row = page().SortedRows->RowOfSource(page().Model->RowOf(note(name)));
    QVERIFY2(row >= 0, qPrintable(name));
    const QRect rect = view.visualRect(page().SortedRows->index(row, 0));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, rect.center());
    QCOMPARE(page().SelectedNote(), note(name));
}

QString NotesFixture::notesFilePath() const {
    return DataFilePath(QStringLiteral("Notes.dat"));
}

QByteArray NotesFixture::notesFile() const {
    return TestEnvironment::readFile(notesFilePath());
}

// The queued lambda holds its own copy of the shared flag, so the flag lives as long as either
// this object or the queued answer. The answer closes the dialog with result 0.
UnexpectedDialog::UnexpectedDialog() : m_reached(std::make_shared<bool>(false)) {
    DialogSeam::QueueAnswer([reached = m_reached](QDialog*) {
        *reached = true;
        return 0;
    });
}
