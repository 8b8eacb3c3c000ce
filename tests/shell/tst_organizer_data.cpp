/*
 * Exercises OrganizerData, which reads the five data file paths from the preference store, loads
 * the task, appointment, note, alarm and news lists from those files, and saves them back. Each
 * test builds a TestEnvironment and points the object at its data folder. It then checks the
 * result through the record counts, the error strings that LoadAll and SaveAll return, the
 * IsPartlyRead marks and the bytes left on disk. The clock is fixed before every test, so the
 * timestamp in a kept copy's name is predictable. A load has to come before a save, because the
 * partly-read mark it leaves decides whether the save first copies the old file aside.
 */
#include "OrganizerFiles.h"
#include "TestEnvironment.h"

#include "shell/OrganizerData.h"
#include "shell/Settings.h"
#include "storage/Clock.h"
#include "storage/DataFileError.h"
#include "storage/PreferenceStore.h"

#include <QtTest>

namespace {

using Kind = OrganizerData::Kind;

// The suffix a kept copy of a partly read file gets; init fixes the clock to this same moment, so
// the copy's full name can be spelled out exactly.
const char* const kCopyStamp = "20240310-083000";

// One record of each kind, and what marks its file.
void FillOneOfEach(OrganizerData& data) {
    // Each record gets a distinct UniqueID, which is also its key when appended to its list.
    TTask task;
    task.Name = QStringLiteral("task");
    task.UniqueID = QStringLiteral("0000000A");
    data.TaskList.append(task.UniqueID, std::make_unique<TTask>(task));
    TAppointment appointment;
    appointment.Name = QStringLiteral("appointment");
    appointment.UniqueID = QStringLiteral("0000000B");
    data.AppointmentList.append(appointment.UniqueID, std::make_unique<TAppointment>(appointment));
    TNotes note;
    note.Name = QStringLiteral("note");
    note.UniqueID = QStringLiteral("0000000C");
    data.NoteList.append(note.UniqueID, std::make_unique<TNotes>(note));
    TAlarm alarm;
    alarm.Name = QStringLiteral("alarm");
    alarm.UniqueID = QStringLiteral("0000000D");
    data.AlarmList.append(alarm.UniqueID, std::make_unique<TAlarm>(alarm));
    // News holds no records, only addresses, and RecordCount counts these, so one URL gives News a
    // count of one like the other kinds.
    data.NewsList.URLs = {QStringLiteral("https://news.example/")};
}

// Returns the header that only a kind's first record writes, so a file shared by two kinds shows
// which of them saved last; News has no numbered sections and is known by its Addresses section,
// which the default branch returns.
QByteArray MarkOf(Kind kind) {
    switch (kind) {
    case OrganizerData::Tasks:
        return "[Task1]";
    case OrganizerData::Appointments:
        return "[Appointment1]";
    case OrganizerData::Notes:
        return "[Notes1]";
    case OrganizerData::Alarms:
        return "[Alarm1]";
    default:
        return "[Addresses]";
    }
}

// Counts the loaded records of a kind, with News counted by its URLs; tests compare this with the
// number of entries written into a file.
int RecordCount(const OrganizerData& data, Kind kind) {
    switch (kind) {
    case OrganizerData::Tasks:
        return data.TaskList.count();
    case OrganizerData::Appointments:
        return data.AppointmentList.count();
    case OrganizerData::Notes:
        return data.NoteList.count();
    case OrganizerData::Alarms:
        return data.AlarmList.count();
    default:
        return int(data.NewsList.URLs.size());
    }
}

// Lists, in name order, every file or folder in the data folder with the .unreadable- suffix that
// kept copies get; folders are listed too, so a copy made as a folder would not escape the check.
QStringList UnreadableCopies(const TestEnvironment& env) {
    return QDir(env.dataFolder())
        .entryList({QStringLiteral("*.unreadable-*")}, QDir::Files | QDir::Dirs, QDir::Name);
}

} // namespace

// Each private slot is one test; init and cleanup run around every one of them.
class TestOrganizerData : public QObject {
    Q_OBJECT

private slots:
    // Fixes the clock before each test so copy names and dates filled in by loaders match every
    // run; cleanup returns it to real time.
    void init() { Clock::Set(EncodeDate(2024, 3, 10) + EncodeTime(8, 30)); }
    void cleanup() { Clock::Reset(); }

