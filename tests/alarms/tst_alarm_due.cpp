/*
 * Checks CheckAlarmDue and TriggerAlarm against a clock set by hand through Clock::Set. Each
 * passes_data row pairs an alarm built as the editor builds it with a list of passes. passes()
 * walks those passes in order on one copy of the alarm, applies the user's step, compares the
 * verdict, and on any verdict but not due fires the alarm with an action that only records its
 * arguments. It then compares the time shown, the next trigger and LastTrigger. The remaining
 * slots call TriggerAlarm directly: what it restores or keeps when the action changes the record
 * or throws, what it shows without a stored next trigger, that an impossible date raises
 * ConversionError before anything changes, and what it returns when the record is gone.
 */
#include "TestDates.h"
#include "TestEnvironment.h"

#include "alarms/AlarmDue.h"
#include "alarms/NextTrigger.h"
#include "storage/Clock.h"
#include "storage/DataFileError.h"

#include <QtTest>

namespace {

// Turns a verdict into the same words the Pass rows use, so a failed QCOMPARE prints readable text
// rather than an enum value.
QString verdict(AlarmDue due) {
    switch (due) {
    case NotDue:
        return QStringLiteral("not due");
    case DueLate:
        return QStringLiteral("late");
    case DueOnTime:
        return QStringLiteral("on time");
    }
    // Reached only for a value outside the three enumerators; "?" matches no expected verdict, so
    // such a value fails the comparison.
    return QStringLiteral("?");
}

// An alarm as the editor makes it at the moment created: never fired, its next trigger
// computed from then, checked from then on (Once alarms at once).
TAlarm madeInEditor(int kind, const QString& created, const QString& time, int day = 0,
                    int month = 0, int year = 0, int minute = 0) {
    TAlarm a;
    a.Name = QStringLiteral("Stand-up");
    a.Type = quint8(kind);
    a.Time = timeOfDay(time);
    a.Day = day;
    a.Month = month;
    a.Year = year;
    a.Minute = minute;
    a.Active = true;
    a.Methods = MethodPopup;
    // The never-fired value that the first-day rows rely on: with it, a time missed on the
    // creation day is not late until after midnight.
    a.LastTrigger = -1.0;
    // Computed before the caller can change any field, so a row that alters the schedule
    // afterwards, as the weekly one does with WeekDay, has to compute NextTrigger again itself.
    a.NextTrigger = ComputeNextTrigger(a, at(created));
    a.StartFrom = kind == Once ? -1.0 : at(created);
    return a;
}

// What the user does just before a pass.
enum UserStep {
    Nothing,
    SwitchOff,      // the list's check box or the editor
    EnableInEditor, // the editor recomputes the next trigger from now
    CheckInTheList, // the list's check box changes Active only
};

// One pass of the alarm check at a moment: its verdict and, when it fires, the time that late
// notices show and the next trigger afterwards.
struct Pass {
    QString moment;
    // The expected verdict, spelled as verdict() spells it.
    QString due;
    // Expected scheduled time handed to the action, then the next trigger afterwards; left empty
    // where nothing fires, since passes() stops comparing at a not due verdict.
    QString shown = {};
    QString next = {};
    // Applied after the clock is set to moment and before the check, so EnableInEditor computes
    // from the pass's own moment.
    UserStep before = Nothing;
};

} // namespace

// Registers Pass with the meta-type system so QList<Pass> can serve as a test data column.
Q_DECLARE_METATYPE(Pass)

class TestAlarmDue : public QObject {
    Q_OBJECT

private slots:
    // Runs before every data row as well as every slot, so each row gets its own environment.
    void init() { m_env = std::make_unique<TestEnvironment>(); }
    // Puts the clock back so no simulated moment carries into the next row or slot.
    void cleanup() {
        Clock::Reset();
        m_env.reset();
    }

    void passes_data();
    void passes();
    void triggerKeepsTheRecordsSettings();
    void failingActionsStillCompleteTheFiring();
    void scheduledTimeWithoutStoredNextTrigger();
    void impossibleScheduleRaisesAndChangesNothing();
    void triggerLeavesARecordThatLeftItsList();

private:
    std::unique_ptr<TestEnvironment> m_env;
};

