#pragma once

#include "alarms/AlarmKind.h"
#include "alarms/ScheduleRule.h"
#include "storage/DateTimeValue.h"
#include "storage/ItemList.h"
#include "storage/ItemStore.h"

#include <QString>

// What an alarm does when it falls due: a set of these bits.
enum AlarmMethod : quint8 {
    MethodSound = 1,
    MethodPopup = 2,
    MethodEMail = 4,
    MethodRun = 8,
};

// What an alarm belongs to.
enum AlarmSource : qint32 {
    SourceTask = 1,
    SourceAppointment = 2,
    SourceNone = 3,
    SourceNote = 4,
};

// One alarm: a schedule and the actions to take when it falls due. The schedule's fields come
// first, from ScheduleRule: Type (AlarmKind), Day (1..31: Monthly, Yearly, Once), WeekDay
// (1 = Sunday .. 7 = Saturday: Weekly), Month (1..12: Yearly, Once), Year (Once), Time (time of
// day as a fraction of a day; all kinds but Hourly), Minute (0..59: Hourly).
struct TAlarm : ScheduleRule {
    QString Name;
    QString Description; // lines separated by CR LF
    quint8 Methods = 0;  // AlarmMethod bits
    QString SoundOption;
    QString PopupOption; // working text of a firing; empty at rest
    QString EMailOption; // recipients, handed unchanged to the mail job
    QString EMailAttach;
    bool EMailProgress = false;
    QString EXEOption;
    TDateTime LastTrigger = 0; // -1: never fired
    QString LastMessage;
    TDateTime NextTrigger = 0; // 0 or less: not computed
    TDateTime StartFrom = 0;
    bool Active = false;
    QString UniqueID;
    qint32 SourceType = 0; // AlarmSource
    QString SourceID;

    bool operator==(const TAlarm&) const = default;
};

using TAlarmList = ItemList<TAlarm>;
// The alarm list as the program shares it: every change announced.
using AlarmStore = ItemStore<TAlarm>;
