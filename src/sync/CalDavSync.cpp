/*
 * Runs one two-way sync between the organizer's appointment and task stores and a CalDAV
 * collection as a chain of asynchronous steps, each started from the callback of the request
 * before it. Start loads the saved state; discover, findPrincipal and findCalendarIn follow
 * PROPFIND answers to a calendar; list records each remote href and ETag; fetchNext GETs the
 * differing ones one at a time; applyRemote merges them into the stores; pushLocal then queues
 * PUTs and DELETEs that runNext sends one by one. All steps share m_state, which maps each item
 * key to its href, ETag, UID and the hash of its last synced text. A stored hash that no longer
 * matches the item's current text marks a change made here. Every path ends in finish, which
 * aborts what is still pending, saves the state if it was loaded and emits Finished.
 */
#include "sync/CalDavSync.h"

#include "appointments/ReminderAlarm.h"
#include "ical/ICalImport.h"
#include "shell/OrganizerData.h"
#include "storage/DataFolder.h"
#include "storage/UniqueId.h"
#include "sync/DavMultiStatus.h"
#include "sync/SyncItemText.h"
#include "tasks/TaskAlarm.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Kind words as kept in SyncState entries and keys; localItem and the other helpers compare
// against these exact strings.
const QString kAppointment = QStringLiteral("appointment");
const QString kTask = QStringLiteral("task");
// Appended to the name of whichever version loses a conflict, so both show up side by side.
const QString kCopySuffix = QStringLiteral(" (conflict copy)");
// Bounds how much work is lost if the program stops mid-push: runNext counts queued requests and
// writes the state file each time the count reaches this.
constexpr int kSaveEvery = 20; // requests between two writes of the state file

// Depth-0 PROPFIND body for discovery; the answer tells whether a URL is a calendar, where the
// calendar home is, and which components it accepts.
const QByteArray kDiscoverProps =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<d:propfind xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\"><d:prop>"
    "<d:resourcetype/><c:calendar-home-set/><c:supported-calendar-component-set/>"
    "</d:prop></d:propfind>";
// Asked apart: some servers refuse it without a login, where the calendar itself is open.
const QByteArray kPrincipalProps =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<d:propfind xmlns:d=\"DAV:\"><d:prop><d:current-user-principal/></d:prop></d:propfind>";
// Depth-1 listing body: resourcetype lets sub-collections be skipped, and getetag gives the value
// that is compared against the stored ETag to decide what to fetch.
const QByteArray kListProps =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<d:propfind xmlns:d=\"DAV:\"><d:prop>"
    "<d:resourcetype/><d:getetag/><d:getcontenttype/></d:prop></d:propfind>";

// Any kind other than Task maps to the appointment word.
QString kindWord(ICalItem::Kind kind) {
    return kind == ICalItem::Task ? kTask : kAppointment;
}

// Hrefs are compared with a trailing slash added, so "/cal" and "/cal/" count as the same
// collection.
QString withSlash(QString path) {
    return path.endsWith(u'/') ? path : path + u'/';
}

// A calendar that announces no component set is taken to accept everything; one that announces a
// set must list both VEVENT and VTODO, because appointments and tasks go to a single collection.
bool takesItems(const DavResource& resource) {
    return resource.components.isEmpty() ||
           (resource.components.contains(QStringLiteral("VEVENT")) &&
            resource.components.contains(QStringLiteral("VTODO")));
}

// Looks the id up in the store's list and returns the record at that index, or null when the id is
// absent.
template <class T>
T* findRecord(ItemStore<T>& store, const QString& id) {
    const int index = store.List().indexOf(id);
    return index < 0 ? nullptr : store.At(index);
}

} // namespace

// m_state starts with an empty path and is replaced by a state bound to StateFilePath in Start, so
// a caller may change StateFilePath between construction and Start.
CalDavSync::CalDavSync(OrganizerData& data, const SyncAccount& account, QObject* parent)
    : QObject(parent), StateFilePath(SyncState::FilePathFor(DataFolder())), m_data(data),
      m_account(account), m_client(new CalDavClient(account, this)), m_state(QString()),
      m_ids(ICalIdMap::FilePathFor(QFileInfo(data.AppointmentFilePath).absolutePath())) {}

