/*
 * Tests the scheduler's minute pass, with Clock::Set moving time and tmrAlarmsTimer called
 * directly, except where a test lets the real timer run. Each test adds its alarms to an
 * Organizer, sets the clock and runs a pass. It then reads the open popups and the stored alarm's
 * LastTrigger and NextTrigger. The tests cover the one-minute firing window, late firings after
 * the program was closed or the alarm was off, deletion of fired Once alarms, and how the pass
 * reschedules its single-shot timer to 25 ms after the next minute. init and cleanup close popups
 * so that each count sees only the current test.
 */
#include "alarms_ui_support.h"

#include "alarms/AlarmNotices.h"

#include <QLabel>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

using namespace alarms_test;

// The once-a-minute check as the main window's timer runs it, with the clock set: when alarms
// are due, on time or late, what firing changes in them, and what the pass leaves behind.
class TestAlarmTimer : public QObject {
    Q_OBJECT
private slots:
    void init() { closeAlarmWindows(); }
    void cleanup() { closeAlarmWindows(); }

    // One Daily alarm at 10:00 of 3 June 2024 (a Monday), checked at several moments: never
    // before its time, and up to a minute after it.
    void dailyAlarmFiresWithinTheMinuteAfterItsTime_data() {
        // Firing covers 10:00:00 through 10:00:59, and a pass at 10:01:00 or later fires nothing.
        QTest::addColumn<TDateTime>("now");
        QTest::addColumn<bool>("fires");
        QTest::newRow("a minute early") << at(2024, 6, 3, 9, 59, 0) << false;
        QTest::newRow("a second early") << at(2024, 6, 3, 9, 59, 59) << false;
        QTest::newRow("on the minute") << at(2024, 6, 3, 10, 0, 0) << true;
        QTest::newRow("59 s late") << at(2024, 6, 3, 10, 0, 59) << true;
        // From here the occurrence counted is tomorrow's; today's is not late either, as it has
        // passed by no more than a minute.
        QTest::newRow("a minute late") << at(2024, 6, 3, 10, 1, 0) << false;
        QTest::newRow("too late") << at(2024, 6, 3, 10, 1, 1) << false;
    }
    void dailyAlarmFiresWithinTheMinuteAfterItsTime() {
        QFETCH(TDateTime, now);
        QFETCH(bool, fires);
        Organizer organizer;
        TAlarm alarm = makeAlarm(QStringLiteral("Stand-up"), Daily);
        // Today's occurrence, so every row's pass compares against 10:00 on 3 June.
        alarm.NextTrigger = at(2024, 6, 3, 10, 0);
        TAlarm& record = organizer.add(alarm);

        Clock::Set(now);
        organizer.scheduler().tmrAlarmsTimer();

        QCOMPARE(openWindows<TfrmPopup>().size(), fires ? 1 : 0);
        if (fires) {
            // LastTrigger records the moment of the pass, e.g. 10:00:59, not the scheduled 10:00.
            QCOMPARE(record.LastTrigger, now);
            // The next occurrence after the one that fired.
            QCOMPARE(record.NextTrigger, at(2024, 6, 4, 10, 0));
            QCOMPARE(openWindows<TfrmPopup>().first()->lblAlarmName->text(),
                     QStringLiteral("Stand-up"));
        } else {
            // Untouched: -1.0 is the never-fired value, and NextTrigger stays on today's
            // occurrence.
            QCOMPARE(record.LastTrigger, -1.0);
            QCOMPARE(record.NextTrigger, at(2024, 6, 3, 10, 0));
        }
    }