void TestAlarmDue::passes_data() {
    QTest::addColumn<TAlarm>("alarm");
    QTest::addColumn<QList<Pass>>("passes");

    // Daily at 10:00, the window runs from 10:00:00 to 10:01:00. The pass at 10:00:20 fires and
    // moves the next trigger a day on, so the passes at 10:00:50 and 10:01:20 find nothing due.
    QTest::newRow("on time from its moment to a minute after, never early, not twice")
        << madeInEditor(Daily, "2024-05-06 08:00", "10:00")
        << QList<Pass>{{"2024-05-06 09:58:20", "not due"},
                       {"2024-05-06 09:59:55", "not due"},
                       {"2024-05-06 10:00:20", "on time", "2024-05-06 10:00", "2024-05-07 10:00"},
                       {"2024-05-06 10:00:50", "not due"},
                       {"2024-05-06 10:01:20", "not due"},
                       {"2024-05-07 10:00:20", "on time", "2024-05-07 10:00", "2024-05-08 10:00"}};

    TAlarm mondays = madeInEditor(Weekly, "2024-05-05 20:00", "10:00");
    // The editor test stores Tuesday as WeekDay 3, so 2 is Monday. NextTrigger was computed before
    // this field was set, hence the recomputation on the next line.
    mondays.WeekDay = 2;
    mondays.NextTrigger = ComputeNextTrigger(mondays, at("2024-05-05 20:00"));
    // Both ends count: 09:59:59.999 is a millisecond early and not due, 10:00:00.000 is on time,
    // and a week later 10:01:00.000, the window's last instant, is still on time.
    QTest::newRow("the window's ends are inside it")
        << mondays
        << QList<Pass>{
               {"2024-05-06 09:59:59.999", "not due"},
               {"2024-05-06 10:00:00.000", "on time", "2024-05-06 10:00", "2024-05-13 10:00"},
               {"2024-05-13 10:01:00.000", "on time", "2024-05-13 10:00", "2024-05-20 10:00"}};

    // 10:01:00.001 is past the window, yet the alarm stays not due for the rest of that day. The
    // first pass after midnight reports it late, showing the missed 10:00 and moving on to the new
    // day's 10:00.
    QTest::newRow("a pass a millisecond after the window misses it until midnight")
        << madeInEditor(Daily, "2024-05-06 08:00", "10:00")
        << QList<Pass>{{"2024-05-06 10:01:00.001", "not due"},
                       {"2024-05-06 23:59:30", "not due"},
                       {"2024-05-07 00:00:30", "late", "2024-05-06 10:00", "2024-05-07 10:00"}};

    // Created at 08:00 and never fired, so even at 11:00:10 the missed 10:00 is not late. In the
    // next row an earlier firing makes the same kind of miss late within the hour.
    QTest::newRow("never fired and missed on its first day: late only after midnight")
        << madeInEditor(Daily, "2024-05-06 08:00", "10:00")
        << QList<Pass>{{"2024-05-06 08:59:30", "not due"},
                       {"2024-05-06 11:00:10", "not due"},
                       {"2024-05-06 23:58:30", "not due"},
                       {"2024-05-07 00:00:30", "late", "2024-05-06 10:00", "2024-05-07 10:00"},
                       {"2024-05-07 00:01:30", "not due"},
                       {"2024-05-07 10:00:40", "on time", "2024-05-07 10:00", "2024-05-08 10:00"}};

    // Fired Monday at 10:00, so on Tuesday a pass at 11:00:05 reports the missed 10:00 as late at
    // once and moves on to Wednesday's 10:00.
    QTest::newRow("fired on Monday, closed over Tuesday's time: late at once on Tuesday")
        << madeInEditor(Daily, "2024-05-05 20:00", "10:00")
        << QList<Pass>{{"2024-05-06 10:00:20", "on time", "2024-05-06 10:00", "2024-05-07 10:00"},
                       {"2024-05-07 08:59:20", "not due"},
                       {"2024-05-07 11:00:05", "late", "2024-05-07 10:00", "2024-05-08 10:00"},
                       {"2024-05-07 11:01:05", "not due"},
                       {"2024-05-08 10:00:50", "on time", "2024-05-08 10:00", "2024-05-09 10:00"}};

    // For a Once alarm the shown time and the next trigger are the same 10:00. The next trigger
    // stays there after firing, and no later pass, not even one a year on, fires it again.
    QTest::newRow("a once alarm whose time passed while closed fires once, late")
        << madeInEditor(Once, "2024-05-05 20:00", "10:00", 6, 5, 2024)
        << QList<Pass>{{"2024-05-06 12:30", "late", "2024-05-06 10:00", "2024-05-06 10:00"},
                       {"2024-05-06 12:31", "not due"},
                       {"2024-05-07 09:59:30", "not due"},
                       {"2025-05-06 10:00", "not due"}};

    // The pass at 10:00:50, still inside the window, finds the alarm fired already.
    QTest::newRow("a once alarm fires once, on time")
        << madeInEditor(Once, "2024-05-05 20:00", "10:00", 6, 5, 2024)
        << QList<Pass>{{"2024-05-06 09:58:30", "not due"},
                       {"2024-05-06 09:59:30", "not due"},
                       {"2024-05-06 10:00:30", "on time", "2024-05-06 10:00", "2024-05-06 10:00"},
                       {"2024-05-06 10:00:50", "not due"},
                       {"2024-05-06 10:01:30", "not due"},
                       {"2024-05-06 11:00", "not due"}};

    // Start-from is set after madeInEditor, so NextTrigger stays at the first day's 10:00. Once
    // start-from has passed, the late notice shows that stored time. The next trigger skips the
    // second day's 10:00, already over at 12:00:30, and goes to the third day's.
    TAlarm startsLater = madeInEditor(Daily, "2024-05-06 08:00", "10:00");
    startsLater.StartFrom = at("2024-05-07 12:00");
    QTest::newRow("start-from in the future: neither on time nor late until then")
        << startsLater
        << QList<Pass>{{"2024-05-06 09:59:30", "not due"},
                       {"2024-05-07 00:00:30", "not due"},
                       {"2024-05-07 09:59:30", "not due"},
                       {"2024-05-07 12:00:30", "late", "2024-05-06 10:00", "2024-05-08 10:00"}};

    TAlarm onceStartsLater = madeInEditor(Once, "2024-05-05 20:00", "10:00", 6, 5, 2024);
    onceStartsLater.StartFrom = at("2024-05-06 12:00");
    QTest::newRow("start-from in the future holds a once alarm back too")
        << onceStartsLater
        << QList<Pass>{{"2024-05-06 09:59:30", "not due"},
                       {"2024-05-06 11:00", "not due"},
                       {"2024-05-06 12:00:30", "late", "2024-05-06 10:00", "2024-05-06 10:00"}};

    TAlarm disabled = madeInEditor(Daily, "2024-05-05 20:00", "10:00");
    // Inactive from the start, so neither the scheduled times nor the days after them produce a
    // verdict.
    disabled.Active = false;
    QTest::newRow("a disabled alarm never fires and is never late")
        << disabled
        << QList<Pass>{{"2024-05-06 09:59:30", "not due"},
                       {"2024-05-07 00:00:30", "not due"},
                       {"2024-05-08 09:59:30", "not due"},
                       {"2024-05-08 12:00", "not due"}};

    // Switched off at 12:00, then enabled in the editor at 08:00 two days later, which recomputes
    // NextTrigger from that moment. The 10:00 missed on the second day is therefore never
    // reported.
    QTest::newRow("enabled again in the editor: missed occurrences are not reported")
        << madeInEditor(Daily, "2024-05-05 20:00", "10:00")
        << QList<Pass>{{"2024-05-06 10:00:20", "on time", "2024-05-06 10:00", "2024-05-07 10:00"},
                       {"2024-05-06 12:00", "not due", "", "", SwitchOff},
                       {"2024-05-07 09:59:30", "not due"},
                       {"2024-05-08 08:00", "not due", "", "", EnableInEditor},
                       {"2024-05-08 10:00:30", "on time", "2024-05-08 10:00", "2024-05-09 10:00"}};

    // The check box leaves NextTrigger at the second day's 10:00. The first pass after
    // re-enabling, at 08:00 on the third day, is late showing that time, then moves to the third
    // day's 10:00, which fires on time.
    QTest::newRow("switched on again with the list's check box: late once, showing the stored time")
        << madeInEditor(Daily, "2024-05-05 20:00", "10:00")
        << QList<Pass>{
               {"2024-05-06 10:00:20", "on time", "2024-05-06 10:00", "2024-05-07 10:00"},
               {"2024-05-06 12:00", "not due", "", "", SwitchOff},
               {"2024-05-07 09:59:30", "not due"},
               {"2024-05-08 08:00", "late", "2024-05-07 10:00", "2024-05-08 10:00", CheckInTheList},
               {"2024-05-08 08:01", "not due"},
               {"2024-05-08 10:00:30", "on time", "2024-05-08 10:00", "2024-05-09 10:00"}};

    // Off at 09:00 and on at 09:01 leave NextTrigger at 10:00, still ahead, so the 10:00:30 pass
    // is on time.
    QTest::newRow("switched off and on again within the minute: nothing missed, nothing late")
        << madeInEditor(Daily, "2024-05-05 20:00", "10:00")
        << QList<Pass>{{"2024-05-06 09:00", "not due", "", "", SwitchOff},
                       {"2024-05-06 09:01", "not due", "", "", CheckInTheList},
                       {"2024-05-06 10:00:30", "on time", "2024-05-06 10:00", "2024-05-07 10:00"}};

    // Hourly with Minute 30: each firing at half past moves the next trigger one hour on, and a
    // pass a minute later finds nothing due.
    QTest::newRow("an hourly alarm fires every hour")
        << madeInEditor(Hourly, "2024-05-06 14:00", "00:00", 0, 0, 0, 30)
        << QList<Pass>{{"2024-05-06 14:30:40", "on time", "2024-05-06 14:30", "2024-05-06 15:30"},
                       {"2024-05-06 14:30:55", "not due"},
                       {"2024-05-06 15:30:40", "on time", "2024-05-06 15:30", "2024-05-06 16:30"},
                       {"2024-05-06 16:30:40", "on time", "2024-05-06 16:30", "2024-05-06 17:30"},
                       {"2024-05-06 16:31:40", "not due"}};

    // 15:30 and 16:30 pass unchecked. The pass at 17:05 gives a single late notice showing the
    // stored 15:30, not the latest miss, and moves the next trigger to 17:30.
    QTest::newRow("an hourly alarm missed by a sleeping machine is late")
        << madeInEditor(Hourly, "2024-05-06 14:00", "00:00", 0, 0, 0, 30)
        << QList<Pass>{{"2024-05-06 14:30:40", "on time", "2024-05-06 14:30", "2024-05-06 15:30"},
                       {"2024-05-06 17:05", "late", "2024-05-06 15:30", "2024-05-06 17:30"},
                       {"2024-05-06 17:30:40", "on time", "2024-05-06 17:30", "2024-05-06 18:30"}};
}