void CalDavSync::Start() {
    // A second Start while one sync runs does nothing; the callbacks of the first one still own
    // the shared members.
    if (m_running)
        return;
    m_running = true;
    m_result = {};
    m_triedWellKnown = false;
    m_remote.clear();
    m_fetched.clear();
    m_toFetch.clear();
    m_queue.clear();
    // Per-sync members are reset above, because a CalDavSync can be started again after Finished.
    m_state = SyncState(StateFilePath);
    // Kept false until the load succeeds, so that finish does not write an empty state over a file
    // that could not be read.
    m_stateLoaded = false;
    QString error;
    if (!m_state.Load(&error)) {
        finish(error);
        return;
    }
    m_stateLoaded = true;
    // The caller's change times are merged in; for a key present on both sides the caller's time
    // replaces the stored one.
    for (auto it = LocalChanges.begin(); it != LocalChanges.end(); ++it)
        m_state.LocalChanges.insert(it.key(), it.value());
    // A UID map that cannot be read only adds a note: the sync continues, matching foreign UIDs
    // without it.
    if (!m_ids.Load())
        m_result.notes << QStringLiteral("The list of UIDs from other programs could not be "
                                         "read; items from them may come in twice.");
    // The address is checked only after the state load, so a state error is reported first.
    if (!m_account.url.isValid() || m_account.url.scheme().isEmpty() ||
        (m_account.url.scheme() != QLatin1String("http") &&
         m_account.url.scheme() != QLatin1String("https"))) {
        finish(QStringLiteral("the sync address \"%1\" is no http:// or https:// address")
                   .arg(m_account.url.toString()));
        return;
    }
    emit Progress(QStringLiteral("Looking for the calendar on %1...").arg(m_account.url.host()));
    discover(m_account.url, 0);
}

QUrl CalDavSync::urlOf(const QString& href) const {
    QUrl url = m_account.url;
    url.setQuery(QString());
    url.setFragment(QString());
    url.setPath(href);
    return url;
}

// A transport error (no connection, certificate, time-out) is reported in place of the status,
// because in that case the status carries no meaning.
void CalDavSync::fail(const QString& what, const DavReply& reply) {
    if (!reply.error.isEmpty())
        finish(reply.error);
    else
        finish(QStringLiteral("the server answered %1 to %2").arg(reply.status).arg(what));
}

// Wraps every PROPFIND: it sends the Depth header, accepts only a 207 multistatus answer, parses
// it and passes the resources to done; any other status or an unreadable body ends the sync
// through fail or finish, and done is then never called.
void CalDavSync::propfind(const QUrl& url, int depth, const QByteArray& props,
                          std::function<void(const QList<DavResource>&)> done) {
    m_client->Send(
        "PROPFIND", url, props,
        {{"Depth", QByteArray::number(depth)}, {"Content-Type", "application/xml; charset=utf-8"}},
        [this, url, done = std::move(done)](const DavReply& reply) {
            if (reply.status != 207) {
                fail(QStringLiteral("the look-up of %1").arg(url.path()), reply);
                return;
            }
            QString error;
            const auto resources = ParseMultiStatus(reply.body, error);
            if (!resources) {
                finish(
                    QStringLiteral("the answer of %1 cannot be read (%2)").arg(url.host(), error));
                return;
            }
            done(*resources);
        });
}

