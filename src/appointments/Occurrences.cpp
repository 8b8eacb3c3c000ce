#include "appointments/Occurrences.h"

#include "alarms/ScheduleRule.h"

TDateTime NextOccurrence(const TAppointment& appointment, TDateTime moment) {
    return NextScheduleTime(ScheduleRule::Of(appointment), moment);
}

QList<TDateTime> OccursOn(const TAppointment& appointment, TDateTime day) {
    const TDateTime date = DateOf(day);
    QList<TDateTime> occurrences;

    if (appointment.Type != Hourly) {
        // Asked from the last millisecond of the day before rather than from midnight itself:
        // a Daily or WorkDaily time equal to the moment's moves to the next day, which would
        // keep an appointment at 0:00 off every date. Every other time comes out the same.
        const TDateTime r = NextOccurrence(appointment, date - 1.0 / double(kMsecsPerDay));
        if (r != 0 && DateOf(r) == date)
            occurrences.append(r);
        return occurrences;
    }

    // Hourly: one occurrence per hour of the date.
    TDateTime previous = -1.0;
    for (int hour = 0; hour <= 24; ++hour) {
        const TDateTime r = NextOccurrence(appointment, date + hour / 24.0);
        if (r == previous)
            continue;
        if (DateOf(r) != date)
            break;
        occurrences.append(r);
        previous = r;
    }
    return occurrences;
}

TDateTime OccurrenceEnd(const TAppointment& appointment, TDateTime occurrence) {
    return occurrence + appointment.Length;
}

bool ShowsOccurrenceEnd(const TAppointment& appointment) {
    // To the millisecond: a length of one minute read back from its file text is a hair short of
    // 1/1440.
    return ToMsecs(appointment.Length) >= kMsecsPerMinute;
}