void TestAlarmDue::passes() {
    // A local copy that every pass changes in turn, so each pass sees what the firings and user
    // steps before it left.
    QFETCH(TAlarm, alarm);
    QFETCH(QList<Pass>, passes);

    for (const Pass& pass : passes) {
        // Set first so that EnableInEditor, which reads Clock::Now(), computes from this pass's
        // moment.
        Clock::Set(at(pass.moment));
        switch (pass.before) {
        case Nothing:
            break;
        case SwitchOff:
            alarm.Active = false;
            break;
        case EnableInEditor:
            alarm.Active = true;
            alarm.NextTrigger = ComputeNextTrigger(alarm, Clock::Now());
            break;
        case CheckInTheList:
            alarm.Active = true;
            break;
        }

        const AlarmDue due = CheckAlarmDue(alarm);
        // The moment goes into both sides so a failure message names the pass that went wrong.
        QCOMPARE(pass.moment + ": " + verdict(due), pass.moment + ": " + pass.due);
        // A not-due pass calls nothing, so the alarm reaches the next pass unchanged.
        if (due == NotDue)
            continue;

        bool firedLate = false;
        TDateTime shown = 0;
        // The late flag comes from the verdict; the action only records what TriggerAlarm hands
        // it.
        TriggerAlarm(alarm, due == DueLate, [&](TAlarm&, bool late, TDateTime scheduled) {
            firedLate = late;
            shown = scheduled;
        });
        QCOMPARE(firedLate, due == DueLate);
        QCOMPARE(pass.moment + " shows " + show(shown), pass.moment + " shows " + pass.shown);
        QCOMPARE(pass.moment + " then " + show(alarm.NextTrigger),
                 pass.moment + " then " + pass.next);
        // LastTrigger is the moment of the pass, not the scheduled time: a firing at 10:00:20
        // stores 10:00:20.
        QCOMPARE(show(alarm.LastTrigger), show(at(pass.moment)));
    }
}

