#pragma once

#include "pages/ui/PageHost.h"

class QCalendarWidget;
class QCheckBox;
class QGroupBox;
class ScheduleWatcher;
class TScheduleView;

// The Calendar page: a month calendar, and the schedule of the day picked on it with each group
// switched on or off by its "Show ..." box (all on at start). Built when the page is shown, a day
// is picked or a box clicked, and again whenever an item changes or the day changes.
class TCalendarPage : public HostedPage {
    Q_OBJECT
public:
    explicit TCalendarPage(PageHost& host);

    void PageShown() override { cldr97CalendarDateChange(); }
    // The caption " Schedule for <long date> " and the schedule of the calendar's day.
    void cldr97CalendarDateChange();

    QCalendarWidget* cldr97Calendar = nullptr;
    QCheckBox* cbCalShowTasks = nullptr;
    QCheckBox* cbCalShowAlarms = nullptr;
    QCheckBox* cbCalShowAppoint = nullptr;
    QCheckBox* cbCalShowNotes = nullptr;
    QGroupBox* gbCalendar = nullptr;
    TScheduleView* rvCalendar = nullptr;

private:
    ScheduleWatcher* m_watcher = nullptr;
};