    void readsPathsAndSwitches_data();
    void readsPathsAndSwitches();
    void readingSettingsWritesNothing();
    void loadsAndSavesEveryFile();
    void loadsInStartUpOrderEvenAfterAFailure();
    void everyListIsInBeforeAnyStoreTellsOfIt_data();
    void everyListIsInBeforeAnyStoreTellsOfIt();
    void savesInShutDownOrder_data();
    void savesInShutDownOrder();
    void triesEverySaveAndReportsEachFailure();
    void keepsAPartlyReadFileBeforeReplacingIt_data();
    void keepsAPartlyReadFileBeforeReplacingIt();
    void folderInPlaceOfAFileIsNeverReplaced();
    void secondCopyInTheSameSecondGetsItsOwnName();
    void completeReloadClearsTheMark();
    void everyLoaderSurvivesJunkAndCuts_data();
    void everyLoaderSurvivesJunkAndCuts();
};

// Each row stores one value under the program key, or nothing when stored is null, then names the
// OrganizerData member or Settings switch that should show it. Rows cover default file names,
// paths taken verbatim even with spaces and commas, a misspelt value name, empty and relative
// paths, and values stored under the wrong key that must be ignored.
void TestOrganizerData::readsPathsAndSwitches_data() {
    QTest::addColumn<QString>("valueName");
    QTest::addColumn<QString>("stored"); // null: not stored
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("expected"); // <data> stands for the data folder

    // A null QString makes the test store nothing; the empty-path row stores an empty string
    // instead, which must still give the default.
    const QString unset;
    QTest::newRow("Tasks.dat by default") << "TaskFilename" << unset << "TaskFilePath"
                                          << "<data>Tasks.dat";
    QTest::newRow("Appointments.dat by default")
        << "AppointmentsFilename" << unset << "AppointmentFilePath"
        << "<data>Appointments.dat";
    QTest::newRow("Notes.dat by default") << "NoteFilename" << unset << "NoteFilePath"
                                          << "<data>Notes.dat";
    QTest::newRow("Alarms.dat by default") << "AlarmFilename" << unset << "AlarmFilePath"
                                           << "<data>Alarms.dat";
    QTest::newRow("News.dat by default") << "NewsFilename" << unset << "NewsFilePath"
                                         << "<data>News.dat";
    QTest::newRow("TaskFilename") << "TaskFilename"
                                  << "/srv/shared/Tasks.dat"
                                  << "TaskFilePath"
                                  << "/srv/shared/Tasks.dat";
    QTest::newRow("AppointmentsFilename") << "AppointmentsFilename"
                                          << "/srv/a b/Termine.dat"
                                          << "AppointmentFilePath"
                                          << "/srv/a b/Termine.dat";
    QTest::newRow("NoteFilename") << "NoteFilename"
                                  << "/srv/Notes, old.dat"
                                  << "NoteFilePath"
                                  << "/srv/Notes, old.dat";
    QTest::newRow("AlarmFilename") << "AlarmFilename"
                                   << "/srv/Alarms.dat"
                                   << "AlarmFilePath"
                                   << "/srv/Alarms.dat";
    QTest::newRow("NewsFilename") << "NewsFilename"
                                  << "/srv/News.dat"
                                  << "NewsFilePath"
                                  << "/srv/News.dat";
    // Only AppointmentsFilename is read, so a value under the singular name leaves the default in
    // place.
    QTest::newRow("AppointmentFilename is not the value's name") << "AppointmentFilename"
                                                                 << "/srv/x.dat"
                                                                 << "AppointmentFilePath"
                                                                 << "<data>Appointments.dat";
    QTest::newRow("an empty path is the default") << "TaskFilename"
                                                  << ""
                                                  << "TaskFilePath"
                                                  << "<data>Tasks.dat";
    // A path that is not absolute is resolved inside the data folder.
    QTest::newRow("a relative path is in the data folder") << "NoteFilename"
                                                           << "old/Notes.dat"
                                                           << "NoteFilePath"
                                                           << "<data>old/Notes.dat";
    // File paths are read directly under the program key; the same name inside a subkey is
    // ignored.
    QTest::newRow("a path under a subkey is not read") << "Alarms\\AlarmFilename"
                                                       << "/srv/Alarms.dat"
                                                       << "AlarmFilePath"
                                                       << "<data>Alarms.dat";

    // The two switches live in subkeys named after their kind and read as 0 or 1.
    QTest::newRow("AutoDeleteOnceAlarms is off by default")
        << "Alarms\\AutoDeleteOnceAlarms" << unset << "AutoDeleteOnceAlarms"
        << "0";
    QTest::newRow("AutoDeleteOnceAlarms") << "Alarms\\AutoDeleteOnceAlarms"
                                          << "1"
                                          << "AutoDeleteOnceAlarms"
                                          << "1";
    QTest::newRow("AutoDeleteOnceAlarms under the program key is not read")
        << "AutoDeleteOnceAlarms"
        << "1"
        << "AutoDeleteOnceAlarms"
        << "0";
    QTest::newRow("AutoDeleteOnceAppointments is off by default")
        << "Appointments\\AutoDeleteOnceAppointments" << unset << "AutoDeleteOnceAppointments"
        << "0";
    QTest::newRow("AutoDeleteOnceAppointments") << "Appointments\\AutoDeleteOnceAppointments"
                                                << "1"
                                                << "AutoDeleteOnceAppointments"
                                                << "1";
    QTest::newRow("AutoDeleteOnceAppointments under Alarms is not read")
        << "Alarms\\AutoDeleteOnceAppointments"
        << "1"
        << "AutoDeleteOnceAppointments"
        << "0";
}

