#pragma once

#include "alarms/AlarmKind.h"
#include "storage/DateTimeValue.h"
#include "storage/ItemList.h"

#include <QString>

// Something that takes place at a time of day, once or on a repeating schedule.
struct TAppointment {
    QString UniqueID;
    QString Name;
    QString Description; // notes, lines separated by CR LF
    QString WithWho;
    QString Where;
    quint8 Type = Daily; // AlarmKind
    qint32 Day = 0;
    qint32 WeekDay = 0;
    qint32 Month = 0;
    qint32 Year = 0;
    double Time = 0;
    qint32 Minute = 0;
    qint32 MinBefore = 5; // reminder lead time in minutes
    double Length = 0;    // fraction of a day; 0 = no length
    TDateTime StartFrom = 0; // -1 for a Once appointment, else its creation moment

    bool operator==(const TAppointment&) const = default;
};

using TAppointmentList = ItemList<TAppointment>;