void CalDavSync::discover(const QUrl& url, int depth) {
    // Only findPrincipal calls discover with a higher depth, so at most five discovery rounds run
    // (depth 0 to 4) before giving up; this also stops principal or well-known redirections that
    // loop.
    if (depth > 4) {
        finish(QStringLiteral("no calendar was found at %1").arg(m_account.url.toString()));
        return;
    }
    propfind(url, 0, kDiscoverProps, [this, url, depth](const QList<DavResource>& resources) {
        // Picks the resource that describes the URL itself: the one whose href equals the path, or
        // the only resource when the answer holds just one, whatever its href. If several match,
        // the last one wins.
        const QString path = withSlash(NormalizedHref(url.path()));
        DavResource self;
        for (const DavResource& resource : resources)
            if (withSlash(resource.href) == path || resources.size() == 1)
                self = resource;
        // Three outcomes: a calendar is used directly; a calendar home leads to a depth-1 search
        // inside it; anything else falls back to asking for the principal.
        if (self.isCalendar) {
            if (!takesItems(self)) {
                finish(QStringLiteral("the calendar %1 takes no events and to-dos").arg(path));
                return;
            }
            m_collection = urlOf(path);
            list();
        } else if (!self.calendarHome.isEmpty()) {
            findCalendarIn(urlOf(withSlash(self.calendarHome)));
        } else {
            findPrincipal(url, depth);
        }
    });
}

void CalDavSync::findPrincipal(const QUrl& url, int depth) {
    // The principal is asked in its own request (see kPrincipalProps). A principal equal to the
    // current path would repeat the same look-up, so that case counts as not found and falls
    // through to the well-known address, which is tried once per sync.
    propfind(url, 0, kPrincipalProps, [this, url, depth](const QList<DavResource>& resources) {
        const QString path = withSlash(NormalizedHref(url.path()));
        QString principal;
        for (const DavResource& resource : resources)
            if (!resource.principal.isEmpty())
                principal = withSlash(resource.principal);
        if (!principal.isEmpty() && principal != path) {
            discover(urlOf(principal), depth + 1);
        } else if (!m_triedWellKnown) {
            m_triedWellKnown = true;
            discover(urlOf(QStringLiteral("/.well-known/caldav")), depth + 1);
        } else {
            finish(QStringLiteral("no calendar was found at %1").arg(m_account.url.toString()));
        }
    });
}

void CalDavSync::findCalendarIn(const QUrl& home) {
    // Takes the first calendar in listing order that accepts both events and to-dos; the home
    // itself appears in the answer but is not a calendar, so it is passed over.
    propfind(home, 1, kDiscoverProps, [this, home](const QList<DavResource>& resources) {
        const DavResource* chosen = nullptr;
        for (const DavResource& resource : resources)
            if (resource.isCalendar && takesItems(resource)) {
                chosen = &resource;
                break;
            }
        if (!chosen) {
            finish(QStringLiteral("%1 holds no calendar for events and to-dos; make one, or "
                                  "give the calendar's own address")
                       .arg(home.toString()));
            return;
        }
        m_collection = urlOf(withSlash(chosen->href));
        list();
    });
}

void CalDavSync::list() {
    const QString collection = m_collection.toString();
    // The collection is kept as its full URL string, so a change of host or scheme also counts as
    // a different calendar.
    if (!m_state.Collection.isEmpty() && m_state.Collection != collection) {
        // Another calendar: nothing here is known there. Items are matched by their UIDs
        // afresh, and nothing is deleted on either side.
        const QHash<QString, QDateTime> changes = m_state.LocalChanges;
        m_state.Clear();
        // The LocalChanges are put back after Clear, because change times remain valid for the
        // conflict decisions against the new calendar.
        m_state.LocalChanges = changes;
    }
    m_state.Collection = collection;
    emit Progress(QStringLiteral("Reading the calendar %1...").arg(m_collection.path()));
    propfind(m_collection, 1, kListProps, [this](const QList<DavResource>& resources) {
        const QString self = withSlash(m_collection.path());
        // Skips sub-collections and the collection itself. Each item href goes into m_remote with
        // its ETag, and it is queued for fetching when the state has no entry for it, has an empty
        // ETag for it, or has another ETag. Example: stored "e1" against listed "e2" means a
        // fetch; "e1" against "e1" means none.
        for (const DavResource& resource : resources) {
            if (resource.isCollection || withSlash(resource.href) == self)
                continue;
            m_remote.insert(resource.href, resource.etag);
            const SyncState::Entry* entry = m_state.FindHref(resource.href);
            if (!entry || entry->etag.isEmpty() || entry->etag != resource.etag)
                m_toFetch.push_back(resource.href);
        }
        fetchNext();
    });
}

