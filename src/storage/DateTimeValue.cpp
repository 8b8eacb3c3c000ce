/*
 * Converts between day-count doubles and calendar dates, times of day and Qt date-time types.
 * Encoding checks its fields, counts days from 1 January of year 1 by the Gregorian leap rule, and
 * subtracts kDateDelta so that 30 December 1899 gives 0. Decoding takes the date as a QDate offset
 * from the same epoch and rounds the fraction to milliseconds. ToQTime and TimeToDayFraction build
 * on DecodeTime, and ToQDateTime joins ToQDate and ToQTime.
 */
#include "storage/DateTimeValue.h"

#include "storage/DataFileError.h"

#include <cmath>

namespace {

constexpr qint64 kMsecsPerDay = 86400000;
// Days from 1 January of year 1 to 30 December 1899.
constexpr qint64 kDateDelta = 693594;

// A function-local static, so the QDate is made on first use rather than during static
// initialisation.
const QDate& epoch() {
    static const QDate date(1899, 12, 30);
    return date;
}

} // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int month, int year) {
    static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return days[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

TDateTime DateOf(TDateTime value) { return std::trunc(value); }

double FractionOf(TDateTime value) { return value - std::trunc(value); }

TDateTime EncodeDate(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(month, year))
        throw ConversionError(QStringLiteral("Invalid argument to date encode"));
    qint64 days = day;
    for (int m = 1; m < month; ++m)
        days += DaysInMonth(m, year);
    // Days before the year plus days into it. For 30 December 1899, y = 1898 gives 692770 + 474 -
    // 18 + 4 = 693230, and 334 + 30 = 364 more makes exactly kDateDelta, so the result is 0.
    const qint64 y = year - 1;
    return double(y * 365 + y / 4 - y / 100 + y / 400 + days - kDateDelta);
}

TDateTime EncodeTime(int hour, int minute, int second, int msec) {
    if (hour < 0 || hour >= 24 || minute < 0 || minute >= 60 || second < 0 || second >= 60 ||
        msec < 0 || msec >= 1000)
        throw ConversionError(QStringLiteral("Invalid argument to time encode"));
    // For example, 12:00 gives 43200000 / 86400000 = 0.5.
    return double(((hour * 60 + minute) * 60 + second) * 1000 + msec) / double(kMsecsPerDay);
}

DateParts DecodeDate(TDateTime value) {
    const QDate date = ToQDate(value);
    return {date.year(), date.month(), date.day()};
}

TimeParts DecodeTime(TDateTime value) {
    // The fraction's magnitude is used, so a negative value gives the same time of day as its
    // positive counterpart; 0.75 gives 64800000 ms, 18:00:00.000.
    qint64 ms = std::llround(std::fabs(FractionOf(value)) * double(kMsecsPerDay));
    // A fraction a hair under 1 rounds to a whole day; clamping keeps the hour below 24, giving
    // 23:59:59.999.
    if (ms >= kMsecsPerDay)
        ms = kMsecsPerDay - 1;
    TimeParts parts;
    parts.msec = int(ms % 1000);
    ms /= 1000;
    parts.second = int(ms % 60);
    ms /= 60;
    parts.minute = int(ms % 60);
    parts.hour = int(ms / 60);
    return parts;
}

int DayOfWeek(TDateTime value) {
    const qint64 days = qint64(DateOf(value)) + kDateDelta;
    // Value 0 gives 693594 % 7 = 6, so 7, Saturday. The second modulo keeps negative day counts in
    // 0..6.
    return int(((days % 7) + 7) % 7) + 1;
}

double TimeToDayFraction(TDateTime value) {
    const TimeParts t = DecodeTime(value);
    return t.hour / 24.0 + t.minute / 1440.0 + t.second / 86400.0;
}

TDateTime FromQDate(QDate date) { return double(epoch().daysTo(date)); }

TDateTime FromQDateTime(const QDateTime& moment) {
    return FromQDate(moment.date()) + double(moment.time().msecsSinceStartOfDay()) / kMsecsPerDay;
}

QDate ToQDate(TDateTime value) { return epoch().addDays(qint64(DateOf(value))); }

QTime ToQTime(TDateTime value) {
    const TimeParts t = DecodeTime(value);
    return QTime(t.hour, t.minute, t.second, t.msec);
}

QDateTime ToQDateTime(TDateTime value) { return QDateTime(ToQDate(value), ToQTime(value)); }
