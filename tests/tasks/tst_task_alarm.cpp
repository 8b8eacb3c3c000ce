/*
 * Tests the task-alarm helpers against a fixed clock: how WorkRemainingHours turns a task's
 * estimate and completion into whole hours, how FillTaskAlarm places a Once alarm that many hours
 * before the due date (minus hours before) and writes its description, and how Create, Update,
 * Delete, Has and FindTaskAlarm find the single alarm linked to a task through SourceType and
 * SourceID. Each test gets a new TestEnvironment and a clock set to 1 June 2024 12:00 in init, and
 * both are undone in cleanup.
 */
#include "TestDates.h"
#include "TestEnvironment.h"

#include "storage/Clock.h"
#include "tasks/TaskAlarm.h"
#include "tasks/WorkRemaining.h"

#include <QRegularExpression>
#include <QtTest>

namespace {

// Where a Once alarm's schedule places it, from its own fields.
QString onceMoment(const TAlarm& alarm) {
    // Joins the alarm's Year, Month and Day into a date value and adds the Time fraction, so
    // seconds in Time show up in the text.
    return show(FromQDate(QDate(alarm.Year, alarm.Month, alarm.Day)) + alarm.Time);
}

TTask task(const QString& id, const QString& due, int estDays, double estTime, int completed) {
    TTask t;
    t.UniqueID = id;
    t.Name = QStringLiteral("Quarterly report");
    // The CRLF line break in the description comes back unchanged at the end of the alarm's
    // description.
    t.Description = QStringLiteral("Call the supplier.\r\nAsk for the figures.");
    t.DueDate = at(due);
    t.EstDays = estDays;
    t.EstTime = estTime;
    t.Completed = quint8(completed);
    return t;
}

// Every field is set away from its default, so the tests can tell which fields an update
// overwrites and which it keeps.
TAlarm userChangedAlarm(int sourceType, const QString& sourceID, const QString& name) {
    TAlarm alarm;
    alarm.SourceType = sourceType;
    alarm.SourceID = sourceID;
    alarm.Name = name;
    alarm.Description = QStringLiteral("old text");
    alarm.Type = Once;
    alarm.Day = 1;
    alarm.Month = 1;
    alarm.Year = 2024;
    alarm.Time = 0.5;
    alarm.Active = false;
    alarm.Methods = MethodSound | MethodRun;
    alarm.SoundOption = QStringLiteral("/home/me/bell.wav");
    alarm.EXEOption = QStringLiteral("/usr/bin/true");
    alarm.LastTrigger = at("2024-01-01 12:00");
    alarm.LastMessage = QStringLiteral("Can execute: \"/usr/bin/true\"");
    alarm.NextTrigger = at("2024-01-01 12:00");
    alarm.StartFrom = at("2023-12-01 09:00");
    return alarm;
}

void add(TAlarmList& list, const QString& id, TAlarm alarm) {
    // The alarm's own UniqueID is set to the same value as its key in the list.
    alarm.UniqueID = id;
    list.append(id, std::make_unique<TAlarm>(std::move(alarm)));
}

} // namespace

class TestTaskAlarm : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_env = std::make_unique<TestEnvironment>();
        // The clock is fixed so CreateTaskAlarm's StartFrom comes out as exactly 2024-06-01 12:00.
        Clock::Set(at("2024-06-01 12:00"));
    }
    void cleanup() {
        Clock::Reset();
        m_env.reset();
    }

    void workRemainingHours_data();
    void workRemainingHours();
    void fillTaskAlarm_data();
    void fillTaskAlarm();
    void createTaskAlarm();
    void momentThatCannotBeADateAddsNoAlarm();
    void updateKeepsWhatTheUserAdded();
    void updateWithoutAlarmChangesNothing();
    void deleteTaskAlarm();
    void hasTaskAlarm_data();
    void hasTaskAlarm();

private:
    std::unique_ptr<TestEnvironment> m_env;
};