// Fetches one href per request, in listing order, and moves on from the callback; when the queue
// is empty it goes on to applyRemote.
void CalDavSync::fetchNext() {
    if (m_toFetch.empty()) {
        applyRemote();
        return;
    }
    const QString href = m_toFetch.front();
    m_toFetch.pop_front();
    m_client->Send("GET", urlOf(href), {}, {}, [this, href](const DavReply& reply) {
        // Removing the href from m_remote makes applyRemote treat it as deleted on the server.
        if (reply.status == 404) { // gone since the listing
            m_remote.remove(href);
            fetchNext();
            return;
        }
        if (!reply.Ok()) {
            fail(QStringLiteral("fetching %1").arg(href), reply);
            return;
        }
        // When the GET answer carries no ETag, the one from the listing is kept instead.
        m_fetched.insert(href,
                         {reply.etag.isEmpty() ? m_remote.value(href) : reply.etag, reply.body});
        fetchNext();
    });
}

// Builds an item's current iCalendar text as it would be sent. A state entry for the key supplies
// the UID used on the server; without one, a UID is made from the kind and the record's UniqueID.
// Returns nullopt when the record is no longer in its list.
std::optional<CalDavSync::Local> CalDavSync::localItem(const QString& kind,
                                                       const QString& id) const {
    const SyncState::Entry* entry = m_state.Find(SyncState::Key(kind, id));
    Local local{kind, id, {}, {}, {}};
    if (kind == kAppointment) {
        const int index = m_data.AppointmentList.indexOf(id);
        if (index < 0)
            return std::nullopt;
        const TAppointment& record = m_data.AppointmentList.at(index);
        // The record's own UniqueID replaces the id that was asked for, and this is the id the
        // keys are then built from.
        local.id = record.UniqueID;
        local.uid = entry ? entry->uid : ICalUid(ICalItem::Appointment, record.UniqueID);
        local.text = AppointmentObject(record, m_data.AlarmList, local.uid);
    } else {
        const int index = m_data.TaskList.indexOf(id);
        if (index < 0)
            return std::nullopt;
        const TTask& record = m_data.TaskList.at(index);
        local.id = record.UniqueID;
        local.uid = entry ? entry->uid : ICalUid(ICalItem::Task, record.UniqueID);
        local.text = TaskObject(record, m_data.TaskList, local.uid);
    }
    // This hash is compared against the entry's stored hash, and a mismatch counts as a change
    // made here.
    local.hash = ObjectHash(local.text);
    return local;
}

// One Local for each appointment and then each task currently in the stores; this is what
// pushLocal compares against the state.
QList<CalDavSync::Local> CalDavSync::localItems() const {
    QList<Local> items;
    for (int i = 0; i < m_data.AppointmentList.count(); ++i)
        if (auto local = localItem(kAppointment, m_data.AppointmentList.at(i).UniqueID))
            items << *local;
    for (int i = 0; i < m_data.TaskList.count(); ++i)
        if (auto local = localItem(kTask, m_data.TaskList.at(i).UniqueID))
            items << *local;
    return items;
}

// An empty UID gives no id. A UID that parses as one of this program's own, for the same kind,
// carries the UniqueID directly; any other UID goes through the map of UIDs from other programs,
// which may also give an empty result.
QString CalDavSync::localIdOf(const ICalItem& item) const {
    if (item.uid.isEmpty())
        return {};
    if (const std::optional<OwnUid> own = ParseOwnUid(item.uid); own && own->kind == item.kind)
        return own->uniqueId;
    return m_ids.LocalId(item.kind, item.uid);
}

