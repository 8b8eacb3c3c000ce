/*
 * Keeps the pending snoozes of alarm firings in memory and in a JSON file beside the alarm file.
 * Each snooze holds a copy of the alarm's action and schedule fields and its due moment; a watched
 * one also holds a StoredRecord to the list record it came from, found by identifier and
 * fingerprint. The store's removal and change signals drop watched snoozes whose record is gone or
 * no longer matches the copy, and a list reset looks them all up again. Every change emits Changed
 * and is written to the file at once; TakeDue removes the due snoozes and hands them over earliest
 * first.
 */
#include "alarms/AlarmSnoozes.h"

#include "alarms/AlarmLog.h"
#include "alarms/ScheduleRule.h"
#include "storage/AtomicFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

// Everything of the alarm that its actions and its identity need; never its times or its last
// message, which every firing changes.
QJsonObject alarmFields(const TAlarm& a) {
    return {
        {QStringLiteral("UniqueID"), a.UniqueID},
        {QStringLiteral("Name"), a.Name},
        {QStringLiteral("Description"), a.Description},
        {QStringLiteral("Methods"), int(a.Methods)},
        {QStringLiteral("SoundOption"), a.SoundOption},
        {QStringLiteral("EMailOption"), a.EMailOption},
        {QStringLiteral("EMailAttach"), a.EMailAttach},
        {QStringLiteral("EMailProgress"), a.EMailProgress},
        {QStringLiteral("EXEOption"), a.EXEOption},
        {QStringLiteral("Type"), int(a.Type)},
        {QStringLiteral("Day"), a.Day},
        {QStringLiteral("WeekDay"), a.WeekDay},
        {QStringLiteral("Month"), a.Month},
        {QStringLiteral("Year"), a.Year},
        {QStringLiteral("Time"), a.Time},
        {QStringLiteral("Minute"), a.Minute},
        {QStringLiteral("StartFrom"), a.StartFrom},
        {QStringLiteral("Active"), a.Active},
        {QStringLiteral("SourceType"), a.SourceType},
        {QStringLiteral("SourceID"), a.SourceID},
    };
}

// Missing keys read as empty, zero or false, since QJsonValue's conversions fall back to those
// defaults.
TAlarm alarmFrom(const QJsonObject& o) {
    TAlarm a;
    a.UniqueID = o.value(QStringLiteral("UniqueID")).toString();
    a.Name = o.value(QStringLiteral("Name")).toString();
    a.Description = o.value(QStringLiteral("Description")).toString();
    a.Methods = quint8(o.value(QStringLiteral("Methods")).toInt());
    a.SoundOption = o.value(QStringLiteral("SoundOption")).toString();
    a.EMailOption = o.value(QStringLiteral("EMailOption")).toString();
    a.EMailAttach = o.value(QStringLiteral("EMailAttach")).toString();
    a.EMailProgress = o.value(QStringLiteral("EMailProgress")).toBool();
    a.EXEOption = o.value(QStringLiteral("EXEOption")).toString();
    a.Type = quint8(o.value(QStringLiteral("Type")).toInt());
    a.Day = o.value(QStringLiteral("Day")).toInt();
    a.WeekDay = o.value(QStringLiteral("WeekDay")).toInt();
    a.Month = o.value(QStringLiteral("Month")).toInt();
    a.Year = o.value(QStringLiteral("Year")).toInt();
    a.Time = o.value(QStringLiteral("Time")).toDouble();
    a.Minute = o.value(QStringLiteral("Minute")).toInt();
    a.StartFrom = o.value(QStringLiteral("StartFrom")).toDouble();
    a.Active = o.value(QStringLiteral("Active")).toBool();
    a.SourceType = o.value(QStringLiteral("SourceType")).toInt();
    a.SourceID = o.value(QStringLiteral("SourceID")).toString();
    return a;
}

} // namespace

AlarmSnoozes::AlarmSnoozes(AlarmStore& alarms, QObject* parent)
    : QObject(parent), m_alarms(alarms) {
    // Removals: the snooze's record is gone by now (StoredRecord saw it leave).
    connect(&alarms, &ItemStoreSignals::RecordRemoved, this, &AlarmSnoozes::dropChanged);
    // An edit is checked the same way: a watched snooze whose record's fingerprint no longer
    // equals its copy is dropped.
    connect(&alarms, &ItemStoreSignals::RecordChanged, this, &AlarmSnoozes::dropChanged);
    // After a reset, every watched snooze is matched again against the records now in the list.
    connect(&alarms, &ItemStoreSignals::ListReset, this, &AlarmSnoozes::relocate);
}

// E.g. /data/Alarms.dat gives /data/Snoozes.json; a relative path is first made absolute against
// the current directory.
QString AlarmSnoozes::FilePathBeside(const QString& alarmFilePath) {
    return QFileInfo(alarmFilePath).absolutePath() + QStringLiteral("/Snoozes.json");
}

// Hashes the compact JSON of the fields with SHA-1; QJsonObject orders its keys, so the bytes
// depend only on the values, and two alarms match only when every kept field agrees.
QByteArray AlarmSnoozes::Fingerprint(const TAlarm& alarm) {
    // Times to the millisecond: Alarms.dat keeps 15 digits, which do not read back to the same
    // double.
    QJsonObject fields = alarmFields(alarm);
    fields.insert(QStringLiteral("Time"), ToMsecs(alarm.Time));
    fields.insert(QStringLiteral("StartFrom"), ToMsecs(alarm.StartFrom));
    return QCryptographicHash::hash(QJsonDocument(fields).toJson(QJsonDocument::Compact),
                                    QCryptographicHash::Sha1);
}

