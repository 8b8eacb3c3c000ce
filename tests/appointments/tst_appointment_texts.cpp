// What the Appointments page, the mail and the print-out say about an appointment: the mail
// body, the length, the notes' lines, the sort column after a click, and the texts of
// appointments a hand-edited file left without a date.
#include "TestDates.h"

#include "appointments/AppointmentFile.h"
#include "appointments/AppointmentRows.h"
#include "appointments/AppointmentTexts.h"
#include "storage/Clock.h"

#include <QLocale>
#include <QtTest>

namespace {

// Builds the same appointment for every mail case, where only the kind, the time of day and the
// length vary. The date is fixed at 10 May 2024 with WeekDay 6, so with now on Thursday 9 May a
// weekly one next falls on Friday 10 May.
TAppointment dentist(int kind, const QString& time, double length) {
    TAppointment a;
    a.UniqueID = QStringLiteral("0000000A");
    a.Name = QStringLiteral("Dentist");
    a.WithWho = QStringLiteral("Dr. Molar");
    a.Where = QStringLiteral("Main St. 5");
    // The notes carry CR LF breaks, and the mail body is expected to keep them as they are after
    // its "Notes:" line.
    a.Description = QStringLiteral("Bring the card.\r\nSecond floor.");
    a.Type = quint8(kind);
    a.Time = timeOfDay(time);
    a.Day = 10;
    a.Month = 5;
    a.Year = 2024;
    a.WeekDay = 6;
    a.Length = length;
    return a;
}

// The user's long time format, without the time zone a time of day does not have.
QString longTime(TDateTime moment) {
    // Expectations use the system locale so the test passes whatever language the machine runs.
    const QLocale locale = QLocale::system();
    QString format = locale.timeFormat(QLocale::LongFormat);
    // In QLocale formats 't' is the time zone; removing it and trimming turns a format such as
    // "h:mm:ss AP t" into "h:mm:ss AP".
    format.remove(QLatin1Char('t'));
    return locale.toString(ToQDateTime(moment).time(), format.trimmed());
}

// Forms the "Next:" value as the long date, " at " and the long time, for example the long date of
// 10 May 2024 followed by " at " and 09:00 in long form.
QString longDateAt(TDateTime moment) {
    const QLocale locale = QLocale::system();
    return locale.toString(ToQDate(moment), locale.dateFormat(QLocale::LongFormat)) +
           QStringLiteral(" at ") + longTime(moment);
}

} // namespace

class TestAppointmentTexts : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { Clock::Reset(); }

    void mailBody_data();
    void mailBody();
    void mailSubjectAndCaption();
    void length_data();
    void length();
    void descriptionLines_data();
    void descriptionLines();
    void sortColumnAfterClick_data();
    void sortColumnAfterClick();
    void impossibleDates();
};

void TestAppointmentTexts::mailBody_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("time");
    QTest::addColumn<double>("length");
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("until"); // the end and the length text; empty: no "Until:" line

    // Now is Thursday 9 May 2024, 12:00.
    QTest::newRow("weekly with 1h 30m") << int(Weekly) << "09:00" << 0.0625 << "2024-05-10 09:00"
                                        << "2024-05-10 10:30|1h 30m";
    // 0.0625 of a day in the row above is 90 minutes, so 09:00 ends at 10:30 and reads 1h 30m. A
    // zero length leaves the Until line out.
    QTest::newRow("no length, no Until") << int(Weekly) << "09:00" << 0.0 << "2024-05-10 09:00"
                                         << "";
    // Half a minute, 0.5/1440 of a day, is no whole minute, so there is no Until line. At now
    // 12:00 a daily 13:00 next falls on the same day.
    QTest::newRow("under a minute counts as none")
        << int(Daily) << "13:00" << 0.5 / 1440 << "2024-05-09 13:00"
        << "";
    // The next value of this row is replaced in mailBody, which moves the Once appointment to 2
    // May, before now.
    QTest::newRow("once in the past shows its own date")
        << int(Once) << "08:15" << 0.0 << "2024-05-10 08:15"
        << "";
    QTest::newRow("a negative length counts as none")
        << int(Daily) << "13:00" << -0.25 << "2024-05-09 13:00"
        << "";
    // A length of one day or more, like 1.5, counts as none, as does the negative one in the row
    // above.
    QTest::newRow("a day or more counts as none")
        << int(Daily) << "13:00" << 1.5 << "2024-05-09 13:00"
        << "";
    // 5/1440 of a day is five minutes, so 13:00 ends at 13:05 and the minutes are padded to two
    // digits.
    QTest::newRow("length of 5 minutes")
        << int(Daily) << "13:00" << 5.0 / 1440 << "2024-05-09 13:00"
        << "2024-05-09 13:05|0h 05m";
}

