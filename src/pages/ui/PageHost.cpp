/*
 * Holds a table of each page's object name, header title, dock name and help context, and builds a
 * page's frame from it, adding the toolbars that page's commands go on. PageName and MakePageFrame
 * both index the table with the Page enum, so its rows must stay in the enum's order, and
 * PageCount is not a valid index. HostedPage keeps its host and page for commands that bring the
 * page forward.
 */
#include "pages/ui/PageHost.h"

#include <QToolBar>

namespace {

// One row of Frames: Latin-1 texts for the frame's object name, header title and dock name, plus
// the help context stored as a frame property.
struct FrameInfo {
    const char* name;
    const char* title;
    const char* dock;
    int helpContext;
};

// Book order.
constexpr FrameInfo Frames[] = {
    {"Home", "Dorvane 98 Home ", "dck97Home", 40},
    {"Tasks", "Tasks ", "dck97Tasks", 50},
    {"Alarms", "Alarms ", "dck97Alarms", 70},
    {"Appointments", "Appointments and Events ", "dck97Appointments", 90},
    {"Calendar", "Calendar ", "dck97Calendar", 140},
    {"Notes", "Notes ", "dck97Notes", 110},
    {"News", "News ", "dck97News", 150},
};

} // namespace

QString PageHost::PageName(Page page) {
    return QString::fromLatin1(Frames[page].name);
}

TDorvanePage* MakePageFrame(PageHost::Page page, QWidget* parent) {
    const FrameInfo& info = Frames[page];
    auto* frame = new TDorvanePage(QString::fromLatin1(info.name), QString::fromLatin1(info.title),
                                   QString::fromLatin1(info.dock), info.helpContext, parent);
    // Home and Calendar get no toolbar, News gets two (so ToolBar(1) is its browser bar), and each
    // of the other pages gets one.
    switch (page) {
    case PageHost::Tasks:
        frame->AddToolBar(QStringLiteral("tb97Tasks"), QStringLiteral("Tasks"));
        break;
    case PageHost::Alarms:
        frame->AddToolBar(QStringLiteral("tb97Alarms"), QStringLiteral("Alarms"));
        break;
    case PageHost::Appointments:
        frame->AddToolBar(QStringLiteral("tb97Appointments"),
                          QStringLiteral("Appointments and events"));
        break;
    case PageHost::Notes:
        frame->AddToolBar(QStringLiteral("tb97Notes"), QStringLiteral("Notes"));
        break;
    case PageHost::News:
        frame->AddToolBar(QStringLiteral("tb97News1"), QStringLiteral("News"));
        frame->AddToolBar(QStringLiteral("tb97News2"), QStringLiteral("Browser"));
        break;
    default:
        break;
    }
    return frame;
}

HostedPage::HostedPage(PageHost& host, PageHost::Page page) : m_host(host), m_page(page) {}

// The host is asked only when another page is in front, so a command run on the page already
// showing does not show it again.
void HostedPage::ShowThisPage() {
    if (m_host.CurrentPage() != m_page)
        m_host.ShowPage(m_page);
}
