/*
 * Checks how an appointment's reminder alarm is derived and kept in an alarm list.
 * FillReminderSchedule copies the appointment's schedule into an alarm moved back by a lead in
 * minutes and sets its next trigger. CreateReminderAlarm appends such an alarm,
 * UpdateReminderAlarm rewrites the first linked one, DeleteReminderAlarm removes it, and
 * HasReminderAlarm and FindReminderAlarm look it up. An alarm counts as linked when its source
 * type is the appointment kind and its source identifier matches the appointment's in any letter
 * case. Each test runs with the clock fixed at Wednesday 2024-05-08 12:00, so every expected next
 * trigger is a fixed date.
 */
#include "TestDates.h"
#include "TestEnvironment.h"

#include "alarms/NextTrigger.h"
#include "appointments/ReminderAlarm.h"
#include "storage/Clock.h"
#include "storage/IniEncoding.h"

#include <QRegularExpression>
#include <QtTest>

namespace {

// Seconds are printed too, so a schedule that keeps the appointment's seconds (13:50:30) reads
// differently from one that drops them.
QString timeText(double time) {
    return ToQTime(time).toString(QStringLiteral("HH:mm:ss"));
}

// The schedule fields of an alarm or appointment in one line, for readable comparisons.
template <class Record>
QString schedule(const Record& r) {
    // Fields print as plain numbers, so the expected strings use the kind codes these rows show: 0
    // daily, 1 work-daily, 2 weekly, 3 monthly, 4 yearly, 5 once, 6 hourly.
    return QStringLiteral("kind %1, day %2, weekday %3, month %4, year %5, at %6, minute %7")
        .arg(r.Type)
        .arg(r.Day)
        .arg(r.WeekDay)
        .arg(r.Month)
        .arg(r.Year)
        .arg(timeText(r.Time))
        .arg(r.Minute);
}

// The description holds a CRLF break so the reminder's prefixed notes can be compared exactly.
// StartFrom is the same for every appointment, which lets createReminderAlarm check that it is
// carried over.
TAppointment appointment(const QString& id, int kind, int day, int weekDay, int month, int year,
                         const QString& time, int minute = 0) {
    TAppointment a;
    a.UniqueID = id;
    a.Name = QStringLiteral("Dentist");
    a.Description = QStringLiteral("Bring the card.\r\nSecond floor.");
    a.Type = quint8(kind);
    a.Day = day;
    a.WeekDay = weekDay;
    a.Month = month;
    a.Year = year;
    a.Time = timeOfDay(time);
    a.Minute = minute;
    a.StartFrom = at("2024-05-01 08:00");
    return a;
}

// An alarm as the user may have changed it on the Alarms page.
TAlarm userChangedAlarm(int sourceType, const QString& sourceID, const QString& name) {
    // Every field differs from what a new reminder gets (inactive, three methods, a past trigger,
    // a message), so an update that overwrote any of them would show in the comparisons.
    TAlarm alarm;
    alarm.SourceType = sourceType;
    alarm.SourceID = sourceID;
    alarm.Name = name;
    alarm.Description = QStringLiteral("old notes");
    alarm.Type = Daily;
    alarm.Time = 0.5;
    alarm.Active = false;
    alarm.Methods = MethodSound | MethodEMail | MethodPopup;
    alarm.SoundOption = QStringLiteral("/home/me/ring.wav");
    alarm.EMailOption = QStringLiteral("me@example.org");
    alarm.EMailProgress = false;
    alarm.LastTrigger = at("2024-05-07 12:00");
    alarm.LastMessage = QStringLiteral("File \"/home/me/ring.wav\" not found.");
    alarm.NextTrigger = at("2024-05-08 12:00");
    alarm.StartFrom = at("2024-04-01 09:00");
    return alarm;
}

// The alarm's UniqueID is set to its list key, so idAt and the alarm's own identifier agree, as
// they do for created reminders.
void add(TAlarmList& list, const QString& id, TAlarm alarm) {
    alarm.UniqueID = id;
    list.append(id, std::make_unique<TAlarm>(std::move(alarm)));
}

} // namespace

