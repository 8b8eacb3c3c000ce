#pragma once

#include "alarms/Alarm.h"

#include <functional>
#include <memory>

// Tasks and appointments keep their alarms in the alarm list: the first alarm with the item's
// SourceType and SourceID (compared without regard to case) is the item's alarm. These are the
// steps the two kinds share; the kinds fill in their own schedule and texts.
//
// Each step comes twice: on the alarm store, which tells the Alarms page and the scheduler of
// the change (what the editors use), and on a bare list (a list nobody shows).

int FindLinkedAlarm(const TAlarmList& list, qint32 sourceType, const QString& sourceId);

// Gives a new linked alarm the plain popup actions, "never fired" and a fresh UniqueID, and
// appends it. fill sets the link, texts and schedule; when it raises ConversionError nothing is
// appended and the result is false.
bool AppendLinkedAlarm(AlarmStore& alarms, const std::function<void(TAlarm&)>& fill);
bool AppendLinkedAlarm(TAlarmList& list, const std::function<void(TAlarm&)>& fill);

// Refills the alarm at index i on a copy, so that a schedule that cannot be formed leaves it as
// it was (the result is then false). Its actions, LastTrigger, StartFrom and UniqueID stay.
bool RefillLinkedAlarm(AlarmStore& alarms, int i, const std::function<void(TAlarm&)>& fill);
bool RefillLinkedAlarm(TAlarmList& list, int i, const std::function<void(TAlarm&)>& fill);

// Deletes the item's alarm; false when there was none.
bool DeleteLinkedAlarm(AlarmStore& alarms, qint32 sourceType, const QString& sourceId);
bool DeleteLinkedAlarm(TAlarmList& list, qint32 sourceType, const QString& sourceId);