void AlarmSnoozes::Open(const QString& path) {
    m_path = path;
    m_entries.clear();
    QFile file(path);
    // A file that cannot be opened, such as one not yet written, leaves no snoozes.
    if (file.open(QIODevice::ReadOnly)) {
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
        // A parse error is only logged; the resulting empty document then yields no entries.
        if (error.error != QJsonParseError::NoError)
            qCWarning(lcAlarms) << "The snoozes in" << path
                                << "cannot be read:" << error.errorString();
        for (const QJsonValue& value :
             document.object().value(QStringLiteral("Snoozes")).toArray()) {
            const QJsonObject o = value.toObject();
            TSnooze snooze;
            snooze.Alarm = alarmFrom(o.value(QStringLiteral("Alarm")).toObject());
            snooze.Due = o.value(QStringLiteral("Due")).toDouble();
            snooze.Watched = o.value(QStringLiteral("Watched")).toBool();
            // A missing or non-numeric Due reads as 0, so that entry is left out.
            if (snooze.Due > 0)
                m_entries.append(snooze);
        }
    }
    // Binds the watched snoozes to the present records and drops those whose alarm is gone or
    // changed, which may save the file right after reading it.
    relocate();
}

void AlarmSnoozes::watch(TSnooze& snooze) {
    // The first record with the identifier that is still the alarm as it was snoozed: a
    // hand-edited file may hold an identifier twice.
    const QByteArray print = Fingerprint(snooze.Alarm);
    for (int i = 0; i < m_alarms.Count(); ++i) {
        TAlarm* record = m_alarms.At(i);
        if (record->UniqueID == snooze.Alarm.UniqueID && Fingerprint(*record) == print) {
            snooze.Record = StoredRecord<TAlarm>(m_alarms, record);
            return;
        }
    }
    // No match: Get() then returns null, which dropChanged counts as gone for a watched snooze.
    snooze.Record = {};
}

void AlarmSnoozes::relocate() {
    // The list was read anew: every watched alarm is looked for again, and a snooze whose alarm
    // is no longer there as it was goes.
    for (TSnooze& snooze : m_entries)
        if (snooze.Watched)
            watch(snooze);
    dropChanged();
}

void AlarmSnoozes::dropChanged() {
    const auto gone = [](const TSnooze& snooze) {
        // Unwatched snoozes are never dropped here; they leave only through TakeDue.
        if (!snooze.Watched)
            return false;
        const TAlarm* record = snooze.Record.Get();
        return !record || Fingerprint(*record) != Fingerprint(snooze.Alarm);
    };
    // With nothing to drop there is no save and no Changed, so edits that leave every snooze
    // matching do not rewrite the file.
    if (std::none_of(m_entries.cbegin(), m_entries.cend(), gone))
        return;
    m_entries.removeIf(gone);
    save();
}

void AlarmSnoozes::Add(const TAlarm& alarm, TDateTime due) {
    TSnooze snooze;
    // Passing through the JSON fields keeps exactly what the file keeps, so this copy fingerprints
    // the same as the one read back after a restart.
    snooze.Alarm = alarmFrom(alarmFields(alarm));
    snooze.Due = due;
    watch(snooze);
    // A snooze whose alarm is not found in the list is kept unwatched: it fires at its time, and
    // no edit or removal drops it.
    snooze.Watched = snooze.Record.Get() != nullptr;
    // One pending snooze per firing alarm: snoozing it again moves it.
    if (snooze.Watched)
        m_entries.removeIf([&](const TSnooze& other) {
            // E.g. snoozing the same record to 10:05 and then to 10:15 leaves one entry, due at
            // 10:15.
            return other.Watched && other.Record.Get() == snooze.Record.Get();
        });
    m_entries.append(snooze);
    save();
}

// Compares in whole milliseconds, so a snooze due at exactly the moment is taken; stable_sort
// keeps file order among equal Due values.
QList<TSnooze> AlarmSnoozes::TakeDue(TDateTime moment) {
    QList<TSnooze> due;
    const qint64 now = ToMsecs(moment);
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (ToMsecs(it->Due) <= now) {
            due.append(*it);
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
    // Nothing due: no save and no Changed.
    if (due.isEmpty())
        return due;
    std::stable_sort(due.begin(), due.end(),
                     [](const TSnooze& a, const TSnooze& b) { return a.Due < b.Due; });
    // Saved before the caller runs any action.
    save();
    return due;
}

// The earliest Due among all entries, watched or not; empty when there are none.
std::optional<TDateTime> AlarmSnoozes::NextDue() const {
    std::optional<TDateTime> next;
    for (const TSnooze& snooze : m_entries)
        if (!next || snooze.Due < *next)
            next = snooze.Due;
    return next;
}

void AlarmSnoozes::save() {
    // Changed goes out even without a path or when the write fails, so listeners always follow the
    // list in memory.
    emit Changed();
    // Until Open sets a path, snoozes live only in memory.
    if (m_path.isEmpty())
        return;
    QJsonArray list;
    for (const TSnooze& snooze : m_entries)
        list.append(QJsonObject{{QStringLiteral("Alarm"), alarmFields(snooze.Alarm)},
                                {QStringLiteral("Due"), snooze.Due},
                                {QStringLiteral("Watched"), snooze.Watched}});
    try {
        WriteFileAtomically(m_path, QJsonDocument(QJsonObject{{QStringLiteral("Snoozes"), list}})
                                        .toJson(QJsonDocument::Indented));
    } catch (...) {
        // The snoozes stay in memory; the next change tries again.
        qCWarning(lcAlarms) << "The snoozes could not be saved:" << CurrentErrorText();
    }
}