    void anAlarmFiresOnceInItsWindow() {
        Organizer organizer;
        TAlarm& record = organizer.add(makeAlarm(QStringLiteral("Tea"), Daily));
        Clock::Set(at(2024, 6, 3, 10, 0, 0));
        organizer.scheduler().tmrAlarmsTimer();
        QCOMPARE(openWindows<TfrmPopup>().size(), 1);
        closeAlarmWindows();

        // Forty seconds later in the same minute, the recorded LastTrigger of 10:00:00 keeps the
        // alarm from firing again.
        Clock::Set(at(2024, 6, 3, 10, 0, 40));
        organizer.scheduler().tmrAlarmsTimer();
        QCOMPARE(openWindows<TfrmPopup>().size(), 0);
        QCOMPARE(record.LastTrigger, at(2024, 6, 3, 10, 0, 0));

        // And on time again the next day.
        Clock::Set(at(2024, 6, 4, 10, 0, 5));
        organizer.scheduler().tmrAlarmsTimer();
        QCOMPARE(openWindows<TfrmPopup>().size(), 1);
        QCOMPARE(record.LastTrigger, at(2024, 6, 4, 10, 0, 5));
    }

    void aFiringRecordedJustBeforeTheTimeIsNotRepeated() {
        // Earlier versions rang up to a minute early and recorded it; that firing still counts.
        Organizer organizer;
        TAlarm alarm = makeAlarm(QStringLiteral("Tea"), Daily);
        // A LastTrigger 40 s before the occurrence, with NextTrigger already on 4 June, must count
        // as the 3 June firing.
        alarm.LastTrigger = at(2024, 6, 3, 9, 59, 20);
        alarm.NextTrigger = at(2024, 6, 4, 10, 0);
        organizer.add(alarm);
        Clock::Set(at(2024, 6, 3, 10, 0, 0));
        organizer.scheduler().tmrAlarmsTimer();
        QCOMPARE(openWindows<TfrmPopup>().size(), 0);
    }

    void aRepeatingAlarmMissedWhileClosedFiresLate() {
        // Fired on Monday at 10:00; the program was closed on Tuesday from 9:00 to 11:00.
        Organizer organizer;
        TAlarm alarm = makeAlarm(QStringLiteral("Backup"), Daily);
        alarm.LastTrigger = at(2024, 6, 3, 10, 0, 10);
        alarm.NextTrigger = at(2024, 6, 4, 10, 0);
        TAlarm& record = organizer.add(alarm);

        // An hour after Tuesday's missed 10:00, so the occurrence is overdue.
        Clock::Set(at(2024, 6, 4, 11, 0, 30));
        organizer.scheduler().tmrAlarmsTimer();

        const QList<TfrmPopup*> popups = openWindows<TfrmPopup>();
        QCOMPARE(popups.size(), 1);
        QVERIFY(popups.first()->Late());
        // The notice names the missed occurrence, 4 June at 10:00, not the moment of the pass.
        QVERIFY(popups.first()->Text().startsWith(LateNotice(at(2024, 6, 4, 10, 0))));
        QVERIFY(
            popups.first()->Text().contains(QStringLiteral("Tuesday, 4 June 2024 at 10:00:00")));
        // Firing late advances NextTrigger past the missed occurrence, to Wednesday 10:00.
        QCOMPARE(record.LastTrigger, at(2024, 6, 4, 11, 0, 30));
        QCOMPARE(record.NextTrigger, at(2024, 6, 5, 10, 0));

        // Once only.
        closeAlarmWindows();
        // A minute later, a further pass must not repeat the late firing.
        Clock::Set(at(2024, 6, 4, 11, 1, 30));
        organizer.scheduler().tmrAlarmsTimer();
        QCOMPARE(openWindows<TfrmPopup>().size(), 0);
    }