void TestOrganizerData::readsPathsAndSwitches() {
    QFETCH(QString, valueName);
    QFETCH(QString, stored);
    QFETCH(QString, member);
    QFETCH(QString, expected);
    TestEnvironment env;
    PreferenceStore store;
    // Something is written under the program key only when the row stores a value.
    if (!stored.isNull()) {
        store.SetProgramKey();
        store.WriteValue(valueName, stored);
    }
    // Moves the store's key elsewhere before reading; the stored values must still be found, so
    // ReadSettings picks its own key instead of reading wherever the store points.
    store.SetKeyPath(QStringLiteral("Software\\Elsewhere\\"));

    OrganizerData data;
    data.ReadSettings(store);
    // Gathers every result under the names used in the rows, so one table drives both the path
    // members and the switches.
    const QHash<QString, QString> values = {
        {"TaskFilePath", data.TaskFilePath},
        {"AppointmentFilePath", data.AppointmentFilePath},
        {"NoteFilePath", data.NoteFilePath},
        {"AlarmFilePath", data.AlarmFilePath},
        {"NewsFilePath", data.NewsFilePath},
        // The switches are read where they are used, through the settings.
        {"AutoDeleteOnceAlarms", QString::number(Settings::Instance().AutoDeleteOnceAlarms())},
        {"AutoDeleteOnceAppointments",
         QString::number(Settings::Instance().AutoDeleteOnceAppointments())},
    };
    // Catches a row naming a member absent from the table, which would otherwise compare against
    // an empty string.
    QVERIFY(values.contains(member));
    // The rows join <data> directly to the file name, so the data folder as given here already
    // ends in a separator.
    QCOMPARE(values.value(member), QString(expected).replace("<data>", env.dataFolder()));
}

void TestOrganizerData::readingSettingsWritesNothing() {
    TestEnvironment env;
    PreferenceStore store;
    store.SetProgramKey(QStringLiteral("Alarms\\"));
    store.WriteValue(QStringLiteral("Sound"), QStringLiteral("on"));
    // The settings file must hold something before the read, or comparing it afterwards would
    // prove nothing; the byte-for-byte match then shows ReadSettings wrote no defaults.
    const QByteArray before = TestEnvironment::readFile(env.settingsFile());
    QVERIFY(!before.isEmpty());
    OrganizerData data;
    data.ReadSettings(store);
    QCOMPARE(TestEnvironment::readFile(env.settingsFile()), before);
    // With nothing stored, the task path falls back to Tasks.dat in the data folder.
    QCOMPARE(data.TaskFilePath, env.path(QStringLiteral("Tasks.dat")));
}

