#include "alarms/ScheduleRule.h"

#include "alarms/AlarmKind.h"
#include "storage/DataFileError.h"

#include <cmath>
#include <limits>

namespace {

// The rule's time of day, to the minute.
TDateTime timeOfDay(const ScheduleRule& rule) {
    const TimeParts t = DecodeTime(rule.Time);
    return EncodeTime(t.hour, t.minute);
}

bool atOrAfter(TDateTime candidate, TDateTime moment) {
    return ToMsecs(candidate) >= ToMsecs(moment);
}

// 0 when the rule's time of day lies later in the day than the moment's, else 1. Seconds
// count, so a time equal to the moment's moves to the next day.
int daysToDailyTime(const ScheduleRule& rule, TDateTime moment) {
    return ToMsecs(FractionOf(rule.Time)) > ToMsecs(FractionOf(moment)) ? 0 : 1;
}

TDateTime dailyTime(const ScheduleRule& rule, TDateTime moment) {
    return DateOf(moment + daysToDailyTime(rule, moment)) + timeOfDay(rule);
}

TDateTime workDailyTime(const ScheduleRule& rule, TDateTime moment) {
    int k = daysToDailyTime(rule, moment);
    const int weekDay = DayOfWeek(moment + k);
    if (weekDay == 1)
        k += 1;
    else if (weekDay == 7)
        k += 2;
    return DateOf(moment + k) + timeOfDay(rule);
}

TDateTime weeklyTime(const ScheduleRule& rule, TDateTime moment) {
    int i = 0;
    while (i < 7 && DayOfWeek(moment + i) != rule.WeekDay)
        ++i;
    const TDateTime candidate = DateOf(moment + i) + timeOfDay(rule);
    if (atOrAfter(candidate, moment))
        return candidate;
    return DateOf(moment + i + 7) + timeOfDay(rule);
}

// A fresh copy of the rule's day, lowered until it fits the month. Days and months are 16-bit
// unsigned values in the date arithmetic, so 0, negatives and values above 65535 cannot be placed.
TDateTime clampedDate(int year, int month, int day) {
    constexpr int largest = std::numeric_limits<quint16>::max();
    if (day <= 0 || day > largest || month <= 0 || month > largest)
        throw ConversionError(QStringLiteral("Invalid argument to date encode"));
    int d = day;
    while (DaysInMonth(month, year) < d)
        --d;
    return EncodeDate(year, month, d);
}

TDateTime monthlyTime(const ScheduleRule& rule, TDateTime moment) {
    try {
        const DateParts now = DecodeDate(moment);
        const TDateTime candidate = clampedDate(now.year, now.month, rule.Day) + timeOfDay(rule);
        if (atOrAfter(candidate, moment))
            return candidate;
        if (now.month == 12)
            return clampedDate(now.year + 1, 1, rule.Day) + timeOfDay(rule);
        return clampedDate(now.year, now.month + 1, rule.Day) + timeOfDay(rule);
    } catch (const DataFileError&) {
        return 0;
    }
}

TDateTime yearlyTime(const ScheduleRule& rule, TDateTime moment) {
    try {
        const DateParts now = DecodeDate(moment);
        const TDateTime candidate = clampedDate(now.year, rule.Month, rule.Day) + timeOfDay(rule);
        if (atOrAfter(candidate, moment))
            return candidate;
        return clampedDate(now.year + 1, rule.Month, rule.Day) + timeOfDay(rule);
    } catch (const DataFileError&) {
        return 0;
    }
}

TDateTime onceTime(const ScheduleRule& rule) {
    return EncodeDate(rule.Year, rule.Month, rule.Day) + timeOfDay(rule);
}

TDateTime hourlyTime(const ScheduleRule& rule, TDateTime moment) {
    const int hour = DecodeTime(moment).hour;
    const TDateTime candidate = DateOf(moment) + EncodeTime(hour, rule.Minute);
    if (atOrAfter(candidate, moment))
        return candidate;
    if (hour >= 23)
        return DateOf(moment) + 1 + EncodeTime(0, rule.Minute);
    return DateOf(moment) + EncodeTime(hour + 1, rule.Minute);
}

} // namespace

TDateTime NextScheduleTime(const ScheduleRule& rule, TDateTime moment) {
    switch (rule.Type) {
    case Daily:
        return dailyTime(rule, moment);
    case WorkDaily:
        return workDailyTime(rule, moment);
    case Weekly:
        return weeklyTime(rule, moment);
    case Monthly:
        return monthlyTime(rule, moment);
    case Yearly:
        return yearlyTime(rule, moment);
    case Once:
        return onceTime(rule);
    case Hourly:
        return hourlyTime(rule, moment);
    default:
        return 0;
    }
}

qint64 ToMsecs(TDateTime value) {
    const double msecs = value * double(kMsecsPerDay);
    // std::llround without its library call (the alarm pass makes several per alarm): below 2^52
    // the whole part converts exactly and the fraction left is exact too.
    if (!(std::fabs(msecs) < 0x1p52))
        return std::llround(msecs);
    const qint64 whole = qint64(msecs);
    const double fraction = msecs - double(whole);
    return fraction >= 0.5 ? whole + 1 : fraction <= -0.5 ? whole - 1 : whole;
}
