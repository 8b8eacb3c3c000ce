#pragma once

#include "ical/ICalIds.h"
#include "ical/ICalItem.h"
#include "sync/CalDavClient.h"
#include "sync/SyncAccount.h"
#include "sync/SyncResult.h"
#include "sync/SyncState.h"

#include <QHash>
#include <QObject>
#include <QUrl>

#include <deque>
#include <functional>
#include <optional>

class OrganizerData;

// One two-way sync of the organizer's appointments and tasks with one CalDAV calendar.
//
// It finds the calendar (the address itself, or through the principal and its calendar home),
// lists what the server holds with ETags, fetches what is new or changed there and applies it
// here through the item stores (reminders follow their appointments), then sends what is new
// or changed here (PUT with If-None-Match or If-Match) and removes what was deleted here
// (DELETE with If-Match). Both sides changed: the newer change wins and the other version
// stays as a copy. What it must remember lives in SyncState.json beside the data files; the
// data files are saved by whoever owns them (the auto-save, or --sync itself).
//
// Everything runs on the caller's thread from its event loop: the network answers come as
// events, the stores change between them, and no call waits. A sync that breaks off (the
// server gone, a time-out, garbage) keeps what it did so far; the next one goes on from there.
class CalDavSync : public QObject {
    Q_OBJECT
public:
    CalDavSync(OrganizerData& data, const SyncAccount& account, QObject* parent = nullptr);

    // The state file it keeps (default: SyncState.json in the data folder).
    QString StateFilePath;
    // When the user changed items here ("kind id" -> UTC), for conflicts; items missing here
    // count as changed when their data file last was.
    QHash<QString, QDateTime> LocalChanges;

    void Start();
    bool Running() const { return m_running; }
    const SyncResult& Result() const { return m_result; }
    // The calendar the sync found.
    QUrl Collection() const { return m_collection; }

signals:
    void Progress(const QString& text);
    void Finished(const SyncResult& result);

private:
    struct Fetched {
        QString etag;
        QByteArray text;
    };
    struct Local {
        QString kind;
        QString id;
        QString uid;
        QByteArray text;
        QString hash;
    };

    // Discovery.
    void discover(const QUrl& url, int depth);
    void findPrincipal(const QUrl& url, int depth);
    void findCalendarIn(const QUrl& home);
    // Listing and fetching.
    void list();
    void fetchNext();
    // Applying what the server holds, then sending what is here.
    void applyRemote();
    void pushLocal();
    void runNext();
    void finish(const QString& error = {});

    void propfind(const QUrl& url, int depth, const QByteArray& props,
                  std::function<void(const QList<struct DavResource>&)> done);
    void fail(const QString& what, const DavReply& reply);

    QList<Local> localItems() const;
    std::optional<Local> localItem(const QString& kind, const QString& id) const;
    void applyItem(ICalItem item, const QString& href, const QString& etag);
    void resolveConflict(const QString& key, const QString& href, const Fetched& remote,
                         const ICalItem& item, bool localGone);
    void keepLocalCopy(const QString& kind, const QString& id);
    void keepRemoteCopy(ICalItem item);
    void removeLocal(const QString& kind, const QString& id);
    QString localIdOf(const ICalItem& item) const;
    QDateTime localChangedAt(const QString& key, const QString& kind) const;
    QUrl urlOf(const QString& href) const;
    QString newHref(const QString& uid) const;
    // The item is in step with the server's version at href.
    void note(const QString& kind, const QString& id, const QString& uid, const QString& href,
              const QString& etag);
    void saveState();

    OrganizerData& m_data;
    SyncAccount m_account;
    CalDavClient* m_client;
    SyncState m_state;
    ICalIdMap m_ids;
    SyncResult m_result;
    bool m_running = false;
    bool m_stateLoaded = false;
    bool m_triedWellKnown = false;
    QUrl m_collection;
    QHash<QString, QString> m_remote; // href -> etag
    std::deque<QString> m_toFetch;
    QHash<QString, Fetched> m_fetched;
    std::deque<std::function<void()>> m_queue;
    int m_sinceSave = 0;
};
