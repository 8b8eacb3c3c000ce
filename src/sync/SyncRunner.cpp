/*
 * Runs one CalDavSync at a time. SyncNow checks the settings and, when a user is set, reads the
 * password asynchronously; start then builds the account, launches the sync and forwards its
 * Finished. Between syncs it records, per item key, the UTC moment an appointment or task was
 * added or changed here. That map goes to each new sync and is cleared when the sync finishes. A
 * timer driven by the settings calls SyncNow periodically.
 */
#include "sync/SyncRunner.h"

#include "shell/OrganizerData.h"
#include "shell/Settings.h"
#include "storage/Clock.h"
#include "sync/CalDavSync.h"
#include "sync/SyncPassword.h"
#include "sync/SyncState.h"

SyncRunner::SyncRunner(OrganizerData& data, Settings& settings, QObject* parent)
    : QObject(parent), m_data(data), m_settings(settings) {
    m_interval.setObjectName(QStringLiteral("tmrSync"));
    connect(&m_interval, &QTimer::timeout, this, &SyncRunner::SyncNow);
    connect(&m_settings, &Settings::changed, this, [this](Settings::Value value) {
        if (value == Settings::Value::Sync)
            ApplyInterval();
    });
    watchStores();
    ApplyInterval();
}

SyncRunner::~SyncRunner() = default;

bool SyncRunner::Running() const {
    // Waiting for the keyring counts as running, so a second SyncNow during the password read does
    // nothing.
    return m_waitingForPassword || (m_sync && m_sync->Running());
}

void SyncRunner::ApplyInterval() {
    const int minutes = m_settings.SyncIntervalMinutes();
    if (minutes > 0 && !m_settings.SyncUrl().isEmpty())
        m_interval.start(minutes * 60 * 1000);
    else
        m_interval.stop();
}

void SyncRunner::watchStores() {
    const auto watch = [this](ItemStoreSignals* store, const QString& kind, auto idAt) {
        connect(store, &ItemStoreSignals::RecordChanged, this,
                [this, kind, idAt](int index) { noteChange(kind, idAt(index)); });
        connect(store, &ItemStoreSignals::RecordAdded, this,
                [this, kind, idAt](int index) { noteChange(kind, idAt(index)); });
    };
    watch(&m_data.AppointmentItems, QStringLiteral("appointment"),
          [this](int index) { return m_data.AppointmentList.idAt(index); });
    watch(&m_data.TaskItems, QStringLiteral("task"),
          [this](int index) { return m_data.TaskList.idAt(index); });
}

void SyncRunner::noteChange(const QString& kind, const QString& id) {
    if (m_sync && m_sync->Running())
        return; // the sync's own change, or one it sees before it ends
    // A later change to the same item overwrites the earlier moment.
    m_changes.insert(SyncState::Key(kind, id), ToQDateTime(Clock::Now()).toUTC());
}

void SyncRunner::SyncNow() {
    if (Running())
        return;
    const QString url = m_settings.SyncUrl().trimmed();
    const QString user = m_settings.SyncUser().trimmed();
    if (url.isEmpty()) {
        SyncResult result;
        result.error = QStringLiteral("no sync address is set (View > Sync settings)");
        // With no address, Finished is emitted without Started.
        emit Finished(result);
        return;
    }
    emit Started();
    if (user.isEmpty()) {
        start(QString());
        return;
    }
    m_waitingForPassword = true;
    emit Progress(QStringLiteral("Reading the sync password from the keyring..."));
    SyncPassword::Read(
        url, user, this, [this](bool found, const QString& password, const QString& error) {
            m_waitingForPassword = false;
            if (!found) {
                SyncResult result;
                result.error = error.isEmpty() ? QStringLiteral("no sync password is in the "
                                                                "keyring")
                                               : error;
                done(result);
                return;
            }
            start(password);
        });
}

void SyncRunner::start(const QString& password) {
    SyncAccount account;
    account.url = QUrl::fromUserInput(m_settings.SyncUrl().trimmed());
    account.user = m_settings.SyncUser().trimmed();
    account.password = password;
    account.caFile = CaFile;
    account.timeoutMs = TimeoutMs;
    // Any previous sync object is deleted before a new one replaces it; the QPointer is null if it
    // was already destroyed.
    delete m_sync;
    m_sync = new CalDavSync(m_data, account, this);
    m_sync->LocalChanges = m_changes;
    connect(m_sync, &CalDavSync::Progress, this, &SyncRunner::Progress);
    connect(m_sync, &CalDavSync::Finished, this, [this](const SyncResult& result) {
        // What the sync still needs (items not sent yet) it keeps in its state file.
        m_changes.clear();
        done(result);
    });
    m_sync->Start();
}

void SyncRunner::done(const SyncResult& result) {
    emit Finished(result);
}
