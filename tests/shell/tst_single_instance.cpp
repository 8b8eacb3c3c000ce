#include "TestEnvironment.h"
#include "shell_support.h"

#include "shell/SingleInstance.h"
#include "shell/ui/TfrmDorvane.h"
#include "shell/ui/TfrmMain.h"
#include "storage/SharedHelpers.h"
#include "storage/ui/DialogSeam.h"

#include <QLocalSocket>
#include <QLockFile>
#include <QSignalSpy>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace {

// Runs `Dorvane98 --message N` and lets this process's loop run meanwhile, as the organizer's
// own loop would while it waits; the launcher's exit code.
int runLauncher(int message) {
    QProcess launcher;
    StartOrganizer(launcher, {QStringLiteral("--message"), QString::number(message)});
    QDeadlineTimer deadline(30000);
    while (launcher.state() != QProcess::NotRunning && !deadline.hasExpired())
        QTest::qWait(20);
    if (launcher.state() != QProcess::NotRunning) {
        launcher.kill();
        launcher.waitForFinished();
        return -1;
    }
    return launcher.exitStatus() == QProcess::NormalExit ? launcher.exitCode() : -1;
}

// A plain connection to the running copy's socket, opened without Qt.
int connectRaw() {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(SingleInstance::ServerPath());
    qstrncpy(address.sun_path, path.constData(), sizeof address.sun_path);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

// One organizer per user: later starts and launchers talk to the running copy.
class TestSingleInstance : public QObject {
    Q_OBJECT
private slots:
    void init() {
        DialogSeam::ClearAnswers();
        DialogSeam::ShownMessages().clear();
    }

    void secondStartShowsTheFirstCopysWindowAndEnds() {
        TestEnvironment env;
        RuntimeFolder runtime;
        PrepareQuietStart();
        StartupSwitches switches;
        switches.Minimize = true;
        TfrmMain first(switches);
        QVERIFY(!first.TerminateRequested());
        QVERIFY(!first.MainWindow()->isVisible());

        QProcess second;
        StartOrganizer(second, {});
        // The second copy posts its message and ends at once, with no window and no box.
        while (second.state() != QProcess::NotRunning)
            QTest::qWait(20);
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QTRY_VERIFY(first.MainWindow()->isVisible());
        QVERIFY(DialogSeam::ShownMessages().isEmpty());
    }

    void launcherMessagesReachTheRunningCopy_data() {
        QTest::addColumn<int>("message");
        QTest::addColumn<bool>("startHidden");
        QTest::addColumn<bool>("visibleAfter");
        QTest::addColumn<int>("newItemCommand"); // 0: none expected

        QTest::newRow("4025 hides") << 4025 << false << false << 0;
        QTest::newRow("4024 shows") << 4024 << true << true << 0;
        QTest::newRow("5024 new note while hidden") << 5024 << true << false << 5024;
        QTest::newRow("5025 new appointment while hidden") << 5025 << true << false << 5025;
        QTest::newRow("5026 new task while hidden") << 5026 << true << false << 5026;
        QTest::newRow("5027 new alarm while hidden") << 5027 << true << false << 5027;
    }
    void launcherMessagesReachTheRunningCopy() {
        QFETCH(int, message);
        QFETCH(bool, startHidden);
        QFETCH(bool, visibleAfter);
        QFETCH(int, newItemCommand);
        TestEnvironment env;
        RuntimeFolder runtime;
        PrepareQuietStart();
        StartupSwitches switches;
        switches.Minimize = startHidden;
        TfrmMain first(switches);
        QCOMPARE(first.MainWindow()->isVisible(), !startHidden);
        QSignalSpy commands(first.MainWindow(), &TfrmDorvane::NewItemCommandRun);
        // A page whose editor is built opens it for the message: cancel it.
        if (newItemCommand)
            DialogSeam::QueueAnswer(QDialog::Rejected);

        QProcess launcher;
        StartOrganizer(launcher, {QStringLiteral("--message"), QString::number(message)});
        while (launcher.state() != QProcess::NotRunning)
            QTest::qWait(20);
        QCOMPARE(launcher.exitCode(), 0);

        if (newItemCommand) {
            QTRY_COMPARE(commands.size(), 1);
            QCOMPARE(commands.at(0).at(0).toInt(), newItemCommand);
        } else {
            QTRY_COMPARE(first.MainWindow()->isVisible(), visibleAfter);
            QCOMPARE(commands.size(), 0);
        }
        QCOMPARE(first.MainWindow()->isVisible(), visibleAfter);
        DialogSeam::ClearAnswers();
    }

    void aStaleLockFromAKilledCopyDoesNotStopTheNextStart() {
        TestEnvironment env;
        RuntimeFolder runtime;
        PrepareQuietStart();
        QProcess crashed;
        StartOrganizer(crashed, {QStringLiteral("/MINIMIZE")});
        QVERIFY(WaitForRunningCopy());
        crashed.kill(); // SIGKILL: no clean-up at all
        QVERIFY(crashed.waitForFinished(10000));
        QVERIFY(QFile::exists(SingleInstance::LockFilePath()));
        QVERIFY(QFile::exists(SingleInstance::ServerPath()));

        StartupSwitches switches;
        switches.Minimize = true;
        TfrmMain next(switches);
        QVERIFY(!next.TerminateRequested());
        QVERIFY(DialogSeam::ShownMessages().isEmpty());
        // The new copy answers on the socket the dead one left behind.
        QVERIFY(SingleInstance::SendMessage(SingleInstance::ShowMainWindow));
        QTRY_VERIFY(next.MainWindow()->isVisible());
    }

    void aLockWithNoCopyAnsweringSaysAlreadyRunning() {
        TestEnvironment env;
        RuntimeFolder runtime;
        PrepareQuietStart();
        // A live process (this test) holds the lock but serves no socket.
        QLockFile held(SingleInstance::LockFilePath());
        QVERIFY(held.tryLock(0));
        DialogSeam::QueueAnswer(QMessageBox::Ok);

        QElapsedTimer waited;
        waited.start();
        TfrmMain refused{StartupSwitches()};
        QVERIFY(refused.TerminateRequested());
        QVERIFY(!refused.MainWindow());
        // It gives up on its own and says why; the start failed, and the exit code says so.
        QVERIFY(waited.elapsed() < 10000);
        QCOMPARE(DialogSeam::ShownMessages().size(), 1);
        QVERIFY(DialogSeam::ShownMessages().at(0).startsWith("Dorvane 98 is already running.\n"));
        QVERIFY(DialogSeam::ShownMessages().at(0).contains("does not answer"));
        QCOMPARE(refused.ExitCode(), 1);
    }

    void anUnknownMessageIsRefusedWithAClearText() {
        TestEnvironment env;
        RuntimeFolder runtime;
        QProcess launcher;
        StartOrganizer(launcher, {QStringLiteral("--message"), QStringLiteral("5030")});
        QVERIFY(launcher.waitForFinished(20000));
        QCOMPARE(launcher.exitCode(), 2);
        QVERIFY(launcher.readAllStandardError().contains("Unknown message \"5030\""));
        QVERIFY(!QFile::exists(SingleInstance::LockFilePath()));
    }

    void onlyKnownMessagesAreActedOn() {
        TestEnvironment env;
        RuntimeFolder runtime;
        SingleInstance instance;
        QCOMPARE(instance.Start(SingleInstance::ShowMainWindow), SingleInstance::Outcome::First);
        instance.StartDelivering();
        QSignalSpy received(&instance, &SingleInstance::MessageReceived);
        for (int message : {4023, 4026, 5028, 4025})
            QVERIFY(SingleInstance::SendMessage(message));
        QTRY_COMPARE(received.size(), 1);
        QTest::qWait(100);
        QCOMPARE(received.size(), 1);
        QCOMPARE(received.at(0).at(0).toInt(), 4025);
    }

    void theRuntimeFolderIsMadeForTheUserAlone_data() {
        QTest::addColumn<QString>("folder");   // below a scratch folder
        QTest::addColumn<int>("existingMode"); // 0: missing
        QTest::addColumn<int>("expectedMode");
        QTest::newRow("missing: made owner-only") << "run/user" << 0 << 0700;
        QTest::newRow("existing 0755 is not narrowed") << "run" << 0755 << 0755;
        QTest::newRow("existing 0700 is not widened") << "run" << 0700 << 0700;
    }
    void theRuntimeFolderIsMadeForTheUserAlone() {
        QFETCH(QString, folder);
        QFETCH(int, existingMode);
        QFETCH(int, expectedMode);
        QTemporaryDir scratch;
        const QString path = scratch.path() + u'/' + folder;
        if (existingMode) {
            QVERIFY(QDir().mkpath(path));
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(existingMode)), 0);
        }
        const QByteArray old = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(path));
        const mode_t oldMask = ::umask(0); // a permissive umask must not widen it either
        const QString used = SingleInstance::RuntimeFolder();
        ::umask(oldMask);
        qputenv("XDG_RUNTIME_DIR", old);
        QCOMPARE(used, path);
        // Every folder it made is the user's alone, the one asked for and those above it.
        for (QString made = path; made != scratch.path(); made = QFileInfo(made).path()) {
            struct stat info {};
            QCOMPARE(::stat(QFile::encodeName(made).constData(), &info), 0);
            const int mode = int(info.st_mode & 07777);
            QCOMPARE(mode, made == path ? expectedMode : 0700);
            if (existingMode)
                break;
        }
    }

    // A launcher's editor opens from the loop, not from inside the socket's read handler: when
    // the user closes it, nothing the handler stood on has gone meanwhile.
    // A show asked for in the first second of a /MINIMIZE start stays: the start's own late
    // hide is dropped.
    void aShowInTheFirstSecondOfAMinimizedStartStays() {
        TestEnvironment env;
        RuntimeFolder runtime;
        PrepareQuietStart();
        StartupSwitches switches;
        switches.Minimize = true;
        TfrmMain first(switches);
        QVERIFY(!first.MainWindow()->isVisible());
        first.itmShowDorvaneClick();
        QVERIFY(first.MainWindow()->isVisible());
        QTest::qWait(1500);
        QVERIFY(first.MainWindow()->isVisible());
    }
    void closingALaunchersEditorKeepsTheOrganizerRunning_data() {
        QTest::addColumn<int>("message");
        QTest::addColumn<int>("key");
        QTest::newRow("new note, Escape") << 5024 << int(Qt::Key_Escape);
        QTest::newRow("new note, Enter") << 5024 << int(Qt::Key_Return);
        QTest::newRow("new alarm, Escape") << 5027 << int(Qt::Key_Escape);
        QTest::newRow("new alarm, Enter") << 5027 << int(Qt::Key_Return);
    }
    void closingALaunchersEditorKeepsTheOrganizerRunning() {
        QFETCH(int, message);
        QFETCH(int, key);
        TestEnvironment env;
        RuntimeFolder runtime;
        PrepareQuietStart();
        // Hidden from the tray (a /MINIMIZE start would hide it once more a second later).
        TfrmMain first{StartupSwitches()};
        first.itmHideDorvaneClick();
        QSignalSpy commands(first.MainWindow(), &TfrmDorvane::NewItemCommandRun);

        // The user answers whatever the editor brings up with the key, as at the desk.
        int keysPressed = 0;
        QTimer user;
        user.setInterval(50);
        connect(&user, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                QTest::keyClick(modal, Qt::Key(key));
                ++keysPressed;
            }
        });
        user.start();
        QCOMPARE(runLauncher(message), 0);
        QTRY_COMPARE_WITH_TIMEOUT(commands.size(), 1, 20000);
        QCOMPARE(commands.at(0).at(0).toInt(), message);
        QVERIFY(keysPressed >= 1);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        user.stop();

        // Still alive and listening. (A new alarm may go off at once; its sound wait holds the
        // message back for a few seconds.)
        QCOMPARE(runLauncher(SingleInstance::ShowMainWindow), 0);
        QTRY_VERIFY_WITH_TIMEOUT(first.MainWindow()->isVisible(), 20000);
    }

    // A second start while the first copy is still starting (here: its load error box is open)
    // is acted on once the window is ready, not dropped.
    void messagesDuringStartUpAreActedOnOnceTheWindowIsReady_data() {
        QTest::addColumn<int>("message");
        QTest::newRow("4025 hide") << 4025;
        QTest::newRow("5026 new task") << 5026;
    }
    void messagesDuringStartUpAreActedOnOnceTheWindowIsReady() {
        QFETCH(int, message);
        TestEnvironment env;
        RuntimeFolder runtime;
        PrepareQuietStart();
        QVERIFY(QDir().mkpath(env.path(QStringLiteral("Tasks.dat")))); // cannot be read
        int launcherExit = -2;
        DialogSeam::QueueAnswer([&](QDialog*) {
            launcherExit = runLauncher(message);
            return int(QMessageBox::Ok);
        });
        DialogSeam::QueueAnswer(QDialog::Rejected); // the new task's editor, if it has one

        TfrmMain first{StartupSwitches()};
        QSignalSpy commands(first.MainWindow(), &TfrmDorvane::NewItemCommandRun);
        QCOMPARE(launcherExit, 0);
        QVERIFY(DialogSeam::ShownMessages().at(0).contains(QStringLiteral("Tasks.dat")));
        if (message == SingleInstance::HideMainWindow) {
            QTRY_VERIFY(!first.MainWindow()->isVisible());
        } else {
            QTRY_COMPARE(commands.size(), 1);
            QCOMPARE(commands.at(0).at(0).toInt(), message);
        }
        DialogSeam::ClearAnswers();
    }

    // A flood on one connection is taken a few messages at a time: between them the loop gets
    // its turn (for SIGTERM, the tray, the alarms), and reading waits while the queue is full.
    void aFloodIsHandledInSmallBatches() {
        TestEnvironment env;
        RuntimeFolder runtime;
        SingleInstance instance;
        QCOMPARE(instance.Start(SingleInstance::ShowMainWindow), SingleInstance::Outcome::First);
        instance.StartDelivering();
        constexpr int total = 20000;
        int delivered = 0, sinceTurn = 0, mostInOneTurn = 0, longestQueue = 0;
        connect(&instance, &SingleInstance::MessageReceived, [&](int message) {
            QCOMPARE(message, int(SingleInstance::NewTask));
            ++delivered;
            mostInOneTurn = qMax(mostInOneTurn, ++sinceTurn);
            longestQueue = qMax(longestQueue, instance.QueuedCount());
        });
        QTimer turn; // runs whenever the loop gets its turn
        turn.setInterval(0);
        connect(&turn, &QTimer::timeout, [&] { sinceTurn = 0; });
        turn.start();

        const int fd = connectRaw();
        QVERIFY(fd >= 0);
        std::atomic<bool> written{false};
        std::thread writer([fd, &written] {
            const QByteArray flood = QByteArray("5026\n").repeated(total);
            qsizetype sent = 0;
            while (sent < flood.size()) {
                const ssize_t n =
                    ::send(fd, flood.constData() + sent, size_t(flood.size() - sent), MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                sent += n;
            }
            written = sent == flood.size();
        });
        const bool all = QTest::qWaitFor([&delivered] { return delivered == total; }, 60000);
        ::shutdown(fd, SHUT_RDWR);
        writer.join();
        ::close(fd);
        QVERIFY(written);
        QCOMPARE(delivered, total);
        QVERIFY(all);
        QVERIFY2(mostInOneTurn <= SingleInstance::BatchSize,
                 qPrintable(QString::number(mostInOneTurn)));
        QVERIFY(longestQueue <= SingleInstance::MaxQueued);
    }

    // Idle connections are dropped after a few seconds and never more than a few are kept, so
    // that no pile of them can take the file descriptors; the copy keeps answering afterwards.
    void idleConnectionsCannotMakeTheOrganizerDeaf() {
        TestEnvironment env;
        RuntimeFolder runtime;
        PrepareQuietStart();
        rlimit limit{};
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &limit), 0);
        const rlimit raised{qMin<rlim_t>(limit.rlim_max, 8192), limit.rlim_max};
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &raised), 0);

        QProcess organizer;
        organizer.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        // The organizer gets few descriptors, so that a pile of connections would exhaust them.
        organizer.setChildProcessModifier([] {
            const rlimit few{256, 256};
            ::setrlimit(RLIMIT_NOFILE, &few);
        });
        organizer.start(OrganizerProgram(), {QStringLiteral("/MINIMIZE")});
        QVERIFY(WaitForRunningCopy());

        QList<int> idle;
        for (int i = 0; i < 400; ++i) {
            const int fd = connectRaw();
            if (fd >= 0)
                idle << fd;
            if (i % 50 == 0)
                QTest::qWait(50);
        }
        QVERIFY(idle.size() > 300);
        QTest::qWait(500);
        // A launcher gets through while they are all still open, and after they are gone.
        QCOMPARE(runLauncher(SingleInstance::HideMainWindow), 0);
        // The organizer closes idle ones on its side: each sees the end of its stream.
        const int probe = idle.takeLast();
        QTRY_VERIFY_WITH_TIMEOUT(
            [probe] {
                char byte;
                return ::recv(probe, &byte, 1, MSG_DONTWAIT) == 0;
            }(),
            20000);
        ::close(probe);
        for (int fd : idle)
            ::close(fd);
        QCOMPARE(runLauncher(SingleInstance::ShowMainWindow), 0);
        QVERIFY(QFile::exists(SingleInstance::ServerPath()));

        QCOMPARE(::kill(pid_t(organizer.processId()), SIGTERM), 0);
        QVERIFY(organizer.waitForFinished(30000));
        QCOMPARE(organizer.exitStatus(), QProcess::NormalExit);
        QCOMPARE(organizer.exitCode(), 0);
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
};

QTEST_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