class TestReminderAlarm : public QObject {
    Q_OBJECT

private slots:
    // A fresh environment per test and a fixed clock keep NextTrigger values independent of when
    // the tests run. Cleanup undoes both in reverse order.
    void init() {
        m_env = std::make_unique<TestEnvironment>();
        Clock::Set(at("2024-05-08 12:00"));
    }
    void cleanup() {
        Clock::Reset();
        m_env.reset();
    }

    void fillReminderSchedule_data();
    void fillReminderSchedule();
    void createReminderAlarm();
    void impossibleScheduleAddsNoReminder_data();
    void impossibleScheduleAddsNoReminder();
    void updateKeepsWhatTheUserAdded();
    void updateWithoutReminderChangesNothing();
    void failedUpdateLeavesReminderAsItWas();
    void deleteRemovesOnlyTheFirstReminder();
    void deleteWithoutReminderChangesNothing();
    void hasReminderAlarm_data();
    void hasReminderAlarm();

private:
    std::unique_ptr<TestEnvironment> m_env;
};

// Each row gives an appointment, a lead in minutes, whether its time is first read back through
// the file's text encoding, the expected schedule line and the expected next trigger.
void TestReminderAlarm::fillReminderSchedule_data() {
    QTest::addColumn<TAppointment>("source");
    QTest::addColumn<int>("lead");
    QTest::addColumn<bool>("timeFromFile");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("next");

    // Now is Wednesday 2024-05-08 12:00.
    // The minute moves back with the lead for every kind, though only Hourly uses it.
    QTest::newRow("weekly Monday 0:10, 15 minutes: Sunday 23:55")
        << appointment("A", Weekly, 0, 2, 0, 0, "00:10") << 15 << false
        << "kind 2, day 0, weekday 1, month 0, year 0, at 23:55:00, minute 45"
        << "2024-05-12 23:55";
    // Day 1 minus a day wraps to day 31, not to the previous month's length. The trigger is 31 May
    // because 31 May 08:00 is still ahead of now.
    QTest::newRow("monthly 1st 8:00, 1440 minutes: day 31 8:00")
        << appointment("A", Monthly, 1, 0, 0, 0, "08:00") << 1440 << false
        << "kind 3, day 31, weekday 0, month 0, year 0, at 08:00:00, minute 0"
        << "2024-05-31 08:00";
    // 2024 is a leap year, so the day before 1 March is 29 February, and the minute goes 0 − 20 →
    // 40.
    QTest::newRow("once 1 March 2024 0:10, 20 minutes: 29 February 23:50")
        << appointment("A", Once, 1, 0, 3, 2024, "00:10") << 20 << false
        << "kind 5, day 29, weekday 0, month 2, year 2024, at 23:50:00, minute 40"
        << "2024-02-29 23:50";
    // 1500 minutes is one day and 60 minutes. The whole day is dropped, leaving 09:00 − 1:00 =
    // 08:00, and today's 08:00 has passed, so the trigger is tomorrow.
    QTest::newRow("daily 9:00, 1500 minutes: daily 8:00")
        << appointment("A", Daily, 0, 0, 0, 0, "09:00") << 1500 << false
        << "kind 0, day 0, weekday 0, month 0, year 0, at 08:00:00, minute 0"
        << "2024-05-09 08:00";
    QTest::newRow("lead 0 keeps the appointment's own schedule")
        << appointment("A", Yearly, 24, 3, 12, 2023, "18:00", 7) << 0 << false
        << "kind 4, day 24, weekday 3, month 12, year 2023, at 18:00:00, minute 7"
        << "2024-12-24 18:00";
    // The time 00:00 goes back to 23:45 and the minute 10 − 15 wraps to 55. The trigger is the
    // coming :55 of the current hour, 12:55.
    QTest::newRow("hourly at 10, 15 minutes: minute 55")
        << appointment("A", Hourly, 0, 0, 0, 0, "00:00", 10) << 15 << false
        << "kind 6, day 0, weekday 0, month 0, year 0, at 23:45:00, minute 55"
        << "2024-05-08 12:55";
    // With 1565 minutes the time 12:00 goes back to 09:55 and the minute becomes 10 − 5 = 5, so
    // the trigger is 12:05 today.
    QTest::newRow("hourly drops whole days and hours of lead")
        << appointment("A", Hourly, 0, 0, 0, 0, "12:00", 10) << 1440 + 120 + 5 << false
        << "kind 6, day 0, weekday 0, month 0, year 0, at 09:55:00, minute 5"
        << "2024-05-08 12:05";
    // With 2910 minutes two days are dropped and 09:00 − 0:30 = 08:30. Thursday 9 May is the next
    // work day at that time.
    QTest::newRow("work-daily drops whole days of lead")
        << appointment("A", WorkDaily, 0, 0, 0, 0, "09:00") << 2 * 1440 + 30 << false
        << "kind 1, day 0, weekday 0, month 0, year 0, at 08:30:00, minute 30"
        << "2024-05-09 08:30";
    // Weekday 1 is Sunday here, and going back two days wraps to 6, Friday.
    QTest::newRow("weekly Sunday, two days: Friday")
        << appointment("A", Weekly, 0, 1, 0, 0, "09:00") << 2880 << false
        << "kind 2, day 0, weekday 6, month 0, year 0, at 09:00:00, minute 0"
        << "2024-05-10 09:00";
    QTest::newRow("monthly 1st 0:30, an hour: day 31 23:30")
        << appointment("A", Monthly, 1, 0, 0, 0, "00:30") << 60 << false
        << "kind 3, day 31, weekday 0, month 0, year 0, at 23:30:00, minute 0"
        << "2024-05-31 23:30";
    // Day 31 is stored as is. Placing it in February 2025 gives the 28th, because February 2024
    // has already passed and 2025 is not a leap year.
    QTest::newRow("yearly 1 March 0:10, 20 minutes: day 31 of February, clamped when placed")
        << appointment("A", Yearly, 1, 0, 3, 0, "00:10") << 20 << false
        << "kind 4, day 31, weekday 0, month 2, year 0, at 23:50:00, minute 40"
        << "2025-02-28 23:50";
    QTest::newRow("yearly 1 January, a day: 31 December")
        << appointment("A", Yearly, 1, 0, 1, 0, "09:00") << 1440 << false
        << "kind 4, day 31, weekday 0, month 12, year 0, at 09:00:00, minute 0"
        << "2024-12-31 09:00";
    // 2160 minutes is 36 hours, so 09:00 on 1 January 2025 goes back to 21:00 on 30 December 2024,
    // in the year before.
    QTest::newRow("once 1 January, a day and a half: the year before")
        << appointment("A", Once, 1, 0, 1, 2025, "09:00") << 2160 << false
        << "kind 5, day 30, weekday 0, month 12, year 2024, at 21:00:00, minute 0"
        << "2024-12-30 21:00";
    // After the round trip through the file's text, the time must still land at 00:00 on 1 March,
    // with the day unchanged.
    QTest::newRow("once 0:05 read back from the file, 5 minutes: midnight that day")
        << appointment("A", Once, 1, 0, 3, 2024, "00:05") << 5 << true
        << "kind 5, day 1, weekday 0, month 3, year 2024, at 00:00:00, minute 55"
        << "2024-03-01 00:00";
    QTest::newRow("seconds of the appointment's time are kept")
        << appointment("A", Daily, 0, 0, 0, 0, "14:00:30") << 10 << false
        << "kind 0, day 0, weekday 0, month 0, year 0, at 13:50:30, minute 50"
        << "2024-05-08 13:50";
    // A lead of −30 leaves weekday, time and minute as they were, the same as lead 0.
    QTest::newRow("a negative lead counts as none")
        << appointment("A", Weekly, 0, 2, 0, 0, "00:10") << -30 << false
        << "kind 2, day 0, weekday 2, month 0, year 0, at 00:10:00, minute 0"
        << "2024-05-13 00:10";
}

