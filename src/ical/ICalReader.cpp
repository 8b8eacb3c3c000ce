/*
 * Turns the bytes of an iCalendar file into organizer items using libical. VEVENTs become
 * appointments, or alarms when this program's kind property says so; VTODOs become tasks, and
 * VJOURNALs become notes. Each reader fills one record and collects in a lossy list whatever the
 * file says that the record cannot hold. readCalendar then adds those lines to the result's notes
 * under the item's summary. X- properties written by this program on export are read back where
 * present: they fill fields the standard properties lack and override several others.
 * ReadICalendar refuses a file outright only when it does not start as a calendar, cannot be
 * parsed, or holds no calendar.
 */
#include "ical/ICalReader.h"

#include "alarms/AlarmKind.h"
#include "ical/ICalIds.h"
#include "ical/ICalSchedule.h"
#include "ical/ICalTime.h"
#include "storage/Clock.h"

#include <libical/ical.h>

#include <cmath>
#include <memory>

namespace {

QString text(const char* value) {
    // A null pointer becomes a null QString, so absent values read as empty.
    return value ? QString::fromUtf8(value) : QString();
}

// iCalendar lines end in line feeds; the organizer's texts in CR LF.
QString lines(const char* value) {
    QString result = text(value);
    // CR LF is first folded to LF so the next step does not double the CR. "a\r\nb" and "a\nb"
    // both end up as "a\r\nb".
    result.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    result.replace(u'\n', QLatin1String("\r\n"));
    return result;
}

QString xValue(icalcomponent* component, const char* name) {
    // The first X- property with exactly this name wins; the name comparison is case-sensitive.
    for (icalproperty* p = icalcomponent_get_first_property(component, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(component, ICAL_X_PROPERTY))
        if (qstrcmp(icalproperty_get_x_name(p), name) == 0)
            return text(icalproperty_get_x(p));
    return {};
}

// Unlike xValue, this tells a property that is absent from one whose value is empty.
bool hasX(icalcomponent* component, const char* name) {
    for (icalproperty* p = icalcomponent_get_first_property(component, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(component, ICAL_X_PROPERTY))
        if (qstrcmp(icalproperty_get_x_name(p), name) == 0)
            return true;
    return false;
}

double xDouble(icalcomponent* component, const char* name, double fallback) {
    bool ok = false;
    const double value = xValue(component, name).toDouble(&ok);
    // Text that does not parse, and infinite or NaN results, give the fallback.
    return ok && std::isfinite(value) ? value : fallback;
}

int xInt(icalcomponent* component, const char* name, int fallback) {
    bool ok = false;
    const int value = xValue(component, name).toInt(&ok);
    // "12" gives 12; "" or "abc" gives the fallback.
    return ok ? value : fallback;
}

int count(icalcomponent* component, icalproperty_kind kind) {
    return icalcomponent_count_properties(component, kind);
}

QStringList allTexts(icalcomponent* component, icalproperty_kind kind) {
    QStringList values;
    for (icalproperty* p = icalcomponent_get_first_property(component, kind); p;
         p = icalcomponent_get_next_property(component, kind))
        values << text(icalproperty_get_value_as_string(p));
    return values;
}

// A property's time with its zone: the file's VTIMEZONE of that TZID, else the zone of that
// name (many programs write "Europe/London" without defining it). A zone nobody knows leaves
// the time to be read as local, which the report says.
icaltimetype zonedTime(icalcomponent* component, icalproperty_kind kind, QStringList& lossy) {
    icalproperty* p = icalcomponent_get_first_property(component, kind);
    if (!p)
        return icaltime_null_time();
    // A time that still has no zone is looked up by name among the library's built-in zones, but
    // only if it has a TZID and is not a plain date.
    icaltimetype time = icalproperty_get_datetime_with_component(p, component);
    icalparameter* tzid = icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER);
    if (tzid && !time.zone && !time.is_date) {
        const char* name = icalparameter_get_tzid(tzid);
        if (icaltimezone* zone = icaltimezone_get_builtin_timezone(name))
            time.zone = zone;
        else
            lossy << QStringLiteral("its time zone \"%1\" is unknown; the time was taken as local")
                         .arg(text(name));
    }
    return time;
}

struct Reading {
    ICalReadResult& result;
    // Adds one note per lossy line, as "Name: what happened", using "(no title)" for an item
    // without a summary.
    void note(const QString& name, const QStringList& lossy) {
        for (const QString& line : lossy)
            result.notes << QStringLiteral("%1: %2").arg(
                name.isEmpty() ? QStringLiteral("(no title)") : name, line);
    }
};

// The lead of the first reminder before the start; other reminders are reported.
int readReminder(icalcomponent* event, QStringList& lossy) {
    // -1 means no usable reminder yet. Once one is taken, the later alarms are only counted.
    int minutes = -1;
    int alarms = 0;
    for (icalcomponent* alarm = icalcomponent_get_first_component(event, ICAL_VALARM_COMPONENT);
         alarm; alarm = icalcomponent_get_next_component(event, ICAL_VALARM_COMPONENT)) {
        ++alarms;
        if (minutes >= 0)
            continue;
        icalproperty* p = icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY);
        if (!p)
            continue;
        const icaltriggertype trigger = icalproperty_get_trigger(p);
        icalparameter* related = icalproperty_get_first_parameter(p, ICAL_RELATED_PARAMETER);
        // A trigger at a fixed moment cannot be turned into a lead in minutes.
        if (!icaltime_is_null_time(trigger.time)) {
            lossy << QStringLiteral("its reminder at a fixed moment was not imported");
            continue;
        }
        if (related && icalparameter_get_related(related) == ICAL_RELATED_END) {
            lossy << QStringLiteral("its reminder counts from the end; it was not imported");
            continue;
        }
        // Triggers before the start are negative durations. -PT15M is -900 seconds, which gives 15
        // minutes, and a trigger at the start gives 0. Integer division drops spare seconds, so
        // -90 seconds gives 1 minute.
        const int seconds = icaldurationtype_as_int(trigger.duration);
        if (seconds > 0) {
            lossy << QStringLiteral("its reminder comes after the start; it was not imported");
            continue;
        }
        minutes = -seconds / 60;
    }
    // For example, an event with three VALARMs adds "has 3 reminders" to the notes.
    if (alarms > 1)
        lossy << QStringLiteral("has %1 reminders; only the first was imported").arg(alarms);
    return minutes;
}

ICalItem readEvent(icalcomponent* event, QStringList& lossy) {
    ICalItem item;
    // Only events carrying the exact kind value ALARM become alarms; every other VEVENT becomes an
    // appointment.
    const bool isAlarm = xValue(event, "X-DORVANE-KIND") == QLatin1String("ALARM");
    const icaltimetype dtstart = zonedTime(event, ICAL_DTSTART_PROPERTY, lossy);
    TDateTime start = FromICalTime(dtstart);
    // A start of zero or less is replaced by today's date, and the report says so.
    if (start <= 0) {
        start = DateOf(Clock::Now());
        lossy << QStringLiteral("has no start; it was placed today");
    }
    // Alarms get no notice for an all-day start.
    if (dtstart.is_date && !isAlarm)
        lossy << QStringLiteral("is an all-day event; it was imported at midnight");

    icalproperty* rruleProperty = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
    icalrecurrencetype rrule{};
    if (rruleProperty)
        rrule = icalproperty_get_rrule(rruleProperty);
    // Without an RRULE a null pointer is passed, and the schedule is built from the start alone.
    // Only the first RRULE is used.
    ScheduleRule rule = ScheduleFromRRule(rruleProperty ? &rrule : nullptr, start, lossy);
    if (count(event, ICAL_RRULE_PROPERTY) > 1)
        lossy << QStringLiteral("has several repetition rules; only the first was imported");
    // The left-out dates are listed so the user can find them; the organizer still repeats on
    // them.
    if (const int n = count(event, ICAL_EXDATE_PROPERTY))
        lossy << QStringLiteral("leaves out %1 date(s) of its repetition (%2); the organizer "
                                "repeats it on them")
                     .arg(n)
                     .arg(allTexts(event, ICAL_EXDATE_PROPERTY).join(QLatin1String(", ")));
    if (count(event, ICAL_RDATE_PROPERTY))
        lossy << QStringLiteral("has extra dates (%1); they were not imported")
                     .arg(allTexts(event, ICAL_RDATE_PROPERTY).join(QLatin1String(", ")));
    if (icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY))
        lossy << QStringLiteral("changes one date of a repeating event; imported as an event "
                                "of its own");
    // A stored start-from wins. Otherwise a repeating item counts from its start, and a one-time
    // item gets -1.
    const TDateTime startFrom =
        xDouble(event, "X-DORVANE-START-FROM", rule.Type == Once ? -1 : start);

