/*
 * Implements the site-list rules as plain functions on string lists, with no browser.
 */
#include "news/NewsSiteRules.h"

namespace NewsSiteRules {

bool AddAtTop(QStringList& urls, const QString& address) {
    for (qsizetype i = 0; i < urls.size(); ++i) {
        // The match ignores letter case, and the entry keeps its own spelling when moved. A match
        // already at index 0 is no change.
        if (urls[i].compare(address, Qt::CaseInsensitive) == 0) {
            if (i == 0)
                return false;
            urls.move(i, 0);
            return true;
        }
    }
    if (address.isEmpty())
        return false;
    urls.prepend(address);
    return true;
}

QString ProgressText(qint64 progress, qint64 maximum) {
    if (maximum <= 0)
        return QString();
    // Integer percentage, rounded down: 37 of 200 gives 3700/200 = 18, shown as "Progress : 18%".
    return QStringLiteral("Progress : %1%").arg(progress * 100 / maximum);
}

QStringList NonEmpty(const QStringList& urls) {
    QStringList kept;
    for (const QString& url : urls)
        if (!url.isEmpty())
            kept << url;
    return kept;
}

} // namespace NewsSiteRules
