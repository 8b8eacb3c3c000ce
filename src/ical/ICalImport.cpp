/*
 * Applies the items read from an iCalendar file to the organizer's stores and reports what it did.
 * Importer takes the items one at a time. put either overwrites the record that the item's UID
 * already names or appends a new record with a fresh identifier, and each kind can pass a hook
 * that keeps some local fields of the old record. Tasks are remembered on the way, and their
 * main-task and sub-task links are made only in linkTasks, after every item is in, since a
 * sub-task can come before its main task in the file. ImportICalendarFile wraps all this with
 * reading the file, parsing it, and loading and saving the UID map.
 */
#include "ical/ICalImport.h"

#include "alarms/NextTrigger.h"
#include "appointments/ReminderAlarm.h"
#include "ical/ICalReader.h"
#include "shell/OrganizerData.h"
#include "storage/Clock.h"
#include "storage/UniqueId.h"

#include <QDir>
#include <QFileInfo>

QString ICalImportReport::Summary() const {
    // Example: 3 added and 1 updated, with no notes, gives "3 item(s) added, 1 updated."
    QString summary = QStringLiteral("%1 item(s) added, %2 updated.").arg(added).arg(updated);
    if (!notes.isEmpty())
        summary += QStringLiteral("\n\nNot everything has an equal in the organizer:\n") +
                   notes.join(u'\n');
    return summary;
}

namespace {

template <class T>
T* findById(ItemStore<T>& store, const QString& id) {
    // An empty identifier never matches, so an item with no UID, or with an unknown UID, always
    // counts as new.
    if (id.isEmpty())
        return nullptr;
    // indexOf on the store's list gives the position that At takes; -1 means the identifier is not
    // there.
    const int index = store.List().indexOf(id);
    return index < 0 ? nullptr : store.At(index);
}

class Importer {
public:
    Importer(OrganizerData& data, ICalIdMap& ids) : m_data(data), m_ids(ids) {}

    // The identifier the UID stands for in this organizer, whether or not it is still there.
    QString knownId(ICalItem::Kind kind, const QString& uid) const {
        if (uid.isEmpty())
            return {};
        // A UID this program wrote carries the identifier itself, but only when the kind in it
        // matches. An appointment UID found on a task is looked up in the map instead.
        if (const std::optional<OwnUid> own = ParseOwnUid(uid); own && own->kind == kind)
            return own->uniqueId;
        return m_ids.LocalId(kind, uid);
    }

    // A free identifier for a new record: the one the UID names when it is free.
    template <class T>
    QString newId(ICalItem::Kind kind, const QString& uid, const ItemList<T>& list) {
        QString id = knownId(kind, uid);
        // The identifier named by the UID is reused only when no record holds it yet. So a record
        // that was deleted here comes back under its old identifier, while a clash gets a fresh
        // one.
        if (id.isEmpty() || list.containsId(id))
            id = NewUniqueID(list);
        // Only foreign UIDs go into the map; our own UIDs already carry their identifier. The
        // entry is written even when a fresh identifier replaced the one the map held, so the UID
        // then points to the new record.
        if (!uid.isEmpty() && !ParseOwnUid(uid))
            m_ids.Set(kind, uid, id);
        return id;
    }

    template <class T>
    T* put(ItemStore<T>& store, const TTaskList* /*unused*/, ICalItem::Kind kind,
           const QString& uid, const T& imported, const std::function<void(T&, const T&)>& keep) {
        if (T* existing = findById(store, knownId(kind, uid))) {
            // The copy lets the hook take back local fields, and lets the change test compare the
            // result with what was there before.
            const T before = *existing;
            *existing = imported;
            // The record keeps its own identifier whatever the file's record carried, so links
            // from other records stay valid.
            existing->UniqueID = before.UniqueID;
            if (keep)
                keep(*existing, before);
            // Only a real change is announced, so importing an unchanged file again notifies
            // nobody; the item still counts as updated.
            if (!(*existing == before))
                store.NotifyChanged(existing);
            ++report.updated;
            return existing;
        }
        auto record = std::make_unique<T>(imported);
        record->UniqueID = newId(kind, uid, store.List());
        ++report.added;
        return &store.Append(std::move(record));
    }