    if (isAlarm) {
        item.kind = ICalItem::Alarm;
        TAlarm& alarm = item.alarm;
        static_cast<ScheduleRule&>(alarm) = rule;
        alarm.Name = text(icalcomponent_get_summary(event));
        alarm.Description = lines(icalcomponent_get_description(event));
        alarm.StartFrom = startFrom;
        alarm.Methods = quint8(xInt(event, "X-DORVANE-METHODS", MethodPopup));
        // Run is always cleared from imported methods. If nothing is left, for example when the
        // stored value was the Run bit alone, popup is used so the alarm still shows something.
        if (alarm.Methods & MethodRun) {
            // A file must not make this computer run a program.
            alarm.Methods &= quint8(~MethodRun);
            lossy << QStringLiteral("ran a program; that action was not imported");
        }
        if (alarm.Methods == 0)
            alarm.Methods = MethodPopup;
        alarm.Active = xInt(event, "X-DORVANE-ACTIVE", 1) != 0;
        alarm.SoundOption = xValue(event, "X-DORVANE-SOUND");
        alarm.EMailOption = xValue(event, "X-DORVANE-EMAIL");
        // An imported alarm has no trigger history and no source record. When an existing alarm is
        // updated, the import's hook restores these fields from the old record.
        alarm.LastTrigger = -1;
        alarm.SourceType = SourceNone;
        return item;
    }