void TestOrganizerData::loadsAndSavesEveryFile() {
    TestEnvironment env;
    OrganizerData data;
    PreferenceStore store;
    data.ReadSettings(store);
    FillOneOfEach(data);
    // SaveAll returns one message per failed save, so an empty list means every file was written.
    QCOMPARE(data.SaveAll(), QStringList());

    OrganizerData loaded;
    loaded.ReadSettings(store);
    QCOMPARE(loaded.LoadAll(), QStringList());
    for (int k = 0; k < OrganizerData::KindCount; ++k) {
        QCOMPARE(RecordCount(loaded, Kind(k)), 1);
        QVERIFY(!loaded.IsPartlyRead(Kind(k)));
        // Files written by the first object carry a FlushCache entry; once the loaded object has
        // saved them again, the later loop checks that the entry is gone.
        QVERIFY(TestEnvironment::readFile(loaded.FilePath(Kind(k))).contains("[FlushCache]"));
    }
    QCOMPARE(loaded.TaskList.at(0).Name, QStringLiteral("task"));
    QCOMPARE(loaded.NewsList.URLs, QStringList{"https://news.example/"});
    QCOMPARE(loaded.SaveAll(), QStringList());
    // A round trip of whole files keeps no copies aside.
    QCOMPARE(UnreadableCopies(env), QStringList());
    for (int k = 0; k < OrganizerData::KindCount; ++k)
        QVERIFY(!TestEnvironment::readFile(loaded.FilePath(Kind(k))).contains("FlushCache"));
}

void TestOrganizerData::loadsInStartUpOrderEvenAfterAFailure() {
    TestEnvironment env;
    OrganizerData data;
    UseDataFolder(data, env);
    // Each file path is made a folder so that every load fails; the errors must still come one per
    // file, in load order, showing that one failure does not stop the later loads.
    for (int k = 0; k < OrganizerData::KindCount; ++k)
        QVERIFY(QDir().mkpath(data.FilePath(Kind(k))));
    const QStringList errors = data.LoadAll();
    QCOMPARE(errors.size(), 5);
    const QStringList order = {"Tasks.dat", "Appointments.dat", "Notes.dat", "Alarms.dat",
                               "News.dat"};
    for (int i = 0; i < 5; ++i)
        QVERIFY2(errors[i].contains(order[i]), qPrintable(errors[i]));
    // A failed load marks its kind as partly read, even though nothing was read.
    for (int k = 0; k < OrganizerData::KindCount; ++k)
        QVERIFY(data.IsPartlyRead(Kind(k)));
}

// The files load side by side; a view that shows several kinds (the day's schedule) refills
// when its store says its list is in, so every list must be in by then, and every view must
// have let go of its records before any list is emptied.
void TestOrganizerData::everyListIsInBeforeAnyStoreTellsOfIt_data() {
    // Covers LoadAll on its own, and LoadAll after StartLoading has already begun the loads.
    QTest::addColumn<bool>("startedEarly");
    QTest::newRow("LoadAll alone") << false;
    QTest::newRow("started while the window is built") << true;
}

void TestOrganizerData::everyListIsInBeforeAnyStoreTellsOfIt() {
    QFETCH(bool, startedEarly);
    TestEnvironment env;
    {
        OrganizerData data;
        UseDataFolder(data, env);
        FillOneOfEach(data);
        QCOMPARE(data.SaveAll(), QStringList());
    }
    OrganizerData data;
    UseDataFolder(data, env);
    QStringList heard;
    // Renders all five counts as one string, for example 11111 when each kind holds one record;
    // the reset handlers capture it at the moment each signal arrives.
    const auto counts = [&data] {
        QString text;
        for (int k = 0; k < OrganizerData::KindCount; ++k)
            text += QString::number(RecordCount(data, Kind(k)));
        return text;
    };
    // The loop stops before News, so only the four record kinds are watched.
    for (int k = 0; k < OrganizerData::News; ++k) {
        ItemStoreSignals* store = data.Store(Kind(k));
        connect(store, &ItemStoreSignals::ListAboutToBeReset, this,
                [&heard, k] { heard << QStringLiteral("about to reset %1").arg(k); });
        connect(store, &ItemStoreSignals::ListReset, this, [&heard, &counts, k] {
            heard << QStringLiteral("reset %1 with %2").arg(k).arg(counts());
        });
    }
    if (startedEarly) {
        // StartLoading alone announces all four coming resets; the expected list below shows that
        // LoadAll then announces none again.
        data.StartLoading();
        QCOMPARE(heard.size(), 4);
    }
    QCOMPARE(data.LoadAll(), QStringList());
    // Every about-to-reset comes before any reset, and each reset already sees 11111. No list is
    // refilled while a view still holds old records, and no view refills while another list is
    // still empty.
    QCOMPARE(heard, QStringList({"about to reset 0", "about to reset 1", "about to reset 2",
                                 "about to reset 3", "reset 0 with 11111", "reset 1 with 11111",
                                 "reset 2 with 11111", "reset 3 with 11111"}));
    QCOMPARE(data.TaskList.at(0).Name, QStringLiteral("task"));
    QCOMPARE(data.AlarmList.at(0).Name, QStringLiteral("alarm"));
}