void TestAlarmDue::triggerKeepsTheRecordsSettings() {
    Clock::Set(at("2024-05-06 09:59:20"));
    TAlarm alarm = madeInEditor(Daily, "2024-05-06 08:00", "10:00");
    alarm.Methods = MethodSound;
    alarm.PopupOption = QString();
    alarm.LastMessage = QStringLiteral("an old failure");

    QString messageSeen;
    TriggerAlarm(alarm, true, [&](TAlarm& a, bool, TDateTime) {
        // Read as the action starts; the expected empty string shows that the old failure text is
        // cleared before the action runs.
        messageSeen = a.LastMessage;
        // What the sound action does when the file is missing.
        a.Methods |= MethodPopup;
        a.PopupOption = QStringLiteral("\r\nThe sound could not be played.");
        a.LastMessage = QStringLiteral("File \"ring.wav\" not found.");
    });

    QCOMPARE(messageSeen, QString());
    // Methods and PopupOption come back as they were before the action, while the LastMessage the
    // action wrote stays.
    QCOMPARE(alarm.Methods, quint8(MethodSound));
    QCOMPARE(alarm.PopupOption, QString());
    QCOMPARE(alarm.LastMessage, "File \"ring.wav\" not found.");
    // The trigger ran 40 seconds before the 10:00 time, yet LastTrigger is the clock's 09:59:20
    // and the next trigger still moves to the following day's 10:00.
    QCOMPARE(show(alarm.LastTrigger), "2024-05-06 09:59:20.000");
    QCOMPARE(show(alarm.NextTrigger), "2024-05-07 10:00");
}

