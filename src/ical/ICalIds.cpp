/*
 * Makes the UIDs this program writes on export and reads them back. It also keeps a map, stored as
 * a JSON object in its own file, from the UIDs of items other programs made to the local
 * identifiers those items were imported under. A map key joins a kind word and a UID, so the same
 * foreign UID can stand for different records of different kinds. Load replaces the whole map from
 * disk, and Save writes the whole map back.
 */
#include "ical/ICalIds.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

// Indexed by ICalItem::Kind, so the order must follow that enum: Task, Appointment, Alarm, Note.
const char* const kKindWords[] = {"task", "appointment", "alarm", "note"};

} // namespace

QString ICalUid(ICalItem::Kind kind, const QString& uniqueId) {
    // The UID is the kind word, a hyphen, the identifier and a fixed suffix. For example, an
    // appointment with identifier 1A2B becomes "appointment-1A2B" plus the suffix.
    return QStringLiteral("%1-%2@dorvane98").arg(QLatin1String(kKindWords[kind]), uniqueId);
}

std::optional<OwnUid> ParseOwnUid(const QString& uid) {
    // Static, so the pattern is compiled once. The kind word must be one of the four and the
    // identifier part must be non-empty; anything else is treated as a foreign UID.
    static const QRegularExpression own(
        QStringLiteral("^(task|appointment|alarm|note)-(.+)@dorvane98$"));
    const QRegularExpressionMatch match = own.match(uid);
    if (!match.hasMatch())
        return std::nullopt;
    for (int kind = 0; kind < 4; ++kind)
        if (match.captured(1) == QLatin1String(kKindWords[kind]))
            return OwnUid{ICalItem::Kind(kind), match.captured(2)};
    return std::nullopt;
}

ICalIdMap::ICalIdMap(QString filePath) : m_filePath(std::move(filePath)) {}

QString ICalIdMap::FilePathFor(const QString& dataFolder) {
    return QDir(dataFolder).filePath(QStringLiteral("ICalendarIds.json"));
}

QString ICalIdMap::key(ICalItem::Kind kind, const QString& uid) {
    return QLatin1String(kKindWords[kind]) + u' ' + uid;
}

bool ICalIdMap::Load() {
    // The map is cleared first, so a failed read leaves it empty rather than stale. A missing file
    // is the normal first-use case and counts as success.
    m_ids.clear();
    QFile file(m_filePath);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    if (!doc.isObject())
        return false;
    const QJsonObject ids = doc.object();
    // A value that is not a string becomes an empty identifier, and LocalId then answers as if the
    // UID were unknown.
    for (auto it = ids.begin(); it != ids.end(); ++it)
        m_ids.insert(it.key(), it.value().toString());
    return true;
}

bool ICalIdMap::Save() const {
    QJsonObject ids;
    for (auto it = m_ids.begin(); it != m_ids.end(); ++it)
        ids.insert(it.key(), it.value());
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(ids).toJson());
    // QSaveFile writes to a temporary file, and commit replaces the target only when everything
    // was written. A failed save therefore leaves the old map file in place.
    return file.commit();
}

QString ICalIdMap::LocalId(ICalItem::Kind kind, const QString& uid) const {
    return m_ids.value(key(kind, uid));
}

void ICalIdMap::Set(ICalItem::Kind kind, const QString& uid, const QString& localId) {
    m_ids.insert(key(kind, uid), localId);
}

QString ICalIdMap::ForeignUid(ICalItem::Kind kind, const QString& localId) const {
    const QString prefix = QLatin1String(kKindWords[kind]) + u' ';
    // A linear scan of every entry, because the map is keyed by UID, not by identifier.
    // Identifiers match ignoring letter case, and the first match in hash order wins. The UID is
    // returned with the kind prefix cut off.
    for (auto it = m_ids.begin(); it != m_ids.end(); ++it)
        if (it.key().startsWith(prefix) && it.value().compare(localId, Qt::CaseInsensitive) == 0)
            return it.key().mid(prefix.size());
    return {};
}
