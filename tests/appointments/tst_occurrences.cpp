/*
 * Checks the occurrence rules: NextOccurrence finds the next occurrence from a moment, OccursOn
 * lists the times an appointment falls on a date, and OccurrenceEnd adds the length to a start.
 * Each case builds a bare TAppointment with appointmentOf and compares the results as text through
 * show, with several times joined by commas. Weekdays count from 1 for Sunday, so Sunday
 * 2024-05-05 is weekday 1 and Wednesday 2024-05-08 is weekday 4. A fresh TestEnvironment is made
 * before each test and dropped after it, and the file-loading test writes its Appointments.dat
 * inside it.
 */
#include "TestDates.h"
#include "TestEnvironment.h"

#include "appointments/AppointmentFile.h"
#include "appointments/Occurrences.h"
#include "storage/DataFileError.h"
#include "storage/IniEncoding.h"

#include <QtTest>

namespace {

// Joins each value's text from the global show with ", ". An empty list gives an empty string,
// which the OccursOn rows use for no occurrence.
QString show(const QList<TDateTime>& values) {
    QStringList texts;
    for (TDateTime v : values)
        texts << ::show(v);
    return texts.join(QStringLiteral(", "));
}

// Sets only the fields the occurrence rules read; Minute is the one Hourly appointments use.
TAppointment appointmentOf(int kind, int day, int weekDay, int month, int year, const QString& time,
                           int minute) {
    TAppointment a;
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

class TestOccurrences : public QObject {
    Q_OBJECT

private slots:
    void init() { m_env = std::make_unique<TestEnvironment>(); }
    void cleanup() { m_env.reset(); }

    void nextOccurrence_data();
    void nextOccurrence();
    void occursOn_data();
    void occursOn();
    void hourlyOccursEveryHour();
    void impossibleOnceDateRaises();
    void unknownKindFromTheFileBehavesAsDaily();
    void occurrenceEnd_data();
    void occurrenceEnd();

private:
    std::unique_ptr<TestEnvironment> m_env;
};

void TestOccurrences::nextOccurrence_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("weekDay");
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("time");
    QTest::addColumn<int>("minute");
    QTest::addColumn<QString>("moment");
    QTest::addColumn<QString>("expected");

    // 2024-05-05 is a Sunday, 2024-05-10 a Friday.
    QTest::newRow("daily 9:00 at 9:00:00 is the next day")
        << int(Daily) << 0 << 0 << 0 << "09:00" << 0 << "2024-05-05 09:00:00"
        << "2024-05-06 09:00";
    // At exactly 9:00:00 the daily row above moves to the next day, while this weekly one returns
    // the same moment.
    QTest::newRow("weekly on that weekday 9:00 at 9:00:00 is that day")
        << int(Weekly) << 0 << 1 << 0 << "09:00" << 0 << "2024-05-05 09:00:00"
        << "2024-05-05 09:00";
    // Friday 10:00 is past that day's 9:00, and Saturday and Sunday are skipped, so the next is
    // Monday.
    QTest::newRow("work-daily 9:00 on Friday 10:00 is Monday")
        << int(WorkDaily) << 0 << 0 << 0 << "09:00" << 0 << "2024-05-10 10:00"
        << "2024-05-13 09:00";
    QTest::newRow("work-daily 9:00 on Saturday 8:00 is Monday")
        << int(WorkDaily) << 0 << 0 << 0 << "09:00" << 0 << "2024-05-11 08:00"
        << "2024-05-13 09:00";
    // Day 31 in a shorter month falls on its last day, 28 February in the common year 2023.
    QTest::newRow("monthly day 31 from 10 February 2023 is 28 February")
        << int(Monthly) << 31 << 0 << 0 << "09:00" << 0 << "2023-02-10 00:00"
        << "2023-02-28 09:00";
    QTest::newRow("monthly day 31 from 1 March 2023 is 31 March")
        << int(Monthly) << 31 << 0 << 0 << "09:00" << 0 << "2023-03-01 00:00"
        << "2023-03-31 09:00";
    QTest::newRow("monthly 15th 9:00 from 20 November is 15 December")
        << int(Monthly) << 15 << 0 << 0 << "09:00" << 0 << "2023-11-20 12:00"
        << "2023-12-15 09:00";
    // Past the 15th in December, the next one is in January of the following year.
    QTest::newRow("monthly 15th 9:00 from 20 December is 15 January")
        << int(Monthly) << 15 << 0 << 0 << "09:00" << 0 << "2023-12-20 12:00"
        << "2024-01-15 09:00";
    // 29 February falls on the 28th in a common year. From 1 March 2023 the next is the leap day
    // of 2024.
    QTest::newRow("yearly 29 February from 1 January 2023 is 28 February 2023")
        << int(Yearly) << 29 << 0 << 2 << "09:00" << 0 << "2023-01-01 00:00"
        << "2023-02-28 09:00";
    QTest::newRow("yearly 29 February from 1 March 2023 is 29 February 2024")
        << int(Yearly) << 29 << 0 << 2 << "09:00" << 0 << "2023-03-01 00:00"
        << "2024-02-29 09:00";
    // Hourly uses Minute, not Time: at 14:31 the 14:30 slot is past, so the next is 15:30.
    QTest::newRow("hourly 30 at 14:31 is 15:30")
        << int(Hourly) << 0 << 0 << 0 << "00:00" << 30 << "2024-05-05 14:31"
        << "2024-05-05 15:30";
    QTest::newRow("hourly 30 at 23:45 is 0:30 the next day")
        << int(Hourly) << 0 << 0 << 0 << "00:00" << 30 << "2024-05-05 23:45"
        << "2024-05-06 00:30";
    // A day of 0, a month of 13 or an unknown kind gives no occurrence, shown as none.
    QTest::newRow("monthly day 0 has none")
        << int(Monthly) << 0 << 0 << 0 << "09:00" << 0 << "2024-05-05 00:00"
        << "none";
    QTest::newRow("yearly month 13 has none")
        << int(Yearly) << 1 << 0 << 13 << "09:00" << 0 << "2024-05-05 00:00"
        << "none";
    QTest::newRow("a kind outside 0..6 has none")
        << 9 << 1 << 1 << 1 << "09:00" << 0 << "2024-05-05 00:00"
        << "none";
}

void TestOccurrences::nextOccurrence() {
    QFETCH(int, kind);
    QFETCH(int, day);
    QFETCH(int, weekDay);
    QFETCH(int, month);
    QFETCH(QString, time);
    QFETCH(int, minute);
    QFETCH(QString, moment);
    QFETCH(QString, expected);

    // The year is always 2024, even for rows dated 2023, and the repeating kinds in these rows do
    // not depend on it.
    const TAppointment a = appointmentOf(kind, day, weekDay, month, 2024, time, minute);
    QCOMPARE(show(NextOccurrence(a, at(moment))), expected);
}

void TestOccurrences::occursOn_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("weekDay");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("expected");

