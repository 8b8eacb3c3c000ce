/*
 * Data-driven QtTest cases for ComputeNextTrigger: each row builds a TAlarm through alarmOf, asks
 * for its next occurrence at a given moment, and compares the shown result with an expected
 * date-time text or "none". The rows fix the boundary rules of each alarm kind: strict versus
 * inclusive at the exact time, month-end clamping, leap days, year rollover and out-of-range
 * fields. Separate tests check that a time of day survives the INI float round trip, that
 * impossible Once and Hourly schedules throw ConversionError, that bookkeeping fields neither
 * steer the result nor get changed, and that ToMsecs rounds like std::llround.
 */
#include "TestDates.h"
#include "TestEnvironment.h"

#include "alarms/NextTrigger.h"
#include "storage/DataFileError.h"
#include "storage/IniEncoding.h"

#include <QtTest>

#include <cmath>

namespace {

// Builds an alarm from plain ints so rows can carry any kind, unknown ones included; kind is
// narrowed to quint8 for Type, and every field not set here keeps what a default-constructed
// TAlarm holds.
TAlarm alarmOf(int kind, int day, int weekDay, int month, int year, const QString& time,
               int minute) {
    TAlarm a;
    a.Type = quint8(kind);
    a.Day = day;
    a.WeekDay = weekDay;
    a.Month = month;
    a.Year = year;
    a.Time = timeOfDay(time);
    a.Minute = minute;
    return a;
}

} // namespace

class TestNextTrigger : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs init before each test and cleanup after it, so every test starts with a newly
    // made TestEnvironment.
    void init() { m_env = std::make_unique<TestEnvironment>(); }
    void cleanup() { m_env.reset(); }

    void nextTrigger_data();
    void nextTrigger();
    void timeReadBackFromFile_data();
    void timeReadBackFromFile();
    void impossibleScheduleRaises_data();
    void impossibleScheduleRaises();
    void readsOnlyTheSchedule();
    void msecsRoundHalfAwayFromZero_data();
    void msecsRoundHalfAwayFromZero();

private:
    std::unique_ptr<TestEnvironment> m_env;
};

