#pragma once

#include "alarms/Alarm.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

// A firing the user put off from its popup: it comes back at Due as the same alarm (the same
// actions and texts), marked as snoozed.
struct TSnooze {
    TAlarm Alarm;      // the alarm at rest as it fired
    TDateTime Due = 0; // when it comes back
    // The alarm in the list while it is there. Empty for an alarm that had left the list before
    // it was snoozed (a Once alarm deleted as it fired): such a snooze is never dropped.
    StoredRecord<TAlarm> Record;
    bool Watched = false;
};

// The pending snoozes of the run. They live in a small file of their own beside Alarms.dat
// (which keeps its format), replaced atomically at every change, so that they survive a restart
// and a crash. Editing or deleting a snoozed alarm drops its snooze; what the alarm pass records
// in an alarm (its times and last message) does not.
class AlarmSnoozes : public QObject {
    Q_OBJECT
public:
    explicit AlarmSnoozes(AlarmStore& alarms, QObject* parent = nullptr);

    // "Snoozes.json" in the folder of the alarm file.
    static QString FilePathBeside(const QString& alarmFilePath);
    // Reads the file at path (a missing or unreadable file holds no snoozes) and keeps writing it
    // there; snoozes of alarms that were deleted or edited meanwhile are dropped.
    void Open(const QString& path);
    const QString& FilePath() const { return m_path; }

    // Snoozes this firing of alarm (the alarm as it fired) until due.
    void Add(const TAlarm& alarm, TDateTime due);
    // Takes out every snooze due at or before moment, earliest first.
    QList<TSnooze> TakeDue(TDateTime moment);
    std::optional<TDateTime> NextDue() const;
    const QList<TSnooze>& Entries() const { return m_entries; }

    // The fields a user edits: two alarms with the same fingerprint are the same alarm at rest.
    static QByteArray Fingerprint(const TAlarm& alarm);

signals:
    void Changed();

private:
    void watch(TSnooze& snooze);
    void dropChanged();
    void relocate();
    void save();

    AlarmStore& m_alarms;
    QString m_path;
    QList<TSnooze> m_entries;
};