void TestTaskAlarm::workRemainingHours_data() {
    QTest::addColumn<int>("estDays");
    QTest::addColumn<double>("estTime");
    QTest::addColumn<int>("completed");
    QTest::addColumn<int>("hours");

    // The whole estimate is 2 × 24 + 6 = 54 h; at 50 % done, 27 h remain, and at 100 % none.
    QTest::newRow("2 days 6:00 at 50 %") << 2 << EncodeTime(6, 0) << 50 << 27;
    QTest::newRow("2 days 6:00 at 100 %") << 2 << EncodeTime(6, 0) << 100 << 0;
    QTest::newRow("no estimate") << 0 << 0.0 << 0 << 0;
    QTest::newRow("no estimate at 100 %") << 0 << 0.0 << 100 << 0;
    // 24 h × 30 % left = 7.2, which becomes 7 whole hours.
    QTest::newRow("a day at 70 % truncates 7.2") << 1 << 0.0 << 70 << 7;
    QTest::newRow("59 minutes is no whole hour") << 0 << EncodeTime(0, 59) << 0 << 0;
    // Whole numbers of hours that doubles would come out a hair short of.
    QTest::newRow("2:05 at 4 % is 2 hours") << 0 << EncodeTime(2, 5) << 4 << 2;
    QTest::newRow("2:05 at 52 % is 1 hour") << 0 << EncodeTime(2, 5) << 52 << 1;
    QTest::newRow("4:10 at 4 % is 4 hours") << 0 << EncodeTime(4, 10) << 4 << 4;
    // EstTime 1.25 holds a whole day plus 6:00, yet only the 6 h count: 48 + 6 = 54 at 0 %.
    QTest::newRow("only the fraction of the estimated time counts")
        << 2 << 1 + EncodeTime(6, 0) << 0 << 54;
    // -1 day plus 6 h gives -24 + 6 = -18, so a negative estimate is not clamped to zero.
    QTest::newRow("a negative estimate truncates toward zero")
        << -1 << EncodeTime(6, 0) << 0 << -18;
}

void TestTaskAlarm::workRemainingHours() {
    QFETCH(int, estDays);
    QFETCH(double, estTime);
    QFETCH(int, completed);
    QFETCH(int, hours);

    QCOMPARE(WorkRemainingHours(task("1", "2024-06-10 17:00", estDays, estTime, completed)), hours);
}

void TestTaskAlarm::fillTaskAlarm_data() {
    QTest::addColumn<TTask>("source");
    QTest::addColumn<int>("hoursBefore");
    QTest::addColumn<QString>("moment");
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("description");

    // 2 days at 50 % leaves 24 h, so the alarm sits one day before the 17:00 deadline.
    QTest::newRow("due 10 June 17:00, 2 days, 50 %: 9 June 17:00")
        << task("1", "2024-06-10 17:00", 2, 0, 50) << 0 << "2024-06-09 17:00"
        << "2024-06-09 17:00"
        << "Task complete at: 50 %\r\nWork remaining:   24 h\r\nTask description: \r\n"
           "Call the supplier.\r\nAsk for the figures.";
    QTest::newRow("a task at 100 % is due at its due date")
        << task("1", "2024-06-10 17:00", 2, 0, 100) << 0 << "2024-06-10 17:00"
        << "2024-06-10 17:00"
        << "Task complete at: 100 %\r\nWork remaining:   0 h\r\nTask description: \r\n"
           "Call the supplier.\r\nAsk for the figures.";
    QTest::newRow("hours before move it earlier")
        << task("1", "2024-06-10 17:00", 0, 0, 0) << 3 << "2024-06-10 14:00"
        << "2024-06-10 14:00"
        << "Task complete at: 0 %\r\nWork remaining:   0 h\r\nTask description: \r\n"
           "Call the supplier.\r\nAsk for the figures.";
    // 5 h back from 05:00 on 10 June lands exactly on 00:00 of the same day, not on the day
    // before.
    QTest::newRow("remaining work reaching exactly midnight stays on the due day")
        << task("1", "2024-06-10 05:00", 0, EncodeTime(5, 0), 0) << 0 << "2024-06-10 00:00"
        << "2024-06-10 00:00"
        << "Task complete at: 0 %\r\nWork remaining:   5 h\r\nTask description: \r\n"
           "Call the supplier.\r\nAsk for the figures.";
    // 1 day + 1 h = 25 h back from 1 March 08:00 reaches 29 February 07:00, since 2024 is a leap
    // year.
    QTest::newRow("back over the end of February")
        << task("1", "2024-03-01 08:00", 1, EncodeTime(1, 0), 0) << 0 << "2024-02-29 07:00"
        << "2024-02-29 07:00"
        << "Task complete at: 0 %\r\nWork remaining:   25 h\r\nTask description: \r\n"
           "Call the supplier.\r\nAsk for the figures.";
    // The alarm's Time keeps the 40 seconds of the due time, while NextTrigger is expected at the
    // whole minute.
    QTest::newRow("seconds of the due time stay in the alarm's time, not in its occurrence")
        << task("1", "2024-06-10 17:00:40", 0, 0, 0) << 0 << "2024-06-10 17:00:40.000"
        << "2024-06-10 17:00"
        << "Task complete at: 0 %\r\nWork remaining:   0 h\r\nTask description: \r\n"
           "Call the supplier.\r\nAsk for the figures.";
}

