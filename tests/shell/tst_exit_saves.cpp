// The end of the run writes the data files whose content changed, however the change was made,
// and from the others only cuts the mark their load left: they end the run with the bytes a save
// leaves, in the same inode.
#include "TestEnvironment.h"
#include "shell_support.h"

#include "notes/NoteFile.h"
#include "notes/ui/TNotesPage.h"
#include "shell/OrganizerData.h"
#include "shell/Settings.h"
#include "shell/StartupSwitches.h"
#include "shell/ui/TfrmDorvane.h"
#include "shell/ui/TfrmMain.h"
#include "storage/Clock.h"
#include "storage/DataFileBytes.h"
#include "storage/DateTimeValue.h"
#include "storage/IniFile32.h"
#include "storage/PreferenceStore.h"
#include "storage/RecordFile.h"
#include "storage/ui/DialogSeam.h"
#include "tasks/TaskFile.h"

#include <QAction>
#include <QtTest>

#include <sys/stat.h>

#include <csignal>
#include <functional>

namespace {

using Kind = OrganizerData::Kind;

// The five data files every per-kind loop below walks; a kind left out here would go unchecked by
// StampsOf and by each test's loops.
const Kind Kinds[] = {OrganizerData::Tasks, OrganizerData::Appointments, OrganizerData::Notes,
                      OrganizerData::Alarms, OrganizerData::News};

// A file's identity and date: a save replaces the file (a new inode) and dates it anew.
struct Stamp {
    // Stays 0 when stat fails, so a missing file stamps as the all-zero Stamp.
    ino_t inode = 0;
    // Modification time folded into nanoseconds: 5 s and 7 ns gives 5 * 1000000000 + 7 =
    // 5000000007.
    qint64 modifiedNs = 0;
    // Defaulted equality compares inode and time together, so a file rewritten in place, with the
    // same inode but a new time, still compares unequal.
    bool operator==(const Stamp&) const = default;
};

// A failed stat returns the zero Stamp instead of failing the test, so a removed file shows up as
// a changed stamp.
Stamp StampOf(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return {info.st_ino, qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

// Snapshot of all five files, keyed by kind, with paths taken from data's settings; compare only
// snapshots taken through the same OrganizerData.
QMap<Kind, Stamp> StampsOf(const OrganizerData& data) {
    QMap<Kind, Stamp> stamps;
    for (Kind kind : Kinds)
        stamps[kind] = StampOf(data.FilePath(kind));
    return stamps;
}

// Builds a record with only an id and a name and hands the unique_ptr to the list, which then owns
// it; Record needs UniqueID and Name members.
template <class Record, class List>
void add(List& list, const QString& id, const QString& name) {
    auto record = std::make_unique<Record>();
    record->UniqueID = id;
    record->Name = name;
    list.append(id, std::move(record));
}

// Two records of each kind, the name lists and a news site, saved as the organizer saves them
// and loaded again, as a run starts: the files now carry the load's mark. saved gets what the
// files held before the load.
void WriteAndLoad(OrganizerData& data, QMap<Kind, QByteArray>* saved = nullptr) {
    {
        // A separate object in its own scope writes the files and is destroyed before data loads
        // them, so data knows the contents only through LoadAll.
        OrganizerData written;
        // Read before saving, so FilePath resolves to the same files that data loads later.
        written.ReadSettings(Settings::Instance());
        add<TTask>(written.TaskList, "0000000A", "Report");
        add<TTask>(written.TaskList, "0000000B", "Slides");
        written.TaskNameLists.InChargeNames = {QStringLiteral("Ann")};
        add<TAppointment>(written.AppointmentList, "0000001A", "Dentist");
        add<TAppointment>(written.AppointmentList, "0000001B", "Barber");
        written.AppointmentNameLists.WhereNames = {QStringLiteral("Main St")};
        add<TNotes>(written.NoteList, "0000002A", "Groceries");
        add<TNotes>(written.NoteList, "0000002B", "Ideas");
        add<TAlarm>(written.AlarmList, "0000003A", "Stand-up");
        add<TAlarm>(written.AlarmList, "0000003B", "Pills");
        written.NewsList.URLs = {QStringLiteral("https://news.example/")};
        // SaveAll returns the problems it met; an empty list means every file was written.
        QVERIFY(written.SaveAll().isEmpty());
        // Copied right after the save and before any load adds its mark, so saved holds exactly
        // the saver's bytes.
        for (Kind kind : Kinds)
            if (saved)
                (*saved)[kind] = TestEnvironment::readFile(written.FilePath(kind));
    }
    data.ReadSettings(Settings::Instance());
    QVERIFY(data.LoadAll().isEmpty());
    // Proof that the load left its mark; the tests below expect the files to start in the
    // LoadMarked state.
    QVERIFY(TestEnvironment::readFile(data.TaskFilePath).contains("FlushCache"));
}

// One way a list changes while the program runs, and how the changed file, loaded again,
// shows it.
struct Change {
    // The one file the change may touch; every other kind must stay unchanged.
    Kind kind;
    // Applies the change in memory only.
    std::function<void(OrganizerData&)> make;
    // Checked on a fresh reload, so it passes only if the change reached the file.
    std::function<bool(const OrganizerData&)> holds;
};

// Has a time of day, which Notes.dat drops and Alarms keeps; see SameDay and the exact comparison
// in "alarm fired".
const TDateTime Later = EncodeDate(2031, 1, 2) + EncodeTime(9, 0);

// Notes.dat keeps its dates as whole days.
bool SameDay(TDateTime a, TDateTime b) {
    return DateOf(a) == DateOf(b);
}

// Unknown names get a default Change with an empty make, which onlyTheChangedFileIsWritten rejects
// with QVERIFY(c.make) before calling it.
Change ChangeNamed(const QString& name) {
    static const QMap<QString, Change> changes = {
        {"task added through the store",
         {OrganizerData::Tasks,
          [](OrganizerData& d) {
              // Added through TaskItems rather than TaskList, while holds counts TaskList, so the
              // store must reach the list that is saved.
              auto task = std::make_unique<TTask>();
              task->UniqueID = QStringLiteral("0000000C");
              task->Name = QStringLiteral("Budget");
              d.TaskItems.Append(std::move(task));
          },
          [](const OrganizerData& d) { return d.TaskList.count() == 3; }}},
        {"task edited and announced",
         {OrganizerData::Tasks,
          [](OrganizerData& d) {
              // Rename first, then announce, so the notice carries the new name.
              d.TaskItems.At(0)->Name = QStringLiteral("Final report");
              d.TaskItems.NotifyChanged(d.TaskItems.At(0));
          },
          [](const OrganizerData& d) { return d.TaskList.at(0).Name == "Final report"; }}},
        {"task moved",
         {OrganizerData::Tasks, [](OrganizerData& d) { d.TaskItems.Move(1, 0); },
          [](const OrganizerData& d) { return d.TaskList.at(0).Name == "Slides"; }}},
        {"task deleted",
         {OrganizerData::Tasks, [](OrganizerData& d) { d.TaskItems.RemoveAt(0); },
          [](const OrganizerData& d) { return d.TaskList.count() == 1; }}},
        {"task name list only",
         {OrganizerData::Tasks,
          [](OrganizerData& d) { d.TaskNameLists.CategoryNames = {QStringLiteral("Work")}; },
          [](const OrganizerData& d) {
              // Whole-list equality: the reload must keep exactly the one category.
              return d.TaskNameLists.CategoryNames == QStringList{"Work"};
          }}},
        {"appointment edited without a word",
         {OrganizerData::Appointments,
          [](OrganizerData& d) { d.AppointmentList.ptrAt(1)->Where = QStringLiteral("Mall"); },
          [](const OrganizerData& d) { return d.AppointmentList.at(1).Where == "Mall"; }}},
        {"appointment name list only",
         {OrganizerData::Appointments,
          [](OrganizerData& d) { d.AppointmentNameLists.WithWhoNames = {QStringLiteral("Bob")}; },
          [](const OrganizerData& d) {
              // Whole-list equality, as for the task name lists.
              return d.AppointmentNameLists.WithWhoNames == QStringList{"Bob"};
          }}},
        {"note read",
         {OrganizerData::Notes, [](OrganizerData& d) { d.NoteList.ptrAt(0)->DateRead = Later; },
          [](const OrganizerData& d) { return SameDay(d.NoteList.at(0).DateRead, Later); }}},
        {"note added straight to the list",
         {OrganizerData::Notes,
          [](OrganizerData& d) { add<TNotes>(d.NoteList, "0000002C", "Only in memory"); },
          [](const OrganizerData& d) { return d.NoteList.count() == 3; }}},
        {"alarm fired",
         {OrganizerData::Alarms,
          [](OrganizerData& d) {
              // The second alarm's trigger, compared exactly on reload, so the Alarms file must
              // keep the time of day.
              d.AlarmItems.At(1)->LastTrigger = Later;
              // Announced like the task edit, unlike the appointment edit, which goes straight
              // into the list.
              d.AlarmItems.NotifyChanged(d.AlarmItems.At(1));
          },
          [](const OrganizerData& d) { return d.AlarmList.at(1).LastTrigger == Later; }}},
        {"news site added",
         {OrganizerData::News,
          [](OrganizerData& d) { d.NewsList.URLs.prepend(QStringLiteral("https://two.example/")); },
          [](const OrganizerData& d) { return d.NewsList.URLs.size() == 2; }}},
        {"news sites no longer added",
         {OrganizerData::News, [](OrganizerData& d) { d.NewsList.AutoAdd = false; },
          [](const OrganizerData& d) { return !d.NewsList.AutoAdd; }}},
    };
    // value() returns a default Change for a name missing from the map.
    return changes.value(name);
}

} // namespace

class TestExitSaves : public QObject {
    Q_OBJECT
private slots:
    // Clears queued dialog answers and recorded messages, so one test's leftovers cannot answer
    // the next test's dialogs.
    void init() {
        DialogSeam::ClearAnswers();
        DialogSeam::ShownMessages().clear();
    }

    // Resets the clock even when a test fails between Clock::Set and its own Reset.
    void cleanup() { Clock::Reset(); }

    // Each row name must match a key in ChangeNamed exactly, or the test stops at QVERIFY(c.make).
    void onlyTheChangedFileIsWritten_data() {
        QTest::addColumn<QString>("change");
        for (const char* name :
             {"task added through the store", "task edited and announced", "task moved",
              "task deleted", "task name list only", "appointment edited without a word",
              "appointment name list only", "note read", "note added straight to the list",
              "alarm fired", "news site added", "news sites no longer added"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void onlyTheChangedFileIsWritten() {
        QFETCH(QString, change);
        const Change c = ChangeNamed(change);
        QVERIFY(c.make);
        TestEnvironment env;
        OrganizerData data;
        QMap<Kind, QByteArray> saved;
        WriteAndLoad(data, &saved);
        // Taken after the load, so these stamps describe files that carry the mark.
        const QMap<Kind, Stamp> before = StampsOf(data);
        // Before the change, the file on disk is the saver's bytes plus the load's mark.
        QCOMPARE(data.StateOfFile(c.kind), OrganizerData::LoadMarked);

        // The mark alone does not count as a change: only c.kind may report HasChanges.
        c.make(data);
        for (Kind kind : Kinds)
            QCOMPARE(data.HasChanges(kind), kind == c.kind);
        // Writes changed files and strips the mark from the rest; an empty list means no errors.
        QVERIFY(data.SaveChanged().isEmpty());
        const QMap<Kind, Stamp> after = StampsOf(data);
        for (Kind kind : Kinds) {
            const QString path = data.FilePath(kind);
            if (kind == c.kind) {
                // A save replaces the file, so the changed kind must get a new inode.
                QVERIFY2(after[kind].inode != before[kind].inode, qPrintable(path));
            } else {
                // Not written again: only the load's mark is gone.
                QVERIFY2(after[kind].inode == before[kind].inode, qPrintable(path));
                // Same inode and the exact bytes written before the load: the mark was cut in
                // place.
                QCOMPARE(TestEnvironment::readFile(path), saved[kind]);
            }
            // Nothing left to write.
            QCOMPARE(data.StateOfFile(kind), OrganizerData::Unchanged);
        }
        // A fresh object reads the files back, so holds sees only what reached the disk.
        OrganizerData reloaded;
        reloaded.ReadSettings(Settings::Instance());
        QVERIFY(reloaded.LoadAll().isEmpty());
        QVERIFY(c.holds(reloaded));
    }

    // What the end of the run compares with is what the savers write, whatever wrote it last.
    void aSavedFileCountsAsUnchanged() {
        // Checks that a full save after the load leaves SaveChanged nothing to do.
        TestEnvironment env;
        OrganizerData data;
        WriteAndLoad(data);
        // Rewrites every file; the saver's output drops the load's mark, as the next check shows.
        QVERIFY(data.SaveAll().isEmpty());
        for (Kind kind : Kinds)
            QVERIFY2(!data.HasChanges(kind), qPrintable(data.FilePath(kind)));
        QVERIFY(TestEnvironment::readFile(data.TaskFilePath).indexOf("FlushCache") < 0);
        const QMap<Kind, Stamp> saved = StampsOf(data);
        // With nothing changed, both inode and time stay as the full save left them.
        QVERIFY(data.SaveChanged().isEmpty());
        QCOMPARE(StampsOf(data), saved);
    }

    // A file that went missing, or was changed behind the program's back, is written again.
    void aFileChangedOnDiskIsWrittenAgain_data() {
        QTest::addColumn<bool>("removed");
        QTest::newRow("removed") << true;
        QTest::newRow("edited") << false;
    }
    // Memory matches the load, so only the disk comparison can find the difference.
    void aFileChangedOnDiskIsWrittenAgain() {
        QFETCH(bool, removed);
        TestEnvironment env;
        OrganizerData data;
        WriteAndLoad(data);
        // Either the file is gone or it holds a short body without the saved records.
        if (removed)
            QVERIFY(QFile::remove(data.NoteFilePath));
        else
            TestEnvironment::writeFile(data.NoteFilePath, "[General]\r\nCount=0\r\n");
        // A change made on disk, not in memory, still counts.
        QVERIFY(data.HasChanges(OrganizerData::Notes));
        QVERIFY(data.SaveChanged().isEmpty());
        // The rewrite restores the records held in memory, such as the first note.
        QVERIFY(TestEnvironment::readFile(data.NoteFilePath).contains("Groceries"));
    }

    // Large files are compared block by block as the save's bytes are made: a difference
    // anywhere, or a length that is off, counts.
    void largeFilesAreComparedWhole_data() {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<int>("state");
        QTest::newRow("none") << "none" << int(OrganizerData::Unchanged);
        QTest::newRow("the load's mark") << "mark" << int(OrganizerData::LoadMarked);
        QTest::newRow("more after the mark") << "mark and more" << int(OrganizerData::Changed);
        QTest::newRow("last byte gone") << "cut" << int(OrganizerData::Changed);
        QTest::newRow("a byte changed on disk in the middle")
            << "middle byte" << int(OrganizerData::Changed);
        QTest::newRow("first task renamed") << "first" << int(OrganizerData::Changed);
        QTest::newRow("last task renamed") << "last" << int(OrganizerData::Changed);
    }
    // Checks StateOfFile on a large tasks file after one of several edits, made either to the
    // bytes on disk or to the records in memory.
    void largeFilesAreComparedWhole() {
        QFETCH(QString, edit);
        QFETCH(int, state);
        TestEnvironment env;
        OrganizerData data;
        data.ReadSettings(Settings::Instance());
        // 3000 tasks with zero-padded 8-digit hex ids (255 gives "000000ff") and names repeated 8
        // times, to make the file large.
        for (int i = 0; i < 3000; ++i)
            add<TTask>(data.TaskList, QStringLiteral("%1").arg(i, 8, 16, QLatin1Char('0')),
                       QStringLiteral("Task %1 ").arg(i).repeated(8));
        QVERIFY(data.SaveAll().isEmpty());
        QByteArray bytes = TestEnvironment::readFile(data.TaskFilePath);
        // The file must exceed 6 * 64 * 1024 = 393216 bytes.
        QVERIFY(bytes.size() > 6 * 64 * 1024);
        // The same bytes the "marked by a load" row of theNextLoadRewritesAsTheEngineWould
        // appends.
        const QByteArray mark("\r\n[FlushCache]\r\nFlush=Flush\r\n");
        if (edit == "mark")
            bytes += mark;
        else if (edit == "mark and more")
            bytes += mark + "x";
        else if (edit == "cut")
            bytes.chop(1);
        else if (edit == "middle byte")
            bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 1);
        else if (edit == "first")
            data.TaskItems.At(0)->Name = QStringLiteral("Renamed");
        else if (edit == "last")
            data.TaskItems.At(data.TaskList.count() - 1)->Name = QStringLiteral("Renamed");
        // For the memory edits this writes back the unchanged bytes.
        TestEnvironment::writeFile(data.TaskFilePath, bytes);
        QCOMPARE(int(data.StateOfFile(OrganizerData::Tasks)), state);
    }

    // A run that is killed leaves the mark its load added; the next load's rewrite must be what
    // the engine's write would make of such a file, whichever way it is worked out.
    void theNextLoadRewritesAsTheEngineWould_data() {
        QTest::addColumn<QByteArray>("ending"); // after the records as the program saves them
        QTest::newRow("not marked") << QByteArray();
        QTest::newRow("marked by a load") << QByteArray("\r\n[FlushCache]\r\nFlush=Flush\r\n");
        QTest::newRow("marked without a blank line")
            << QByteArray("[FlushCache]\r\nFlush=Flush\r\n");
        QTest::newRow("another value") << QByteArray("\r\n[FlushCache]\r\nFlush=Other\r\n");
        QTest::newRow("another key after it")
            << QByteArray("\r\n[FlushCache]\r\nFlush=Flush\r\nMore=1\r\n");
        QTest::newRow("marked twice")
            << QByteArray("\r\n[flushcache]\r\nFlush=Old\r\n\r\n[FlushCache]\r\nFlush=Flush\r\n");
        QTest::newRow("bare line ends") << QByteArray("\n[FlushCache]\nFlush=Flush\n");
    }
    // Checks that LoadRewriteBytes, working from the read's layout, gives the same bytes as
    // TIniFile32 writing the mark, and that Load leaves those bytes on disk.
    void theNextLoadRewritesAsTheEngineWould() {
        QFETCH(QByteArray, ending);
        TestEnvironment env;
        OrganizerData data;
        WriteAndLoad(data);
        QVERIFY(data.SaveAll().isEmpty());
        // The saver's bytes followed by the row's ending.
        const QByteArray bytes = TestEnvironment::readFile(data.TaskFilePath) + ending;
        // Works on the bytes in memory; the disk is untouched until the writeFile below.
        const DataFileBytes file = DataFileFromBytes(data.TaskFilePath, bytes);
        TTaskList list;
        QList<QStringList> names;
        IniLayout layout;
        // Read must find both tasks whatever the ending, and records the file's layout for the
        // rewrite.
        QVERIFY(TaskFile().Read(file, list, names, &layout).isEmpty());
        QCOMPARE(list.count(), 2);
        // The reference: the ini engine over the same bytes, writing the mark's key and value.
        TIniFile32 engine(file);
        engine.WriteString(QStringLiteral("FlushCache"), QStringLiteral("Flush"),
                           QStringLiteral("Flush"));
        // The rewrite worked out from the layout must match the engine byte for byte.
        QCOMPARE(LoadRewriteBytes(file, layout), engine.Bytes());
        // And that is what a load leaves in the file.
        TestEnvironment::writeFile(data.TaskFilePath, bytes);
        TTaskList loaded;
        // Load rewrites the real file, leaving the same bytes the engine produced.
        TaskFile().Load(data.TaskFilePath, loaded, names);
        QCOMPARE(TestEnvironment::readFile(data.TaskFilePath), engine.Bytes());
    }

    // A note opened on the Notes page changes its "Last read" and nothing else: the end of the
    // run (the File menu's Terminate, the session's end, SIGTERM) writes Notes.dat alone.
    void aNoteReadReachesItsFileAtTheEnd_data() {
        QTest::addColumn<QString>("end");
        QTest::newRow("Terminate") << "Terminate";
        QTest::newRow("session end") << "Quit";
        QTest::newRow("SIGTERM") << "SIGTERM";
    }
    // Ends a run in one of three ways after a note is opened, then checks that only Notes.dat was
    // replaced.
    void aNoteReadReachesItsFileAtTheEnd() {
        QFETCH(QString, end);
        TestEnvironment env;
        RuntimeFolder runtime;
        PrepareQuietStart();
        // Used for file paths and the first write and load; the main form below keeps its own
        // data.
        OrganizerData paths;
        QMap<Kind, QByteArray> saved;
        WriteAndLoad(paths, &saved);
        TfrmMain main{StartupSwitches()};
        QSignalSpy terminated(&main, &TfrmMain::Terminated);
        // Taken after the main form is built, so the baseline includes whatever its start did to
        // the files.
        const QMap<Kind, Stamp> loaded = StampsOf(paths);

        TfrmDorvane& window = *main.MainWindow();
        window.ShowPage(PageHost::Notes);
        auto* notes = qobject_cast<TNotesPage*>(window.PageContents(PageHost::Notes));
        QVERIFY(notes);
        // Index 1 is "Ideas", the second note written by WriteAndLoad.
        const TNotes* ideas = &window.Data().NoteList.at(1);
        QCOMPARE(ideas->Name, QStringLiteral("Ideas"));
        // The clock is fixed only around the selection, so DateRead becomes exactly Later and
        // nothing later sees the fixed time.
        Clock::Set(Later);
        notes->SelectNote(ideas);
        Clock::Reset();
        QCOMPARE(notes->SelectedNote(), ideas);
        QCOMPARE(ideas->DateRead, Later);

        if (end == QLatin1String("Terminate")) {
            window.findChild<QAction*>(QStringLiteral("itmTerminateDorvane98"))->trigger();
        } else if (end == QLatin1String("Quit")) {
            QEvent quit(QEvent::Quit);
            QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
        } else {
            // raise returns 0 on success; the signal is then handled through the event loop that
            // QTRY_COMPARE runs.
            QCOMPARE(::raise(SIGTERM), 0);
        }
        // Waits, running events, until the end of the run emits Terminated once.
        QTRY_COMPARE(terminated.size(), 1);
        // Terminated's first argument is a string list, and it must be empty.
        QVERIFY(terminated.at(0).at(0).toStringList().isEmpty());

        const QMap<Kind, Stamp> ended = StampsOf(paths);
        TNoteList reloaded;
        LoadNotes(reloaded, paths.NoteFilePath);
        QCOMPARE(reloaded.count(), 2);
        // Only the opened note carries the new read date; the first note keeps the one it was
        // saved with.
        QVERIFY(SameDay(reloaded.at(1).DateRead, Later));
        QVERIFY(!SameDay(reloaded.at(0).DateRead, Later));
        for (Kind kind : Kinds) {
            // Only Notes gets a new inode; every other file keeps its inode and the bytes written
            // before the load.
            QCOMPARE(ended[kind].inode == loaded[kind].inode, kind != OrganizerData::Notes);
            if (kind != OrganizerData::Notes)
                QCOMPARE(TestEnvironment::readFile(paths.FilePath(kind)), saved[kind]);
        }
    }
};

// Builds the test program's main around TestExitSaves.
QTEST_MAIN(TestExitSaves)
#include "tst_exit_saves.moc"