// A tracked change time is preferred; the file's modification time is the fallback, and with no
// file the time is invalid, which makes the remote version win in applyRemote.
QDateTime CalDavSync::localChangedAt(const QString& key, const QString& kind) const {
    const QDateTime tracked = m_state.LocalChanges.value(key);
    if (tracked.isValid())
        return tracked;
    // Not seen changing: the item is as new as the last save of its file.
    const QFileInfo file(kind == kTask ? m_data.TaskFilePath : m_data.AppointmentFilePath);
    return file.exists() ? file.lastModified().toUTC() : QDateTime();
}

// Keeps this side's version as a new item before the server's version overwrites the original. The
// copy gets a new UniqueID and the suffix. An appointment copy gets a reminder of its own with the
// same lead time when the original had one.
void CalDavSync::keepLocalCopy(const QString& kind, const QString& id) {
    if (kind == kAppointment) {
        const TAppointment* original = findRecord(m_data.AppointmentItems, id);
        if (!original)
            return;
        auto copy = std::make_unique<TAppointment>(*original);
        copy->UniqueID = NewUniqueID(m_data.AppointmentList);
        copy->Name += kCopySuffix;
        const bool reminder = HasReminderAlarm(m_data.AlarmList, *original);
        const int lead = original->MinBefore;
        TAppointment& added = m_data.AppointmentItems.Append(std::move(copy));
        if (reminder)
            CreateReminderAlarm(m_data.AlarmItems, added, lead);
        return;
    }
    const TTask* original = findRecord(m_data.TaskItems, id);
    if (!original)
        return;
    auto copy = std::make_unique<TTask>(*original);
    copy->UniqueID = NewUniqueID(m_data.TaskList);
    copy->Name += kCopySuffix;
    // The copy goes into the parent's sub-task list, but leaves its own children out, so no child
    // ends up with two parents.
    copy->SubTasks.clear(); // the sub-tasks stay with the task that goes on
    const QString parentId = copy->ParentID;
    TTask& added = m_data.TaskItems.Append(std::move(copy));
    if (TTask* parent = parentId.isEmpty() ? nullptr : findRecord(m_data.TaskItems, parentId)) {
        parent->SubTasks << added.UniqueID;
        m_data.TaskItems.NotifyChanged(parent);
    }
}

// Deletes an item that the server removed, together with its reminder or task alarm, and does
// nothing when the id is already gone.
void CalDavSync::removeLocal(const QString& kind, const QString& id) {
    if (kind == kAppointment) {
        if (const TAppointment* record = findRecord(m_data.AppointmentItems, id)) {
            DeleteReminderAlarm(m_data.AlarmItems, *record);
            m_data.AppointmentItems.Remove(record);
        }
        return;
    }
    TTask* task = findRecord(m_data.TaskItems, id);
    if (!task)
        return;
    // Sub-tasks the server still holds become main tasks rather than vanish with it.
    for (const QString& childId : std::as_const(task->SubTasks))
        if (TTask* child = findRecord(m_data.TaskItems, childId);
            child && child->ParentID.compare(task->UniqueID, Qt::CaseInsensitive) == 0) {
            child->ParentID.clear();
            m_data.TaskItems.NotifyChanged(child);
        }
    if (TTask* parent =
            task->ParentID.isEmpty() ? nullptr : findRecord(m_data.TaskItems, task->ParentID)) {
        // The deleted task's id is also taken out of its parent's sub-task list, compared without
        // case.
        parent->SubTasks.removeIf(
            [&](const QString& sub) { return sub.compare(id, Qt::CaseInsensitive) == 0; });
        m_data.TaskItems.NotifyChanged(parent);
    }
    DeleteTaskAlarm(m_data.AlarmItems, *task);
    m_data.TaskItems.Remove(task);
}