    item.kind = ICalItem::Appointment;
    TAppointment& appointment = item.appointment;
    static_cast<ScheduleRule&>(appointment) = rule;
    appointment.Name = text(icalcomponent_get_summary(event));
    appointment.Description = lines(icalcomponent_get_description(event));
    appointment.Where = text(icalcomponent_get_location(event));
    appointment.StartFrom = startFrom;
    QStringList with;
    // CONTACT values come first, then attendee names, all joined into WithWho with ", ".
    for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_CONTACT_PROPERTY); p;
         p = icalcomponent_get_next_property(event, ICAL_CONTACT_PROPERTY))
        with << text(icalproperty_get_contact(p));
    int attendees = 0;
    for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_ATTENDEE_PROPERTY); p;
         p = icalcomponent_get_next_property(event, ICAL_ATTENDEE_PROPERTY)) {
        ++attendees;
        icalparameter* cn = icalproperty_get_first_parameter(p, ICAL_CN_PARAMETER);
        // The CN name is preferred. Otherwise the attendee value is used, with a leading "mailto:"
        // of any case cut off.
        QString name = cn ? text(icalparameter_get_cn(cn)) : text(icalproperty_get_attendee(p));
        if (name.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
            name = name.mid(7);
        with << name;
    }
    if (attendees)
        lossy << QStringLiteral("has %1 attendee(s); their names went into \"With\", their "
                                "replies were not imported")
                     .arg(attendees);
    appointment.WithWho = with.join(QLatin1String(", "));

    const bool hasEnd = icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY) ||
                        icalcomponent_get_first_property(event, ICAL_DURATION_PROPERTY);
    // A stored length wins. Without one, the length comes from DTEND or DURATION as a fraction of
    // a day.
    if (hasX(event, "X-DORVANE-LENGTH")) {
        appointment.Length = xDouble(event, "X-DORVANE-LENGTH", 0);
    } else if (hasEnd) {
        const int seconds = icaldurationtype_as_int(icalcomponent_get_duration(event));
        // 90 minutes is 5400 seconds, so the length is 5400 / 86400 = 0.0625. A length of zero or
        // less leaves none without a notice. A day or more also leaves none and is reported,
        // except a one-day all-day event, which already got the all-day notice.
        if (seconds > 0 && seconds < 86400)
            appointment.Length = seconds / 86400.0;
        else if (seconds >= 86400 && !(dtstart.is_date && seconds == 86400))
            lossy << QStringLiteral("lasts %1 day(s); the organizer keeps lengths up to a "
                                    "day, so it has none")
                         .arg(seconds / 86400.0, 0, 'g', 3);
    }
    // The reminder lead is 5 minutes unless stored. A reminder found in the file replaces it, so
    // MinBefore then equals reminderMinutes.
    appointment.MinBefore = xInt(event, "X-DORVANE-MIN-BEFORE", 5);
    item.reminderMinutes = readReminder(event, lossy);
    if (item.reminderMinutes >= 0)
        appointment.MinBefore = item.reminderMinutes;
    return item;
}