    QTest::newRow("once on its date") << int(Once) << 8 << 0 << 5 << 2024 << "14:00"
                                      << "2024-05-08 00:00"
                                      << "2024-05-08 14:00";
    QTest::newRow("once on the day before") << int(Once) << 8 << 0 << 5 << 2024 << "14:00"
                                            << "2024-05-07 00:00"
                                            << "";
    QTest::newRow("once on the day after") << int(Once) << 8 << 0 << 5 << 2024 << "14:00"
                                           << "2024-05-09 00:00"
                                           << "";
    // A midnight occurrence counts on its own date, not on the day before.
    QTest::newRow("once at midnight on its date") << int(Once) << 8 << 0 << 5 << 2024 << "00:00"
                                                  << "2024-05-08 00:00"
                                                  << "2024-05-08 00:00";
    // The time part of the date asked plays no role: 17:45 still gives that day's 09:00.
    QTest::newRow("the time of day of the date asked is ignored")
        << int(Daily) << 0 << 0 << 0 << 0 << "09:00"
        << "2024-05-08 17:45"
        << "2024-05-08 09:00";
    QTest::newRow("daily at midnight occurs on every date")
        << int(Daily) << 0 << 0 << 0 << 0 << "00:00"
        << "2024-05-08 00:00"
        << "2024-05-08 00:00";
    QTest::newRow("work-daily at midnight on a Monday")
        << int(WorkDaily) << 0 << 0 << 0 << 0 << "00:00"
        << "2024-05-06 00:00"
        << "2024-05-06 00:00";
    QTest::newRow("work-daily on a Saturday") << int(WorkDaily) << 0 << 0 << 0 << 0 << "09:00"
                                              << "2024-05-11 00:00"
                                              << "";
    QTest::newRow("work-daily on a Friday") << int(WorkDaily) << 0 << 0 << 0 << 0 << "09:00"
                                            << "2024-05-10 00:00"
                                            << "2024-05-10 09:00";
    QTest::newRow("weekly on its weekday") << int(Weekly) << 0 << 4 << 0 << 0 << "18:00"
                                           << "2024-05-08 00:00"
                                           << "2024-05-08 18:00";
    QTest::newRow("weekly at midnight on its weekday") << int(Weekly) << 0 << 4 << 0 << 0 << "00:00"
                                                       << "2024-05-08 00:00"
                                                       << "2024-05-08 00:00";
    QTest::newRow("weekly on another weekday") << int(Weekly) << 0 << 4 << 0 << 0 << "18:00"
                                               << "2024-05-09 00:00"
                                               << "";
    // A monthly 31st occurs on the last day of a short month.
    QTest::newRow("monthly 31st on the last day of February")
        << int(Monthly) << 31 << 0 << 0 << 0 << "09:00"
        << "2023-02-28 00:00"
        << "2023-02-28 09:00";
    QTest::newRow("monthly 1st at midnight on the 1st of January")
        << int(Monthly) << 1 << 0 << 0 << 0 << "00:00"
        << "2024-01-01 00:00"
        << "2024-01-01 00:00";
    // In a 31-day month the 30th is not its day, so there is no occurrence.
    QTest::newRow("monthly 31st on the 30th of a 31-day month")
        << int(Monthly) << 31 << 0 << 0 << 0 << "09:00"
        << "2023-03-30 00:00"
        << "";
    // 29 February occurs on the 28th in a common year.
    QTest::newRow("yearly 29 February on 28 February of a common year")
        << int(Yearly) << 29 << 0 << 2 << 0 << "09:00"
        << "2023-02-28 00:00"
        << "2023-02-28 09:00";
    QTest::newRow("yearly on 1 January at midnight") << int(Yearly) << 1 << 0 << 1 << 0 << "00:00"
                                                     << "2025-01-01 00:00"
                                                     << "2025-01-01 00:00";
    QTest::newRow("a kind outside 0..6 never occurs") << 9 << 8 << 4 << 5 << 2024 << "09:00"
                                                      << "2024-05-08 00:00"
                                                      << "";
}

