/*
 * Lists, in the order the main window builds them, each page together with a function that
 * constructs it against the page host. The table is built on the first call and shared after that.
 */
#include "shell/ui/PageList.h"

#include "alarms/ui/TAlarmsPage.h"
#include "appointments/ui/TAppointmentsPage.h"
#include "news/ui/TNewsPage.h"
#include "notes/ui/TNotesPage.h"
#include "schedule/ui/TCalendarPage.h"
#include "schedule/ui/THomePage.h"
#include "tasks/ui/TTasksPage.h"

namespace {

// There is one instantiation per page class; each takes the host by reference and hands back sole
// ownership of the new page.
template <class PageClass>
std::unique_ptr<HostedPage> make(PageHost& host) {
    return std::make_unique<PageClass>(host);
}

} // namespace

// A new page is one line here (and its header above).
const std::vector<PageFactory>& PageFactories() {
    static const std::vector<PageFactory> factories = {
        {PageHost::Home, &make<THomePage>},
        {PageHost::Tasks, &make<TTasksPage>},
        {PageHost::Alarms, &make<TAlarmsPage>},
        {PageHost::Appointments, &make<TAppointmentsPage>},
        {PageHost::Calendar, &make<TCalendarPage>},
        {PageHost::Notes, &make<TNotesPage>},
        {PageHost::News, &make<TNewsPage>},
    };
    return factories;
}