    void aNeverFiredRepeatingAlarmIsLateOnlyAfterMidnight() {
        // Made on Monday at 9:00 for 10:00 every day; the program was closed from 9:00 to 11:00.
        Organizer organizer;
        TAlarm alarm = makeAlarm(QStringLiteral("Vitamins"), Daily);
        // The alarm starts at 9:00 on Monday, an hour before the day's first occurrence, and has
        // never fired.
        alarm.StartFrom = at(2024, 6, 3, 9, 0);
        alarm.NextTrigger = at(2024, 6, 3, 10, 0);
        TAlarm& record = organizer.add(alarm);

        Clock::Set(at(2024, 6, 3, 11, 0, 30));
        organizer.scheduler().tmrAlarmsTimer();
        // The same day at 11:00:30 and again at 23:59:30, the missed 10:00 occurrence opens
        // nothing.
        QCOMPARE(openWindows<TfrmPopup>().size(), 0);
        Clock::Set(at(2024, 6, 3, 23, 59, 30));
        organizer.scheduler().tmrAlarmsTimer();
        QCOMPARE(openWindows<TfrmPopup>().size(), 0);

        Clock::Set(at(2024, 6, 4, 0, 0, 30));
        organizer.scheduler().tmrAlarmsTimer();
        const QList<TfrmPopup*> popups = openWindows<TfrmPopup>();
        QCOMPARE(popups.size(), 1);
        QVERIFY(popups.first()->Late());
        // After midnight the Monday 10:00 occurrence fires as late, and NextTrigger moves to
        // Tuesday 10:00.
        QVERIFY(popups.first()->Text().startsWith(LateNotice(at(2024, 6, 3, 10, 0))));
        QCOMPARE(record.NextTrigger, at(2024, 6, 4, 10, 0));
        closeAlarmWindows();

        // Then on time again.
        Clock::Set(at(2024, 6, 4, 10, 0, 1));
        organizer.scheduler().tmrAlarmsTimer();
        QCOMPARE(openWindows<TfrmPopup>().size(), 1);
        // Tuesday's occurrence then fires without the late notice.
        QVERIFY(!openWindows<TfrmPopup>().first()->Late());
    }

    void aOnceAlarmWhoseTimePassedFiresLateOnce() {
        Organizer organizer;
        TAlarm alarm = makeAlarm(QStringLiteral("Dentist"), Once, EncodeTime(14, 30));
        alarm.Day = 3;
        alarm.Month = 6;
        alarm.Year = 2024;
        // -1 as StartFrom, the value the Once alarms in these tests use.
        alarm.StartFrom = -1;
        alarm.Description = QStringLiteral("Bring the card");
        alarm.NextTrigger = at(2024, 6, 3, 14, 30);
        TAlarm& record = organizer.add(alarm);

        // The next start of the program, the following morning.
        Clock::Set(at(2024, 6, 4, 8, 15));
        organizer.scheduler().tmrAlarmsTimer();
        const QList<TfrmPopup*> popups = openWindows<TfrmPopup>();
        QCOMPARE(popups.size(), 1);
        // Notice lines end in \r\n, followed by a blank line and then the description.
        QCOMPARE(popups.first()->Text(),
                 QStringLiteral("This alarm has been triggered past its time.\r\n"
                                "Its scheduled time was : Monday, 3 June 2024 at 14:30:00\r\n"
                                "\r\nBring the card"));
        // The alarm name of a late popup is painted red.
        QCOMPARE(popups.first()->lblAlarmName->palette().color(QPalette::WindowText),
                 QColor(Qt::red));
        // A Once alarm keeps its only occurrence as NextTrigger even after firing late.
        QCOMPARE(record.NextTrigger, at(2024, 6, 3, 14, 30));
        closeAlarmWindows();

        Clock::Set(at(2024, 6, 4, 8, 16));
        organizer.scheduler().tmrAlarmsTimer();
        // A minute later nothing repeats.
        QCOMPARE(openWindows<TfrmPopup>().size(), 0);
    }