ICalItem readTodo(icalcomponent* todo, QStringList& lossy) {
    ICalItem item;
    item.kind = ICalItem::Task;
    TTask& task = item.task;
    task.Name = text(icalcomponent_get_summary(todo));
    task.Description = lines(icalcomponent_get_description(todo));
    if (icalproperty* p = icalcomponent_get_first_property(todo, ICAL_PRIORITY_PROPERTY)) {
        const int priority = icalproperty_get_priority(p);
        // Priorities 1 to 4 give 1, 6 and up give 3, and anything else, 0 and 5 included, gives 2.
        // Without PRIORITY, the record's default stays.
        task.Priority = priority >= 1 && priority <= 4 ? 1 : priority >= 6 ? 3 : 2;
    }
    // A stored priority overrides the one mapped from PRIORITY.
    task.Priority = xInt(todo, "X-DORVANE-PRIORITY", task.Priority);
    if (icalcomponent_get_first_property(todo, ICAL_DUE_PROPERTY)) {
        task.DueDate = FromICalTime(zonedTime(todo, ICAL_DUE_PROPERTY, lossy));
    }
    if (icalproperty* p = icalcomponent_get_first_property(todo, ICAL_PERCENTCOMPLETE_PROPERTY))
        task.Completed = quint8(qBound(0, icalproperty_get_percentcomplete(p), 100));
    // PERCENT-COMPLETE is first clamped to 0..100; a COMPLETED status then forces 100 whatever the
    // percent says.
    if (icalcomponent_get_status(todo) == ICAL_STATUS_COMPLETED)
        task.Completed = 100;
    QStringList categories;
    for (icalproperty* p = icalcomponent_get_first_property(todo, ICAL_CATEGORIES_PROPERTY); p;
         p = icalcomponent_get_next_property(todo, ICAL_CATEGORIES_PROPERTY))
        categories << text(icalproperty_get_categories(p));
    // Several CATEGORIES properties join into one text, "a, b", kept as the task's department.
    task.Category = categories.join(QLatin1String(", "));
    if (categories.size() > 1)
        lossy << QStringLiteral("has several categories; they became one department");
    QStringList contacts;
    for (icalproperty* p = icalcomponent_get_first_property(todo, ICAL_CONTACT_PROPERTY); p;
         p = icalcomponent_get_next_property(todo, ICAL_CONTACT_PROPERTY))
        contacts << text(icalproperty_get_contact(p));
    task.InCharge = contacts.join(QLatin1String(", "));
    task.EstDays = xInt(todo, "X-DORVANE-EST-DAYS", 0);
    task.EstTime = FractionOf(xDouble(todo, "X-DORVANE-EST-TIME", 0));
    task.AccuTime = xDouble(todo, "X-DORVANE-ACCU-TIME", 0);
    task.Expanded = xInt(todo, "X-DORVANE-EXPANDED", 1) != 0;
    // A RELATED-TO without a RELTYPE counts as a parent link. Among several parent links the last
    // one wins, and sibling links are ignored.
    for (icalproperty* p = icalcomponent_get_first_property(todo, ICAL_RELATEDTO_PROPERTY); p;
         p = icalcomponent_get_next_property(todo, ICAL_RELATEDTO_PROPERTY)) {
        icalparameter* type = icalproperty_get_first_parameter(p, ICAL_RELTYPE_PARAMETER);
        const icalparameter_reltype reltype =
            type ? icalparameter_get_reltype(type) : ICAL_RELTYPE_PARENT;
        if (reltype == ICAL_RELTYPE_PARENT)
            item.parentUid = text(icalproperty_get_relatedto(p));
        else if (reltype == ICAL_RELTYPE_CHILD)
            item.childUids << text(icalproperty_get_relatedto(p));
    }
    if (icalcomponent_get_first_property(todo, ICAL_RRULE_PROPERTY))
        lossy << QStringLiteral("repeats; tasks do not, so it was imported once");
    if (icalcomponent_get_first_component(todo, ICAL_VALARM_COMPONENT))
        lossy << QStringLiteral("has a reminder; task alarms follow the due date, so it was "
                                "not imported");
    return item;
}

