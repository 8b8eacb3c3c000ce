// Dorvane98 --sync: one sync and an exit code, by itself or through the organizer that runs.
#include "ProgramRun.h"
#include "sync_support.h"

#include "QuietStart.h"
#include "TestEnvironment.h"
#include "alarms/AlarmKind.h"
#include "shell/OrganizerData.h"
#include "shell/Settings.h"
#include "shell/StartupSwitches.h"
#include "shell/ui/TfrmDorvane.h"
#include "shell/ui/TfrmMain.h"
#include "storage/UniqueId.h"
#include "sync/SyncHandOver.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTest>

namespace {

// One appointment in the data files, as the organizer would have saved it.
void saveAppointment(const QString& name) {
    // The data object reads the test's settings before LoadAll and SaveAll, so both work on the
    // test environment's data folder; an empty result from either means it reported no errors.
    OrganizerData data;
    data.ReadSettings(Settings::Instance());
    QVERIFY(data.LoadAll().isEmpty());
    auto a = std::make_unique<TAppointment>();
    // The identifier is drawn against the appointments already loaded, so it cannot clash with one
    // of them.
    a->UniqueID = NewUniqueID(data.AppointmentList);
    a->Name = name;
    // A one-off appointment on 2 May 2031 at half past the day (Time 0.5), which gives the sync
    // one local item to send.
    a->Type = Once;
    a->Day = 2;
    a->Month = 5;
    a->Year = 2031;
    a->Time = 0.5;
    a->StartFrom = -1;
    data.AppointmentItems.Append(std::move(a));
    QVERIFY(data.SaveAll().isEmpty());
}

} // namespace

class TestSyncCommand : public QObject {
    Q_OBJECT
private slots:
    // Tests need the CalDAV server binary, so each is skipped where it is absent, rather than
    // failing.
    void init() {
        if (!QFile::exists(QStringLiteral("/usr/bin/radicale")))
            QSKIP("Radicale is not installed (scripts/setup installs it)");
        // Each test starts with an empty hand-over folder, so leftovers from an earlier run cannot
        // be picked up; the last test checks that the folder is empty again.
        QDir(SyncHandOver::Folder()).removeRecursively();
    }