void TestReminderAlarm::fillReminderSchedule() {
    QFETCH(TAppointment, source);
    QFETCH(int, lead);
    QFETCH(bool, timeFromFile);
    QFETCH(QString, expected);
    QFETCH(QString, next);

    // The time goes through the float text encoding and back, so the reminder is computed from a
    // time as storage would return it.
    if (timeFromFile)
        source.Time = IniTextToFloat(FloatToIniText(source.Time));
    TAlarm alarm;
    // The alarm starts default-constructed, and only its schedule fields and NextTrigger are
    // compared.
    FillReminderSchedule(source, alarm, lead);
    QCOMPARE(schedule(alarm), expected);
    QCOMPARE(show(alarm.NextTrigger), next);
}

// The user's own alarm is copied before the create, so the test can prove that it is left
// untouched.
void TestReminderAlarm::createReminderAlarm() {
    TAlarmList list;
    add(list, "00000001", userChangedAlarm(SourceNone, QString(), "Own alarm"));
    const TAlarm own = list.at(0);

    const TAppointment a = appointment("0A0B0C0D", Weekly, 0, 2, 0, 0, "09:00");
    // Lead 10 on weekly Monday 09:00 gives Monday 08:50, and the first Monday after Wednesday 8
    // May is 13 May.
    QVERIFY(CreateReminderAlarm(list, a, 10));

    QCOMPARE(list.count(), 2);
    QVERIFY(list.at(0) == own);
    const TAlarm& r = list.at(1);
    QCOMPARE(r.SourceType, int(SourceAppointment));
    QCOMPARE(r.SourceID, a.UniqueID);
    QCOMPARE(r.Name, a.Name);
    // The appointment's notes follow a fixed heading line, joined by CRLF.
    QCOMPARE(r.Description, "Appointment notes are:\r\nBring the card.\r\nSecond floor.");
    QCOMPARE(schedule(r), "kind 2, day 0, weekday 2, month 0, year 0, at 08:50:00, minute 50");
    QCOMPARE(r.Active, true);
    QCOMPARE(r.StartFrom, a.StartFrom);
    // A new reminder gets only the popup method, empty options and message, e-mail progress on and
    // LastTrigger −1.
    QCOMPARE(r.Methods, quint8(MethodPopup));
    QVERIFY(r.SoundOption.isEmpty() && r.PopupOption.isEmpty() && r.EMailOption.isEmpty() &&
            r.EMailAttach.isEmpty() && r.EXEOption.isEmpty() && r.LastMessage.isEmpty());
    QCOMPARE(r.EMailProgress, true);
    QCOMPARE(r.LastTrigger, -1.0);
    QCOMPARE(show(r.NextTrigger), "2024-05-13 08:50");
    // The new identifier is eight uppercase hex digits. It is also the key the list stores it
    // under, and it differs from the existing alarm's key.
    QVERIFY(QRegularExpression("^[0-9A-F]{8}$").match(r.UniqueID).hasMatch());
    QCOMPARE(list.idAt(1), r.UniqueID);
    QVERIFY(r.UniqueID != list.idAt(0));
}

