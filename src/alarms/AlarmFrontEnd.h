#pragma once

#include "alarms/Alarm.h"

#include <QString>

#include <functional>

// One popup of a firing.
struct AlarmPopup {
    TAlarm Alarm; // the alarm at rest as it fired: what a snooze brings back
    QString Text;
    bool Late = false;    // draws the name in red
    bool Snoozed = false; // the firing is a snooze coming back
};

// What the actions of a firing show on the desktop: the sound window and the popup. The windowed
// part of the program gives the scheduler one (DesktopAlarmFrontEnd); without one, a firing
// still plays through a player program, mails and runs its program, but shows nothing.
class AlarmFrontEnd {
public:
    virtual ~AlarmFrontEnd() = default;

    // Plays the alarm's sound in this process, in a window that shows what plays; returns the
    // player's error text, or an empty text when the sound plays.
    virtual QString PlaySound(const TAlarm& alarm) = 0;
    // Shows one popup with the alarm's name and the text.
    virtual void ShowPopup(const AlarmPopup& popup) = 0;

    // What the popup's Snooze calls: the scheduler puts the firing off until that moment.
    std::function<void(const TAlarm& alarm, TDateTime until)> Snooze;
};