void CalDavSync::applyRemote() {
    emit Progress(QStringLiteral("Taking in the changes from the server..."));
    // Gone from the server.
    const QHash<QString, SyncState::Entry> entries = m_state.Entries();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        SyncState::Entry entry = it.value();
        if (entry.href.isEmpty() || m_remote.contains(entry.href))
            continue;
        const std::optional<Local> local = localItem(entry.kind, entry.id);
        // Three cases: the item is already gone here, so only the entry goes; it is unchanged
        // since the last sync (hash equal), so it is deleted here too; it was edited here, so its
        // href and ETag are cleared and pushLocal sends it again as new with If-None-Match.
        if (!local) {
            m_state.Remove(it.key());
        } else if (local->hash == entry.hash) {
            removeLocal(entry.kind, entry.id);
            m_state.Remove(it.key());
            ++m_result.removedHere;
        } else {
            // Changed here since: it goes back to the server as a new item.
            entry.href.clear();
            entry.etag.clear();
            m_state.Put(entry);
        }
    }

    // New or changed on the server. They are applied together, so that sub-tasks find their
    // main tasks whatever the order of the server's listing.
    struct Applied {
        ICalItem item;
        QString href;
        QString etag;
    };
    std::vector<Applied> applied;
    ICalReadResult batch;
    // Hrefs are handled in sorted order, so that conflicts and duplicates come out the same on
    // every run.
    QStringList hrefs = m_fetched.keys();
    hrefs.sort();
    for (const QString& href : std::as_const(hrefs)) {
        const Fetched& remote = m_fetched[href];
        QString why;
        std::optional<ICalItem> item = ReadObject(remote.text, why, &m_result.notes);
        if (!item) {
            m_result.notes << QStringLiteral("%1 on the server was left alone: %2").arg(href, why);
            continue;
        }
        const QString kind = kindWord(item->kind);
        const SyncState::Entry* entry = m_state.FindHref(href);
        // A known href gives its id through the state; a new href is matched to a local item
        // through its UID, so an item that was created on both sides is recognised.
        QString id = entry ? entry->id : localIdOf(*item);
        if (entry && entry->kind != kind) {
            m_result.notes << QStringLiteral("%1 on the server changed its kind; it was left "
                                             "alone")
                                  .arg(href);
            continue;
        }
        const QString key = SyncState::Key(kind, id);
        // With no local item, the server's version is simply taken.
        const std::optional<Local> local = id.isEmpty() ? std::nullopt : localItem(kind, id);
        bool take = true;
        if (local) {
            // A local item without an entry for this href counts as changed here, so content
            // matched by UID alone is compared before anything is overwritten.
            const bool changedHere = !entry || local->hash != entry->hash;
            if (!entry) {
                const SyncState::Entry* other = m_state.Find(key);
                // Another href still present on the server already holds this item, so this one
                // would be a second copy of it.
                if (other && !other->href.isEmpty() && m_remote.contains(other->href)) {
                    m_result.notes << QStringLiteral("%1 on the server is the same item as %2; "
                                                     "it was left alone")
                                          .arg(href, other->href);
                    continue;
                }
            }
            if (changedHere) {
                QString ignored;
                const std::optional<ICalItem> mine = ReadObject(local->text, ignored);
                // When the parsed contents agree, only the state is recorded; nothing is imported
                // or counted as a conflict.
                if (mine && SameContent(*mine, *item)) {
                    // Both sides hold the same (a send that was cut off before it was noted).
                    note(kind, local->id, entry ? entry->uid : item->uid, href, remote.etag);
                    continue;
                }
                ++m_result.conflicts;
                const QDateTime remoteTime = ObjectChangedAt(remote.text);
                const QDateTime localTime = localChangedAt(key, kind);
                // The server's version wins only when its own change time is valid and is later
                // than the local one, or when the local time is unknown. Example: server 10:05
                // against here 10:00 keeps a local copy and takes the server's version; with equal
                // times, this side wins.
                if (remoteTime.isValid() && (!localTime.isValid() || remoteTime > localTime)) {
                    keepLocalCopy(kind, local->id);
                } else {
                    // This side is newer: the server's version stays here as a copy, and this
                    // one goes to the server over it.
                    ICalItem copy = *item;
                    // Clearing the UID and the child UIDs makes the import create a new item
                    // rather than match the existing one, and keeps it from taking over the
                    // sub-tasks.
                    copy.uid.clear();
                    copy.childUids.clear();
                    copy.appointment.Name += kCopySuffix;
                    copy.task.Name += kCopySuffix;
                    batch.items.push_back(copy);
                    // The entry keeps the server's href and ETag but an empty hash, so pushLocal
                    // sees a change and PUTs this side's version with If-Match on the ETag just
                    // fetched.
                    m_state.Put({kind, local->id, entry ? entry->uid : item->uid, href, remote.etag,
                                 QString()});
                    take = false;
                }
            }
        }
        if (take) {
            applied.push_back({*item, href, remote.etag});
            batch.items.push_back(*item);
        }
    }
    if (!batch.items.empty()) {
        // A single import of the whole batch lets sub-tasks find main tasks that come later in the
        // listing.
        const ICalImportReport report = ApplyICalImport(m_data, batch, m_ids);
        m_result.notes += report.notes;
    }
    for (const Applied& done : applied) {
        const QString kind = kindWord(done.item.kind);
        // The id is looked up again after the import, because items new here get their id and UID
        // mapping only from ApplyICalImport; items that the import did not place are skipped.
        const QString id = localIdOf(done.item);
        const std::optional<Local> local = id.isEmpty() ? std::nullopt : localItem(kind, id);
        if (!local)
            continue;
        note(kind, local->id, done.item.uid, done.href, done.etag);
        // The server's version now stands, so the local change time no longer applies.
        m_state.LocalChanges.remove(SyncState::Key(kind, local->id));
        ++m_result.received;
    }
    // The state is written before any request is sent, so what was taken in is not fetched again
    // if the push breaks off.
    saveState();
    pushLocal();
}

