#pragma once

#include "storage/DateTimeValue.h"

#include <QtGlobal>

// The schedule fields that alarms and appointments share (both records derive from it), and the
// one rule that places the next occurrence of such a schedule. ScheduleFields.h reads and writes
// them.
struct ScheduleRule {
    quint8 Type = 0; // AlarmKind
    qint32 Day = 0;
    qint32 WeekDay = 0;
    qint32 Month = 0;
    qint32 Year = 0;
    double Time = 0;
    qint32 Minute = 0;

    template <class Record>
    static ScheduleRule Of(const Record& r) {
        return {r.Type, r.Day, r.WeekDay, r.Month, r.Year, r.Time, r.Minute};
    }

    bool operator==(const ScheduleRule&) const = default;
};

// The first occurrence of rule at or after moment, to the whole minute, or 0 when there is
// none. Daily and WorkDaily compare the full times of day (a time equal to the moment's moves to
// the next day); the other kinds keep an occurrence that falls exactly on the moment. Monthly
// and Yearly give 0 for a day or month that cannot be placed; Once with an impossible date and
// Hourly with a minute outside 0..59 raise ConversionError. Any other kind gives 0.
TDateTime NextScheduleTime(const ScheduleRule& rule, TDateTime moment);

// Date-times as whole milliseconds. Schedule comparisons are made on these: the clock has no
// finer grain, and a time of day read back from its 15-digit file text, or a date plus a time
// summed in doubles, is off by far less than a millisecond but would otherwise flip an equality.
qint64 ToMsecs(TDateTime value);
constexpr qint64 kMsecsPerMinute = 60 * 1000;
constexpr qint64 kMsecsPerDay = 24 * 60 * kMsecsPerMinute;