void TestAppointmentTexts::mailBody() {
    QFETCH(int, kind);
    QFETCH(QString, time);
    QFETCH(double, length);
    QFETCH(QString, next);
    QFETCH(QString, until);
    // Now is fixed so the next occurrence is known, and cleanup resets the clock after each row.
    Clock::Set(at("2024-05-09 12:00"));
    TAppointment a = dentist(kind, time, length);
    // A past Once appointment keeps its own date instead of moving forward, so its expected Next
    // line is the stored day.
    if (kind == Once) {
        a.Day = 2; // a week before now
        next = QStringLiteral("2024-05-02 08:15");
    }

    // The expected text follows the mail layout: CR LF line ends, tabs aligning the values, and
    // the kind named by AppointmentKindText.
    QString expected = QStringLiteral("\r\nAppointment:\tDentist\r\n"
                                      "With:\t\tDr. Molar\r\n"
                                      "Where:\t\tMain St. 5\r\n"
                                      "Type:\t\t") +
                       AppointmentKindText(kind) + QStringLiteral("\r\nNext:\t\t") +
                       longDateAt(at(next)) + QStringLiteral("\r\n");
    // The until column packs two values split at '|'. The first is the end moment, shown as a long
    // time, and the second is the length text, as in "2024-05-10 10:30|1h 30m".
    if (!until.isEmpty())
        expected += QStringLiteral("Until:\t\t") + longTime(at(until.section(u'|', 0, 0))) +
                    QStringLiteral(" (Length: ") + until.section(u'|', 1) + QStringLiteral(")\r\n");
    expected += QStringLiteral("Notes:\r\nBring the card.\r\nSecond floor.\r\n");
    QCOMPARE(AppointmentMailBody(a, Clock::Now()), expected);
}

// The subject puts a fixed prefix before the name, while the caption labels the name as an
// appointment.
void TestAppointmentTexts::mailSubjectAndCaption() {
    const TAppointment a = dentist(Daily, QStringLiteral("09:00"), 0);
    QCOMPARE(AppointmentMailSubject(a), QStringLiteral("Dorvane 98 Appointment/event : Dentist"));
    QCOMPARE(AppointmentMailCaption(a), QStringLiteral("Appointment: Dentist"));
}

void TestAppointmentTexts::length_data() {
    QTest::addColumn<double>("length");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("hours");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QString>("text");

    QTest::newRow("none") << 0.0 << false << 0 << 0 << "0h 00m";
    // 0.0625 of a day is 1.5 hours, split into 1 hour and 30 minutes.
    QTest::newRow("1h 30m") << 0.0625 << true << 1 << 30 << "1h 30m";
    // 0.000694444 × 1440 is 0.99999936 minutes, so the parts must round to the nearest minute;
    // cutting off the fraction would give 0h 00m.
    QTest::newRow("one minute read back a hair short") << 0.000694444 << true << 0 << 1 << "0h 01m";
    QTest::newRow("23h 59m") << (23 * 60 + 59) / 1440.0 << true << 23 << 59 << "23h 59m";
    // Lengths out of range, a whole day or below zero, are not shown and give zero parts and the
    // text 0h 00m.
    QTest::newRow("a whole day") << 1.0 << false << 0 << 0 << "0h 00m";
    QTest::newRow("below zero") << -0.1 << false << 0 << 0 << "0h 00m";
}

void TestAppointmentTexts::length() {
    QFETCH(double, length);
    QFETCH(bool, shown);
    QFETCH(int, hours);
    QFETCH(int, minutes);
    QFETCH(QString, text);
    QCOMPARE(HasAppointmentLength(length), shown);
    // Both parts start at -1, so the checks prove AppointmentLengthParts writes both, even for a
    // length that is not shown.
    int h = -1;
    int m = -1;
    AppointmentLengthParts(length, h, m);
    QCOMPARE(h, hours);
    QCOMPARE(m, minutes);
    QCOMPARE(AppointmentLengthText(length), text);
}