void TestAlarmDue::failingActionsStillCompleteTheFiring() {
    Clock::Set(at("2024-05-06 09:59:20"));
    TAlarm alarm = madeInEditor(Daily, "2024-05-06 08:00", "10:00");
    alarm.Methods = MethodEMail;
    alarm.PopupOption = QStringLiteral("kept");

    auto failing = [](TAlarm& a, bool, TDateTime) {
        a.Methods |= MethodPopup;
        a.PopupOption = QStringLiteral("notice");
        a.LastMessage = QStringLiteral("Can execute: \"x\"");
        throw std::runtime_error("the action failed");
    };
    // Called without expecting an exception, so the test only gets past here if TriggerAlarm
    // absorbs the throw; the restore and the move to the next day still happen.
    TriggerAlarm(alarm, false, failing);
    QCOMPARE(alarm.Methods, quint8(MethodEMail));
    QCOMPARE(alarm.PopupOption, "kept");
    QCOMPARE(alarm.LastMessage, "Can execute: \"x\"");
    QCOMPARE(show(alarm.NextTrigger), "2024-05-07 10:00");

    // Any error at all, not only the standard ones.
    Clock::Set(at("2024-05-07 09:59:20"));
    // A thrown int, outside the std::exception family, is absorbed the same way, and the Methods
    // it zeroed are restored.
    TriggerAlarm(alarm, false, [](TAlarm& a, bool, TDateTime) {
        a.Methods = 0;
        throw 42;
    });
    QCOMPARE(alarm.Methods, quint8(MethodEMail));
    QCOMPARE(show(alarm.NextTrigger), "2024-05-08 10:00");
}

