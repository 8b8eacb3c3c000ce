#pragma once

#include "pages/ui/PageHost.h"

class ScheduleWatcher;
class TScheduleView;

// The "Dorvane 98 Home" page: today's schedule, all four groups. Built when the page is shown,
// and again whenever an item changes or the day changes while the program runs.
class THomePage : public HostedPage {
    Q_OBJECT
public:
    explicit THomePage(PageHost& host);

    void PageShown() override { ShowHomeSchedule(); }
    void ShowHomeSchedule();

    TScheduleView* rvHome = nullptr;

private:
    ScheduleWatcher* m_watcher = nullptr;
};
