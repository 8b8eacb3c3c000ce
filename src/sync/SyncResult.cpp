/*
 * Builds the one-line text shown after a sync from the result's counters and notes.
 */
#include "sync/SyncResult.h"

QString SyncResult::Summary() const {
    if (!ok)
        return QStringLiteral("Sync failed: %1. Nothing was lost; the next sync goes on from "
                              "there.")
            .arg(error);
    QStringList parts;
    // Zero counts are left out: received 2 and sent 1 give "Sync done: 2 received, 1 sent."
    const auto add = [&](int count, const char* what) {
        if (count)
            parts << QStringLiteral("%1 %2").arg(count).arg(QLatin1String(what));
    };
    add(received, "received");
    add(sent, "sent");
    add(removedHere, "removed here");
    add(removedThere, "removed on the server");
    if (conflicts)
        parts << QStringLiteral("%1 conflict(s), the older version kept as a copy").arg(conflicts);
    QString line = parts.isEmpty() ? QStringLiteral("Sync done: everything is up to date.")
                                   : QStringLiteral("Sync done: %1.").arg(parts.join(u", "));
    // Notes add only their number; three notes append " 3 item(s) could not be taken exactly."
    if (!notes.isEmpty())
        line += QStringLiteral(" %1 item(s) could not be taken exactly.").arg(notes.size());
    return line;
}
