#pragma once

#include "alarms/AlarmDue.h"

#include <functional>

// What a pass over the alarm list calls out to.
struct AlarmPassHooks {
    AlarmActions fire; // the actions of an alarm that is firing
    // An alarm has fired and has its new times; called before a fired Once alarm is deleted.
    std::function<void(const TAlarm& alarm, bool late)> fired;
};

// One pass of the once-a-minute alarm check: every alarm in list order is checked and, when due,
// fired; with autoDeleteOnceAlarms a fired Once alarm is deleted at once. An error of one alarm
// (its schedule cannot be computed, a hook raised) skips that alarm for this pass only. Every
// change goes through the store: a fired alarm is announced changed, a deleted one removed.
//
// The actions may let the user change the list meanwhile (delete, edit or add alarms). The pass
// then finds its place again by the records it has already checked; a record that has left the
// list is never touched, and no alarm still in the list is checked twice.
void RunAlarmPass(AlarmStore& alarms, bool autoDeleteOnceAlarms, const AlarmPassHooks& hooks);
