#pragma once

#include "alarms/AlarmKind.h"
#include "alarms/ScheduleRule.h"
#include "storage/DateTimeValue.h"
#include "storage/ItemList.h"

#include <QString>

// Something that takes place at a time of day, once or on a repeating schedule: the schedule's
// fields (Type, Day, WeekDay, Month, Year, Time, Minute) are those of an alarm (ScheduleRule).
struct TAppointment : ScheduleRule {
    QString UniqueID;
    QString Name;
    QString Description; // notes, lines separated by CR LF
    QString WithWho;
    QString Where;
    qint32 MinBefore = 5;    // reminder lead time in minutes
    double Length = 0;       // fraction of a day; 0 = no length
    TDateTime StartFrom = 0; // -1 for a Once appointment, else its creation moment

    bool operator==(const TAppointment&) const = default;
};

using TAppointmentList = ItemList<TAppointment>;
