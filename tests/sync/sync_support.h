#pragma once

#include "sync/CalDavSync.h"

#include <QJsonArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A real Radicale for one test, on 127.0.0.1 and a free port, with its own storage folder.
// Without a login it lets anyone in; with one, only the user of its htpasswd file, and then
// over https with a certificate signed by the test's own authority.
class RadicaleServer {
public:
    struct Login {
        QString user, password, cert, key;
    };
    ~RadicaleServer();
    bool start(const Login& login = {}); // false with error()
    // Ends it as a crash would (SIGKILL); start() again brings it back on the same port and
    // storage.
    void kill();
    QString error() const { return m_error; }
    QString baseUrl() const; // "http://127.0.0.1:PORT/" (https with a login)
    QString storage() const { return m_folder.path() + QStringLiteral("/collections"); }
    int port() const { return m_port; }

private:
    QTemporaryDir m_folder;
    QProcess m_process;
    int m_port = 0;
    bool m_https = false;
    QString m_error;
};

// The second client, the python caldav module (caldav_peer.py).
class CalDavPeer {
public:
    QString url, user, password, ca;
    bool run(const QStringList& command, QByteArray* output = nullptr);
    bool makeCalendar() { return run({QStringLiteral("mkcal")}); }
    QJsonArray list();
    // The summaries of the calendar's items, sorted.
    QStringList summaries();
    bool put(const QString& uid, const QString& kind, const QString& summary,
             const QString& lastModified = {}, int reminderMinutes = -1);
    bool remove(const QString& uid);
    QString lastError;
};

// A certificate authority and a server certificate for 127.0.0.1 signed by it.
class TestAuthority {
public:
    bool make(); // false with error
    QString caFile, cert, key, error;

private:
    bool openssl(const QStringList& arguments);
    QTemporaryDir m_folder;
};

// Runs one sync to its end and hands its result back.
SyncResult RunSync(CalDavSync& sync, int timeoutMs = 60000);
