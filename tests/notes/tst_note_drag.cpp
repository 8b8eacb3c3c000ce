// A note dragged out of the Notes page: the note file's name and bytes, and the drag itself
// from the list to a drop target, which takes the file as a file manager does.
#include "TestEnvironment.h"
#include "notes_ui_support.h"

#include "notes/NoteDiskFile.h"
#include "notes/ui/NoteColumns.h"
#include "notes/ui/TNoteListView.h"
#include "notes/ui/TNotesPage.h"
#include "pages/ui/ItemListModel.h"
#include "storage/Clock.h"
#include "storage/DataFileError.h"
#include "storage/DataFolder.h"
#include "storage/ui/DialogSeam.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>

namespace {

// A folder window of a file manager, in short: it takes file URLs dropped on it and moves the
// files into its folder.
class DropTarget : public QWidget {
public:
    // The target accepts drops for its whole life. The public fields below keep what the last drop
    // carried, so a test can check them once the drag is over.
    explicit DropTarget(const QString& folder) : m_folder(folder) {
        setAcceptDrops(true);
        setWindowTitle(QStringLiteral("Drop here"));
        resize(200, 200);
    }

    // drops counts dropEvent calls. moved stays empty unless exactly one local file was offered as
    // a move and the rename succeeded.
    int drops = 0;
    QStringList formats;
    QList<QUrl> urls;
    Qt::DropActions possible;
    Qt::DropAction proposed = Qt::IgnoreAction;
    QString moved;

protected:
    // Only data holding URLs is accepted on entry, so a drag without URLs never reaches dropEvent.
    void dragEnterEvent(QDragEnterEvent* event) override {
        if (event->mimeData()->hasUrls())
            event->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent* event) override { event->acceptProposedAction(); }
    void dropEvent(QDropEvent* event) override {
        ++drops;
        formats = event->mimeData()->formats();
        urls = event->mimeData()->urls();
        possible = event->possibleActions();
        proposed = event->proposedAction();
        // The file is moved only for a single local URL with MoveAction proposed, as a file
        // manager's plain drop would do. If QFile::rename fails, moved stays empty and the source
        // file is left in place.
        if (urls.size() == 1 && urls[0].isLocalFile() && proposed == Qt::MoveAction) {
            const QString source = urls[0].toLocalFile();
            const QString target = QDir(m_folder).filePath(QFileInfo(source).fileName());
            if (QFile::rename(source, target))
                moved = target;
        }
        event->acceptProposedAction();
    }

private:
    QString m_folder;
};

// 15:30 on the day lets fileContent check that the date line holds the date only: it requires that
// the short date contains neither "15" nor a colon.
TDateTime Entered() {
    return EncodeDate(2024, 3, 4) + EncodeTime(15, 30);
}

// Presses on the row of the note, then moves with the button held, which starts the drag; the
// drop happens over target once the drag runs.
void dragRowTo(NotesFixture& f, const QString& name, QWidget& target) {
    // The row is found through the sorted view, as NotesFixture::select finds it, so the press
    // lands on the row as drawn.
    TNoteListView* list = f.page().lvNotes;
    const int row = f.page().SortedRows->RowOfSource(f.page().Model->RowOf(f.note(name)));
    const QPoint start = list->visualRect(f.page().SortedRows->index(row, 0)).center();
    const QPoint targetCentre = target.rect().center();
    // The moves and the release over target are queued 100 ms ahead, so they come after the press
    // and moves below have started the drag, not before the press.
    QTimer::singleShot(100, &target, [&target, targetCentre] {
        QTest::mouseMove(&target, targetCentre);
        QTest::mouseMove(&target, targetCentre + QPoint(3, 3));
        QTest::mouseRelease(&target, Qt::LeftButton, {}, targetCentre + QPoint(3, 3));
    });
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, start);
    // Both moves go further than startDragDistance from the press point, so the list sees the held
    // button travel far enough to start a drag.
    QTest::mouseMove(list->viewport(), start + QPoint(QApplication::startDragDistance() + 5, 0));
    QTest::mouseMove(list->viewport(), start + QPoint(QApplication::startDragDistance() + 25, 6));
    // Whatever happened, the button is up again before the next test.
    QTest::qWait(300);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, start);
}

