#pragma once

#include "sync/SyncResult.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimer>

class CalDavSync;
class OrganizerData;
class Settings;

// The organizer's sync as the windows and --sync use it: the account from the settings and
// the password from the keyring, one sync at a time, the periodic sync every "IntervalMinutes",
// and the moments items were changed here, which decide conflicts.
class SyncRunner : public QObject {
    Q_OBJECT
public:
    SyncRunner(OrganizerData& data, Settings& settings, QObject* parent = nullptr);
    ~SyncRunner() override;

    // Starts a sync unless one runs; Finished comes either way, later.
    void SyncNow();
    bool Running() const;
    // The periodic timer, restarted from the settings (0 minutes: off).
    void ApplyInterval();
    QTimer& IntervalTimer() { return m_interval; }
    // Certificates to trust besides the system's, and the time-out of each request (tests,
    // and servers with a certificate of their own).
    QString CaFile;
    int TimeoutMs = 30000;

signals:
    void Started();
    void Progress(const QString& text);
    void Finished(const SyncResult& result);

private:
    void watchStores();
    void noteChange(const QString& kind, const QString& id);
    void start(const QString& password);
    void done(const SyncResult& result);

    OrganizerData& m_data;
    Settings& m_settings;
    QTimer m_interval;
    QPointer<CalDavSync> m_sync;
    bool m_waitingForPassword = false;
    bool m_applying = false; // the sync's own changes are no user's
    QHash<QString, QDateTime> m_changes;
};