void TestAppointmentTexts::descriptionLines_data() {
    QTest::addColumn<QString>("description");
    QTest::addColumn<QStringList>("lines");

    // Even an empty text yields one empty line, not an empty list.
    QTest::newRow("empty") << "" << QStringList{""};
    QTest::newRow("CR LF pairs") << "a\r\nb\r\nc" << QStringList{"a", "b", "c"};
    // LF followed by CR counts as one break, just as CR LF does.
    QTest::newRow("LF CR pairs") << "a\n\rb" << QStringList{"a", "b"};
    QTest::newRow("a break at the end starts no line") << "a\r\nb\r\n" << QStringList{"a", "b"};
    QTest::newRow("a lone CR at the end closes the line") << "a\r\nb\r" << QStringList{"a", "b"};
    // Only CR and LF together split a line, so a single LF stays inside the line's text.
    QTest::newRow("a lone LF inside stays in its line") << "a\nb" << QStringList{"a\nb"};
    QTest::newRow("empty lines between") << "a\r\n\r\nb" << QStringList{"a", "", "b"};
}

void TestAppointmentTexts::descriptionLines() {
    QFETCH(QString, description);
    QFETCH(QStringList, lines);
    QCOMPARE(AppointmentDescriptionLines(description), lines);
}

void TestAppointmentTexts::sortColumnAfterClick_data() {
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("clicked");
    QTest::addColumn<int>("after");

    // The state is a signed 1-based column: its number picks the column and its sign the
    // direction. Clicking the column already sorted flips the sign, so 3 becomes -3.
    QTest::newRow("same column turns round") << 3 << 3 << -3;
    QTest::newRow("and back") << -3 << 3 << 3;
    QTest::newRow("another column keeps ascending") << 3 << 6 << 6;
    // Another column takes the current direction, so from -3 a click on 6 gives -6.
    QTest::newRow("another column keeps descending") << -3 << 6 << -6;
    QTest::newRow("from the time column") << 1 << 2 << 2;
}

void TestAppointmentTexts::sortColumnAfterClick() {
    QFETCH(int, state);
    QFETCH(int, clicked);
    QFETCH(int, after);
    QCOMPARE(NextAppointmentSortColumn(state, clicked), after);
}

// An appointment whose date cannot be formed (only a hand-edited file holds one) stays
// reachable: the all view lists it without a time so it can be mended or deleted, the date view
// leaves it out, and the mail says it has no valid date instead of failing.
void TestAppointmentTexts::impossibleDates() {
    // Now is Thursday 9 May 2024, 12:00, so the daily 09:00 appointment next falls on 10 May.
    Clock::Set(at("2024-05-09 12:00"));
    TAppointmentList list;
    TAppointment broken = dentist(Once, QStringLiteral("09:00"), 0);
    // 31 February cannot form a date; the Once appointment keeps it as a hand-edited file would.
    broken.Day = 31;
    broken.Month = 2;
    list.append(QStringLiteral("0000000A"), std::make_unique<TAppointment>(broken));
    TAppointment fine = dentist(Daily, QStringLiteral("09:00"), 0);
    fine.Name = QStringLiteral("Standup");
    list.append(QStringLiteral("0000000B"), std::make_unique<TAppointment>(fine));

    const std::vector<AppointmentRow> all = AllAppointmentRows(list, Clock::Now());
    QCOMPARE(all.size(), std::size_t(2));
    QCOMPARE(all[0].record->Name, QStringLiteral("Dentist"));
    // The broken one gets occurrence 0 and comes first in the all view.
    QCOMPARE(all[0].occurrence, 0.0);
    QCOMPARE(show(all[1].occurrence), QStringLiteral("2024-05-10 09:00"));

    // On 28 February only the daily appointment occurs, and the broken one is left out.
    const std::vector<AppointmentRow> day = AppointmentRowsOn(list, at("2024-02-28 00:00"));
    QCOMPARE(day.size(), std::size_t(1));
    QCOMPARE(day[0].record->Name, QStringLiteral("Standup"));

    QVERIFY(AppointmentMailBody(broken, Clock::Now())
                .contains(QStringLiteral("Next:\t\tno valid date\r\n")));
}

// The text functions need no widgets, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestAppointmentTexts)
#include "tst_appointment_texts.moc"
