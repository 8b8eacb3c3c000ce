#pragma once

#include <QDateTime>
#include <QString>

// Every record and data file counts time as a double: whole days since 30 December 1899, the
// fraction being the time of day. Whole days are taken by truncation toward zero.
using TDateTime = double;

constexpr double kOneMinute = 1.0 / 1440.0;

bool IsLeapYear(int year);
// Days of a month; 0 for a month outside 1 to 12.
int DaysInMonth(int month, int year);

// The date part (truncated toward zero) and the fraction of a date-time value.
TDateTime DateOf(TDateTime value);
double FractionOf(TDateTime value);

// Raise ConversionError for an impossible date (year outside 1..9999) or time.
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second = 0, int msec = 0);

struct DateParts {
    int year = 0;
    int month = 0;
    int day = 0;
};
struct TimeParts {
    int hour = 0;
    int minute = 0;
    int second = 0;
    int msec = 0;
};
DateParts DecodeDate(TDateTime value);
// The time of day, rounded to the millisecond.
TimeParts DecodeTime(TDateTime value);
// 1 = Sunday to 7 = Saturday.
int DayOfWeek(TDateTime value);

// hours / 24 + minutes / 1440 + seconds / 86400 of the time of day (milliseconds dropped).
double TimeToDayFraction(TDateTime value);

TDateTime FromQDateTime(const QDateTime& moment);
TDateTime FromQDate(QDate date);
QDateTime ToQDateTime(TDateTime value);
QDate ToQDate(TDateTime value);
QTime ToQTime(TDateTime value);