void TestOrganizerData::savesInShutDownOrder_data() {
    // Two kinds given the same file: the one saved last is what the file holds.
    QTest::addColumn<int>("earlier");
    QTest::addColumn<int>("later");
    // Each pair is adjacent in the save order tasks, appointments, alarms, notes, news, which
    // differs from the load order by putting alarms before notes.
    QTest::newRow("Tasks before Appointments")
        << int(OrganizerData::Tasks) << int(OrganizerData::Appointments);
    QTest::newRow("Appointments before Alarms")
        << int(OrganizerData::Appointments) << int(OrganizerData::Alarms);
    QTest::newRow("Alarms before Notes") << int(OrganizerData::Alarms) << int(OrganizerData::Notes);
    QTest::newRow("Notes before News") << int(OrganizerData::Notes) << int(OrganizerData::News);
}

void TestOrganizerData::savesInShutDownOrder() {
    QFETCH(int, earlier);
    QFETCH(int, later);
    TestEnvironment env;
    OrganizerData data;
    UseDataFolder(data, env);
    FillOneOfEach(data);
    const QString shared = env.path(QStringLiteral("Shared.dat"));
    // Assigning through PathOf points both kinds at one file.
    PathOf(data, Kind(earlier)) = shared;
    PathOf(data, Kind(later)) = shared;
    QCOMPARE(data.SaveAll(), QStringList());
    const QByteArray bytes = TestEnvironment::readFile(shared);
    // The later save replaces the file whole, so only the later kind's first-record header
    // remains.
    QVERIFY(bytes.contains(MarkOf(Kind(later))));
    QVERIFY(!bytes.contains(MarkOf(Kind(earlier))));
}

void TestOrganizerData::triesEverySaveAndReportsEachFailure() {
    TestEnvironment env;
    OrganizerData data;
    UseDataFolder(data, env);
    FillOneOfEach(data);
    // Every target is a folder, so every save fails; SaveAll still tries each one and returns one
    // message per file, in save order.
    for (int k = 0; k < OrganizerData::KindCount; ++k)
        QVERIFY(QDir().mkpath(data.FilePath(Kind(k))));
    const QStringList errors = data.SaveAll();
    QCOMPARE(errors.size(), 5);
    const QStringList order = {"Tasks.dat", "Appointments.dat", "Alarms.dat", "Notes.dat",
                               "News.dat"};
    for (int i = 0; i < 5; ++i)
        QVERIFY2(errors[i].contains(order[i]), qPrintable(errors[i]));
    QCOMPARE(RecordCount(data, OrganizerData::Tasks), 1); // the lists are untouched
}