// A drag needs a window system that runs one: the offscreen platform of the other tests ends
// every drag at once. Under another platform the test runs here; otherwise this runs the one
// test function again in a process of its own on a private X server, and says how it went.
enum class DragRun { Here, Elsewhere, NoXServer };
// With the offscreen platform, the child is this same test binary, given -platform xcb and only
// this function's name, run under "xvfb-run -a", which picks a free display. Output channels are
// merged, so a failure message shows everything the child printed.
DragRun runOnX11(const char* function) {
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        return DragRun::Here;
    const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (xvfbRun.isEmpty())
        return DragRun::NoXServer;
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(xvfbRun, {QStringLiteral("-a"), QCoreApplication::applicationFilePath(),
                          QStringLiteral("-platform"), QStringLiteral("xcb"),
                          QString::fromLatin1(function)});
    // The wait lasts at most 60 s. A child still running then is killed, and the first check below
    // reports it.
    const bool finished = child.waitForFinished(60000);
    const QString output = QString::fromLocal8Bit(child.readAll());
    if (!finished)
        child.kill();
    // QVERIFY2 returns from its function on failure, and runOnX11 returns a DragRun, so the checks
    // sit in a void lambda. A failed check still marks the test failed; runOnX11 then returns
    // Elsewhere and the caller stops.
    [&] {
        QVERIFY2(finished, qPrintable(output));
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
                 qPrintable(output));
        // A zero exit code is not taken alone: the child's output must also hold the PASS line for
        // this very function.
        QVERIFY2(
            output.contains(QStringLiteral("PASS   : TestNoteDrag::") + QLatin1String(function)),
            qPrintable(output));
    }();
    return DragRun::Elsewhere;
}

// Runs the rest of the test here only where a drag can be made; without an X server it skips.
#define RUN_WITH_A_DRAG(function)                                                                  \
    switch (runOnX11(function)) {                                                                  \
    case DragRun::Elsewhere:                                                                       \
        return;                                                                                    \
    case DragRun::NoXServer:                                                                       \
        QSKIP("xvfb-run is not installed: a drag needs an X server");                              \
    case DragRun::Here:                                                                            \
        break;                                                                                     \
    }

} // namespace

class TestNoteDrag : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void fileName_data();
    void fileName();
    void fileContent_data();
    void fileContent();
    void writingReplacesAnOlderFile();
    void writingFailsWhereAFolderStands();
    void droppedNoteLandsInTheFolder();
    void unwritableFileShowsTheErrorAndStartsNoDrag();
    void noSelectionNoFile();
};

// Each test starts with no queued dialog answers, no recorded messages, and the clock fixed at
// 9:00 on 1 June 2024.
void TestNoteDrag::init() {
    DialogSeam::ClearAnswers();
    DialogSeam::ShownMessages().clear();
    Clock::Set(EncodeDate(2024, 6, 1) + EncodeTime(9, 0));
}

// pending is read before the answers are cleared, so an answer that no dialog used fails the test.
// Clearing and resetting the clock come before the check, so the next test starts clean even after
// a failure.
void TestNoteDrag::cleanup() {
    const bool pending = DialogSeam::HasQueuedAnswers();
    DialogSeam::ClearAnswers();
    Clock::Reset();
    QVERIFY2(!pending, "a dialog that was expected did not open");
}

void TestNoteDrag::fileName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("importance");
    QTest::addColumn<QString>("fileName");

    QTest::newRow("removed characters") << "a/b:c?" << 3 << "abc.Note-Low";
    QTest::newRow("important") << "Plan" << 1 << "Plan.Note-Important";
    QTest::newRow("normal") << "Plan" << 2 << "Plan.Note-Normal";
    QTest::newRow("other importance") << "Plan" << 7 << "Plan.Note-Normal";
    QTest::newRow("zero importance") << "Plan" << 0 << "Plan.Note-Normal";
    QTest::newRow("empty name") << "" << 2 << ".Note-Normal";
    QTest::newRow("only removed characters") << "\"*/:<>?\\|" << 1 << ".Note-Important";
    // The colon and the backslashes are dropped and no folder part is kept, so "C:\temp\x.txt"
    // becomes "Ctempx.txt".
    QTest::newRow("a Windows path") << "C:\\temp\\x.txt" << 2 << "Ctempx.txt.Note-Normal";
    // Tabs, non-ASCII letters, quotes, percent signs and a trailing dot all stay, and the ending's
    // own dot follows the name's dot.
    QTest::newRow("everything else stays")
        << "Über\tcafé ✓ 'x' & (y) #1 %20." << 3 << "Über\tcafé ✓ 'x' & (y) #1 %20..Note-Low";
}