ICalItem readJournal(icalcomponent* journal, QStringList& lossy) {
    ICalItem item;
    item.kind = ICalItem::Note;
    TNotes& note = item.note;
    note.Name = text(icalcomponent_get_summary(journal));
    QStringList contents;
    for (icalproperty* p = icalcomponent_get_first_property(journal, ICAL_DESCRIPTION_PROPERTY); p;
         p = icalcomponent_get_next_property(journal, ICAL_DESCRIPTION_PROPERTY))
        contents << lines(icalproperty_get_description(p));
    // Several DESCRIPTION properties become one text, separated by a blank line.
    note.Contents = contents.join(QLatin1String("\r\n\r\n"));
    TDateTime entered = FromICalTime(zonedTime(journal, ICAL_DTSTART_PROPERTY, lossy));
    // CREATED stands in for the entry date only when DTSTART gives none.
    if (icalproperty* created = icalcomponent_get_first_property(journal, ICAL_CREATED_PROPERTY);
        created && entered <= 0)
        entered = FromICalTime(icalproperty_get_created(created));
    TDateTime modified = entered;
    if (icalproperty* p = icalcomponent_get_first_property(journal, ICAL_LASTMODIFIED_PROPERTY))
        modified = FromICalTime(icalproperty_get_lastmodified(p));
    // Fallback chains: entered is the stored value, else DTSTART or CREATED, else now. Modified is
    // the stored value, else LAST-MODIFIED, else entered. Read is the stored value, else modified.
    note.DateEntered = xDouble(journal, "X-DORVANE-ENTERED", entered > 0 ? entered : Clock::Now());
    note.DateModified =
        xDouble(journal, "X-DORVANE-MODIFIED", modified > 0 ? modified : note.DateEntered);
    note.DateRead = xDouble(journal, "X-DORVANE-READ", note.DateModified);
    // Importance is held to 1..3, with 2 when none is stored.
    note.Importance = qBound(1, xInt(journal, "X-DORVANE-IMPORTANCE", 2), 3);
    return item;
}