    void notDueWhileDisabledOrBeforeItsStart_data() {
        QTest::addColumn<bool>("active");
        QTest::addColumn<TDateTime>("startFrom");
        QTest::addColumn<int>("popups");
        // With StartFrom 0.0 both alarms fire. A start of 4 June 00:00 lies after the 3 June pass,
        // so neither fires.
        QTest::newRow("enabled and started") << true << 0.0 << 2;
        QTest::newRow("disabled") << false << 0.0 << 0;
        QTest::newRow("starts tomorrow") << true << at(2024, 6, 4, 0, 0) << 0;
    }
    void notDueWhileDisabledOrBeforeItsStart() {
        QFETCH(bool, active);
        QFETCH(TDateTime, startFrom);
        QFETCH(int, popups);
        Organizer organizer;
        // One due on time at 10:00, one late for an occurrence the day before.
        TAlarm onTime = makeAlarm(QStringLiteral("On time"), Daily);
        TAlarm late = makeAlarm(QStringLiteral("Late"), Daily, EncodeTime(8, 0));
        late.LastTrigger = at(2024, 6, 1, 8, 0);
        late.NextTrigger = at(2024, 6, 2, 8, 0);
        for (TAlarm* alarm : {&onTime, &late}) {
            alarm->Active = active;
            // Both alarms share the row's Active and StartFrom, so the on-time case and the late
            // case are held back alike.
            alarm->StartFrom = startFrom;
            organizer.add(*alarm);
        }
        Clock::Set(at(2024, 6, 3, 10, 0, 10));
        organizer.scheduler().tmrAlarmsTimer();
        QCOMPARE(openWindows<TfrmPopup>().size(), popups);
        const bool fired = popups > 0;
        // LastTrigger equals the pass time exactly when the alarm fired.
        QCOMPARE(organizer.alarms().at(0).LastTrigger == Clock::Now(), fired);
        QCOMPARE(organizer.alarms().at(1).LastTrigger == Clock::Now(), fired);
    }

    void firedOnceAlarmsAreDeletedWhenAskedFor() {
        Organizer organizer;
        Settings::Instance().SetAutoDeleteOnceAlarms(true);
        const auto once = [](const QString& name) {
            TAlarm alarm = makeAlarm(name, Once, EncodeTime(10, 0));
            alarm.Day = 3;
            alarm.Month = 6;
            alarm.Year = 2024;
            alarm.StartFrom = -1;
            return alarm;
        };
        organizer.add(once(QStringLiteral("First")));
        organizer.add(once(QStringLiteral("Second")));
        // At 18:00 this daily alarm is not due in the 10:00:15 pass, so it stays in the list.
        organizer.add(makeAlarm(QStringLiteral("Daily stays"), Daily, EncodeTime(18, 0)));

        Clock::Set(at(2024, 6, 3, 10, 0, 15));
        organizer.scheduler().tmrAlarmsTimer();

        QStringList fired;
        for (TfrmPopup* popup : openWindows<TfrmPopup>())
            fired << popup->lblAlarmName->text();
        // Sorted, because the order in which the popups open is not checked.
        fired.sort();
        QCOMPARE(fired, (QStringList{QStringLiteral("First"), QStringLiteral("Second")}));
        QCOMPARE(organizer.alarms().count(), 1);
        QCOMPARE(organizer.alarms().at(0).Name, QStringLiteral("Daily stays"));
        // The page follows at once.
        QCOMPARE(organizer.page().SortedRows()->rowCount(), 1);
    }

    void withoutAutomaticDeletionAFiredOnceAlarmStays() {
        Organizer organizer;
        TAlarm alarm = makeAlarm(QStringLiteral("Kept"), Once, EncodeTime(10, 0));
        alarm.Day = 3;
        alarm.Month = 6;
        alarm.Year = 2024;
        TAlarm& record = organizer.add(alarm);
        Clock::Set(at(2024, 6, 3, 10, 0, 15));
        organizer.scheduler().tmrAlarmsTimer();
        QCOMPARE(organizer.alarms().count(), 1);
        // Without the setting the alarm stays, with the pass time as its LastTrigger.
        QCOMPARE(record.LastTrigger, at(2024, 6, 3, 10, 0, 15));
    }