void TestNextTrigger::nextTrigger_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("weekDay");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("time");
    QTest::addColumn<int>("minute");
    QTest::addColumn<QString>("moment");
    QTest::addColumn<QString>("expected");

    // 2024-05-08 is a Wednesday.
    QTest::newRow("daily 10:00 asked at exactly 10:00 moves to the next day")
        << int(Daily) << 0 << 0 << 0 << 0 << "10:00:00" << 0 << "2024-05-08 10:00:00.000"
        << "2024-05-09 10:00";
    // Daily is strict: asking at exactly 10:00 (previous row) moves a day on, while one second
    // earlier stays today.
    QTest::newRow("daily 10:00 asked at 09:59:59 is today")
        << int(Daily) << 0 << 0 << 0 << 0 << "10:00:00" << 0 << "2024-05-08 09:59:59"
        << "2024-05-08 10:00";
    // The seconds of the alarm time take part in the comparison (10:00:37 is still ahead of
    // 10:00:10), yet the reported occurrence is 10:00, earlier than the moment itself.
    QTest::newRow("daily 10:00:37 asked at 10:00:10 is today, before the moment")
        << int(Daily) << 0 << 0 << 0 << 0 << "10:00:37" << 0 << "2024-05-08 10:00:10"
        << "2024-05-08 10:00";
    QTest::newRow("daily 00:00 asked at midnight is the next midnight")
        << int(Daily) << 0 << 0 << 0 << 0 << "00:00:00" << 0 << "2024-05-08 00:00"
        << "2024-05-09 00:00";
    QTest::newRow("daily across the year's end")
        << int(Daily) << 0 << 0 << 0 << 0 << "08:15:00" << 0 << "2024-12-31 09:00"
        << "2025-01-01 08:15";
    // WorkDaily skips Saturday and Sunday: Friday 09:00 is past 08:00, so the next working day is
    // Monday 13 May.
    QTest::newRow("work-daily on Friday after its time is Monday")
        << int(WorkDaily) << 0 << 0 << 0 << 0 << "08:00:00" << 0 << "2024-05-10 09:00"
        << "2024-05-13 08:00";
    QTest::newRow("work-daily on Saturday before its time is Monday")
        << int(WorkDaily) << 0 << 0 << 0 << 0 << "08:00:00" << 0 << "2024-05-11 07:00"
        << "2024-05-13 08:00";
    QTest::newRow("work-daily on Sunday night is Monday")
        << int(WorkDaily) << 0 << 0 << 0 << 0 << "08:00:00" << 0 << "2024-05-12 23:00"
        << "2024-05-13 08:00";
    QTest::newRow("work-daily on Tuesday before its time is today")
        << int(WorkDaily) << 0 << 0 << 0 << 0 << "08:00:00" << 0 << "2024-05-07 07:00"
        << "2024-05-07 08:00";
    // Week days count from 1 for Sunday, so 4 is Wednesday and 7 Saturday; unlike Daily, Weekly is
    // inclusive, so 18:00:00 on the Wednesday is kept and only 18:00:01 moves a week on.
    QTest::newRow("weekly Wednesday 18:00 asked at 18:00:00 that day is that day")
        << int(Weekly) << 0 << 4 << 0 << 0 << "18:00:00" << 0 << "2024-05-08 18:00:00"
        << "2024-05-08 18:00";
    QTest::newRow("weekly Wednesday 18:00 asked at 18:00:01 is the next Wednesday")
        << int(Weekly) << 0 << 4 << 0 << 0 << "18:00:00" << 0 << "2024-05-08 18:00:01"
        << "2024-05-15 18:00";
    QTest::newRow("weekly Saturday asked on Wednesday")
        << int(Weekly) << 0 << 7 << 0 << 0 << "09:30:00" << 0 << "2024-05-08 12:00"
        << "2024-05-11 09:30";
    // Week day 0 names no day, yet the result is the moment's date plus seven days at the alarm's
    // time, not none.
    QTest::newRow("weekly on weekday 0 is seven days after the moment's date")
        << int(Weekly) << 0 << 0 << 0 << 0 << "18:00:00" << 0 << "2024-05-08 12:00"
        << "2024-05-15 18:00";
    // A Monthly day past the month's end clamps to its last day: 31 gives 31 May, but 28 February
    // in 2001.
    QTest::newRow("monthly 31st asked on 30 April is 31 May")
        << int(Monthly) << 31 << 0 << 0 << 0 << "09:00:00" << 0 << "2001-04-30 10:00"
        << "2001-05-31 09:00";
    QTest::newRow("monthly 31st asked on 15 February 2001 is its last day")
        << int(Monthly) << 31 << 0 << 0 << 0 << "09:00:00" << 0 << "2001-02-15 12:00"
        << "2001-02-28 09:00";
    // On 29 February 2000 the clamped day is today, but 09:30 is past 09:00, so the search moves
    // to March, where 31 fits.
    QTest::newRow("monthly 31st asked on 29 February 2000 after its time is 31 March")
        << int(Monthly) << 31 << 0 << 0 << 0 << "09:00:00" << 0 << "2000-02-29 09:30"
        << "2000-03-31 09:00";
    QTest::newRow("monthly 15th asked on 20 November is 15 December")
        << int(Monthly) << 15 << 0 << 0 << 0 << "10:00:00" << 0 << "2024-11-20 08:00"
        << "2024-12-15 10:00";
    QTest::newRow("monthly 15th asked on 20 December is 15 January of the next year")
        << int(Monthly) << 15 << 0 << 0 << 0 << "10:00:00" << 0 << "2024-12-20 08:00"
        << "2025-01-15 10:00";
    // Monthly is inclusive at its exact time, like Weekly and unlike Daily.
    QTest::newRow("monthly asked at exactly its time keeps it")
        << int(Monthly) << 8 << 0 << 0 << 0 << "10:00:00" << 0 << "2024-05-08 10:00:00.000"
        << "2024-05-08 10:00";
    // 65535 is the largest accepted day and clamps like 31; 65536 gives none further down.
    QTest::newRow("monthly day 65535 falls on the last day")
        << int(Monthly) << 65535 << 0 << 0 << 0 << "10:00:00" << 0 << "2024-05-08 08:00"
        << "2024-05-31 10:00";
    // A Yearly 29 February clamps to the 28th in the common year 2002 and is kept as the 29th in
    // the leap year 2004.
    QTest::newRow("yearly 29 February asked on 1 March 2001 is 28 February 2002")
        << int(Yearly) << 29 << 0 << 2 << 0 << "12:00:00" << 0 << "2001-03-01 08:00"
        << "2002-02-28 12:00";
    QTest::newRow("yearly 29 February asked on 1 March 2003 is 29 February 2004")
        << int(Yearly) << 29 << 0 << 2 << 0 << "12:00:00" << 0 << "2003-03-01 08:00"
        << "2004-02-29 12:00";
    QTest::newRow("yearly later this year")
        << int(Yearly) << 24 << 0 << 12 << 0 << "18:00:00" << 0 << "2024-05-08 08:00"
        << "2024-12-24 18:00";
    // Once ignores the moment: a date in the past comes back unchanged rather than as none.
    QTest::newRow("once in the past returns that past moment")
        << int(Once) << 15 << 0 << 1 << 2020 << "08:30:00" << 0 << "2024-05-08 12:00"
        << "2020-01-15 08:30";
    QTest::newRow("once drops the seconds of its time")
        << int(Once) << 9 << 0 << 5 << 2024 << "08:30:45" << 0 << "2024-05-08 12:00"
        << "2024-05-09 08:30";
    // Hourly reads only Minute and is inclusive: 14:30:00 keeps 14:30, 14:30:01 waits for 15:30,
    // and 23:45 rolls over to 00:30 of the next day.
    QTest::newRow("hourly 30 asked at 14:30:00 is 14:30")
        << int(Hourly) << 0 << 0 << 0 << 0 << "00:00:00" << 30 << "2024-05-08 14:30:00"
        << "2024-05-08 14:30";
    QTest::newRow("hourly 30 asked at 14:30:01 is 15:30")
        << int(Hourly) << 0 << 0 << 0 << 0 << "00:00:00" << 30 << "2024-05-08 14:30:01"
        << "2024-05-08 15:30";
    QTest::newRow("hourly 30 asked at 23:45 is 00:30 the next day")
        << int(Hourly) << 0 << 0 << 0 << 0 << "00:00:00" << 30 << "2024-05-08 23:45"
        << "2024-05-09 00:30";

    // No occurrence.
    QTest::newRow("monthly day 0 has none")
        << int(Monthly) << 0 << 0 << 0 << 0 << "10:00:00" << 0 << "2024-05-08 08:00"
        << "none";
    // Out-of-range Monthly days and Yearly months give none, whereas bad Once dates and Hourly
    // minutes throw, as impossibleScheduleRaises checks.
    QTest::newRow("monthly negative day has none")
        << int(Monthly) << -3 << 0 << 0 << 0 << "10:00:00" << 0 << "2024-05-08 08:00"
        << "none";
    QTest::newRow("monthly day above 65535 has none")
        << int(Monthly) << 65536 << 0 << 0 << 0 << "10:00:00" << 0 << "2024-05-08 08:00"
        << "none";
    // Day 1 after 9999-12-20 would need January of year 10000, which cannot be represented, so
    // there is none.
    QTest::newRow("monthly past the last representable year has none")
        << int(Monthly) << 1 << 0 << 0 << 0 << "10:00:00" << 0 << "9999-12-20 08:00"
        << "none";
    QTest::newRow("yearly month 0 has none")
        << int(Yearly) << 1 << 0 << 0 << 0 << "10:00:00" << 0 << "2024-05-08 08:00"
        << "none";
    QTest::newRow("yearly month 13 has none")
        << int(Yearly) << 1 << 0 << 13 << 0 << "10:00:00" << 0 << "2024-05-08 08:00"
        << "none";
    // Type 7 matches no known kind, so even with valid fields the result is none.
    QTest::newRow("an unknown kind has none")
        << 7 << 1 << 1 << 1 << 2024 << "10:00:00" << 0 << "2024-05-08 08:00"
        << "none";
}

