#include "storage/Clock.h"

#include <QDateTime>

std::optional<TDateTime> Clock::s_fixed;

namespace {

constexpr qint64 kMsecsPerDay = 86400000;
// Days from 30 December 1899 to 1 January 1970.
constexpr qint64 kUnixEpochDay = 25569;

qint64 floorDiv(qint64 a, qint64 b) {
    return a / b - (a % b < 0 ? 1 : 0);
}

// Where the local day stands at the start of a UTC second: the day's number and the
// milliseconds of the day gone.
struct LocalSecond {
    bool known = false;
    qint64 utcStart = 0; // milliseconds since 1970, UTC
    qint64 day = 0;
    qint64 msecsOfDay = 0;
};

// Working out the local time checks the system's time zone afresh, which costs a file check each
// time, and the alarm pass asks the clock several times per alarm. Zone changes fall on whole
// seconds, so what was found for a second holds for all of it.
const LocalSecond& localSecond(qint64 utc) {
    thread_local LocalSecond cached;
    if (!cached.known || utc < cached.utcStart || utc - cached.utcStart >= 1000) {
        const qint64 start = floorDiv(utc, 1000) * 1000;
        const qint64 offset =
            qint64(QDateTime::fromMSecsSinceEpoch(start, Qt::LocalTime).offsetFromUtc()) * 1000;
        const qint64 local = start + offset;
        cached.known = true;
        cached.utcStart = start;
        cached.day = floorDiv(local, kMsecsPerDay);
        cached.msecsOfDay = local - cached.day * kMsecsPerDay;
    }
    return cached;
}

} // namespace

TDateTime Clock::Now() {
    if (s_fixed)
        return *s_fixed;
    // What FromQDateTime(QDateTime::currentDateTime()) gives, without the time zone's work. A
    // local day starts on a whole second too, so the second never crosses into the next day.
    const qint64 utc = QDateTime::currentMSecsSinceEpoch();
    const LocalSecond& second = localSecond(utc);
    return double(second.day + kUnixEpochDay) +
           double(second.msecsOfDay + (utc - second.utcStart)) / kMsecsPerDay;
}

void Clock::Set(TDateTime moment) {
    s_fixed = moment;
}

void Clock::Reset() {
    s_fixed.reset();
}
