#pragma once

#include "alarms/Alarm.h"

#include <QString>

#include <functional>

class AlarmFrontEnd;

// What the actions of a firing need from around them.
struct AlarmActionDesk {
    // Sounds play through a separate player program instead of in this process.
    bool UseSoundThreads = false;
    // The sound window and the popup; without one, they are left out.
    AlarmFrontEnd* FrontEnd = nullptr;
    // The alarm's mail failed, later and on the main thread, with this error text.
    std::function<void(const QString& error)> MailFailed;
    // The alarm at rest (before the firing touched its methods and texts), for the popup's
    // snooze; nullptr: the record the actions get.
    const TAlarm* AtRest = nullptr;
    // The firing is a snooze coming back.
    bool Snoozed = false;
};

// The actions of one firing, in their fixed order: sound, e-mail, program, popup. The sound and
// program steps turn their failures into LastMessage and popup text (switching the popup on for
// this firing); a late firing adds its notices. Methods and PopupOption change for the firing
// only: TriggerAlarm restores them. The mail goes out from the user's mail settings, which the
// mail job reads itself.
void RunAlarmActions(TAlarm& alarm, bool late, TDateTime scheduled, const AlarmActionDesk& desk);