void TestReminderAlarm::impossibleScheduleAddsNoReminder_data() {
    QTest::addColumn<TAppointment>("source");
    QTest::addColumn<int>("lead");

    // Each row names a date or minute that cannot exist: 31 April, month 0, day 0, year 0 reached
    // by a one-day lead from 1 January of year 1, and minute 75.
    QTest::newRow("once on 31 April") << appointment("A", Once, 31, 0, 4, 2024, "09:00") << 10;
    QTest::newRow("once in month 0, a day before")
        << appointment("A", Once, 5, 0, 0, 2024, "09:00") << 1440;
    QTest::newRow("once on day 0") << appointment("A", Once, 0, 0, 5, 2024, "09:00") << 5;
    QTest::newRow("once before year 1") << appointment("A", Once, 1, 0, 1, 1, "09:00") << 1440;
    QTest::newRow("hourly at minute 75") << appointment("A", Hourly, 0, 0, 0, 0, "00:00", 75) << 5;
}

void TestReminderAlarm::impossibleScheduleAddsNoReminder() {
    QFETCH(TAppointment, source);
    QFETCH(int, lead);

    TAlarmList list;
    add(list, "00000001", userChangedAlarm(SourceNone, QString(), "Own alarm"));
    // A failed create returns false and appends nothing, so only the user's own alarm remains and
    // no reminder can be found.
    QVERIFY(!CreateReminderAlarm(list, source, lead));
    QCOMPARE(list.count(), 1);
    QVERIFY(!HasReminderAlarm(list, source));
}

