/*
 * Shows today's schedule in a single view filling the Home page, and keeps it current through a
 * ScheduleWatcher. A changed item or a new day calls ShowHomeSchedule again, and ListsChanged goes
 * straight to the view.
 */
#include "schedule/ui/THomePage.h"

#include "schedule/DayScheduleComposer.h"
#include "schedule/ScheduleWatcher.h"
#include "schedule/ui/TScheduleView.h"
#include "shell/OrganizerData.h"
#include "storage/Clock.h"

#include <QLocale>
#include <QVBoxLayout>

THomePage::THomePage(PageHost& host) : HostedPage(host, PageHost::Home) {
    setObjectName(QStringLiteral("HomePage"));
    rvHome = new TScheduleView(Frame()->ContentArea());
    rvHome->setObjectName(QStringLiteral("rvHome"));
    Frame()->ContentLayout()->addWidget(rvHome);

    m_watcher = new ScheduleWatcher(host.Data(), this);
    connect(m_watcher, &ScheduleWatcher::ScheduleOutdated, this, &THomePage::ShowHomeSchedule);
    connect(m_watcher, &ScheduleWatcher::ListsChanged, rvHome, &TScheduleView::ListsChanged);
    ShowHomeSchedule();
}

void THomePage::ShowHomeSchedule() {
    // Composed when the view is shown (at start, once the window is), as far as it shows.
    rvHome->ShowSchedule([lists = ScheduleListsOf(Host().Data()), day = DateOf(Clock::Now())] {
        return DayScheduleComposer(lists, day, ScheduleGroups(),
                                   ScheduleFormats::Of(QLocale::system()));
    });
}
