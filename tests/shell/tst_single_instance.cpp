#include "TestEnvironment.h"
#include "shell_support.h"

#include "shell/SingleInstance.h"
#include "shell/ui/TfrmDorvane.h"
#include "shell/ui/TfrmMain.h"
#include "storage/SharedHelpers.h"
#include "storage/ui/DialogSeam.h"

#include <QLockFile>
#include <QSignalSpy>
#include <QtTest>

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

        TfrmMain refused{StartupSwitches()};
        QVERIFY(refused.TerminateRequested());
        QVERIFY(!refused.MainWindow());
        QCOMPARE(DialogSeam::ShownMessages(), QStringList{"Dorvane 98 is already running."});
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
        QSignalSpy received(&instance, &SingleInstance::MessageReceived);
        for (int message : {4023, 4026, 5028, 4025})
            QVERIFY(SingleInstance::SendMessage(message));
        QTRY_COMPARE(received.size(), 1);
        QTest::qWait(100);
        QCOMPARE(received.size(), 1);
        QCOMPARE(received.at(0).at(0).toInt(), 4025);
    }
};

QTEST_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