// Without a stored next trigger, late notices show the occurrence computed from now.
void TestAlarmDue::scheduledTimeWithoutStoredNextTrigger() {
    TAlarm alarm = madeInEditor(Once, "2024-05-05 20:00", "10:00", 6, 5, 2024);
    // 0 counts as no stored next trigger; the shown time is then the Once date's 10:00.
    alarm.NextTrigger = 0;
    Clock::Set(at("2024-05-06 12:30"));
    QCOMPARE(verdict(CheckAlarmDue(alarm)), "late");
    TDateTime shown = 0;
    TriggerAlarm(alarm, true, [&](TAlarm&, bool, TDateTime scheduled) { shown = scheduled; });
    QCOMPARE(show(shown), "2024-05-06 10:00");

    TAlarm daily = madeInEditor(Daily, "2024-05-06 08:00", "10:00");
    // -1 counts the same way for a daily alarm: at 10:00:20 the shown time is that day's 10:00.
    daily.NextTrigger = -1;
    Clock::Set(at("2024-05-06 10:00:20"));
    QCOMPARE(verdict(CheckAlarmDue(daily)), "on time");
    TriggerAlarm(daily, false, [&](TAlarm&, bool, TDateTime scheduled) { shown = scheduled; });
    QCOMPARE(show(shown), "2024-05-06 10:00");
}

void TestAlarmDue::impossibleScheduleRaisesAndChangesNothing() {
    Clock::Set(at("2024-05-06 12:00"));
    TAlarm alarm = madeInEditor(Daily, "2024-05-05 20:00", "10:00");
    alarm.Type = Once;
    // Day 31 of month 4 does not exist, so computing an occurrence for it fails.
    alarm.Day = 31;
    alarm.Month = 4;
    alarm.Year = 2024;
    QVERIFY_THROWS_EXCEPTION(ConversionError, CheckAlarmDue(alarm));

    // A full copy, compared with == at the end to show that no field changed before the throw.
    const TAlarm before = alarm;
    bool ran = false;
    QVERIFY_THROWS_EXCEPTION(
        ConversionError, TriggerAlarm(alarm, true, [&](TAlarm&, bool, TDateTime) { ran = true; }));
    // The throw comes before the action runs.
    QVERIFY(!ran);
    QVERIFY(alarm == before);
}

// The actions may let the user delete the alarm; what is restored afterwards must not be
// written into a record that has left its list.
void TestAlarmDue::triggerLeavesARecordThatLeftItsList() {
    Clock::Set(at("2024-05-06 09:59:20"));
    TAlarm alarm = madeInEditor(Daily, "2024-05-06 08:00", "10:00");
    alarm.Methods = MethodSound;
    bool gone = false;
    TAlarm* back = TriggerAlarm(
        alarm, false,
        [&](TAlarm& a, bool, TDateTime) {
            a.Methods |= MethodPopup;
            a.PopupOption = QStringLiteral("notice");
            gone = true;
        },
        [&]() -> TAlarm* { return gone ? nullptr : &alarm; });
    // With no record to go back to, TriggerAlarm returns nullptr and restores nothing, so the
    // action's Methods and PopupOption stay in the old object.
    QCOMPARE(back, nullptr);
    QCOMPARE(alarm.Methods, quint8(MethodSound | MethodPopup));
    QCOMPARE(alarm.PopupOption, "notice");
}

// No widgets are used here, so a core application suffices.
QTEST_GUILESS_MAIN(TestAlarmDue)
#include "tst_alarm_due.moc"