void TestOrganizerData::keepsAPartlyReadFileBeforeReplacingIt_data() {
    // Each row's file is cut by a NUL byte after head, and read is how many records lie wholly in
    // head. For example, Task1 and Task2 before the NUL and Task3 after it give 2. The stated
    // Count is larger than read, so the header alone does not decide the result.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("head"); // the part before the NUL byte
    QTest::addColumn<QByteArray>("tail");
    QTest::addColumn<int>("read");

    QTest::newRow("Tasks.dat") << int(OrganizerData::Tasks)
                               << QByteArray("[General]\r\nCount=3\r\n[Task1]\r\nName=\"a\"\r\n"
                                             "[Task2]\r\nName=\"b\"\r\n")
                               << QByteArray("[Task3]\r\nName=\"c\"\r\n") << 2;
    QTest::newRow("Appointments.dat")
        << int(OrganizerData::Appointments)
        << QByteArray("[General]\r\nCount=2\r\n[Appointment1]\r\nName=\"a\"\r\n")
        << QByteArray("[Appointment2]\r\nName=\"b\"\r\n") << 1;
    QTest::newRow("Notes.dat") << int(OrganizerData::Notes)
                               << QByteArray("[General]\r\nCount=2\r\n[Notes1]\r\nName=\"a\"\r\n")
                               << QByteArray("[Notes2]\r\nName=\"b\"\r\n") << 1;
    QTest::newRow("Alarms.dat") << int(OrganizerData::Alarms)
                                << QByteArray("[General]\r\nCount=2\r\n[Alarm1]\r\nName=\"a\"\r\n")
                                << QByteArray("[Alarm2]\r\nName=\"b\"\r\n") << 1;
    QTest::newRow("News.dat") << int(OrganizerData::News)
                              << QByteArray("[General]\r\nCount=2\r\n[Addresses]\r\nURL1=a\r\n")
                              << QByteArray("URL2=b\r\n") << 1;
}

void TestOrganizerData::keepsAPartlyReadFileBeforeReplacingIt() {
    QFETCH(int, kind);
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, tail);
    QFETCH(int, read);
    TestEnvironment env;
    OrganizerData data;
    UseDataFolder(data, env);
    const QString path = data.FilePath(Kind(kind));
    // The bytes before the NUL are loaded, those after it are not, and the original file must stay
    // on disk unchanged.
    const QByteArray original = head + '\0' + tail;
    TestEnvironment::writeFile(path, original);

    const QStringList errors = data.LoadAll();
    QCOMPARE(errors.size(), 1);
    // The message names both the file and the NUL, so a reader can tell which file stopped and
    // why.
    QVERIFY2(errors[0].contains(QFileInfo(path).fileName()) && errors[0].contains("NUL"),
             qPrintable(errors[0]));
    QVERIFY(data.IsPartlyRead(Kind(kind)));
    QCOMPARE(RecordCount(data, Kind(kind)), read);
    QCOMPARE(TestEnvironment::readFile(path), original); // the load wrote nothing
    // Only the damaged kind is marked; the other files are absent and count as fully read.
    for (int k = 0; k < OrganizerData::KindCount; ++k)
        if (k != kind)
            QVERIFY(!data.IsPartlyRead(Kind(k)));

    // The first save after a partial load copies the old file aside under the fixed timestamp,
    // writes the records that were read, and clears the mark.
    QCOMPARE(data.SaveAll(), QStringList());
    const QString copy = path + QStringLiteral(".unreadable-") + QLatin1String(kCopyStamp);
    QCOMPARE(UnreadableCopies(env), QStringList{QFileInfo(copy).fileName()});
    QCOMPARE(TestEnvironment::readFile(copy), original);
    QVERIFY(!data.IsPartlyRead(Kind(kind)));

    // What was read is in the new file.
    OrganizerData reloaded;
    UseDataFolder(reloaded, env);
    QCOMPARE(reloaded.LoadAll(), QStringList());
    QCOMPARE(RecordCount(reloaded, Kind(kind)), read);

    // Later saves replace the file without another copy.
    Clock::Set(Clock::Now() + 1.0 / 24);
    QCOMPARE(data.SaveAll(), QStringList());
    QCOMPARE(UnreadableCopies(env).size(), 1);
}