void TestTaskAlarm::fillTaskAlarm() {
    QFETCH(TTask, source);
    QFETCH(int, hoursBefore);
    QFETCH(QString, moment);
    QFETCH(QString, next);
    QFETCH(QString, description);

    TAlarm alarm;
    // WeekDay and Minute start at non-default values, so the checks below show FillTaskAlarm
    // resets them to 1 and 0.
    alarm.WeekDay = 5;
    alarm.Minute = 17;
    FillTaskAlarm(source, alarm, hoursBefore);
    QCOMPARE(alarm.Type, quint8(Once));
    QCOMPARE(onceMoment(alarm), moment);
    QCOMPARE(alarm.WeekDay, 1);
    QCOMPARE(alarm.Minute, 0);
    QCOMPARE(show(alarm.NextTrigger), next);
    QCOMPARE(alarm.Description, description);
}

void TestTaskAlarm::createTaskAlarm() {
    TAlarmList list;
    add(list, "00000001", userChangedAlarm(SourceNone, QString(), "Own alarm"));
    const TAlarm own = list.at(0);

    const TTask t = task("0A0B0C0D", "2024-06-10 17:00", 2, 0, 50);
    // The alarm is appended after the alarm that is already there, which must stay equal to its
    // copy.
    QVERIFY(CreateTaskAlarm(list, t, 0));

    QCOMPARE(list.count(), 2);
    QVERIFY(list.at(0) == own);
    const TAlarm& a = list.at(1);
    QCOMPARE(a.SourceType, int(SourceTask));
    QCOMPARE(a.SourceID, t.UniqueID);
    QCOMPARE(a.Name, t.Name);
    QCOMPARE(a.Active, true);
    // StartFrom is taken from the clock fixed in init.
    QCOMPARE(show(a.StartFrom), "2024-06-01 12:00");
    QCOMPARE(a.Type, quint8(Once));
    QCOMPARE(onceMoment(a), "2024-06-09 17:00");
    QCOMPARE(show(a.NextTrigger), "2024-06-09 17:00");
    QCOMPARE(a.Methods, quint8(MethodPopup));
    QVERIFY(a.SoundOption.isEmpty() && a.PopupOption.isEmpty() && a.EMailOption.isEmpty() &&
            a.EMailAttach.isEmpty() && a.EXEOption.isEmpty() && a.LastMessage.isEmpty());
    QCOMPARE(a.EMailProgress, true);
    QCOMPARE(a.LastTrigger, -1.0);
    // The new identifier is eight uppercase hex digits, matches its list key, and differs from the
    // key that already exists.
    QVERIFY(QRegularExpression("^[0-9A-F]{8}$").match(a.UniqueID).hasMatch());
    QCOMPARE(list.idAt(1), a.UniqueID);
    QVERIFY(a.UniqueID != list.idAt(0));
}

void TestTaskAlarm::momentThatCannotBeADateAddsNoAlarm() {
    TAlarmList list;
    add(list, "00000001", userChangedAlarm(SourceNone, QString(), "Own alarm"));
    // Due on the first day of the calendar with far more work than days before it.
    const TTask t = task("0A0B0C0D", "0001-01-02 00:00", 5000, 0, 0);
    QVERIFY(!CreateTaskAlarm(list, t, 0));
    QCOMPARE(list.count(), 1);
    QVERIFY(!HasTaskAlarm(list, t));

    add(list, "00000002", userChangedAlarm(SourceTask, "0A0B0C0D", "Old name"));
    const TAlarm before = list.at(1);
    // Update fails the same way and leaves the linked alarm that is already there untouched.
    QVERIFY(!UpdateTaskAlarm(list, t, 0));
    QVERIFY(list.at(1) == before);
}

