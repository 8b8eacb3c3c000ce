#include "TestEnvironment.h"
#include "shell_support.h"

#include "shell/OrganizerData.h"
#include "storage/PreferenceStore.h"

#include <QtTest>

#include <csignal>

namespace {

template <class Record, class List>
void add(List& list, const QString& id, const QString& name) {
    auto record = std::make_unique<Record>();
    record->UniqueID = id;
    record->Name = name;
    list.append(id, std::move(record));
}

const QStringList DataFiles = {"Tasks.dat", "Appointments.dat", "Alarms.dat", "Notes.dat",
                               "News.dat"};

} // namespace

// The end of the session or a kill from outside ends the organizer as Terminate does: every
// data file is saved before the process goes.
class TestTermination : public QObject {
    Q_OBJECT
private slots:
    void signalSavesEveryDataFile_data() {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGHUP") << SIGHUP;
    }
    void signalSavesEveryDataFile() {
        QFETCH(int, signalNumber);
        TestEnvironment env;
        RuntimeFolder runtime;
        PrepareQuietStart();

        // One record of each kind, saved as the organizer saves them.
        PreferenceStore store;
        OrganizerData data;
        data.ReadSettings(store);
        add<TTask>(data.TaskList, "1A2B3C4D", "Write the \"quarterly\" report");
        add<TAppointment>(data.AppointmentList, "00000042", "Dentist");
        add<TAlarm>(data.AlarmList, "DEADBEEF", "Stand-up meeting");
        add<TNotes>(data.NoteList, "0BADF00D", "Groceries\r\nmilk");
        data.NewsList.URLs = {QStringLiteral("https://www.debian.org/News/")};
        QVERIFY(data.SaveAll().isEmpty());
        QMap<QString, QByteArray> saved;
        for (const QString& file : DataFiles)
            saved[file] = TestEnvironment::readFile(env.path(file));

        QProcess organizer;
        StartOrganizer(organizer, {QStringLiteral("/MINIMIZE")});
        QVERIFY(WaitForRunningCopy());
        // Loading marks every file; only a save brings back what was written above.
        for (const QString& file : DataFiles)
            QTRY_VERIFY2_WITH_TIMEOUT(TestEnvironment::readFile(env.path(file)) != saved[file],
                                      qPrintable(file), 20000);

        QCOMPARE(::kill(pid_t(organizer.processId()), signalNumber), 0);
        QVERIFY(organizer.waitForFinished(30000));
        QCOMPARE(organizer.exitStatus(), QProcess::NormalExit);
        QCOMPARE(organizer.exitCode(), 0);
        for (const QString& file : DataFiles)
            QCOMPARE(TestEnvironment::readFile(env.path(file)), saved[file]);
        // The view settings were saved on the way out too.
        QSettings settings(PreferenceStore::SettingsFilePath(), QSettings::IniFormat);
        QCOMPARE(settings.value("StartPage").toString(), QStringLiteral("Home"));
    }
};

QTEST_MAIN(TestTermination)
#include "tst_termination.moc"
