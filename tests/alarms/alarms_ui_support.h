#pragma once

// Helpers for the tests of the Alarms page, the alarm editor, the alarm actions and the alarm
// scheduler. Header only: the folder's other tests build without the windows library.

#include "TestEnvironment.h"
#include "TestOrganizer.h"

#include "alarms/Alarm.h"
#include "alarms/AlarmScheduler.h"
#include "alarms/ui/AlarmColumns.h"
#include "alarms/ui/TAlarmsPage.h"
#include "alarms/ui/TfrmPlaySound.h"
#include "alarms/ui/TfrmPopup.h"
#include "pages/ui/ItemListModel.h"
#include "shell/Settings.h"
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

// The Alarms page with a small host of its own (the shared TestOrganizer) on a data folder and
// settings file of its own, with the alarms the test adds. The host's window is never shown
// unless the test shows it: the alarms fire as in the tray.
class Organizer {
public:
    Organizer() {
        DialogSeam::ClearAnswers();
        DialogSeam::ShownMessages().clear();
        Clock::Reset();
        open();
    }
    ~Organizer() {
        closeAlarmWindows();
        host.reset();
        DialogSeam::ClearAnswers();
        Clock::Reset();
    }

    // The program ends (saving every file) and starts again on the same data and settings.
    void restart() {
        host.reset();
        open();
    }

    TAlarmsPage& page() { return *m_page; }
    AlarmScheduler& scheduler() { return host->Scheduler(); }
    QMainWindow& window() { return host->window(); }
    const TAlarmList& alarms() { return host->Data().AlarmList; }
    AlarmStore& store() { return host->Data().AlarmItems; }

    // Adds the alarm under a new identifier (unless it has one); returns the record.
    TAlarm& add(TAlarm alarm) {
        if (alarm.UniqueID.isEmpty())
            alarm.UniqueID = NewUniqueID(alarms());
        return store().Append(std::make_unique<TAlarm>(std::move(alarm)));
    }
    TAlarm* find(const QString& id) {
        const int i = alarms().indexOf(id);
        return i < 0 ? nullptr : store().At(i);
    }

    TestEnvironment environment;
    std::unique_ptr<TestOrganizer> host;

private:
    void open() {
        host = std::make_unique<TestOrganizer>();
        m_page = &host->AddPage<TAlarmsPage>();
        // A page in the back fills its list when shown; the tests look at a shown page.
        host->ShowPage(PageHost::Alarms);
    }

    TAlarmsPage* m_page = nullptr;
};

} // namespace alarms_test