    void aBrokenAlarmIsSkippedAndTheTimerGoesOn() {
        Organizer organizer;
        // 31 April cannot be placed: only a hand-edited file holds it.
        TAlarm broken = makeAlarm(QStringLiteral("Broken"), Once, EncodeTime(10, 0));
        broken.Day = 31;
        broken.Month = 4;
        broken.Year = 2024;
        organizer.add(broken);
        organizer.add(makeAlarm(QStringLiteral("Fine"), Daily));
        // The interval starts at 5000, so the check below shows the pass itself rescheduled the
        // timer, even though it met an alarm it could not place.
        organizer.scheduler().Timer()->setInterval(5000);

        Clock::Set(at(2024, 6, 3, 10, 0, 15));
        organizer.scheduler().tmrAlarmsTimer();

        QCOMPARE(openWindows<TfrmPopup>().size(), 1);
        QCOMPARE(openWindows<TfrmPopup>().first()->lblAlarmName->text(), QStringLiteral("Fine"));
        QVERIFY(organizer.scheduler().Timer()->isActive());
        // From 10:00:15 to 10:01:00 is 45000 ms, plus 25 ms, which lands the next pass just inside
        // the new minute.
        QCOMPARE(organizer.scheduler().Timer()->interval(), 45025); // just after 10:01
        QVERIFY(organizer.scheduler().Timer()->isSingleShot());
    }