void TestOccurrences::occursOn() {
    QFETCH(int, kind);
    QFETCH(int, day);
    QFETCH(int, weekDay);
    QFETCH(int, month);
    QFETCH(int, year);
    QFETCH(QString, time);
    QFETCH(QString, date);
    QFETCH(QString, expected);

    const TAppointment a = appointmentOf(kind, day, weekDay, month, year, time, 0);
    QCOMPARE(show(OccursOn(a, at(date))), expected);
}

void TestOccurrences::hourlyOccursEveryHour() {
    // Each minute, including 0 and 59, gives 24 times from hour 00 to 23 on the date asked, and
    // the 13:20 in the date is ignored.
    for (int minute : {0, 30, 59}) {
        const TAppointment a = appointmentOf(Hourly, 0, 0, 0, 0, "00:00", minute);
        QStringList expected;
        for (int h = 0; h < 24; ++h)
            expected << QStringLiteral("2024-05-08 %1:%2")
                            .arg(h, 2, 10, QLatin1Char('0'))
                            .arg(minute, 2, 10, QLatin1Char('0'));
        QCOMPARE(show(OccursOn(a, at("2024-05-08 13:20"))), expected.join(", "));
    }
}

void TestOccurrences::impossibleOnceDateRaises() {
    // 31 April cannot be formed, so both calls throw ConversionError instead of returning nothing.
    const TAppointment onceOn31April = appointmentOf(Once, 31, 0, 4, 2024, "10:00", 0);
    QVERIFY_THROWS_EXCEPTION(ConversionError,
                             NextOccurrence(onceOn31April, at("2024-04-01 00:00")));
    QVERIFY_THROWS_EXCEPTION(ConversionError, OccursOn(onceOn31April, at("2024-04-30 00:00")));
    // Minute 60 is out of range for an hourly time and throws as well.
    const TAppointment hourlyAt60 = appointmentOf(Hourly, 0, 0, 0, 0, "00:00", 60);
    QVERIFY_THROWS_EXCEPTION(ConversionError, OccursOn(hourlyAt60, at("2024-04-30 00:00")));
}