// Three alarms share the appointment's identifier: a task's alarm, the reminder and a second
// appointment-linked copy. Only the reminder at index 1 may change.
void TestReminderAlarm::updateKeepsWhatTheUserAdded() {
    TAlarmList list;
    add(list, "00000001", userChangedAlarm(SourceTask, "0A0B0C0D", "A task's alarm"));
    add(list, "00000002", userChangedAlarm(SourceAppointment, "0A0B0C0D", "Old name"));
    add(list, "00000003", userChangedAlarm(SourceAppointment, "0A0B0C0D", "A second copy"));
    const TAlarm taskAlarm = list.at(0);
    const TAlarm before = list.at(1);
    const TAlarm secondCopy = list.at(2);

    TAppointment a = appointment("0A0B0C0D", Monthly, 1, 0, 0, 0, "08:00");
    a.Name = QStringLiteral("Board meeting");
    a.Description = QStringLiteral("Agenda attached");
    QVERIFY(UpdateReminderAlarm(list, a, 1440));

    QCOMPARE(list.count(), 3);
    const TAlarm& r = list.at(1);
    QCOMPARE(r.Name, "Board meeting");
    QCOMPARE(r.Description, "Appointment notes are:\r\nAgenda attached");
    // Active is switched back on, although the user had turned it off.
    QCOMPARE(r.Active, true);
    QCOMPARE(r.SourceType, int(SourceAppointment));
    QCOMPARE(r.SourceID, a.UniqueID);
    QCOMPARE(schedule(r), "kind 3, day 31, weekday 0, month 0, year 0, at 08:00:00, minute 0");
    QCOMPARE(show(r.NextTrigger), "2024-05-31 08:00");

    // What the user set on the Alarms page and the firing history stay.
    QCOMPARE(r.Methods, before.Methods);
    QCOMPARE(r.SoundOption, before.SoundOption);
    QCOMPARE(r.EMailOption, before.EMailOption);
    QCOMPARE(r.EMailProgress, before.EMailProgress);
    QCOMPARE(r.LastTrigger, before.LastTrigger);
    QCOMPARE(r.LastMessage, before.LastMessage);
    // StartFrom stays the alarm's own rather than taking the appointment's.
    QCOMPARE(r.StartFrom, before.StartFrom);
    QCOMPARE(r.UniqueID, before.UniqueID);

    // Only the first reminder is the appointment's; a task alarm under the same identifier is
    // not a reminder.
    QVERIFY(list.at(0) == taskAlarm);
    QVERIFY(list.at(2) == secondCopy);
}

void TestReminderAlarm::updateWithoutReminderChangesNothing() {
    TAlarmList list;
    add(list, "00000001", userChangedAlarm(SourceTask, "0A0B0C0D", "A task's alarm"));
    const TAlarm before = list.at(0);
    // The only alarm with this identifier belongs to a task, so there is no reminder to update and
    // the call returns false.
    QVERIFY(!UpdateReminderAlarm(list, appointment("0A0B0C0D", Daily, 0, 0, 0, 0, "09:00"), 5));
    QCOMPARE(list.count(), 1);
    QVERIFY(list.at(0) == before);
}

void TestReminderAlarm::failedUpdateLeavesReminderAsItWas() {
    TAlarmList list;
    add(list, "00000002", userChangedAlarm(SourceAppointment, "0A0B0C0D", "Old name"));
    const TAlarm before = list.at(0);
    // 31 April cannot be scheduled, so the update fails and the alarm keeps its old name as well
    // as its schedule.
    TAppointment a = appointment("0A0B0C0D", Once, 31, 0, 4, 2024, "09:00");
    a.Name = QStringLiteral("New name");
    QVERIFY(!UpdateReminderAlarm(list, a, 10));
    QVERIFY(list.at(0) == before);
}

