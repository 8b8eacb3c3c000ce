#include "TestEnvironment.h"
#include "shell_support.h"

#include "shell/OrganizerData.h"
#include "shell/SingleInstance.h"
#include "storage/PreferenceStore.h"

#include <QtTest>

#include <csignal>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <thread>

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

// A file's inode: a save replaces the file.
ino_t inodeOf(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// Loading leaves the loader's "FlushCache" line in a file it read; News.dat is read last.
bool loaded(const TestEnvironment& env) {
    return TestEnvironment::readFile(env.path(QStringLiteral("News.dat"))).contains("FlushCache");
}

} // namespace

// The end of the session or a kill from outside ends the organizer as Terminate does: every
// change is saved before the process goes; a file without one is not written again, only the
// mark its load added is cut off.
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
        // Loading marks every file.
        for (const QString& file : DataFiles)
            QTRY_VERIFY2_WITH_TIMEOUT(TestEnvironment::readFile(env.path(file)) != saved[file],
                                      qPrintable(file), 20000);
        QMap<QString, ino_t> loadedInode;
        for (const QString& file : DataFiles) {
            QVERIFY2(TestEnvironment::readFile(env.path(file)).startsWith(saved[file]),
                     qPrintable(file));
            loadedInode[file] = inodeOf(env.path(file));
        }

        QCOMPARE(::kill(pid_t(organizer.processId()), signalNumber), 0);
        QVERIFY(organizer.waitForFinished(30000));
        QCOMPARE(organizer.exitStatus(), QProcess::NormalExit);
        QCOMPARE(organizer.exitCode(), 0);
        // Nothing changed: every file holds what was written above, and was not replaced.
        for (const QString& file : DataFiles) {
            QCOMPARE(TestEnvironment::readFile(env.path(file)), saved[file]);
            QCOMPARE(inodeOf(env.path(file)), loadedInode[file]);
        }
        // The view settings were saved on the way out too.
        QSettings settings(PreferenceStore::SettingsFilePath(), QSettings::IniFormat);
        QCOMPARE(settings.value("StartPage").toString(), QStringLiteral("Home"));
    }

    // A save that fails is reported and ends the program with exit code 1, whenever the signal
    // comes: here while the start-up's load error box is still open.
    void aFailedSaveIsReportedWhenTheSignalComesDuringTheLoadErrorBox() {
        TestEnvironment env;
        RuntimeFolder runtime;
        PrepareQuietStart();
        // A folder where Notes.dat should be: it can be neither read nor replaced.
        QVERIFY(QDir().mkpath(env.path(QStringLiteral("Notes.dat"))));

        QProcess organizer;
        StartOrganizer(organizer, {});
        QTRY_VERIFY_WITH_TIMEOUT(loaded(env), 20000);
        QTest::qWait(300); // the box opens after the last load
        QCOMPARE(::kill(pid_t(organizer.processId()), SIGTERM), 0);
        QVERIFY(organizer.waitForFinished(30000));
        QCOMPARE(organizer.exitStatus(), QProcess::NormalExit);
        QCOMPARE(organizer.exitCode(), 1);
        QVERIFY(organizer.readAllStandardError().contains("Notes.dat"));
        // The other files were saved all the same.
        QVERIFY(!TestEnvironment::readFile(env.path(QStringLiteral("Tasks.dat")))
                     .contains("FlushCache"));
    }

    // A flood of messages on one connection does not keep SIGTERM waiting: the program saves
    // and ends while the flood is still coming.
    void aMessageFloodDoesNotHoldUpSigterm() {
        TestEnvironment env;
        RuntimeFolder runtime;
        PrepareQuietStart();
        QProcess organizer;
        StartOrganizer(organizer, {QStringLiteral("/MINIMIZE")});
        QVERIFY(WaitForRunningCopy());
        QTRY_VERIFY_WITH_TIMEOUT(loaded(env), 20000);

        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, QFile::encodeName(SingleInstance::ServerPath()).constData(),
                 sizeof address.sun_path);
        QCOMPARE(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        constexpr qint64 floodBytes = 64LL << 20;
        std::atomic<qint64> sent{0};
        std::thread writer([fd, &sent] {
            const QByteArray chunk = QByteArray("4024\n4025\n").repeated(6554); // 64 KiB
            while (sent < floodBytes) {
                const ssize_t n = ::send(fd, chunk.constData(), size_t(chunk.size()), MSG_NOSIGNAL);
                if (n <= 0)
                    return;
                sent += n;
            }
        });
        // A megabyte is in (the program reads on while it works through the flood).
        const bool floodTaken = QTest::qWaitFor([&sent] { return sent > 1 << 20; }, 20000);

        ::kill(pid_t(organizer.processId()), SIGTERM);
        // Well beyond what a save takes, well short of what the flood would take.
        const bool ended = organizer.waitForFinished(10000);
        if (!ended)
            organizer.kill();
        ::shutdown(fd, SHUT_RDWR);
        writer.join();
        ::close(fd);
        QVERIFY2(floodTaken, "the flood was not read while it came");
        QVERIFY2(ended, "SIGTERM waited for the flood");
        QCOMPARE(organizer.exitStatus(), QProcess::NormalExit);
        QCOMPARE(organizer.exitCode(), 0);
        QVERIFY(sent < floodBytes);
        for (const QString& file : DataFiles)
            QVERIFY2(!TestEnvironment::readFile(env.path(file)).contains("FlushCache"),
                     qPrintable(file));
    }
};

QTEST_MAIN(TestTermination)
#include "tst_termination.moc"