void TestNextTrigger::nextTrigger() {
    QFETCH(int, kind);
    QFETCH(int, day);
    QFETCH(int, weekDay);
    QFETCH(int, month);
    QFETCH(int, year);
    QFETCH(QString, time);
    QFETCH(int, minute);
    QFETCH(QString, moment);
    QFETCH(QString, expected);

    const TAlarm alarm = alarmOf(kind, day, weekDay, month, year, time, minute);
    // The result is compared as text, so an occurrence and "none" are checked the same way.
    QCOMPARE(show(ComputeNextTrigger(alarm, at(moment))), expected);
}

// A time of day goes to the file as 15 digits, which read back a hair off the exact fraction;
// equal times of day must still compare equal.
void TestNextTrigger::timeReadBackFromFile_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("moment");
    QTest::addColumn<QString>("expected");

    // Rows ask at the exact time or a millisecond before it; a read-back value off by a fraction
    // must not flip the strict Daily and WorkDaily choice in either direction.
    QTest::newRow("daily 10:00 asked at 10:00:00.000") << int(Daily) << "10:00:00"
                                                       << "2024-05-08 10:00:00.000"
                                                       << "2024-05-09 10:00";
    QTest::newRow("daily 09:00 asked at 09:00:00.000") << int(Daily) << "09:00:00"
                                                       << "2024-05-08 09:00:00.000"
                                                       << "2024-05-09 09:00";
    QTest::newRow("daily 00:02 asked at 00:02:00.000") << int(Daily) << "00:02:00"
                                                       << "2009-07-06 00:02:00.000"
                                                       << "2009-07-07 00:02";
    QTest::newRow("daily 10:00 asked a millisecond before") << int(Daily) << "10:00:00"
                                                            << "2024-05-08 09:59:59.999"
                                                            << "2024-05-08 10:00";
    QTest::newRow("work-daily Friday 17:00 asked at 17:00:00.000") << int(WorkDaily) << "17:00:00"
                                                                   << "2024-05-10 17:00:00.000"
                                                                   << "2024-05-13 17:00";
}

