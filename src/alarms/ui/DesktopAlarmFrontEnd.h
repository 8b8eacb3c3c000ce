#pragma once

#include "alarms/AlarmFrontEnd.h"

// The alarm actions' windows on the desktop: the sound window (TfrmPlaySound) and the popup
// (TfrmPopup), both top-level, so that they show while the main window is hidden in the tray.
class DesktopAlarmFrontEnd : public AlarmFrontEnd {
public:
    QString PlaySound(const TAlarm& alarm) override;
    void ShowPopup(const QString& name, const QString& text, bool late) override;
};
