#pragma once

#include <QString>

// The help pages are HTML under ":/help/". Every window, page, menu and tab carries a help
// context number; this maps a number to the page (and anchor) that explains it.
namespace HelpTopics {

// "qrc:/help/<page>.html#<anchor>"; the contents page for an unknown number.
QString TopicUrl(int context);
QString ContentsUrl();

} // namespace HelpTopics
