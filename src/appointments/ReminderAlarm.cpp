#include "appointments/ReminderAlarm.h"

#include "alarms/LinkedAlarm.h"
#include "alarms/NextTrigger.h"
#include "alarms/ScheduleRule.h"
#include "storage/Clock.h"
#include "storage/DataFileError.h"

#include <algorithm>
#include <limits>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

void linkToAppointment(TAlarm& alarm, const TAppointment& appointment) {
    alarm.SourceType = SourceAppointment;
    alarm.SourceID = appointment.UniqueID;
    alarm.Name = appointment.Name;
    alarm.Description = QStringLiteral("Appointment notes are:") + kCrLf + appointment.Description;
    alarm.Active = true;
}

qint32 toField(qint64 value) {
    return qint32(std::clamp<qint64>(value, std::numeric_limits<qint32>::min(),
                                     std::numeric_limits<qint32>::max()));
}

// One step back on a cycle of the given length that a field can hold: 0 becomes its top.
qint64 stepBack(qint64 value, qint64 top) {
    return value - 1 == 0 ? top : value - 1;
}

// Moves a schedule's date back by days whole days, as each kind can hold it. Fields out of
// their range (hand-edited files) are stepped the same way and left to the alarm's own rules.
void moveDateBack(TAlarm& alarm, qint64 days) {
    if (days <= 0)
        return;
    switch (alarm.Type) {
    case Weekly: {
        qint64 weekDay = alarm.WeekDay;
        for (qint64 n = 0; n < days; ++n)
            weekDay = stepBack(weekDay, 7);
        alarm.WeekDay = toField(weekDay);
        break;
    }
    case Monthly: {
        qint64 day = alarm.Day;
        for (qint64 n = 0; n < days; ++n)
            day = stepBack(day, 31);
        alarm.Day = toField(day);
        break;
    }
    case Yearly: {
        qint64 day = alarm.Day;
        qint64 month = alarm.Month;
        for (qint64 n = 0; n < days; ++n) {
            if (--day == 0) {
                month = stepBack(month, 12);
                day = 31;
            }
        }
        alarm.Day = toField(day);
        alarm.Month = toField(month);
        break;
    }
    case Once: {
        // A day beyond the month's end is first lowered to fit; from then on the date is real.
        const int daysInMonth = DaysInMonth(alarm.Month, alarm.Year);
        if (alarm.Day > daysInMonth)
            alarm.Day = daysInMonth;
        const DateParts earlier =
            DecodeDate(EncodeDate(alarm.Year, alarm.Month, alarm.Day) - double(days));
        if (earlier.year < 1)
            throw ConversionError(QStringLiteral("Invalid argument to date encode"));
        alarm.Year = earlier.year;
        alarm.Month = earlier.month;
        alarm.Day = earlier.day;
        break;
    }
    default: // Daily, WorkDaily, Hourly: whole days of lead are dropped
        break;
    }
}

} // namespace

int FindReminderAlarm(const TAlarmList& list, const TAppointment& appointment) {
    return FindLinkedAlarm(list, SourceAppointment, appointment.UniqueID);
}

bool HasReminderAlarm(const TAlarmList& list, const TAppointment& appointment) {
    return FindReminderAlarm(list, appointment) >= 0;
}

void FillReminderSchedule(const TAppointment& appointment, TAlarm& alarm, int minutesBefore) {
    const qint64 lead = qMax(minutesBefore, 0);
    qint64 days = lead / 1440;
    const qint64 withinDay = lead % 1440;
    const qint64 hours = withinDay / 60;
    const qint64 minutes = withinDay % 60;

    alarm.Type = appointment.Type;
    alarm.WeekDay = appointment.WeekDay;
    alarm.Day = appointment.Day;
    alarm.Month = appointment.Month;
    alarm.Year = appointment.Year;
    alarm.Minute = appointment.Minute;

    // The time of day on whole milliseconds, so that a lead reaching exactly midnight stays on
    // its day instead of wrapping to the day before by a rounding error.
    qint64 time = ToMsecs(appointment.Time) - (hours * 60 + minutes) * kMsecsPerMinute;
    while (time < 0) {
        time += kMsecsPerDay;
        ++days;
    }
    alarm.Time = double(time) / double(kMsecsPerDay);

    qint64 minute = qint64(appointment.Minute) - minutes;
    if (minute < 0)
        minute += 60 * ((59 - minute) / 60); // up by whole hours until it is 0 or more
    alarm.Minute = toField(minute);

    moveDateBack(alarm, days);
    alarm.NextTrigger = ComputeNextTrigger(alarm, Clock::Now());
}

bool CreateReminderAlarm(TAlarmList& list, const TAppointment& appointment, int minutesBefore) {
    return AppendLinkedAlarm(list, [&](TAlarm& alarm) {
        linkToAppointment(alarm, appointment);
        alarm.StartFrom = appointment.StartFrom;
        FillReminderSchedule(appointment, alarm, minutesBefore);
    });
}

bool UpdateReminderAlarm(TAlarmList& list, const TAppointment& appointment, int minutesBefore) {
    return RefillLinkedAlarm(list, FindReminderAlarm(list, appointment), [&](TAlarm& alarm) {
        linkToAppointment(alarm, appointment);
        FillReminderSchedule(appointment, alarm, minutesBefore);
    });
}

bool DeleteReminderAlarm(TAlarmList& list, const TAppointment& appointment) {
    return DeleteLinkedAlarm(list, SourceAppointment, appointment.UniqueID);
}

bool CreateReminderAlarm(AlarmStore& alarms, const TAppointment& appointment, int minutesBefore) {
    return AppendLinkedAlarm(alarms, [&](TAlarm& alarm) {
        linkToAppointment(alarm, appointment);
        alarm.StartFrom = appointment.StartFrom;
        FillReminderSchedule(appointment, alarm, minutesBefore);
    });
}

bool UpdateReminderAlarm(AlarmStore& alarms, const TAppointment& appointment, int minutesBefore) {
    return RefillLinkedAlarm(alarms, FindReminderAlarm(alarms.List(), appointment),
                             [&](TAlarm& alarm) {
                                 linkToAppointment(alarm, appointment);
                                 FillReminderSchedule(appointment, alarm, minutesBefore);
                             });
}

bool DeleteReminderAlarm(AlarmStore& alarms, const TAppointment& appointment) {
    return DeleteLinkedAlarm(alarms, SourceAppointment, appointment.UniqueID);
}
