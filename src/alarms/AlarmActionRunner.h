#pragma once

#include "alarms/Alarm.h"

#include <QString>

#include <functional>

// What the actions of a firing need from the desktop around them.
struct AlarmActionDesk {
    // Sounds play through a separate player program instead of in this process.
    bool UseSoundThreads = false;
    // Plays the alarm's sound in this process (the sound window): returns the player's error
    // text, or an empty text when the sound plays.
    std::function<QString(const TAlarm& alarm)> PlaySound;
    // The sender of alarm mail: server, the user's name and address.
    QString SMTPServer;
    QString EMailName;
    QString EMailAddr;
    // A mail job failed, later and on the main thread: the alarm's UniqueID and the error text.
    std::function<void(const QString& alarmId, const QString& error)> MailFailed;
    // Shows one popup: the alarm's name and the text; late draws the name in red.
    std::function<void(const QString& name, const QString& text, bool late)> ShowPopup;
};

// The actions of one firing, in their fixed order: sound, e-mail, program, popup. The sound and
// program steps turn their failures into LastMessage and popup text (switching the popup on for
// this firing); a late firing adds its notices. Methods and PopupOption change for the firing
// only: TriggerAlarm restores them.
void RunAlarmActions(TAlarm& alarm, bool late, TDateTime scheduled, const AlarmActionDesk& desk);
