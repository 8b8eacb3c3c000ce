/*
 * Converts between the organizer's TDateTime values and libical times. Zoned moments are carried
 * as seconds since the epoch through QDateTime, so only the wall time written changes with the
 * zone. Writing uses the process-wide local zone from LocalICalZone. Reading honours whatever zone
 * or UTC mark the time itself carries.
 */
#include "ical/ICalTime.h"

#include <QTimeZone>

icaltimezone* LocalICalZone() {
    // Initialised once. An empty system zone id, or one unknown to libical's built-in zones, gives
    // nullptr, and ToICalTime then writes UTC.
    static icaltimezone* const zone = [] {
        const QByteArray id = QTimeZone::systemTimeZoneId();
        return id.isEmpty() ? nullptr : icaltimezone_get_builtin_timezone(id.constData());
    }();
    return zone;
}

icaltimetype ToICalTime(TDateTime moment, icaltimezone* zone) {
    const qint64 seconds = ToQDateTime(moment).toSecsSinceEpoch();
    if (!zone)
        zone = icaltimezone_get_utc_timezone();
    icaltimetype time = icaltime_from_timet_with_zone(time_t(seconds), 0, zone);
    // libical gives the wall time of the zone but leaves it marked as UTC.
    time.zone = zone;
    return time;
}

icaltimetype ToICalDate(TDateTime day) {
    const DateParts date = DecodeDate(day);
    // A null date is marked as a date with no time part; only year, month and day are copied onto
    // it.
    icaltimetype time = icaltime_null_date();
    time.year = date.year;
    time.month = date.month;
    time.day = date.day;
    return time;
}

TDateTime FromICalTime(const icaltimetype& time) {
    // Null or invalid times give 0, and so do dates QDate rejects, such as 31 February.
    if (icaltime_is_null_time(time) || !icaltime_is_valid_time(time))
        return 0;
    const QDate date(time.year, time.month, time.day);
    if (!date.isValid())
        return 0;
    if (time.is_date)
        return FromQDate(date);
    // Zoned and UTC times become an instant and are then shown on the local clock. A floating time
    // below keeps its wall time as written.
    if (time.zone || icaltime_is_utc(time)) {
        const icaltimezone* zone = time.zone ? time.zone : icaltimezone_get_utc_timezone();
        const time_t seconds = icaltime_as_timet_with_zone(time, zone);
        return FromQDateTime(QDateTime::fromSecsSinceEpoch(qint64(seconds)).toLocalTime());
    }
    return FromQDateTime(QDateTime(date, QTime(time.hour, time.minute, time.second)));
}