void TestNextTrigger::timeReadBackFromFile() {
    QFETCH(int, kind);
    QFETCH(QString, time);
    QFETCH(QString, moment);
    QFETCH(QString, expected);

    TAlarm alarm = alarmOf(kind, 0, 0, 0, 0, time, 0);
    // Round-trips the time through the text form used for INI data files before computing; the
    // call after it repeats the check with the value the editor produced.
    alarm.Time = IniTextToFloat(FloatToIniText(alarm.Time));
    QCOMPARE(show(ComputeNextTrigger(alarm, at(moment))), expected);
    // And straight from the editor's value.
    alarm = alarmOf(kind, 0, 0, 0, 0, time, 0);
    QCOMPARE(show(ComputeNextTrigger(alarm, at(moment))), expected);
}

void TestNextTrigger::impossibleScheduleRaises_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("minute");

    // Once needs a real calendar date; 31 April, 29 February 2023, month 0, day 0 and year -1
    // cannot be built, so ComputeNextTrigger throws ConversionError instead of returning none.
    QTest::newRow("once on 31 April") << int(Once) << 31 << 4 << 2024 << 0;
    QTest::newRow("once on 29 February of a common year") << int(Once) << 29 << 2 << 2023 << 0;
    QTest::newRow("once in month 0") << int(Once) << 1 << 0 << 2024 << 0;
    QTest::newRow("once on day 0") << int(Once) << 0 << 5 << 2024 << 0;
    QTest::newRow("once in a negative year") << int(Once) << 1 << 5 << -1 << 0;
    // Hourly minutes must lie in 0..59; 60 and -1 both throw.
    QTest::newRow("hourly at minute 60") << int(Hourly) << 0 << 0 << 0 << 60;
    QTest::newRow("hourly at minute -1") << int(Hourly) << 0 << 0 << 0 << -1;
}