void TestTaskAlarm::updateKeepsWhatTheUserAdded() {
    TAlarmList list;
    add(list, "00000001", userChangedAlarm(SourceAppointment, "0A0B0C0D", "A reminder"));
    // Only the first alarm that is both a task alarm and carries the task's identifier is updated;
    // the appointment reminder with the same identifier and the second copy stay as they were.
    add(list, "00000002", userChangedAlarm(SourceTask, "0A0B0C0D", "Old name"));
    add(list, "00000003", userChangedAlarm(SourceTask, "0A0B0C0D", "A second copy"));
    const TAlarm reminder = list.at(0);
    const TAlarm before = list.at(1);
    const TAlarm secondCopy = list.at(2);

    TTask t = task("0A0B0C0D", "2024-06-10 17:00", 2, 0, 50);
    t.Name = QStringLiteral("Annual report");
    QVERIFY(UpdateTaskAlarm(list, t, 0));

    const TAlarm& a = list.at(1);
    QCOMPARE(a.Name, "Annual report");
    QCOMPARE(a.Active, true);
    QCOMPARE(a.SourceType, int(SourceTask));
    QCOMPARE(a.SourceID, t.UniqueID);
    QVERIFY(a.Description.startsWith("Task complete at: 50 %\r\n"));
    QCOMPARE(onceMoment(a), "2024-06-09 17:00");
    QCOMPARE(show(a.NextTrigger), "2024-06-09 17:00");

    // The update refreshes name, active state, description and schedule, but keeps methods,
    // options, trigger history, StartFrom and the identifier the user had.
    QCOMPARE(a.Methods, before.Methods);
    QCOMPARE(a.SoundOption, before.SoundOption);
    QCOMPARE(a.EXEOption, before.EXEOption);
    QCOMPARE(a.LastTrigger, before.LastTrigger);
    QCOMPARE(a.LastMessage, before.LastMessage);
    QCOMPARE(a.StartFrom, before.StartFrom);
    QCOMPARE(a.UniqueID, before.UniqueID);

    QVERIFY(list.at(0) == reminder);
    QVERIFY(list.at(2) == secondCopy);
}

void TestTaskAlarm::updateWithoutAlarmChangesNothing() {
    TAlarmList list;
    add(list, "00000001", userChangedAlarm(SourceAppointment, "0A0B0C0D", "A reminder"));
    const TAlarm before = list.at(0);
    // The only alarm with this identifier belongs to an appointment, so nothing matches, and
    // Update returns false without adding anything.
    QVERIFY(!UpdateTaskAlarm(list, task("0A0B0C0D", "2024-06-10 17:00", 0, 0, 0), 0));
    QCOMPARE(list.count(), 1);
    QVERIFY(list.at(0) == before);
}

void TestTaskAlarm::deleteTaskAlarm() {
    TAlarmList list;
    add(list, "00000001", userChangedAlarm(SourceAppointment, "0A0B0C0D", "A reminder"));
    add(list, "00000002", userChangedAlarm(SourceTask, "0A0B0C0D", "Changed by the user"));
    add(list, "00000003", userChangedAlarm(SourceTask, "0A0B0C0D", "A second copy"));
    const TTask t = task("0A0B0C0D", "2024-06-10 17:00", 0, 0, 0);

    // Only the first linked task alarm (key 00000002) is removed; the reminder and the second copy
    // remain.
    QVERIFY(DeleteTaskAlarm(list, t));
    QCOMPARE(list.count(), 2);
    QCOMPARE(list.idAt(0), "00000001");
    QCOMPARE(list.idAt(1), "00000003");

    // The alarm already deleted by hand: the list stays as it is.
    list.removeAt(1);
    // When no linked alarm is found, the call returns false and changes nothing.
    QVERIFY(!DeleteTaskAlarm(list, t));
    QCOMPARE(list.count(), 1);
    QCOMPARE(list.idAt(0), "00000001");
}

void TestTaskAlarm::hasTaskAlarm_data() {
    QTest::addColumn<int>("sourceType");
    QTest::addColumn<QString>("sourceID");
    QTest::addColumn<bool>("has");

    QTest::newRow("its alarm") << int(SourceTask) << "0A0B0C0D" << true;
    // Identifiers are compared without regard to letter case, but the source type must be
    // SourceTask.
    QTest::newRow("identifier in other letter case") << int(SourceTask) << "0a0b0c0d" << true;
    QTest::newRow("another task's alarm") << int(SourceTask) << "0A0B0C0E" << false;
    QTest::newRow("a reminder under the same identifier")
        << int(SourceAppointment) << "0A0B0C0D" << false;
}

void TestTaskAlarm::hasTaskAlarm() {
    QFETCH(int, sourceType);
    QFETCH(QString, sourceID);
    QFETCH(bool, has);

    const TTask t = task("0A0B0C0D", "2024-06-10 17:00", 0, 0, 0);
    TAlarmList list;
    // An empty list never has an alarm for the task.
    QVERIFY(!HasTaskAlarm(list, t));
    add(list, "00000001", userChangedAlarm(SourceNone, QString(), "Own alarm"));
    add(list, "00000002", userChangedAlarm(sourceType, sourceID, "Linked"));
    QCOMPARE(HasTaskAlarm(list, t), has);
    // FindTaskAlarm gives the index of the linked alarm, here 1 after the unrelated alarm, or -1
    // when none matches.
    QCOMPARE(FindTaskAlarm(list, t), has ? 1 : -1);
}

QTEST_GUILESS_MAIN(TestTaskAlarm)
#include "tst_task_alarm.moc"
