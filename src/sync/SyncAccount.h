#pragma once

#include <QString>
#include <QUrl>

// Where the sync goes and how it logs in. The password is only ever sent over https.
struct SyncAccount {
    QUrl url;              // a calendar collection, or the server, whose calendars are looked up
    QString user;          // empty: no login
    QString password;      // from the keyring
    QString caFile;        // certificates to trust besides the system's; empty: the system's only
    int timeoutMs = 30000; // a request that moves no data for this long fails
};