void readCalendar(icalcomponent* calendar, ICalReadResult& result) {
    // Every child component of the calendar, except time zones, becomes either one item or one
    // note.
    for (icalcomponent* c = icalcomponent_get_first_component(calendar, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(calendar, ICAL_ANY_COMPONENT)) {
        const icalcomponent_kind kind = icalcomponent_isa(c);
        // Time zones are only referred to by other components, and zonedTime resolves those
        // references.
        if (kind == ICAL_VTIMEZONE_COMPONENT)
            continue;
        QStringList lossy;
        ICalItem item;
        const QString summary = text(icalcomponent_get_summary(c));
        if (kind == ICAL_VEVENT_COMPONENT)
            item = readEvent(c, lossy);
        else if (kind == ICAL_VTODO_COMPONENT)
            item = readTodo(c, lossy);
        else if (kind == ICAL_VJOURNAL_COMPONENT)
            item = readJournal(c, lossy);
        else {
            // Any other kind of component is reported by its kind name and summary, and skipped.
            result.notes << QStringLiteral("%1 \"%2\": the organizer has nothing like it; it was "
                                           "not imported")
                                .arg(text(icalcomponent_kind_to_string(kind)), summary);
            continue;
        }
        item.uid = text(icalcomponent_get_uid(c));
        // An override of one date keeps the UID of its series. "#" and the RECURRENCE-ID are
        // appended so it is imported as an item of its own and does not overwrite the series.
        if (icalproperty* rid = icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY))
            item.uid += u'#' + text(icalproperty_get_value_as_string(rid));
        if (item.uid.isEmpty())
            lossy << QStringLiteral("has no UID; importing the file again adds it again");
        // The summary was read before the reader ran, so the notes are labelled with the
        // component's own title.
        Reading{result}.note(summary, lossy);
        result.items.push_back(std::move(item));
    }
}

} // namespace

ICalReadResult ReadICalendar(const QByteArray& bytes) {
    ICalReadResult result;
    QByteArray trimmed = bytes;
    // Three leading marker bytes are dropped so the prefix check sees the first real text. Case
    // and surrounding white space are ignored, so "  begin:vcalendar" passes.
    if (trimmed.startsWith("\xEF\xBB\xBF"))
        trimmed.remove(0, 3);
    // libical makes something of nearly any text: a file must at least open as a calendar.
    if (!trimmed.trimmed().toUpper().startsWith("BEGIN:VCALENDAR")) {
        result.error = QStringLiteral("This is not an iCalendar file: it does not begin with "
                                      "\"BEGIN:VCALENDAR\".");
        return result;
    }
    // Holding the tree in a unique_ptr with icalcomponent_free frees it on every return path.
    std::unique_ptr<icalcomponent, void (*)(icalcomponent*)> root(
        icalparser_parse_string(trimmed.constData()), icalcomponent_free);
    if (!root) {
        result.error = QStringLiteral("This iCalendar file cannot be read.");
        return result;
    }
    // A root that is not itself a calendar is searched for calendar children, and each one is read
    // in turn.
    if (icalcomponent_isa(root.get()) == ICAL_VCALENDAR_COMPONENT) {
        readCalendar(root.get(), result);
    } else {
        for (icalcomponent* c =
                 icalcomponent_get_first_component(root.get(), ICAL_VCALENDAR_COMPONENT);
             c; c = icalcomponent_get_next_component(root.get(), ICAL_VCALENDAR_COMPONENT))
            readCalendar(c, result);
    }
    // A root with no components at all, that is not a calendar and yielded no items or notes,
    // gives an error. An empty VCALENDAR is still a valid file with no items.
    if (result.items.empty() && result.notes.isEmpty() &&
        icalcomponent_count_components(root.get(), ICAL_ANY_COMPONENT) == 0 &&
        icalcomponent_isa(root.get()) != ICAL_VCALENDAR_COMPONENT) {
        result.error = QStringLiteral("This iCalendar file holds no calendar.");
    }
    return result;
}