    void apply(const ICalItem& item) {
        switch (item.kind) {
        case ICalItem::Appointment:
            appointment(item);
            break;
        case ICalItem::Task:
            // Each task is paired with the item it came from, so linkTasks can find its parent and
            // child UIDs later. EditMark also stays as it was here.
            m_tasks.push_back(
                {&item, put<TTask>(m_data.TaskItems, nullptr, ICalItem::Task, item.uid, item.task,
                                   [](TTask& now, const TTask& before) {
                                       // Family links are made once all are in.
                                       now.ParentID = before.ParentID;
                                       now.SubTasks = before.SubTasks;
                                       now.EditMark = before.EditMark;
                                   })});
            break;
        case ICalItem::Alarm:
            alarm(item);
            break;
        case ICalItem::Note:
            // Notes pass no hook: an updated note takes every field from the file except its
            // identifier.
            put<TNotes>(m_data.NoteItems, nullptr, ICalItem::Note, item.uid, item.note, {});
            break;
        }
    }

    void appointment(const ICalItem& item) {
        TAppointment* appointment =
            put<TAppointment>(m_data.AppointmentItems, nullptr, ICalItem::Appointment, item.uid,
                              item.appointment, {});
        AlarmStore& alarms = m_data.AlarmItems;
        // Checked after put, so the appointment already carries its final identifier. A
        // reminderMinutes of 0 is a reminder at the start; -1 means none.
        const bool has = HasReminderAlarm(alarms.List(), *appointment);
        bool done = true;
        // Examples: the file says 15 and a reminder exists, so it is updated to 15; the file says
        // -1 and one exists, so it is deleted; the file says -1 and none exists, so nothing
        // happens. done stays true unless creating or updating fails.
        if (item.reminderMinutes >= 0)
            done = has ? UpdateReminderAlarm(alarms, *appointment, item.reminderMinutes)
                       : CreateReminderAlarm(alarms, *appointment, item.reminderMinutes);
        else if (has)
            DeleteReminderAlarm(alarms, *appointment);
        if (!done)
            report.notes << QStringLiteral("%1: its reminder cannot be placed; it has none")
                                .arg(appointment->Name);
    }

    void alarm(const ICalItem& item) {
        TAlarm imported = item.alarm;
        try {
            // The next trigger is computed from now rather than taken from the file. A schedule
            // that throws leaves 0 instead of stopping the whole import.
            imported.NextTrigger = ComputeNextTrigger(imported, Clock::Now());
        } catch (...) {
            imported.NextTrigger = 0;
        }
        put<TAlarm>(m_data.AlarmItems, nullptr, ICalItem::Alarm, item.uid, imported,
                    [](TAlarm& now, const TAlarm& before) {
                        // What happened to the alarm here, and what a file cannot carry.
                        now.LastTrigger = before.LastTrigger;
                        now.LastMessage = before.LastMessage;
                        now.PopupOption = before.PopupOption;
                        now.EMailAttach = before.EMailAttach;
                        now.EMailProgress = before.EMailProgress;
                        now.EXEOption = before.EXEOption;
                        // Run stays on only if it was already on here. The reader always clears
                        // Run on alarms from the file, so a file can never switch it on.
                        now.Methods |= before.Methods & MethodRun;
                        now.SourceType = before.SourceType;
                        now.SourceID = before.SourceID;
                    });
    }