    // Each row pairs a sync address that cannot work with a piece of text the error output must
    // contain; the unreachable address only has to be named by its host.
    void failuresGiveExitCodeOneWithTheReason_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no address") << QString() << "no sync address is set";
        QTest::newRow("nobody listens") << "http://127.0.0.1:9/cal/"
                                        << "127.0.0.1";
        QTest::newRow("not http") << "ftp://127.0.0.1/cal/"
                                  << "no http:// or https:// address";
    }
    // For every row, --sync must end with exit code 1, give the reason on stderr, and leave
    // Appointments.dat byte for byte as it was.
    void failuresGiveExitCodeOneWithTheReason() {
        QFETCH(QString, url);
        QFETCH(QString, reason);
        TestEnvironment env;
        Settings::Instance().SetSyncAccount(url, QString());
        saveAppointment(QStringLiteral("Stays put"));
        // The file is captured after the appointment is saved, so any write by the failed sync
        // would show as a difference.
        const QByteArray before = TestEnvironment::readFile(env.path("Appointments.dat"));
        const ProgramRun result = RunOrganizer({QStringLiteral("--sync")});
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains(reason), qPrintable(result.err));
        QCOMPARE(TestEnvironment::readFile(env.path("Appointments.dat")), before);
    }

    // A full round trip: one event put on the server as if from a phone, and one appointment saved
    // locally, so a single run must receive one item and send one.
    void syncsTheDataFilesAndEndsWithZero() {
        TestEnvironment env;
        RadicaleServer server;
        QVERIFY2(server.start(), qPrintable(server.error()));
        CalDavPeer peer;
        peer.url = server.baseUrl() + QStringLiteral("cal/");
        QVERIFY2(peer.makeCalendar(), qPrintable(peer.lastError));
        QVERIFY(peer.put(QStringLiteral("phone-1"), QStringLiteral("event"),
                         QStringLiteral("From the phone")));
        Settings::Instance().SetSyncAccount(peer.url, QString());
        saveAppointment(QStringLiteral("From the organizer"));

        const ProgramRun result = RunOrganizer({QStringLiteral("--sync")});
        QVERIFY2(result.exitCode == 0, qPrintable(result.err));
        QVERIFY2(result.out.contains(QLatin1String("1 received, 1 sent")), qPrintable(result.out));
        QCOMPARE(peer.summaries(), QStringList({"From the organizer", "From the phone"}));
        QVERIFY(TestEnvironment::readFile(env.path("Appointments.dat")).contains("From the phone"));
        // A successful sync leaves its state file beside the data files.
        QVERIFY(QFile::exists(env.path("SyncState.json")));

        // The server gone: exit code 1 with the reason, and the files as they were.
        server.kill();
        // The snapshot is taken after the successful sync, so it already holds what that sync
        // wrote.
        const QByteArray before = TestEnvironment::readFile(env.path("Appointments.dat"));
        const ProgramRun down = RunOrganizer({QStringLiteral("--sync")});
        QCOMPARE(down.exitCode, 1);
        QVERIFY2(down.err.contains(QLatin1String("Sync failed")), qPrintable(down.err));
        QCOMPARE(TestEnvironment::readFile(env.path("Appointments.dat")), before);
    }

    // While the organizer runs, --sync asks it to sync, never writes behind its back, and
    // still reports the result.
    void handsTheSyncToTheRunningOrganizer() {
        TestEnvironment env;
        RadicaleServer server;
        QVERIFY2(server.start(), qPrintable(server.error()));
        CalDavPeer peer;
        peer.url = server.baseUrl() + QStringLiteral("cal/");
        QVERIFY2(peer.makeCalendar(), qPrintable(peer.lastError));
        QVERIFY(peer.put(QStringLiteral("phone-1"), QStringLiteral("todo"),
                         QStringLiteral("Buy stamps")));
        Settings::Instance().SetSyncAccount(peer.url, QString());
        saveAppointment(QStringLiteral("Dinner"));

        // The organizer is started quietly and without a system tray, so its main window is the
        // only interface the test has to deal with.
        PrepareQuietStart();
        TfrmMain::SystemTrayAvailable = [] { return false; };
        TfrmMain running{StartupSwitches()};
        // TerminateRequested being false means this instance keeps running, so the child started
        // below finds it and hands the sync over.
        QVERIFY(!running.TerminateRequested());
        running.FinishStartUp();

        // The child process does not touch the files itself; the running instance syncs, and the
        // child still prints the result and the exit code.
        const ProgramRun result = RunOrganizer({QStringLiteral("--sync")});
        QVERIFY2(result.exitCode == 0, qPrintable(result.err));
        QVERIFY2(result.out.contains(QLatin1String("1 received, 1 sent")), qPrintable(result.out));
        OrganizerData& data = running.MainWindow()->Data();
        QCOMPARE(data.TaskItems.Count(), 1);
        QCOMPARE(data.TaskList.at(0).Name, QStringLiteral("Buy stamps"));
        QCOMPARE(peer.summaries(), QStringList({"Buy stamps", "Dinner"}));
        // The organizer saved what came in itself.
        QTRY_VERIFY(TestEnvironment::readFile(env.path("Tasks.dat")).contains("Buy stamps"));
        QVERIFY(running.MainWindow()->StatusMessage().startsWith(QLatin1String("Sync done")));
        // Once the running instance has handled the request, no hand-over file may be left in the
        // folder.
        QVERIFY(QDir(SyncHandOver::Folder()).entryList(QDir::Files).isEmpty());
    }
};

QTEST_MAIN(TestSyncCommand)
#include "tst_sync_command.moc"