void TestOrganizerData::folderInPlaceOfAFileIsNeverReplaced() {
    TestEnvironment env;
    OrganizerData data;
    UseDataFolder(data, env);
    // A folder holding a file stands where Tasks.dat belongs, so the task load fails and marks
    // tasks as partly read.
    QVERIFY(QDir().mkpath(data.TaskFilePath));
    TestEnvironment::writeFile(data.TaskFilePath + QStringLiteral("/inside.txt"), "mine");

    const QStringList loadErrors = data.LoadAll();
    QCOMPARE(loadErrors.size(), 1);
    QVERIFY2(loadErrors[0].contains("Tasks.dat"), qPrintable(loadErrors[0]));
    QVERIFY(data.IsPartlyRead(OrganizerData::Tasks));

    TTask task;
    task.Name = QStringLiteral("new");
    task.UniqueID = QStringLiteral("0000000A");
    data.TaskList.append(task.UniqueID, std::make_unique<TTask>(task));
    // The task save refuses to touch the folder and reports that the file was not saved. The
    // folder and its contents stay as they were and the mark stays set, while the other kinds
    // still save.
    const QStringList saveErrors = data.SaveAll();
    QCOMPARE(saveErrors.size(), 1);
    QVERIFY2(saveErrors[0].contains("Tasks.dat") && saveErrors[0].contains("not saved"),
             qPrintable(saveErrors[0]));
    QVERIFY(QFileInfo(data.TaskFilePath).isDir());
    QCOMPARE(TestEnvironment::readFile(data.TaskFilePath + QStringLiteral("/inside.txt")),
             QByteArray("mine"));
    QVERIFY(data.IsPartlyRead(OrganizerData::Tasks));
    QVERIFY(QFileInfo::exists(data.AlarmFilePath)); // the other files were saved

    // Once the folder is gone there is nothing left to keep, and the save goes ahead.
    QVERIFY(QDir(data.TaskFilePath).removeRecursively());
    QCOMPARE(data.SaveAll(), QStringList());
    QVERIFY(TestEnvironment::readFile(data.TaskFilePath).contains("Name=\"new\""));
    QVERIFY(!data.IsPartlyRead(OrganizerData::Tasks));
    // With no file at the path there was nothing to copy aside, so no copy is made.
    QCOMPARE(UnreadableCopies(env), QStringList());
}

void TestOrganizerData::secondCopyInTheSameSecondGetsItsOwnName() {
    TestEnvironment env;
    OrganizerData data;
    UseDataFolder(data, env);
    // Two different cut files are loaded and saved in turn within one fixed clock second, so both
    // copies want the same timestamped name.
    QByteArray first = "[General]\r\nCount=1\r\n[Notes1]\r\nName=\"first\"\r\n";
    first += '\0';
    QByteArray second = "[General]\r\nCount=1\r\n[Notes1]\r\nName=\"second\"\r\n";
    second += '\0';

    TestEnvironment::writeFile(data.NoteFilePath, first);
    // LoadNotes throws DataFileError at the NUL, whereas LoadAll gathers such errors as strings;
    // the records before the NUL are still loaded.
    QVERIFY_THROWS_EXCEPTION(DataFileError, data.LoadNotes());
    data.SaveNotes();
    TestEnvironment::writeFile(data.NoteFilePath, second);
    QVERIFY_THROWS_EXCEPTION(DataFileError, data.LoadNotes());
    data.SaveNotes();

    const QString copy = data.NoteFilePath + QStringLiteral(".unreadable-") + kCopyStamp;
    // The second copy gets -2 appended and each copy holds its own file's bytes, so the first copy
    // is not overwritten.
    QCOMPARE(UnreadableCopies(env),
             (QStringList{QFileInfo(copy).fileName(), QFileInfo(copy).fileName() + "-2"}));
    QCOMPARE(TestEnvironment::readFile(copy), first);
    QCOMPARE(TestEnvironment::readFile(copy + "-2"), second);
    // The list holds what the second load read.
    QCOMPARE(data.NoteList.at(0).Name, QStringLiteral("second"));
}

void TestOrganizerData::completeReloadClearsTheMark() {
    TestEnvironment env;
    OrganizerData data;
    UseDataFolder(data, env);
    QByteArray cut = "[General]\r\nCount=1\r\n[Alarm1]\r\nName=\"a\"\r\n";
    cut += '\0';
    TestEnvironment::writeFile(data.AlarmFilePath, cut);
    QVERIFY_THROWS_EXCEPTION(DataFileError, data.LoadAlarms());
    QVERIFY(data.IsPartlyRead(OrganizerData::Alarms));

    // The same text without the NUL loads whole, and a complete load clears the mark, so the
    // following save keeps no copy.
    TestEnvironment::writeFile(data.AlarmFilePath, cut.chopped(1));
    data.LoadAlarms();
    QVERIFY(!data.IsPartlyRead(OrganizerData::Alarms));
    QCOMPARE(data.AlarmList.count(), 1);
    data.SaveAlarms();
    QCOMPARE(UnreadableCopies(env), QStringList());
}

