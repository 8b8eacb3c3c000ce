#include "tasks/WorkRemaining.h"

#include "alarms/ScheduleRule.h"

#include <limits>

qint32 WorkRemainingHours(const TTask& task) {
    // Counted in whole milliseconds of estimate: in doubles a whole number of hours can come out
    // a hair short and truncate an hour away (2:05 estimated at 4 % done is 2 hours, not 1).
    constexpr qint64 msecsPerHour = 60 * kMsecsPerMinute;
    const __int128 estimate =
        __int128(task.EstDays) * kMsecsPerDay + ToMsecs(FractionOf(task.EstTime));
    const __int128 hours = estimate * (100 - int(task.Completed)) / (100 * msecsPerHour);
    constexpr qint32 lowest = std::numeric_limits<qint32>::min();
    constexpr qint32 highest = std::numeric_limits<qint32>::max();
    return hours < lowest ? lowest : hours > highest ? highest : qint32(hours);
}