    // Sub-tasks go one level deep: a main task is one without a ParentID.
    void linkTasks() {
        // Works in two passes. The first gives each imported task its main task or none; the
        // second orders each main task's sub-tasks as the file lists them.
        TaskStore& store = m_data.TaskItems;
        QHash<QString, TTask*> byUid;
        // Tasks from this file are found by UID first, since a new record's identifier can differ
        // from what its UID names.
        for (const auto& [item, task] : m_tasks)
            if (!item->uid.isEmpty())
                byUid.insert(item->uid, task);
        // A pointer kept from put is used only while the store still holds that record; other UIDs
        // go through knownId.
        const auto resolve = [&](const QString& uid) -> TTask* {
            if (TTask* task = byUid.value(uid))
                return store.Contains(task) ? task : nullptr;
            return findById(store, knownId(ICalItem::Task, uid));
        };
        // Takes the child out of its old main task's sub-task list, matching identifiers without
        // regard to case, and clears the child's ParentID.
        const auto detach = [&](TTask* child) {
            if (TTask* parent = findById(store, child->ParentID)) {
                parent->SubTasks.removeIf([&](const QString& id) {
                    return id.compare(child->UniqueID, Qt::CaseInsensitive) == 0;
                });
                store.NotifyChanged(parent);
            }
            child->ParentID.clear();
        };
        for (const auto& [item, task] : m_tasks) {
            if (!store.Contains(task))
                continue;
            // The task becomes a main task, and the report says why, when its main task cannot be
            // found, when that task is itself a sub-task, or when it names itself.
            TTask* parent = item->parentUid.isEmpty() ? nullptr : resolve(item->parentUid);
            if (!item->parentUid.isEmpty() && !parent)
                report.notes << QStringLiteral("%1: its main task is not in the organizer; it "
                                               "became a main task")
                                    .arg(task->Name);
            if (parent && (!parent->ParentID.isEmpty() || parent == task)) {
                report.notes << QStringLiteral("%1: sub-tasks go one level deep; it became a "
                                               "main task")
                                    .arg(task->Name);
                parent = nullptr;
            }
            // The task is already under this main task, so nothing changes and no notice is sent.
            if (parent && parent->UniqueID.compare(task->ParentID, Qt::CaseInsensitive) == 0)
                continue;
            if (!task->ParentID.isEmpty())
                detach(task);
            if (parent) {
                task->ParentID = parent->UniqueID;
                // A sub-task cannot have sub-tasks of its own, so becoming one empties its list.
                task->SubTasks.clear();
                if (!parent->SubTasks.contains(task->UniqueID, Qt::CaseInsensitive))
                    parent->SubTasks << task->UniqueID;
                store.NotifyChanged(parent);
            }
            // The task is notified even when it only lost its main task.
            store.NotifyChanged(task);
        }
        // The order of the sub-tasks where the main task names it.
        for (const auto& [item, task] : m_tasks) {
            if (item->childUids.isEmpty() || !store.Contains(task))
                continue;
            // Sub-tasks the file names, and that really are under this task, come first in the
            // file's order; the rest follow in their present order. For example, SubTasks [B, C,
            // D] with the file listing C then B gives [C, B, D].
            QStringList ordered;
            for (const QString& uid : item->childUids)
                if (TTask* child = resolve(uid);
                    child && child->ParentID.compare(task->UniqueID, Qt::CaseInsensitive) == 0)
                    ordered << child->UniqueID;
            for (const QString& id : std::as_const(task->SubTasks))
                if (!ordered.contains(id, Qt::CaseInsensitive))
                    ordered << id;
            // Only a changed order is announced.
            if (ordered != task->SubTasks) {
                task->SubTasks = ordered;
                store.NotifyChanged(task);
            }
        }
    }

    ICalImportReport report;

private:
    OrganizerData& m_data;
    ICalIdMap& m_ids;
    std::vector<std::pair<const ICalItem*, TTask*>> m_tasks;
};

} // namespace

ICalImportReport ApplyICalImport(OrganizerData& data, const ICalReadResult& read, ICalIdMap& ids,
                                 const ICalProgress& progress) {
    Importer importer(data, ids);
    // The reader's notes come first in the report, followed by those the import adds.
    importer.report.notes = read.notes;
    const int total = int(read.items.size());
    for (int i = 0; i < total; ++i) {
        // Items are applied in file order, and progress is called after each one: 1 of 3, 2 of 3,
        // 3 of 3.
        importer.apply(read.items[std::size_t(i)]);
        if (progress)
            progress(i + 1, total);
    }
    // Runs after every item is in, so links can point to tasks that come later in the file.
    importer.linkTasks();
    return importer.report;
}

namespace {

bool readFile(const QString& path, QByteArray& bytes, QString& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Cannot open \"%1\": %2")
                    .arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    bytes = file.readAll();
    return true;
}

} // namespace

bool CheckICalendarFile(const QString& path, QString& error) {
    QByteArray bytes;
    if (!readFile(path, bytes, error))
        return false;
    // The whole file is parsed only to check it; nothing is applied.
    const ICalReadResult read = ReadICalendar(bytes);
    error = read.error;
    return error.isEmpty();
}

ICalImportReport ImportICalendarFile(OrganizerData& data, const QString& path, QString& error,
                                     const ICalProgress& progress) {
    QByteArray bytes;
    if (!readFile(path, bytes, error))
        return {};
    const ICalReadResult read = ReadICalendar(bytes);
    if (!read.error.isEmpty()) {
        error = QStringLiteral("%1\n(%2)").arg(read.error, QDir::toNativeSeparators(path));
        return {};
    }
    // The map file lives in the folder of the appointment data file.
    ICalIdMap ids(ICalIdMap::FilePathFor(QFileInfo(data.AppointmentFilePath).absolutePath()));
    if (!ids.Load())
        error.clear(); // an unreadable map only costs duplicates of items from other programs
    ICalImportReport report = ApplyICalImport(data, read, ids, progress);
    // The map is saved even when nothing was added, since newId may have changed it. A failed save
    // keeps the imported items and only adds a note to the report.
    if (!ids.Save())
        report.notes << QStringLiteral("The list of imported UIDs could not be saved: importing "
                                       "this file again may add its items again.");
    return report;
}