void TestNextTrigger::impossibleScheduleRaises() {
    QFETCH(int, kind);
    QFETCH(int, day);
    QFETCH(int, month);
    QFETCH(int, year);
    QFETCH(int, minute);

    // The time and week day are fixed; only the field under test differs between rows.
    const TAlarm alarm = alarmOf(kind, day, 0, month, year, "10:00:00", minute);
    QVERIFY_THROWS_EXCEPTION(ConversionError, ComputeNextTrigger(alarm, at("2024-05-08 12:00")));
}

// Fills the bookkeeping fields (Active, StartFrom, LastTrigger, NextTrigger) with values that
// differ from the plain alarm and expects the same occurrence, so only the schedule fields steer
// the result.
void TestNextTrigger::readsOnlyTheSchedule() {
    TAlarm alarm = alarmOf(Daily, 0, 0, 0, 0, "10:00:00", 0);
    const TDateTime moment = at("2024-05-08 12:00");
    const TDateTime plain = ComputeNextTrigger(alarm, moment);

    alarm.Active = false;
    alarm.StartFrom = at("2030-01-01 00:00");
    alarm.LastTrigger = at("2024-05-09 10:00");
    alarm.NextTrigger = at("2024-06-01 10:00");
    const TAlarm before = alarm;
    QCOMPARE(show(ComputeNextTrigger(alarm, moment)), show(plain));
    // The alarm must still equal its copy taken before the call, so the computation writes nothing
    // back into it.
    QCOMPARE(alarm, before);
}

// Schedule comparisons round date-times to whole milliseconds as std::llround does, halves away
// from zero, for dates before 1899 (negative) too.
void TestNextTrigger::msecsRoundHalfAwayFromZero_data() {
    QTest::addColumn<double>("msecs");
    const double day = double(kMsecsPerDay);
    QTest::newRow("zero") << 0.0;
    // The largest double below 0.5; adding 0.5 to it rounds to 1.0 in double arithmetic, so
    // floor(x + 0.5) gives 1 where llround gives 0.
    QTest::newRow("just under a half") << 0.49999999999999994;
    QTest::newRow("a half") << 0.5;
    QTest::newRow("minus a half") << -0.5;
    // The half millisecond goes through division into days and back, so it may arrive slightly
    // off; ToMsecs must still agree with llround on the same product.
    QTest::newRow("a day and a half millisecond") << day + 0.5;
    QTest::newRow("a date now") << 45351.41666666666 * day;
    // Negative values stand for dates before 1899; halves round away from zero, so -0.5 becomes
    // -1, not 0.
    QTest::newRow("a date before 1899") << -693.75 * day - 0.5;
    // At this size a double holds no fractional part, so rounding must return the integer
    // unchanged.
    QTest::newRow("beyond 2^52") << 0x1p53 + 2;
    QTest::newRow("huge negative") << -1e18;
}

void TestNextTrigger::msecsRoundHalfAwayFromZero() {
    QFETCH(double, msecs);
    // TDateTime holds days as a double; the expectation rounds value times kMsecsPerDay, the same
    // product ToMsecs has to round.
    const TDateTime value = msecs / double(kMsecsPerDay);
    QCOMPARE(ToMsecs(value), std::llround(value * double(kMsecsPerDay)));
}

QTEST_GUILESS_MAIN(TestNextTrigger)
#include "tst_next_trigger.moc"