    void thePassRunsWithTheWindowHiddenAndTheTimerItself() {
        Organizer organizer;
        organizer.add(makeAlarm(QStringLiteral("Hidden"), Daily));
        QVERIFY(!organizer.window().isVisible());
        Clock::Set(at(2024, 6, 3, 10, 0, 15));
        // The timer's own signal, as a minute passing would send it.
        organizer.scheduler().Timer()->setInterval(1);
        organizer.scheduler().Timer()->start();
        QTRY_COMPARE(openWindows<TfrmPopup>().size(), 1);
        TfrmPopup* popup = openWindows<TfrmPopup>().first();
        QVERIFY(popup->isWindow());
        // A top-level window with no parent and kept on top, so it shows even while the main
        // window is hidden.
        QVERIFY(!popup->parentWidget());
        QVERIFY(popup->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(popup->windowTitle(), QStringLiteral("Alarm Popup"));
        // After the pass the timer is reset to 45025 ms, 25 ms past 10:01.
        QCOMPARE(organizer.scheduler().Timer()->interval(), 45025); // just after 10:01
        QVERIFY(organizer.scheduler().Timer()->isActive());
    }

    // The next pass runs just after the next minute begins, wherever in the minute this one ran.
    void theNextPassComesJustAfterTheMinute_data() {
        QTest::addColumn<TDateTime>("now");
        QTest::addColumn<int>("msecs");
        // Milliseconds to the next minute plus 25, e.g. 10:00:59 gives 1000 + 25. On the minute it
        // gives a full 60000 + 25, not 25.
        QTest::newRow("mid-minute") << at(2024, 6, 3, 10, 0, 15) << 45025;
        QTest::newRow("on the minute") << at(2024, 6, 3, 10, 0) << 60025;
        QTest::newRow("a second before the next") << at(2024, 6, 3, 10, 0, 59) << 1025;
    }
    void theNextPassComesJustAfterTheMinute() {
        QFETCH(TDateTime, now);
        QFETCH(int, msecs);
        Organizer organizer;
        Clock::Set(now);
        // MsecsToNextPass works from the clock set above.
        QCOMPARE(organizer.scheduler().MsecsToNextPass(), msecs);
    }

    // With the real clock and the real timer: an alarm for the coming minute fires just after
    // that minute begins, not before it (this waits up to a minute).
    void anAlarmFiresJustAfterItsMinuteOnTheRealTimer() {
        Organizer organizer;
        QDateTime due = QDateTime::currentDateTime().addSecs(60);
        // Takes the next minute's start, e.g. 12:34:56.789 plus 60 s gives 12:35:56.789, and
        // removing 56.789 s gives 12:35:00.000.
        due = due.addMSecs(-(due.time().second() * 1000 + due.time().msec()));
        TAlarm alarm = makeAlarm(QStringLiteral("Egg timer"), Once,
                                 EncodeTime(due.time().hour(), due.time().minute()));
        alarm.Day = due.date().day();
        alarm.Month = due.date().month();
        alarm.Year = due.date().year();
        alarm.StartFrom = -1;
        TAlarm& record = organizer.add(alarm);

        // Start runs a pass at once, and with the due minute still ahead it opens nothing.
        organizer.scheduler().Start();
        QCOMPARE(openWindows<TfrmPopup>().size(), 0);
        // 65 s covers the wait of up to a minute plus the pass.
        QTRY_COMPARE_WITH_TIMEOUT(openWindows<TfrmPopup>().size(), 1, 65000);
        const qint64 firedAfterDue = due.msecsTo(ToQDateTime(record.LastTrigger));
        // The firing must come between 0 and 2 s after the minute begins: never early, and not a
        // pass later.
        QVERIFY2(firedAfterDue >= 0 && firedAfterDue < 2000,
                 qPrintable(QStringLiteral("fired %1 ms after its moment").arg(firedAfterDue)));
    }

    void anHourlyAlarmFiresEveryHour() {
        Organizer organizer;
        // Hourly at minute 30. Each pass at hour:30:05 fires and moves NextTrigger one hour on.
        TAlarm alarm = makeAlarm(QStringLiteral("Stretch"), Hourly, 0);
        alarm.Minute = 30;
        TAlarm& record = organizer.add(alarm);
        for (int hour : {14, 15}) {
            Clock::Set(at(2024, 6, 3, hour, 30, 5));
            organizer.scheduler().tmrAlarmsTimer();
            QCOMPARE(openWindows<TfrmPopup>().size(), 1);
            QCOMPARE(record.NextTrigger, at(2024, 6, 3, hour + 1, 30));
            closeAlarmWindows();
        }
    }

    void aRepeatingAlarmSwitchedBackOnFiresLateOnce() {
        // Switched off in the list before its Tuesday occurrence and on again on Wednesday.
        Organizer organizer;
        TAlarm alarm = makeAlarm(QStringLiteral("Plants"), Daily);
        alarm.LastTrigger = at(2024, 6, 3, 10, 0, 5);
        alarm.NextTrigger = at(2024, 6, 4, 10, 0);
        organizer.add(alarm);
        // Switched off through the page, the Tuesday 10:00:05 pass fires nothing.
        organizer.page().ToggleActive(0);
        Clock::Set(at(2024, 6, 4, 10, 0, 5));
        organizer.scheduler().tmrAlarmsTimer();
        QCOMPARE(openWindows<TfrmPopup>().size(), 0);

        Clock::Set(at(2024, 6, 5, 8, 0));
        // Switched on again on Wednesday at 8:00, the pass fires once, late, for Tuesday's 10:00.
        organizer.page().ToggleActive(0);
        organizer.scheduler().tmrAlarmsTimer();
        QCOMPARE(openWindows<TfrmPopup>().size(), 1);
        QVERIFY(
            openWindows<TfrmPopup>().first()->Text().startsWith(LateNotice(at(2024, 6, 4, 10, 0))));
    }

    void theDetailPanelShowsTheNewFiringAfterThePass() {
        Organizer organizer;
        organizer.add(makeAlarm(QStringLiteral("Shown"), Daily));
        // Selecting row 0 fills the detail panel, which shows "Never" before any firing.
        organizer.page().lvAlarms->setCurrentIndex(organizer.page().SortedRows()->index(0, 0));
        QCOMPARE(organizer.page().lblAlarmLast->text(), QStringLiteral("Never"));

        Clock::Set(at(2024, 6, 3, 10, 0, 15));
        organizer.scheduler().tmrAlarmsTimer();
        // Last firing shows as the system locale's short date and then the time, and Next shows
        // Tuesday's occurrence.
        QCOMPARE(organizer.page().lblAlarmLast->text(),
                 QLocale::system().toString(QDate(2024, 6, 3), QLocale::ShortFormat) +
                     QStringLiteral(" 10:00:15"));
        QCOMPARE(organizer.page().lblAlarmNext->text(),
                 QStringLiteral("Tuesday, 4 June 2024 at 10:00:00"));
    }
};

QTEST_MAIN(TestAlarmTimer)
#include "tst_alarm_timer.moc"