void CalDavSync::note(const QString& kind, const QString& id, const QString& uid,
                      const QString& href, const QString& etag) {
    // The hash is of the text as it goes out, under the UID the item has on the server.
    m_state.Put({kind, id, uid, href, etag, QString()});
    // The first Put gives Find an entry with the server's UID, which localItem then uses to build
    // the text that is hashed; the second Put stores that hash.
    if (const std::optional<Local> local = localItem(kind, id))
        m_state.Put({kind, local->id, uid, href, etag, local->hash});
}

// Turns a UID into a file name. Each character outside letters, digits, dot, underscore and hyphen
// becomes an underscore; an empty name or one starting with a dot gets an "x" in front; the name
// is cut to 200 characters. Example: "a b@c" gives "<collection>/a_b_c.ics".
QString CalDavSync::newHref(const QString& uid) const {
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]"));
    QString name = uid;
    name.replace(unsafe, QStringLiteral("_"));
    if (name.isEmpty() || name.startsWith(u'.'))
        name.prepend(u'x');
    return withSlash(m_collection.path()) + name.left(200) + QStringLiteral(".ics");
}

void CalDavSync::pushLocal() {
    emit Progress(QStringLiteral("Sending the changes to the server..."));
    const QList<Local> locals = localItems();
    QSet<QString> here;
    for (const Local& local : locals) {
        const QString key = SyncState::Key(local.kind, local.id);
        here.insert(key);
        const SyncState::Entry* entry = m_state.Find(key);
        // An item whose hash matches its entry is in step with the server, and its pending change
        // time is dropped.
        if (entry && !entry->href.isEmpty() && entry->hash == local.hash) {
            m_state.LocalChanges.remove(key);
            continue;
        }
        const bool known = entry && !entry->href.isEmpty();
        const QString href = known ? entry->href : newHref(local.uid);
        CalDavClient::Headers headers{{"Content-Type", "text/calendar; charset=utf-8"}};
        // A new item is created with If-None-Match so that it never overwrites an existing
        // resource; a known item is written with If-Match, unless its stored ETag is empty, so
        // that a newer version on the server gets a 412.
        if (!known)
            headers.append(qMakePair(QByteArray("If-None-Match"), QByteArray("*")));
        else if (!entry->etag.isEmpty())
            headers.append(qMakePair(QByteArray("If-Match"), entry->etag.toUtf8()));
        // Requests are queued as closures rather than sent at once; runNext starts each one only
        // after the answer before it came in, so at most one PUT or DELETE is under way at a time.
        m_queue.push_back([this, local, key, href, headers] {
            m_client->Send("PUT", urlOf(href), local.text, headers,
                           [this, local, key, href](const DavReply& reply) {
                               // A 412 leaves the entry untouched, so the next listing sees a new
                               // ETag and fetches the server's version.
                               if (reply.status == 412) {
                                   m_result.notes
                                       << QStringLiteral("%1 changed on the server meanwhile; "
                                                         "the next sync takes it up")
                                              .arg(href);
                               } else if (!reply.Ok()) {
                                   fail(QStringLiteral("sending %1").arg(href), reply);
                                   return;
                               } else {
                                   m_state.Put({local.kind, local.id, local.uid, href, reply.etag,
                                                local.hash});
                                   m_state.LocalChanges.remove(key);
                                   ++m_result.sent;
                               }
                               runNext();
                           });
        });
    }
    // Every entry whose key is not among the current local items belongs to an item deleted here.
    // An entry without an href was never on the server and is only dropped.
    const QHash<QString, SyncState::Entry> entries = m_state.Entries();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        const SyncState::Entry entry = it.value();
        const QString key = it.key();
        if (here.contains(key))
            continue;
        if (entry.href.isEmpty()) {
            m_state.Remove(key);
            continue;
        }
        CalDavClient::Headers headers;
        if (!entry.etag.isEmpty())
            headers.append(qMakePair(QByteArray("If-Match"), entry.etag.toUtf8()));
        m_queue.push_back([this, entry, key, headers] {
            m_client->Send("DELETE", urlOf(entry.href), {}, headers,
                           [this, entry, key](const DavReply& reply) {
                               if (reply.status == 412) {
                                   m_result.notes
                                       << QStringLiteral("%1 changed on the server after it "
                                                         "was deleted here; the next sync "
                                                         "brings it back")
                                              .arg(entry.href);
                               } else if (reply.status != 404 && !reply.Ok()) {
                                   fail(QStringLiteral("deleting %1").arg(entry.href), reply);
                                   return;
                               } else {
                                   m_state.Remove(key);
                                   m_state.LocalChanges.remove(key);
                                   ++m_result.removedThere;
                               }
                               runNext();
                           });
        });
    }
    runNext();
}