void TestNoteDrag::fileName() {
    QFETCH(QString, name);
    QFETCH(int, importance);
    QFETCH(QString, fileName);
    QCOMPARE(NoteFileName(MakeNote(name, importance)), fileName);
}

// body is the note text in UTF-8, with CR, LF and CRLF written as given and no final line break
// added or removed.
void TestNoteDrag::fileContent_data() {
    QTest::addColumn<QString>("contents");
    QTest::addColumn<QByteArray>("body"); // the bytes after the date line and the empty line

    QTest::newRow("lines and TAB") << "Line 1\r\n\tLine 2" << QByteArray("Line 1\r\n\tLine 2");
    QTest::newRow("final line break kept") << "x\r\n" << QByteArray("x\r\n");
    QTest::newRow("empty") << "" << QByteArray();
    QTest::newRow("lone CR and LF") << "a\rb\nc" << QByteArray("a\rb\nc");
    QTest::newRow("UTF-8") << "Grüße €"
                           << QByteArray("Gr\xC3\xBC\xC3\x9F"
                                         "e \xE2\x82\xAC");
}

void TestNoteDrag::fileContent() {
    QFETCH(QString, contents);
    QFETCH(QByteArray, body);
    // The file starts with "Date entered: ", the short date and two CRLFs. The modified and read
    // dates passed to MakeNote do not appear in it.
    const QByteArray date = ShortDate(Entered()).toUtf8();
    QVERIFY(!date.isEmpty() && !date.contains("15") && !date.contains(':'));
    const QByteArray expected = "Date entered: " + date + "\r\n\r\n" + body;
    const TNotes note = MakeNote(QStringLiteral("n"), 2, contents, Entered(), 45001, 45002);
    QCOMPARE(NoteFileContent(note), expected);
}

// The first write replaces a longer older file completely, leaving exactly the new content, and
// returns the absolute path. The second write shows that WriteNoteFile creates a folder that is
// missing.
void TestNoteDrag::writingReplacesAnOlderFile() {
    TestEnvironment env;
    const QString folder = env.path(QStringLiteral("not/yet/there"));
    const TNotes note = MakeNote(QStringLiteral("a/b:c?"), 3, QStringLiteral("new"), Entered());
    QDir().mkpath(folder);
    TestEnvironment::writeFile(folder + QStringLiteral("/abc.Note-Low"),
                               QByteArray("an older, longer file"));
    const QString path = WriteNoteFile(note, folder);
    QCOMPARE(path, QDir(folder).absoluteFilePath(QStringLiteral("abc.Note-Low")));
    QCOMPARE(TestEnvironment::readFile(path), NoteFileContent(note));

    const QString fresh = env.path(QStringLiteral("fresh"));
    QCOMPARE(TestEnvironment::readFile(WriteNoteFile(note, fresh)), NoteFileContent(note));
}

// A folder standing under the note's file name makes the write throw a DataFileError whose text
// names the file. A plain file standing where the target folder should be makes it throw too.
void TestNoteDrag::writingFailsWhereAFolderStands() {
    TestEnvironment env;
    const QString folder = env.path(QStringLiteral("Temporary"));
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/Plan.Note-Normal")));
    try {
        WriteNoteFile(MakeNote(QStringLiteral("Plan")), folder);
        QFAIL("the note file was written over a folder");
    } catch (const DataFileError& error) {
        QVERIFY2(error.text().contains(QStringLiteral("Plan.Note-Normal")),
                 qPrintable(error.text()));
    }
    // A file where the folder should be.
    const QString file = env.path(QStringLiteral("file"));
    TestEnvironment::writeFile(file, "x");
    QVERIFY_THROWS_EXCEPTION(DataFileError,
                             WriteNoteFile(MakeNote(QStringLiteral("Plan")), file + "/sub"));
}

