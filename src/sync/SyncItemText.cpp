/*
 * Converts organizer items to and from the calendar-object text exchanged with the server, using
 * ICalWriter, ReadICalendar and libical. Outgoing objects come from ICalWriter and are re-parsed
 * with libical only to set a server UID that differs from the record's own. Incoming text is read
 * by ReadObject and dated by ObjectChangedAt. ObjectHash compares texts; SameContent compares
 * parsed items, ignoring identifiers.
 */
#include "sync/SyncItemText.h"

#include "ical/ICalIds.h"
#include "ical/ICalReader.h"
#include "ical/ICalWriter.h"

#include <QCryptographicHash>
#include <QTimeZone>

#include <libical/ical.h>

namespace {

// The writer names items by their record; an item that came from another program keeps the
// UID it has there.
QByteArray withUid(const QByteArray& text, const QString& uid) {
    icalcomponent* calendar = icalparser_parse_string(text.constData());
    // Unparsable text is returned unchanged.
    if (!calendar)
        return text;
    for (icalcomponent_kind kind : {ICAL_VEVENT_COMPONENT, ICAL_VTODO_COMPONENT}) {
        for (icalcomponent* c = icalcomponent_get_first_component(calendar, kind); c;
             c = icalcomponent_get_next_component(calendar, kind))
            icalcomponent_set_uid(c, uid.toUtf8().constData());
    }
    // The _r variant returns an allocated copy the caller must free, hence the free below.
    char* out = icalcomponent_as_ical_string_r(calendar);
    QByteArray bytes(out);
    free(out);
    icalcomponent_free(calendar);
    return bytes;
}

QDateTime utcOf(icaltimetype time) {
    if (icaltime_is_null_time(time))
        return {};
    // Converted to UTC first so the seconds count is absolute; a null time gives an invalid
    // QDateTime.
    const icaltimetype utc = icaltime_convert_to_zone(time, icaltimezone_get_utc_timezone());
    return QDateTime::fromSecsSinceEpoch(icaltime_as_timet(utc), QTimeZone::utc());
}

} // namespace

QByteArray AppointmentObject(const TAppointment& appointment, const TAlarmList& alarms,
                             const QString& uid) {
    ICalWriter writer;
    writer.AddAppointment(appointment, alarms);
    const QByteArray text = writer.ToBytes();
    // The UID is rewritten only when the server's UID is not the one the writer already used.
    return uid == ICalUid(ICalItem::Appointment, appointment.UniqueID) ? text : withUid(text, uid);
}

QByteArray TaskObject(const TTask& task, const TTaskList& tasks, const QString& uid) {
    ICalWriter writer;
    writer.AddTask(task, tasks);
    const QByteArray text = writer.ToBytes();
    return uid == ICalUid(ICalItem::Task, task.UniqueID) ? text : withUid(text, uid);
}

QString ObjectHash(const QByteArray& text) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Lines are split on LF only, so each keeps its CR, which is hashed too; any line starting
    // with DTSTAMP is left out.
    for (const QByteArray& line : text.split('\n'))
        if (!line.startsWith("DTSTAMP"))
            hash.addData(line);
    return QString::fromLatin1(hash.result().toHex());
}

std::optional<ICalItem> ReadObject(const QByteArray& text, QString& why, QStringList* notes) {
    const ICalReadResult read = ReadICalendar(text);
    if (!read.error.isEmpty()) {
        why = read.error;
        return std::nullopt;
    }
    // Notes are appended only when reading succeeded.
    if (notes)
        *notes += read.notes;
    for (const ICalItem& item : read.items)
        if (item.kind == ICalItem::Appointment || item.kind == ICalItem::Task)
            return item;
    why = QStringLiteral("it holds no event or to-do");
    return std::nullopt;
}

QDateTime ObjectChangedAt(const QByteArray& text) {
    icalcomponent* calendar = icalparser_parse_string(text.constData());
    if (!calendar)
        return {};
    QDateTime when;
    // Only the first VEVENT, or failing that the first VTODO, is examined; the break stops after
    // the first kind found.
    for (icalcomponent_kind kind : {ICAL_VEVENT_COMPONENT, ICAL_VTODO_COMPONENT}) {
        icalcomponent* c = icalcomponent_get_first_component(calendar, kind);
        if (!c)
            continue;
        if (icalproperty* p = icalcomponent_get_first_property(c, ICAL_LASTMODIFIED_PROPERTY))
            when = utcOf(icalproperty_get_lastmodified(p));
        if (!when.isValid())
            when = utcOf(icalcomponent_get_dtstamp(c));
        break;
    }
    icalcomponent_free(calendar);
    return when;
}

bool SameContent(const ICalItem& a, const ICalItem& b) {
    if (a.kind != b.kind)
        return false;
    if (a.kind == ICalItem::Appointment) {
        TAppointment left = a.appointment;
        // The UniqueID is copied from b so it cannot decide the comparison; the reminder minutes
        // still count.
        left.UniqueID = b.appointment.UniqueID;
        return left == b.appointment && a.reminderMinutes == b.reminderMinutes;
    }
    // A task's family is made from the links around it, not from what it holds.
    TTask left = a.task;
    TTask right = b.task;
    // Both copies drop identity, parent, subtasks and EditMark, so tasks differing only in these
    // compare equal.
    for (TTask* task : {&left, &right}) {
        task->UniqueID.clear();
        task->ParentID.clear();
        task->SubTasks.clear();
        task->EditMark = 0;
    }
    return left == right;
}
