#pragma once

#include "ical/ICalItem.h"

#include <QHash>
#include <QString>

#include <optional>

// The UIDs of exported items are made from their kind and identifier, so a second export of the
// same item names it the same ("appointment-1A2B3C4D@dorvane98") and importing it again finds it.
QString ICalUid(ICalItem::Kind kind, const QString& uniqueId);
struct OwnUid {
    ICalItem::Kind kind;
    QString uniqueId;
};
std::optional<OwnUid> ParseOwnUid(const QString& uid);

// The identifiers given to items that came from other programs, under their own UIDs: the data
// files have no room for a foreign UID, so this lives in a file of its own beside them, and an
// item imported again updates the record it became instead of adding another.
class ICalIdMap {
public:
    explicit ICalIdMap(QString filePath);

    // The file beside the organizer's data files.
    static QString FilePathFor(const QString& dataFolder);

    bool Load();       // false: the file is there but cannot be read
    bool Save() const; // written atomically
    QString LocalId(ICalItem::Kind kind, const QString& uid) const;
    void Set(ICalItem::Kind kind, const QString& uid, const QString& localId);
    // The foreign UID an item was imported under; empty for none.
    QString ForeignUid(ICalItem::Kind kind, const QString& localId) const;

private:
    static QString key(ICalItem::Kind kind, const QString& uid);
    QString m_filePath;
    QHash<QString, QString> m_ids; // "kind uid" -> identifier
};
