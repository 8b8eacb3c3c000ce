#pragma once

// Helpers for the tests of the Alarms page, the alarm editor, the alarm actions and the alarm
// timer. Header only: the folder's other tests build without the windows library.

#include "TestEnvironment.h"

#include "alarms/Alarm.h"
#include "alarms/ui/TAlarmListModel.h"
#include "alarms/ui/TAlarmsPage.h"
#include "alarms/ui/TfrmPlaySound.h"
#include "alarms/ui/TfrmPopup.h"
#include "shell/ui/TfrmDorvane.h"
#include "storage/Clock.h"
#include "storage/DateTimeValue.h"
#include "storage/PreferenceStore.h"
#include "storage/UniqueId.h"
#include "storage/ui/DialogSeam.h"

#include <QApplication>
#include <QList>
#include <QPushButton>
#include <QTreeView>
#include <QWidget>

#include <memory>

namespace alarms_test {

inline TDateTime at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return EncodeDate(year, month, day) + EncodeTime(hour, minute, second);
}

// A plain alarm of its own, enabled, that has never fired: popup only.
inline TAlarm makeAlarm(const QString& name, quint8 type, double time = EncodeTime(10, 0)) {
    TAlarm alarm;
    alarm.Name = name;
    alarm.Type = type;
    alarm.Time = time;
    alarm.Day = 1;
    alarm.WeekDay = 1;
    alarm.Month = 1;
    alarm.Year = 2024;
    alarm.Methods = MethodPopup;
    alarm.Active = true;
    alarm.LastTrigger = -1.0;
    alarm.StartFrom = 0;
    alarm.SourceType = SourceNone;
    alarm.EMailProgress = false;
    return alarm;
}

// Every window of the program that a firing leaves on screen.
template <class Window>
QList<Window*> openWindows() {
    QList<Window*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<Window*>(w); window && window->isVisible())
            found << window;
    return found;
}

inline void closeAlarmWindows() {
    for (TfrmPopup* popup : openWindows<TfrmPopup>())
        popup->close();
    for (TfrmPlaySound* sound : openWindows<TfrmPlaySound>())
        sound->close();
    // Deleted on close, later.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The organizer's main window on a data folder and settings file of its own, without tips or
// wizard, with the alarms the test adds. The window is never shown: it stays hidden as in the
// tray.
class Organizer {
public:
    Organizer() {
        DialogSeam::ClearAnswers();
        DialogSeam::ShownMessages().clear();
        Clock::Reset();
        PreferenceStore store;
        store.SetProgramKey();
        store.WriteValue(QStringLiteral("ShowTips"), false);
        store.WriteValue(QStringLiteral("ConfWizard-100"), true);
        window = std::make_unique<TfrmDorvane>(m_store);
    }
    ~Organizer() {
        closeAlarmWindows();
        window.reset();
        DialogSeam::ClearAnswers();
        Clock::Reset();
    }

    // The program ends (saving every file) and starts again on the same data and settings.
    void restart() {
        window.reset();
        window = std::make_unique<TfrmDorvane>(m_store);
    }

    TAlarmsPage& page() { return *window->AlarmsPage; }
    TAlarmList& alarms() { return window->Data().AlarmList; }

    // Adds the alarm under a new identifier and refills the page; returns the record.
    TAlarm& add(TAlarm alarm) {
        if (alarm.UniqueID.isEmpty())
            alarm.UniqueID = NewUniqueID(alarms());
        const QString id = alarm.UniqueID;
        TAlarm& added = alarms().append(id, std::make_unique<TAlarm>(std::move(alarm)));
        page().RefreshAlarmList();
        return added;
    }
    TAlarm* find(const QString& id) {
        const int i = alarms().indexOf(id);
        return i < 0 ? nullptr : alarms().ptrAt(i);
    }

    TestEnvironment environment;
    std::unique_ptr<TfrmDorvane> window;

private:
    PreferenceStore m_store;
};

} // namespace alarms_test
