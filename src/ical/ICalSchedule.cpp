/*
 * Converts the organizer's schedule rules to iCalendar RRULE text and back, and finds the first
 * occurrence of a schedule for DTSTART. On the writing side, ScheduleRRule gives the text and
 * ScheduleFirstOccurrence tests days one by one with occursOn. On the reading side,
 * ScheduleFromRRule first fills every field from the start moment. It then lets the RRULE override
 * the kind, weekday, day and month. Anything the rule says that the schedule kinds cannot hold is
 * noted as a sentence in lossy, and the rule is not refused.
 */
#include "ical/ICalSchedule.h"

#include "alarms/AlarmKind.h"

#include <QStringList>

namespace {

// Indexed by WeekDay minus one, so a WeekDay of 1 gives SU and 7 gives SA.
const char* const kDayCodes[] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"}; // 1 = Sunday

// Whether day matches the rule's kind. Kinds with no day condition, such as Daily and Hourly, fall
// to the default and match every day. WorkDaily accepts DayOfWeek 2 to 6, which is Monday to
// Friday when 1 is Sunday.
bool occursOn(const ScheduleRule& rule, TDateTime day) {
    const DateParts date = DecodeDate(day);
    switch (rule.Type) {
    case WorkDaily: {
        const int weekDay = DayOfWeek(day);
        return weekDay >= 2 && weekDay <= 6;
    }
    case Weekly:
        return DayOfWeek(day) == rule.WeekDay;
    case Monthly:
        return date.day == rule.Day;
    case Yearly:
        return date.day == rule.Day && date.month == rule.Month;
    default:
        return true;
    }
}

// The few values the by-arrays hold before their end mark.
QList<int> byValues(const short* values, int size) {
    // The loop stops at the array size or at the first end mark, whichever comes first; for
    // example, {2, 4, end mark, …} gives [2, 4].
    QList<int> result;
    for (int i = 0; i < size && values[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
        result << values[i];
    return result;
}

} // namespace

// Once and any unknown kind give an empty string, and addSchedule then writes no RRULE.
QString ScheduleRRule(const ScheduleRule& rule) {
    switch (rule.Type) {
    case Hourly:
        return QStringLiteral("FREQ=HOURLY");
    case Daily:
        return QStringLiteral("FREQ=DAILY");
    case WorkDaily:
        return QStringLiteral("FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR");
    case Weekly:
        return QStringLiteral("FREQ=WEEKLY;BYDAY=%1")
            .arg(QLatin1String(kDayCodes[qBound(1, int(rule.WeekDay), 7) - 1]));
    case Monthly:
        return QStringLiteral("FREQ=MONTHLY;BYMONTHDAY=%1").arg(rule.Day);
    case Yearly:
        return QStringLiteral("FREQ=YEARLY;BYMONTH=%1;BYMONTHDAY=%2").arg(rule.Month).arg(rule.Day);
    default:
        return {};
    }
}

// Once builds its own date and time and ignores firstDay. Hourly starts on firstDay at the rule's
// minute. Every other kind scans forward day by day until occursOn matches, then adds the time of
// day.
TDateTime ScheduleFirstOccurrence(const ScheduleRule& rule, TDateTime firstDay) {
    try {
        if (rule.Type == Once)
            return EncodeDate(rule.Year, rule.Month, rule.Day) + FractionOf(rule.Time);
        // Minute 30 gives firstDay plus 30 minutes; a minute outside 0..59 gives 0, the failure
        // value.
        if (rule.Type == Hourly)
            return rule.Minute >= 0 && rule.Minute < 60 ? firstDay + rule.Minute * kOneMinute : 0;
        // Eight years find every 29 February; a day that never comes (31 April) finds nothing.
        for (int i = 0; i < 366 * 8; ++i)
            if (occursOn(rule, firstDay + i))
                return firstDay + i + FractionOf(rule.Time);
    } catch (...) {
    }
    // Reached when the scan finds no matching day or anything in the try throws; addSchedule
    // treats 0 as "cannot be formed".
    return 0;
}

ScheduleRule ScheduleFromRRule(const icalrecurrencetype* rrule, TDateTime start,
                               QStringList& lossy) {
    // Every field is taken from start first, so whatever the RRULE leaves unsaid keeps the start's
    // day, month, year, weekday, time and minute.
    const DateParts date = DecodeDate(start);
    const TimeParts time = DecodeTime(start);
    ScheduleRule rule;
    rule.Day = date.day;
    rule.Month = date.month;
    rule.Year = date.year;
    rule.WeekDay = DayOfWeek(start);
    rule.Time = TimeToDayFraction(start);
    rule.Minute = time.minute;
    // No RRULE at all means a single occurrence, and nothing is lossy.
    if (!rrule) {
        rule.Type = Once;
        return rule;
    }

    // Below, only the first value of each list is used; the list sizes decide which lossy
    // sentences are added.
    const QList<int> byDay = byValues(rrule->by_day, ICAL_BY_DAY_SIZE);
    const QList<int> byMonthDay = byValues(rrule->by_month_day, ICAL_BY_MONTHDAY_SIZE);
    const QList<int> byMonth = byValues(rrule->by_month, ICAL_BY_MONTH_SIZE);
    QList<int> weekDays;
    bool positioned = false;
    // Each by_day entry packs a weekday (1 = Sunday … 7 = Saturday) and a position. The position
    // is nonzero for entries such as 2MO or -1FR.
    for (int day : byDay) {
        weekDays << int(icalrecurrencetype_day_day_of_week(short(day)));
        positioned = positioned || icalrecurrencetype_day_position(short(day)) != 0;
    }

    switch (rrule->freq) {
    case ICAL_SECONDLY_RECURRENCE:
    case ICAL_MINUTELY_RECURRENCE:
        lossy << QStringLiteral("repeats more often than hourly; imported as hourly");
        rule.Type = Hourly;
        break;
    case ICAL_HOURLY_RECURRENCE:
        rule.Type = Hourly;
        break;
    case ICAL_DAILY_RECURRENCE:
        rule.Type = Daily;
        if (!byDay.isEmpty())
            lossy << QStringLiteral("repeats daily on some weekdays only; imported as daily");
        break;
    case ICAL_WEEKLY_RECURRENCE: {
        QList<int> sorted = weekDays;
        std::sort(sorted.begin(), sorted.end());
        // Sorting makes the test independent of the order in BYDAY. Exactly Monday to Friday, no
        // more and no fewer, becomes WorkDaily. For example, BYDAY=TU,TH becomes Weekly on day 3
        // (Tuesday) with a note.
        if (sorted == QList<int>{2, 3, 4, 5, 6}) {
            rule.Type = WorkDaily;
        } else {
            rule.Type = Weekly;
            // An empty BYDAY keeps the start's weekday.
            if (!weekDays.isEmpty())
                rule.WeekDay = weekDays.first();
            if (weekDays.size() > 1)
                lossy << QStringLiteral("repeats on several weekdays; imported as weekly on "
                                        "the first of them");
        }
        break;
    }
    case ICAL_MONTHLY_RECURRENCE:
        rule.Type = Monthly;
        // A negative BYMONTHDAY counts from the end of the month and cannot be kept. For example,
        // BYMONTHDAY=-1 with a start on the 15th gives monthly on day 15 plus a note.
        if (!byMonthDay.isEmpty() && byMonthDay.first() > 0)
            rule.Day = byMonthDay.first();
        if (byMonthDay.size() > 1 || (!byMonthDay.isEmpty() && byMonthDay.first() < 0))
            lossy << QStringLiteral("repeats on other days of the month; imported as monthly "
                                    "on day %1")
                         .arg(rule.Day);
        // A weekday-of-month rule such as BYDAY=2MO is only noted; the day stays that of the start
        // or of BYMONTHDAY.
        if (!byDay.isEmpty())
            lossy << QStringLiteral("repeats on a weekday of the month; imported as monthly on "
                                    "day %1")
                         .arg(rule.Day);
        break;
    case ICAL_YEARLY_RECURRENCE:
        rule.Type = Yearly;
        if (!byMonth.isEmpty())
            rule.Month = byMonth.first();
        if (!byMonthDay.isEmpty() && byMonthDay.first() > 0)
            rule.Day = byMonthDay.first();
        // For example, BYMONTH=3,9;BYMONTHDAY=1 gives yearly on 3/1 with a note that September was
        // dropped.
        if (byMonth.size() > 1 || byMonthDay.size() > 1 || !byDay.isEmpty())
            lossy << QStringLiteral("repeats on several days of the year; imported as yearly "
                                    "on %1/%2")
                         .arg(rule.Month)
                         .arg(rule.Day);
        break;
    // Any other frequency, including none, keeps a single occurrence at start.
    default:
        rule.Type = Once;
        lossy << QStringLiteral("has a repetition the organizer does not know; imported once");
        break;
    }
    // Monthly is excluded because its BYDAY sentence already covers numbered weekdays, so one rule
    // part gives one sentence.
    if (positioned && rrule->freq != ICAL_MONTHLY_RECURRENCE)
        lossy << QStringLiteral("repeats on numbered weekdays; the numbers were left out");
    // Interval, count and end are checked whatever the frequency, and each adds its own sentence.
    if (rrule->interval > 1)
        lossy << QStringLiteral("repeats every %1 periods; imported as every period")
                     .arg(rrule->interval);
    if (rrule->count > 0)
        lossy << QStringLiteral("ends after %1 times; imported without an end").arg(rrule->count);
    if (!icaltime_is_null_time(rrule->until))
        lossy << QStringLiteral("ends on %1; imported without an end")
                     .arg(QString::fromUtf8(icaltime_as_ical_string(rrule->until)));
    // None of these parts has a field in ScheduleRule; any non-empty one adds a single shared
    // sentence.
    if (byValues(rrule->by_set_pos, ICAL_BY_SETPOS_SIZE).size() > 0 ||
        byValues(rrule->by_year_day, ICAL_BY_YEARDAY_SIZE).size() > 0 ||
        byValues(rrule->by_week_no, ICAL_BY_WEEKNO_SIZE).size() > 0 ||
        byValues(rrule->by_hour, ICAL_BY_HOUR_SIZE).size() > 0 ||
        byValues(rrule->by_minute, ICAL_BY_MINUTE_SIZE).size() > 0)
        lossy << QStringLiteral("has rule parts the organizer cannot keep; they were left out");
    return rule;
}