// A "Type" that names no kind (only a hand-edited file holds one) loads as Daily, and the
// appointment then occurs as a daily one.
void TestOccurrences::unknownKindFromTheFileBehavesAsDaily() {
    const QString path = m_env->path(QStringLiteral("Appointments.dat"));
    // Time=0.375 is 9 hours of a day, 09:00, and Type=9 matches no kind.
    TestEnvironment::writeFile(path, "[General]\r\nCount=1\r\n\r\n"
                                     "[Appointment1]\r\nUniqueID=0000ABCD\r\nName=\"Stand-up\"\r\n"
                                     "Type=9\r\nTime=0.375\r\n");
    TAppointmentList list;
    AppointmentNames names;
    LoadAppointments(list, names, path);
    QCOMPARE(list.count(), 1);
    const TAppointment& a = list.at(0);
    // Loaded as Daily, from Sunday 9:00:00 the next is Monday 09:00. Saturday 11 May also counts,
    // as it would not for work days.
    QCOMPARE(show(NextOccurrence(a, at("2024-05-05 09:00:00"))), "2024-05-06 09:00");
    QCOMPARE(show(OccursOn(a, at("2024-05-11 00:00"))), "2024-05-11 09:00");
}

void TestOccurrences::occurrenceEnd_data() {
    QTest::addColumn<double>("length");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("end");

    // Below a minute the length is not shown, yet the end still adds it, so 59 seconds gives
    // 09:00:59.
    QTest::newRow("no length") << 0.0 << false << "2024-05-08 09:00";
    QTest::newRow("59 seconds") << 59.0 / 86400 << false << "2024-05-08 09:00:59.000";
    QTest::newRow("one minute") << 1.0 / 1440 << true << "2024-05-08 09:01";
    // A length written to INI text and read back may lose a little precision, yet it must still
    // count as one minute.
    QTest::newRow("one minute read back from the file")
        << IniTextToFloat(FloatToIniText(1.0 / 1440)) << true << "2024-05-08 09:01";
    QTest::newRow("an hour and a half") << 0.0625 << true << "2024-05-08 10:30";
    // 16/24 of a day is 16 hours, so 09:00 ends at 01:00 on the next day.
    QTest::newRow("past midnight") << 16.0 / 24 << true << "2024-05-09 01:00";
}

void TestOccurrences::occurrenceEnd() {
    QFETCH(double, length);
    QFETCH(bool, shown);
    QFETCH(QString, end);

    TAppointment a = appointmentOf(Daily, 0, 0, 0, 0, "09:00", 0);
    a.Length = length;
    QCOMPARE(ShowsOccurrenceEnd(a), shown);
    QCOMPARE(show(OccurrenceEnd(a, at("2024-05-08 09:00"))), end);
}

// Only data functions are tested, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestOccurrences)
#include "tst_occurrences.moc"
