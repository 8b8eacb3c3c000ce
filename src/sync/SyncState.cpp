/*
 * Keeps the sync's memory between runs as one JSON file in the data folder. Per item key it stores
 * an Entry (kind, id, UID, href, etag, hash), plus the collection and the local-change moments.
 * m_byHref maps each non-empty href back to its key so a server href can be matched to an item;
 * Put, Remove and Clear keep the two maps in step. Load replaces everything from the file, and
 * Save writes it whole through an atomic write.
 */
#include "sync/SyncState.h"

#include "storage/AtomicFile.h"
#include "storage/DataFileError.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

SyncState::SyncState(QString filePath) : m_filePath(std::move(filePath)) {}

QString SyncState::FilePathFor(const QString& dataFolder) {
    return QDir(dataFolder).filePath(QStringLiteral("SyncState.json"));
}

bool SyncState::Load(QString* error) {
    // Cleared first so a failed read never mixes with earlier state; a missing file is an empty
    // state and succeeds.
    Clear();
    QFile file(m_filePath);
    if (!file.exists())
        return true;
    const auto failed = [&](const QString& why) {
        if (error)
            *error = QStringLiteral("The sync state \"%1\" cannot be read: %2")
                         .arg(QDir::toNativeSeparators(m_filePath), why);
        return false;
    };
    if (!file.open(QIODevice::ReadOnly))
        return failed(file.errorString());
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (!doc.isObject())
        return failed(parseError.errorString());
    const QJsonObject root = doc.object();
    Collection = root.value(QStringLiteral("collection")).toString();
    const QJsonArray items = root.value(QStringLiteral("items")).toArray();
    for (const QJsonValue& value : items) {
        const QJsonObject item = value.toObject();
        Entry entry{item.value(QStringLiteral("kind")).toString(),
                    item.value(QStringLiteral("id")).toString(),
                    item.value(QStringLiteral("uid")).toString(),
                    item.value(QStringLiteral("href")).toString(),
                    item.value(QStringLiteral("etag")).toString(),
                    item.value(QStringLiteral("hash")).toString()};
        // Entries without kind or id cannot form a key and are dropped.
        if (!entry.kind.isEmpty() && !entry.id.isEmpty())
            Put(entry);
    }
    const QJsonObject changes = root.value(QStringLiteral("localChanges")).toObject();
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        const QDateTime when = QDateTime::fromString(it.value().toString(), Qt::ISODate);
        // Unparsable moments are dropped instead of failing the load.
        if (when.isValid())
            LocalChanges.insert(it.key(), when);
    }
    return true;
}

bool SyncState::Save(QString* error) const {
    QJsonArray items;
    for (const Entry& entry : m_entries)
        items.append(QJsonObject{{QStringLiteral("kind"), entry.kind},
                                 {QStringLiteral("id"), entry.id},
                                 {QStringLiteral("uid"), entry.uid},
                                 {QStringLiteral("href"), entry.href},
                                 {QStringLiteral("etag"), entry.etag},
                                 {QStringLiteral("hash"), entry.hash}});
    QJsonObject changes;
    for (auto it = LocalChanges.begin(); it != LocalChanges.end(); ++it)
        changes.insert(it.key(), it.value().toUTC().toString(Qt::ISODateWithMs));
    const QJsonObject root{{QStringLiteral("collection"), Collection},
                           {QStringLiteral("items"), items},
                           {QStringLiteral("localChanges"), changes}};
    try {
        // WriteFileAtomically reports failure by throwing DataFileError, turned here into false
        // and its text.
        WriteFileAtomically(m_filePath, QJsonDocument(root).toJson(QJsonDocument::Indented));
    } catch (const DataFileError& failure) {
        if (error)
            *error = failure.text();
        return false;
    }
    return true;
}

SyncState::Entry* SyncState::Find(const QString& key) {
    auto it = m_entries.find(key);
    return it == m_entries.end() ? nullptr : &it.value();
}

const SyncState::Entry* SyncState::Find(const QString& key) const {
    auto it = m_entries.find(key);
    return it == m_entries.end() ? nullptr : &it.value();
}

SyncState::Entry* SyncState::FindHref(const QString& href) {
    const QString key = m_byHref.value(href);
    // An unknown href yields an empty key and so nullptr.
    return key.isEmpty() ? nullptr : Find(key);
}

void SyncState::Put(const Entry& entry) {
    const QString key = Key(entry.kind, entry.id);
    // The old href of the same key is unindexed first, so an item whose href changed leaves no
    // stale mapping.
    if (const Entry* old = Find(key); old && !old->href.isEmpty())
        m_byHref.remove(old->href);
    m_entries.insert(key, entry);
    if (!entry.href.isEmpty())
        m_byHref.insert(entry.href, key);
}

void SyncState::Remove(const QString& key) {
    // Unindexed before erasing, while the old entry can still be read.
    if (const Entry* old = Find(key); old && !old->href.isEmpty())
        m_byHref.remove(old->href);
    m_entries.remove(key);
}

void SyncState::Clear() {
    Collection.clear();
    LocalChanges.clear();
    m_entries.clear();
    m_byHref.clear();
}
