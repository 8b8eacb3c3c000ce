/*
 * Checks that the alarm scheduler runs its pass at once when the fake Clock jumps or the machine
 * wakes, without waiting for its timer. Each test builds an Organizer holding the TwoAlarms pair
 * and moves Clock. It then calls Wake().CheckClock() or sends logind's PrepareForSleep on a
 * private D-Bus, and counts PassFinished signals and the TfrmPopup windows that open. Popups are
 * closed in init and cleanup, so each test's count starts from zero.
 */
#include "alarms_ui_support.h"
#include "bus_support.h"

#include "alarms/AlarmNotices.h"
#include "alarms/WakeWatch.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QLabel>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using namespace alarms_test;

namespace {

// A Daily alarm at 12:00 that fired yesterday, and a Daily one at 10:00 that has just fired.
struct TwoAlarms {
    // Clock is set to 10:00:05 after both alarms are added and before Start, so the first pass
    // fires Tea and leaves exactly one popup; Lunch, last fired yesterday at 12:00:03, is next due
    // at 12:00 today.
    explicit TwoAlarms(Organizer& organizer) {
        TAlarm noon = makeAlarm(QStringLiteral("Lunch"), Daily, EncodeTime(12, 0));
        noon.LastTrigger = at(2024, 6, 2, 12, 0, 3);
        noon.NextTrigger = at(2024, 6, 3, 12, 0);
        // Pointers into the organizer's store, so the tests can read LastTrigger after a pass has
        // updated the record.
        lunch = &organizer.add(noon);
        TAlarm morning = makeAlarm(QStringLiteral("Tea"), Daily);
        morning.NextTrigger = at(2024, 6, 3, 10, 0);
        tea = &organizer.add(morning);
        Clock::Set(at(2024, 6, 3, 10, 0, 5));
        organizer.scheduler().Start();
    }
    TAlarm* lunch = nullptr;
    TAlarm* tea = nullptr;
};

} // namespace

