#pragma once

#include "alarms/Alarm.h"

#include <functional>

// Whether an alarm should fire at the current moment.
enum AlarmDue {
    NotDue = 0,
    DueLate = 1,   // its time passed while nothing was checking
    DueOnTime = 2, // at its time or up to a minute after it
};

// Whether the alarm should fire at the moment now; reads the record and changes nothing.
// Raises ConversionError when the alarm's schedule cannot be computed (hand-edited Once date or
// Hourly minute).
AlarmDue CheckAlarmDue(const TAlarm& alarm, TDateTime now);
// The same at the clock's current moment.
AlarmDue CheckAlarmDue(const TAlarm& alarm);

// The actions of one firing (sound, e-mail, program, popup). They get the record, whether the
// firing is late, and the scheduled time that late notices show. They may add the popup bit to
// Methods and notices to PopupOption for this firing; both are restored afterwards. They record
// their failures in LastMessage, which is kept.
using AlarmActions = std::function<void(TAlarm& alarm, bool late, TDateTime scheduled)>;

// Fires an alarm: the firing bookkeeping, then the actions under a guard that swallows their
// errors, then Methods and PopupOption restored. Raises ConversionError when the schedule cannot
// be computed; the record is then unchanged and no action has run.
void TriggerAlarm(TAlarm& alarm, bool late, const AlarmActions& actions);

// The same for an alarm held in a list that may change while the actions run (they may let the
// user act on the window). After the actions, locate() returns &alarm while that record is still
// in its list, or nullptr when it has left it; a record that has left is not touched again.
// Returns what locate() returned.
TAlarm* TriggerAlarm(TAlarm& alarm, bool late, const AlarmActions& actions,
                     const std::function<TAlarm*()>& locate);