void TestOrganizerData::everyLoaderSurvivesJunkAndCuts_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("section"); // the prefix of the records' sections
    QTest::newRow("Tasks.dat") << int(OrganizerData::Tasks) << QByteArray("Task");
    QTest::newRow("Appointments.dat")
        << int(OrganizerData::Appointments) << QByteArray("Appointment");
    QTest::newRow("Notes.dat") << int(OrganizerData::Notes) << QByteArray("Notes");
    QTest::newRow("Alarms.dat") << int(OrganizerData::Alarms) << QByteArray("Alarm");
    // News has no numbered sections, so its prefix is empty and the test writes an Addresses
    // section instead.
    QTest::newRow("News.dat") << int(OrganizerData::News) << QByteArray();
}

void TestOrganizerData::everyLoaderSurvivesJunkAndCuts() {
    QFETCH(int, kind);
    QFETCH(QByteArray, section);
    const bool news = kind == OrganizerData::News;
    TestEnvironment env;
    OrganizerData data;
    UseDataFolder(data, env);

    // 40 000 junk lines, a 1 MB line, a whole entry and one cut in the middle of its value.
    QByteArray file = "[General]\r\nCount=2\r\n";
    // Odd lines are bytes that form no key=value pair; even lines are keys no loader knows, with
    // control bytes as their values.
    for (int i = 0; i < 40000; ++i)
        file += i % 2 ? QByteArray("\xFF\xFE junk ; [ ] \\\r\n")
                      : "Key" + QByteArray::number(i) + "=\x01\x02\r\n";
    // A single line of 1 << 20 = 1048576 equals signs checks that a very long line does not stop
    // the load.
    file += QByteArray(1 << 20, '=') + "\r\n";
    // The file ends mid-value with no line end and no NUL, so it does not count as cut: the second
    // entry is kept with the text read so far.
    if (news)
        file += "[Addresses]\r\nURL1=whole\r\nURL2=cu";
    else
        file += "[" + section + "1]\r\nName=\"whole\"\r\n[" + section + "2]\r\nName=\"cu";
    TestEnvironment::writeFile(data.FilePath(Kind(kind)), file);

    // No error is reported and both entries load, the second with the cut text as its name or URL.
    QCOMPARE(data.LoadAll(), QStringList());
    QCOMPARE(RecordCount(data, Kind(kind)), 2);
    // Fields the cut entry never had take defaults, for example Priority 2 and Expanded true for a
    // task, while a note's DateRead takes the day of the fixed clock.
    switch (kind) {
    case OrganizerData::Tasks:
        QCOMPARE(data.TaskList.at(1).Name, QStringLiteral("cu"));
        QCOMPARE(data.TaskList.at(1).Priority, 2);
        QCOMPARE(data.TaskList.at(1).Expanded, true);
        break;
    case OrganizerData::Appointments:
        QCOMPARE(data.AppointmentList.at(1).Name, QStringLiteral("cu"));
        QCOMPARE(data.AppointmentList.at(1).MinBefore, 5);
        QCOMPARE(data.AppointmentList.at(1).StartFrom, -1.0);
        break;
    case OrganizerData::Notes:
        QCOMPARE(data.NoteList.at(1).Name, QStringLiteral("cu"));
        QCOMPARE(data.NoteList.at(1).Importance, 2);
        QCOMPARE(data.NoteList.at(1).DateRead, DateOf(Clock::Now()));
        break;
    case OrganizerData::Alarms:
        QCOMPARE(data.AlarmList.at(1).Name, QStringLiteral("cu"));
        QCOMPARE(data.AlarmList.at(1).Active, true);
        QCOMPARE(data.AlarmList.at(1).Year, 1998);
        QCOMPARE(data.AlarmList.at(1).LastTrigger, -1.0);
        break;
    default:
        QCOMPARE(data.NewsList.URLs, (QStringList{"whole", "cu"}));
        QCOMPARE(data.NewsList.AutoAdd, true);
    }
}

// Runs the suite with a non-GUI application object, so no display is needed.
QTEST_GUILESS_MAIN(TestOrganizerData)
#include "tst_organizer_data.moc"
