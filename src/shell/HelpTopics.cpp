/*
 * Maps a help context number to a page, with an optional anchor, under qrc:/help/. The table is a
 * function-local static, so it is built on the first call and then shared; a number not in it
 * gives the contents page instead.
 */
#include "shell/HelpTopics.h"

#include <QHash>

namespace HelpTopics {

QString ContentsUrl() {
    return QStringLiteral("qrc:/help/index.html");
}

QString TopicUrl(int context) {
    // Values are paths relative to the help folder; numbers missing from the table, such as 60,
    // fall back to the contents page.
    static const QHash<int, QString> topics = {
        {10, QStringLiteral("window.html")},
        {20, QStringLiteral("window.html#statusbar")},
        {30, QStringLiteral("window.html#navbar")},
        {40, QStringLiteral("schedule.html#home")},
        {50, QStringLiteral("tasks.html")},
        {70, QStringLiteral("pages.html#alarms")},
        {90, QStringLiteral("appointments.html")},
        {110, QStringLiteral("pages.html#notes")},
        {140, QStringLiteral("schedule.html#calendar")},
        {150, QStringLiteral("pages.html#news")},
        {180, QStringLiteral("menus.html#file")},
        {190, QStringLiteral("menus.html#view")},
        {200, QStringLiteral("menus.html#go")},
        {210, QStringLiteral("menus.html#tasks")},
        {220, QStringLiteral("menus.html#alarms")},
        {230, QStringLiteral("menus.html#appointments")},
        {240, QStringLiteral("menus.html#notes")},
        {260, QStringLiteral("menus.html#help")},
        {290, QStringLiteral("wizard.html")},
        {300, QStringLiteral("confirmation.html")},
        {320, QStringLiteral("tasks.html#editor")},
        {330, QStringLiteral("appointments.html#editor")},
        {350, QStringLiteral("options.html")},
        {360, QStringLiteral("options.html#headers")},
        {370, QStringLiteral("options.html#email")},
        {380, QStringLiteral("options.html#advanced")},
        {390, QStringLiteral("options.html#printing")},
        {400, QStringLiteral("options.html#general")},
        {410, QStringLiteral("options.html#startup")},
        {420, QStringLiteral("options.html#confirmations")},
        {440, QStringLiteral("options.html#colors")},
        {450, QStringLiteral("options.html#navbar")},
    };
    // A lookup that misses adds nothing to the table: 20 gives "qrc:/help/window.html#statusbar",
    // and 25 gives the contents URL.
    const auto found = topics.constFind(context);
    if (found == topics.constEnd())
        return ContentsUrl();
    // The prefix matches ContentsUrl's folder, so topic pages and the contents page share one
    // resource root.
    return QStringLiteral("qrc:/help/") + *found;
}

} // namespace HelpTopics