// Sleep and clock changes: the pass runs at once when the machine wakes (logind's
// PrepareForSleep on a private system bus) and when the clock jumps, so that alarms due meanwhile
// fire late with their notices and none fires twice when the clock goes back.
class TestAlarmWake : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { m_haveBus = m_bus.start(); }
    void init() { closeAlarmWindows(); }
    void cleanup() { closeAlarmWindows(); }

    // From 10:00:05, a jump to 13:30 passes Lunch's 12:00, which fires late. A three-minute step
    // or a step back an hour runs a pass that fires nothing. A step of just under two minutes is
    // expected to count as ordinary time, so no pass runs.
    void aJumpOfTheClockRunsThePassAtOnce_data() {
        QTest::addColumn<TDateTime>("jumpTo");
        QTest::addColumn<bool>("checks");
        QTest::addColumn<QStringList>("late");
        QTest::newRow("forward past noon")
            << at(2024, 6, 3, 13, 30) << true << QStringList{QStringLiteral("Lunch")};
        QTest::newRow("forward by three minutes")
            << at(2024, 6, 3, 10, 3, 10) << true << QStringList{};
        QTest::newRow("forward by two minutes, as time goes")
            << at(2024, 6, 3, 10, 2, 0) << false << QStringList{};
        QTest::newRow("back an hour") << at(2024, 6, 3, 9, 0, 5) << true << QStringList{};
    }
    void aJumpOfTheClockRunsThePassAtOnce() {
        QFETCH(TDateTime, jumpTo);
        QFETCH(bool, checks);
        QFETCH(QStringList, late);
        Organizer organizer;
        TwoAlarms alarms(organizer);
        // Start fired Tea; its popup is closed so that only popups opened by the jump are counted
        // below.
        QCOMPARE(openWindows<TfrmPopup>().size(), 1);
        closeAlarmWindows();
        QSignalSpy passes(&organizer.scheduler(), &AlarmScheduler::PassFinished);

        Clock::Set(jumpTo);
        organizer.scheduler().Wake().CheckClock();
        QCOMPARE(passes.size(), checks ? 1 : 0);
        QStringList fired;
        for (TfrmPopup* popup : openWindows<TfrmPopup>()) {
            QVERIFY(popup->Late());
            fired << popup->lblAlarmName->text();
        }
        QCOMPARE(fired, late);
        // The late notice names the missed time, 12:00, not the time the clock jumped to.
        if (!late.isEmpty())
            QVERIFY(openWindows<TfrmPopup>().first()->Text().startsWith(
                LateNotice(at(2024, 6, 3, 12, 0))));
        // The timer is aimed from the new time: the next minute's beginning.
        if (checks)
            QVERIFY(organizer.scheduler().Timer()->remainingTime() <= 60 * 1000 + 100);
        organizer.scheduler().Stop();
    }

    void setBackNothingFiresTwice() {
        Organizer organizer;
        TwoAlarms alarms(organizer);
        QCOMPARE(openWindows<TfrmPopup>().size(), 1);
        closeAlarmWindows();
        // Lunch fires on time; then the clock goes back to before both alarms.
        Clock::Set(at(2024, 6, 3, 12, 0, 2));
        // Calling the timer slot directly runs a normal pass at 12:00:02, which fires Lunch on
        // time.
        organizer.scheduler().tmrAlarmsTimer();
        QCOMPARE(openWindows<TfrmPopup>().size(), 1);
        closeAlarmWindows();

        Clock::Set(at(2024, 6, 3, 9, 59, 58));
        organizer.scheduler().Wake().CheckClock();
        // Aimed at 10:00 by the new time, not at 12:01 by the old.
        QVERIFY(organizer.scheduler().Timer()->remainingTime() < 3000);
        // After the clock went back, each moment is a due time of day again, yet both alarms
        // already fired today, so no popup opens; the LastTrigger checks below show that neither
        // record was touched.
        for (const TDateTime moment :
             {at(2024, 6, 3, 10, 0, 1), at(2024, 6, 3, 10, 0, 50), at(2024, 6, 3, 12, 0, 1)}) {
            Clock::Set(moment);
            organizer.scheduler().tmrAlarmsTimer();
            QCOMPARE(openWindows<TfrmPopup>().size(), 0);
        }
        QCOMPARE(alarms.tea->LastTrigger, at(2024, 6, 3, 10, 0, 5));
        QCOMPARE(alarms.lunch->LastTrigger, at(2024, 6, 3, 12, 0, 2));
        // The next day all is as usual.
        Clock::Set(at(2024, 6, 4, 10, 0, 1));
        organizer.scheduler().tmrAlarmsTimer();
        QCOMPARE(openWindows<TfrmPopup>().size(), 1);
        organizer.scheduler().Stop();
    }

    void wakingFromSleepRunsThePassAtOnce() {
        if (!m_haveBus)
            QSKIP("dbus-daemon is not available");
        // A second connection to the private bus plays logind: it owns org.freedesktop.login1 and
        // sends the PrepareForSleep signals that are to wake the scheduler.
        QDBusConnection logind =
            QDBusConnection::connectToBus(m_bus.address(), QStringLiteral("logind"));
        QVERIFY(logind.registerService(QStringLiteral("org.freedesktop.login1")));
        Organizer organizer;
        TwoAlarms alarms(organizer);
        closeAlarmWindows();
        // Only the bus may wake it here.
        organizer.scheduler().Wake().Stop();
        QSignalSpy passes(&organizer.scheduler(), &AlarmScheduler::PassFinished);

        const auto prepareForSleep = [&](bool sleeping) {
            QDBusMessage signal =
                QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1"),
                                           QStringLiteral("org.freedesktop.login1.Manager"),
                                           QStringLiteral("PrepareForSleep"));
            // The signal's one argument: true as the machine goes to sleep, false when it wakes.
            signal << sleeping;
            return logind.send(signal);
        };
        QVERIFY(prepareForSleep(true));
        // Going to sleep must start no pass; the wait gives a wrongly started pass time to show up
        // in the spy.
        QTest::qWait(300);
        QCOMPARE(passes.size(), 0);

        // Asleep from 10:00 to 13:30.
        Clock::Set(at(2024, 6, 3, 13, 30));
        QVERIFY(prepareForSleep(false));
        // Polled, because the signal reaches the scheduler only through the event loop.
        QTRY_COMPARE(passes.size(), 1);
        QCOMPARE(openWindows<TfrmPopup>().size(), 1);
        QVERIFY(openWindows<TfrmPopup>().first()->Late());
        QCOMPARE(openWindows<TfrmPopup>().first()->lblAlarmName->text(), QStringLiteral("Lunch"));
        // A late alarm records the wake time, 13:30, as its LastTrigger, not its due time of
        // 12:00.
        QCOMPARE(alarms.lunch->LastTrigger, at(2024, 6, 3, 13, 30));
        organizer.scheduler().Stop();
        logind.unregisterService(QStringLiteral("org.freedesktop.login1"));
        QDBusConnection::disconnectFromBus(QStringLiteral("logind"));
    }

    void aSnoozeDueInSleepComesBackLate() {
        Organizer organizer;
        TwoAlarms alarms(organizer);
        // Tea is snoozed until 10:05:05; at 11:00 that time has passed, so CheckClock brings the
        // popup back marked both as a snooze and as late.
        organizer.scheduler().Snooze(*alarms.tea, at(2024, 6, 3, 10, 5, 5));
        closeAlarmWindows();
        Clock::Set(at(2024, 6, 3, 11, 0));
        organizer.scheduler().Wake().CheckClock();
        const QList<TfrmPopup*> popups = openWindows<TfrmPopup>();
        QCOMPARE(popups.size(), 1);
        QVERIFY(popups.first()->Snoozed());
        QVERIFY(popups.first()->Late());
        organizer.scheduler().Stop();
    }

private:
    // Started once for the whole class; if starting fails, m_haveBus stays false and the sleep
    // test is skipped.
    PrivateBus m_bus;
    bool m_haveBus = false;
};

QTEST_MAIN(TestAlarmWake)
#include "tst_alarm_wake.moc"