// The task alarm and another appointment's reminder must survive. Of the two linked copies only
// the earlier is removed, and the later one moves up to index 1.
void TestReminderAlarm::deleteRemovesOnlyTheFirstReminder() {
    TAlarmList list;
    add(list, "00000001", userChangedAlarm(SourceTask, "0A0B0C0D", "A task's alarm"));
    add(list, "00000002", userChangedAlarm(SourceAppointment, "0A0B0C0D", "With actions"));
    add(list, "00000003", userChangedAlarm(SourceAppointment, "0A0B0C0D", "A second copy"));
    add(list, "00000004", userChangedAlarm(SourceAppointment, "99999999", "Another's"));

    const TAppointment a = appointment("0A0B0C0D", Daily, 0, 0, 0, 0, "09:00");
    QVERIFY(DeleteReminderAlarm(list, a));
    QCOMPARE(list.count(), 3);
    QCOMPARE(list.idAt(0), "00000001");
    QCOMPARE(list.idAt(1), "00000003");
    QCOMPARE(list.idAt(2), "00000004");
    // The copy is now the first match.
    QCOMPARE(FindReminderAlarm(list, a), 1);
}

void TestReminderAlarm::deleteWithoutReminderChangesNothing() {
    TAlarmList list;
    add(list, "00000001", userChangedAlarm(SourceTask, "0A0B0C0D", "A task's alarm"));
    add(list, "00000002", userChangedAlarm(SourceAppointment, "99999999", "Another's"));
    // No alarm is both appointment-linked and under this identifier, so delete returns false and
    // keeps the order.
    QVERIFY(!DeleteReminderAlarm(list, appointment("0A0B0C0D", Daily, 0, 0, 0, 0, "09:00")));
    QCOMPARE(list.count(), 2);
    QCOMPARE(list.idAt(0), "00000001");
    QCOMPARE(list.idAt(1), "00000002");
}

// Each row puts one linked alarm after an unlinked one and varies its source type and identifier.
// A match needs the appointment kind and the identifier in any letter case.
void TestReminderAlarm::hasReminderAlarm_data() {
    QTest::addColumn<int>("sourceType");
    QTest::addColumn<QString>("sourceID");
    QTest::addColumn<bool>("has");

    QTest::newRow("its reminder") << int(SourceAppointment) << "0A0B0C0D" << true;
    QTest::newRow("identifier in other letter case")
        << int(SourceAppointment) << "0a0b0c0d" << true;
    QTest::newRow("another appointment's reminder")
        << int(SourceAppointment) << "0A0B0C0E" << false;
    QTest::newRow("a task alarm under the same identifier")
        << int(SourceTask) << "0A0B0C0D" << false;
    QTest::newRow("a note alarm under the same identifier")
        << int(SourceNote) << "0A0B0C0D" << false;
}

void TestReminderAlarm::hasReminderAlarm() {
    QFETCH(int, sourceType);
    QFETCH(QString, sourceID);
    QFETCH(bool, has);

    const TAppointment a = appointment("0A0B0C0D", Daily, 0, 0, 0, 0, "09:00");
    TAlarmList list;
    // An empty list has no reminder.
    QVERIFY(!HasReminderAlarm(list, a));
    add(list, "00000001", userChangedAlarm(SourceNone, QString(), "Own alarm"));
    add(list, "00000002", userChangedAlarm(sourceType, sourceID, "Linked"));
    QCOMPARE(HasReminderAlarm(list, a), has);
    // A match is always the second alarm, so Find returns 1, or −1 when there is none.
    QCOMPARE(FindReminderAlarm(list, a), has ? 1 : -1);
}

// Runs the test class without a GUI application object.
QTEST_GUILESS_MAIN(TestReminderAlarm)
#include "tst_reminder_alarm.moc"
