/*
 * Maintains the task editor's capped lists of recently used names.
 */
#include "tasks/TaskNameLists.h"

#include "tasks/Task.h"

void PutNameFirst(QStringList& names, const QString& text) {
    if (text.isEmpty())
        return;
    QString entry = text;
    for (qsizetype i = 0; i < names.size(); ++i) {
        // Example: ["Sales", "ops"] with "OPS" becomes ["ops", "Sales"].
        if (names[i].compare(text, Qt::CaseInsensitive) == 0) {
            entry = names.takeAt(i);
            break;
        }
    }
    names.prepend(entry);
    while (names.size() > kMaxNames)
        names.removeLast();
}

void AddNameIfAbsent(QStringList& names, const QString& text) {
    // Unlike PutNameFirst, matching here is case-sensitive.
    if (text.isEmpty() || names.contains(text, Qt::CaseSensitive) || names.size() >= kMaxNames)
        return;
    names.append(text);
}
