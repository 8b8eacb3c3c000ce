#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

// What the last sync left behind, in a file of its own beside the data files: for every item
// that has been on the server, where it lives there (href), the ETag it had, the UID it goes by
// and a hash of its text as last synced. A change or a delete on either side is found by
// comparing with this; the data files themselves never carry any of it.
class SyncState {
public:
    struct Entry {
        QString kind; // "appointment" or "task"
        QString id;   // the record's UniqueID
        QString uid;  // the UID on the server (its own, or one from another program)
        QString href; // path on the server; empty: not there (yet)
        QString etag; // as the server last gave it
        QString hash; // of the item's text as last synced
    };

    explicit SyncState(QString filePath);
    static QString FilePathFor(const QString& dataFolder);

    // false: the file is there but cannot be read (error says why); the state is then empty.
    bool Load(QString* error = nullptr);
    // Written atomically; false with error on failure.
    bool Save(QString* error = nullptr) const;

    // The collection the entries belong to. Another collection means starting afresh.
    QString Collection;
    // When the user last changed an item here, for conflicts ("kind id" -> UTC time).
    QHash<QString, QDateTime> LocalChanges;

    static QString Key(const QString& kind, const QString& id) {
        return kind + u' ' + id.toUpper();
    }
    Entry* Find(const QString& key);
    const Entry* Find(const QString& key) const;
    Entry* FindHref(const QString& href);
    void Put(const Entry& entry);
    void Remove(const QString& key);
    void Clear();
    const QHash<QString, Entry>& Entries() const { return m_entries; }

private:
    QString m_filePath;
    QHash<QString, Entry> m_entries;  // Key(kind, id) -> entry
    QHash<QString, QString> m_byHref; // href -> key
};
