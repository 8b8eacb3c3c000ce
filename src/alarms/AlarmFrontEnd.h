#pragma once

#include "alarms/Alarm.h"

#include <QString>

// What the actions of a firing show on the desktop: the sound window and the popup. The windowed
// part of the program gives the scheduler one (DesktopAlarmFrontEnd); without one, a firing
// still plays through a player program, mails and runs its program, but shows nothing.
class AlarmFrontEnd {
public:
    virtual ~AlarmFrontEnd() = default;

    // Plays the alarm's sound in this process, in a window that shows what plays; returns the
    // player's error text, or an empty text when the sound plays.
    virtual QString PlaySound(const TAlarm& alarm) = 0;
    // Shows one popup with the alarm's name and the text; late draws the name in red.
    virtual void ShowPopup(const QString& name, const QString& text, bool late) = 0;
};
