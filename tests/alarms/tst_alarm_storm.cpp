#include "QuietStart.h"
#include "alarms_ui_support.h"

#include "alarms/AlarmFile.h"
#include "alarms/AlarmNotices.h"
#include "shell/OrganizerData.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <csignal>

using namespace alarms_test;

namespace {

constexpr int kStorm = 1000;

// A Once alarm of 1 June 2024 (or of the day before today) that never fired: late at the next
// start.
TAlarm overdue(int n, QDate day) {
    TAlarm alarm = makeAlarm(QStringLiteral("Holiday %1").arg(n), Once, EncodeTime(9, n % 60));
    alarm.Day = day.day();
    alarm.Month = day.month();
    alarm.Year = day.year();
    alarm.UniqueID = QStringLiteral("%1").arg(n, 8, 16, QLatin1Char('0')).toUpper();
    alarm.NextTrigger = EncodeDate(day.year(), day.month(), day.day()) + alarm.Time;
    return alarm;
}

int firedIn(const TAlarmList& list) {
    int fired = 0;
    for (int i = 0; i < list.count(); ++i)
        if (list.at(i).LastTrigger > 0)
            ++fired;
    return fired;
}

// Read from a copy: a load rewrites the file it reads, and that rewrite must not race the
// running organizer's own saves (it could put back what the organizer has just replaced).
TAlarmList readAlarms(const QString& path) {
    QTemporaryDir folder;
    const QString copy = folder.filePath(QStringLiteral("Alarms.dat"));
    TAlarmList list;
    if (QFile::copy(path, copy))
        LoadAlarms(list, copy);
    return list;
}

} // namespace

// A storm of late alarms (a thousand due at start, after a long holiday): each fires with its
// notices while the event loop keeps turning, and stopping in the middle of it (the end of the
// run, SIGTERM) ends it at once with everything saved.
class TestAlarmStorm : public QObject {
    Q_OBJECT
private slots:
    void init() { closeAlarmWindows(); }
    void cleanup() { closeAlarmWindows(); }

    void everyAlarmFiresWhileTheLoopTurns() {
        Organizer organizer;
        for (int n = 0; n < kStorm; ++n)
            organizer.add(overdue(n, QDate(2024, 6, 1)));
        const TDateTime now = at(2024, 6, 3, 8, 0, 10);
        Clock::Set(now);

        int turns = 0;
        QTimer turn;
        QObject::connect(&turn, &QTimer::timeout, [&] { ++turns; });
        turn.start(0);
        organizer.scheduler().Start();
        // Start came back with the storm still going: the loop has its turns meanwhile.
        QVERIFY(organizer.scheduler().InPass());
        QTRY_VERIFY_WITH_TIMEOUT(!organizer.scheduler().InPass(), 300000);
        turn.stop();
        QVERIFY2(turns > 1, qPrintable(QString::number(turns)));

        QCOMPARE(firedIn(organizer.alarms()), kStorm);
        const QList<TfrmPopup*> popups = openWindows<TfrmPopup>();
        QCOMPARE(popups.size(), kStorm);
        for (TfrmPopup* popup : popups) {
            QVERIFY(popup->Late());
            QVERIFY(popup->Text().startsWith(QStringLiteral(
                "This alarm has been triggered past its time.\r\nIts scheduled time was : "
                "Saturday, 1 June 2024 at 09:")));
        }
        organizer.scheduler().Stop();
        closeAlarmWindows();

        // All on disk.
        QTRY_COMPARE(firedIn(readAlarms(organizer.environment.path(QStringLiteral("Alarms.dat")))),
                     kStorm);
    }

    void stoppingEndsTheStormAtOnce() {
        Organizer organizer;
        for (int n = 0; n < kStorm; ++n)
            organizer.add(overdue(n, QDate(2024, 6, 1)));
        Clock::Set(at(2024, 6, 3, 8, 0, 10));
        QSignalSpy finished(&organizer.scheduler(), &AlarmScheduler::PassFinished);
        organizer.scheduler().Start();
        QVERIFY(organizer.scheduler().InPass());
        organizer.scheduler().Stop();
        QTRY_COMPARE(finished.size(), 1);
        const int fired = firedIn(organizer.alarms());
        QVERIFY(fired > 0 && fired < kStorm);
        QTest::qWait(200);
        QCOMPARE(firedIn(organizer.alarms()), fired);
        QCOMPARE(openWindows<TfrmPopup>().size(), fired);
        QVERIFY(!organizer.scheduler().InPass());
    }

    // The real program on a data folder with a thousand overdue alarms, ended by SIGTERM in the
    // middle of the storm or after it: it ends, with every data file saved.
    void sigtermDuringTheStormSavesAndEnds_data() {
        QTest::addColumn<bool>("waitForAll");
        QTest::newRow("in the middle") << false;
        QTest::newRow("after it") << true;
    }
    void sigtermDuringTheStormSavesAndEnds() {
        QFETCH(bool, waitForAll);
        TestEnvironment environment;
        QTemporaryDir runtime;
        QFile::setPermissions(runtime.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        PrepareQuietStart();
        const QString alarmFile = environment.path(QStringLiteral("Alarms.dat"));
        {
            TAlarmList list;
            const QDate yesterday = QDate::currentDate().addDays(-1);
            for (int n = 0; n < kStorm; ++n) {
                TAlarm alarm = overdue(n, yesterday);
                list.append(alarm.UniqueID, std::make_unique<TAlarm>(alarm));
            }
            SaveAlarms(list, alarmFile);
        }

        QProcess organizer;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        organizer.setProcessEnvironment(env);
        organizer.setProgram(qEnvironmentVariable("DORVANE_BUILD_DIR") +
                             QStringLiteral("/src/Dorvane98"));
        organizer.setArguments({QStringLiteral("/MINIMIZE")});
        organizer.start();
        QVERIFY(organizer.waitForStarted());
        // The first firings are saved as they happen.
        QTRY_VERIFY_WITH_TIMEOUT(firedIn(readAlarms(alarmFile)) > 0, 60000);
        if (waitForAll)
            QTRY_COMPARE_WITH_TIMEOUT(firedIn(readAlarms(alarmFile)), kStorm, 300000);

        QCOMPARE(::kill(pid_t(organizer.processId()), SIGTERM), 0);
        QVERIFY(organizer.waitForFinished(60000));
        QCOMPARE(organizer.exitStatus(), QProcess::NormalExit);
        QCOMPARE(organizer.exitCode(), 0);

        const TAlarmList saved = readAlarms(alarmFile);
        QCOMPARE(saved.count(), kStorm);
        const int fired = firedIn(saved);
        if (waitForAll)
            QCOMPARE(fired, kStorm);
        else
            QVERIFY(fired > 0);
        // What did not fire is as it was, and fires late at the next start.
        for (int i = 0; i < saved.count(); ++i)
            QCOMPARE(saved.at(i).Name, QStringLiteral("Holiday %1").arg(i));
    }
};

QTEST_MAIN(TestAlarmStorm)
#include "tst_alarm_storm.moc"
