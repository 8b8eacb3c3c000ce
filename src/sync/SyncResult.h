#pragma once

#include <QString>
#include <QStringList>

// What one sync did, for the status line, the tray and --sync.
struct SyncResult {
    bool ok = false;
    QString error;    // why it stopped (ok false)
    int received = 0; // items added or changed here from the server
    int sent = 0;     // items added or changed on the server
    int removedHere = 0;
    int removedThere = 0;
    int conflicts = 0; // both sides changed: the newer won, the other is kept as a copy
    QStringList notes; // what could not be taken exactly, one line each

    // One line: "Sync: 2 received, 1 sent, 1 conflict kept as a copy." or the failure.
    QString Summary() const;
};
