#pragma once

#include "alarms/AlarmFrontEnd.h"

#include <QHash>
#include <QList>
#include <QPointer>

#include <memory>

class DesktopNotifier;
class TfrmPopup;

// The alarm actions' windows on the desktop: the sound window (TfrmPlaySound) and the popup
// (TfrmPopup), both top-level, so that they show while the main window is hidden in the tray.
// While several popups are on screen, each offers "Dismiss all". Unless the option is off, each
// popup also posts a desktop notification with "Dismiss" and "Snooze 10 minutes", which act on
// the popup; the popup closing takes the notification away.
class DesktopAlarmFrontEnd : public AlarmFrontEnd {
public:
    DesktopAlarmFrontEnd();
    ~DesktopAlarmFrontEnd() override;

    QString PlaySound(const TAlarm& alarm) override;
    void ShowPopup(const AlarmPopup& popup) override;

    // The popups on screen, oldest first.
    static QList<TfrmPopup*> OpenPopups();
    static void DismissAll();

private:
    static void updateDismissAll();
    void notify(TfrmPopup* popup);
    void notificationAction(uint id, const QString& key);

    std::unique_ptr<DesktopNotifier> m_notifier;
    QHash<uint, QPointer<TfrmPopup>> m_notified;
};