// Once the queue is empty the sync finishes. Otherwise the state is saved after every kSaveEvery
// requests started, and then the next request is sent.
void CalDavSync::runNext() {
    if (m_queue.empty()) {
        finish();
        return;
    }
    if (++m_sinceSave >= kSaveEvery) {
        m_sinceSave = 0;
        saveState();
    }
    auto next = std::move(m_queue.front());
    m_queue.pop_front();
    next();
}

// Save failures become notes here rather than errors, so the sync goes on.
void CalDavSync::saveState() {
    QString error;
    if (!m_state.Save(&error))
        m_result.notes << error;
    if (!m_ids.Save())
        m_result.notes << QStringLiteral("The list of UIDs from other programs could not be "
                                         "saved.");
}

void CalDavSync::finish(const QString& error) {
    // Aborting means that no pending done function runs after this, and clearing the queues means
    // that no further step can start.
    m_client->Abort();
    m_queue.clear();
    m_toFetch.clear();
    m_result.error = error;
    // A state file that could not be read is never written over with an empty one.
    if (m_stateLoaded) {
        QString saveError;
        // A save error is reported only when no earlier error was set, so the first cause stays
        // visible.
        if (!m_state.Save(&saveError) && m_result.error.isEmpty())
            m_result.error = saveError;
        m_ids.Save();
    }
    m_result.ok = m_result.error.isEmpty();
    // Changes that are still unsent stay in LocalChanges, so the caller can pass them to the next
    // Start.
    LocalChanges = m_state.LocalChanges;
    // m_running is cleared before Finished is emitted, so a slot connected to Finished may call
    // Start again.
    m_running = false;
    emit Finished(m_result);
}
