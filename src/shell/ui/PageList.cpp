#include "shell/ui/PageList.h"

#include "alarms/ui/TAlarmsPage.h"
#include "notes/ui/TNotesPage.h"
#include "schedule/ui/TCalendarPage.h"
#include "schedule/ui/THomePage.h"

namespace {

template <class PageClass>
std::unique_ptr<HostedPage> make(PageHost& host) {
    return std::make_unique<PageClass>(host);
}

} // namespace

// A new page is one line here (and its header above).
const std::vector<PageFactory>& PageFactories() {
    static const std::vector<PageFactory> factories = {
        {PageHost::Alarms, &make<TAlarmsPage>},
        {PageHost::Notes, &make<TNotesPage>},
        {PageHost::Home, &make<THomePage>},
        {PageHost::Calendar, &make<TCalendarPage>},
    };
    return factories;
}