// A full drag from the page to a separate window. The note is written to TemporaryFolder() under
// its file name and offered as a single file URL allowing only a move. The target moves the file
// out, and the note stays in the list.
void TestNoteDrag::droppedNoteLandsInTheFolder() {
    RUN_WITH_A_DRAG("droppedNoteLandsInTheFolder")
    NotesFixture f(
        {MakeNote(QStringLiteral("a/b:c?"), 3, QStringLiteral("Body\r\n\tmore"), Entered()),
         MakeNote(QStringLiteral("Other"))});
    QTemporaryDir desktop;
    DropTarget target(desktop.path());
    // The target sits 50 px to the right of the main window's frame, so the two windows do not
    // overlap and the release lands on the target.
    target.move(f.frm().frameGeometry().right() + 50, 0);
    target.show();
    QVERIFY(QTest::qWaitForWindowExposed(&target));
    f.select(QStringLiteral("a/b:c?"));

    dragRowTo(f, QStringLiteral("a/b:c?"), target);

    QCOMPARE(target.drops, 1);
    // The file name is appended straight to TemporaryFolder(), so that path has to end in a
    // separator.
    const QString written = TemporaryFolder() + QStringLiteral("abc.Note-Low");
    QCOMPARE(target.urls, QList<QUrl>{QUrl::fromLocalFile(written)});
    // The formats are compared whole: the drag carries only the URI list, with no text or other
    // format.
    QCOMPARE(target.formats, QStringList{"text/uri-list"});
    QCOMPARE(target.possible, Qt::DropActions(Qt::MoveAction));
    QCOMPARE(target.proposed, Qt::MoveAction);
    // Moved: it is in the folder and no longer in the temporary one.
    const QString landed = QDir(desktop.path()).filePath(QStringLiteral("abc.Note-Low"));
    QCOMPARE(target.moved, landed);
    QVERIFY(!QFile::exists(written));
    QCOMPARE(TestEnvironment::readFile(landed),
             "Date entered: " + ShortDate(Entered()).toUtf8() + "\r\n\r\nBody\r\n\tmore");
    // The note stays.
    QCOMPARE(f.notes().count(), 2);
    QVERIFY(f.note(QStringLiteral("a/b:c?")));
}

// A folder named like the note's file inside the temporary folder makes the write fail. The page
// shows one message naming the file, answered with Ok, and no drop reaches the target.
void TestNoteDrag::unwritableFileShowsTheErrorAndStartsNoDrag() {
    RUN_WITH_A_DRAG("unwritableFileShowsTheErrorAndStartsNoDrag")
    NotesFixture f({MakeNote(QStringLiteral("Plan"))});
    QVERIFY(QDir().mkpath(TemporaryFolder() + QStringLiteral("Plan.Note-Normal")));
    QTemporaryDir desktop;
    DropTarget target(desktop.path());
    target.move(f.frm().frameGeometry().right() + 50, 0);
    target.show();
    QVERIFY(QTest::qWaitForWindowExposed(&target));
    f.select(QStringLiteral("Plan"));

    DialogSeam::QueueAnswer(QMessageBox::Ok);
    dragRowTo(f, QStringLiteral("Plan"), target);
    QCOMPARE(DialogSeam::ShownMessages().size(), 1);
    QVERIFY2(DialogSeam::ShownMessages()[0].contains(QStringLiteral("Plan.Note-Normal")),
             qPrintable(DialogSeam::ShownMessages()[0]));
    QCOMPARE(target.drops, 0);
}

// The fixture holds no notes. Pressing, moving and releasing over the list, and then calling the
// move handler directly, must leave the temporary folder without any file, hidden ones included.
void TestNoteDrag::noSelectionNoFile() {
    NotesFixture f;
    TNoteListView* list = f.page().lvNotes;
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseMove(list->viewport(), QPoint(80, 40));
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, QPoint(80, 40));
    f.page().lvNotesMouseMove();
    QCOMPARE(QDir(TemporaryFolder()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

QTEST_MAIN(TestNoteDrag)
#include "tst_note_drag.moc"
