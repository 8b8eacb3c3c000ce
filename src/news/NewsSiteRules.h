#pragma once

#include <QString>
#include <QStringList>

// The rules of the News page's site list and status line that need no browser.
namespace NewsSiteRules {

// AutoAdd: an address the user goes to is put at the top of the site list. An entry equal to it
// in any letter case is moved there (its own spelling kept); a new, non-empty address is
// inserted there. Returns true when the list changed.
bool AddAtTop(QStringList& urls, const QString& address);

// The status text of a progress event: empty when the maximum is not above 0 (the status is
// only cleared), otherwise "Progress : " and the whole percentage.
QString ProgressText(qint64 progress, qint64 maximum);

// The entries of a list that are not empty, in order.
QStringList NonEmpty(const QStringList& urls);

} // namespace NewsSiteRules
