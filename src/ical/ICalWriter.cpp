/*
 * Builds a single VCALENDAR in memory from organizer appointments, tasks, alarms and notes, and
 * serializes it. Each Add method starts a component with a UID and DTSTAMP and fills the standard
 * properties iCalendar has. It also adds X- properties that keep the organizer's exact values.
 * Appointments and alarms take DTSTART and RRULE from their schedule; one whose date cannot be
 * formed is listed in m_skipped instead. Every dated value written lowers m_earliest, which
 * ToBytes uses to cut the local VTIMEZONE before placing it first.
 */
#include "ical/ICalWriter.h"

#include "appointments/AppointmentTexts.h"
#include "appointments/ReminderAlarm.h"
#include "ical/ICalIds.h"
#include "ical/ICalSchedule.h"
#include "ical/ICalTime.h"
#include "shell/OrganizerData.h"
#include "storage/Clock.h"

#include <libical/ical.h>

#include <algorithm>

namespace {

QByteArray utf8(const QString& text) {
    return text.toUtf8();
}

// Descriptions keep CR LF between lines; iCalendar text has plain line feeds.
QByteArray multiLine(const QString& text) {
    QString lines = text;
    // CR LF is replaced before lone CR; in the other order, each CR LF would become two line
    // feeds.
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(u'\r', u'\n');
    return lines.toUtf8();
}

// icalproperty_new_x takes only the value, so the name is set afterwards.
void addX(icalcomponent* component, const char* name, const QString& value) {
    icalproperty* property = icalproperty_new_x(utf8(value).constData());
    icalproperty_set_x_name(property, name);
    icalcomponent_add_property(component, property);
}

// Doubles as the data files hold them, so that they come back to the last bit.
QString exact(double value) {
    return QString::number(value, 'g', 17);
}

// Empty text writes no property. make is any constructor that takes UTF-8, and multi is set for
// descriptions so their line breaks are normalised.
void addText(icalcomponent* component, icalproperty* (*make)(const char*), const QString& text,
             bool multi = false) {
    if (text.isEmpty())
        return;
    const QByteArray value = multi ? multiLine(text) : utf8(text);
    icalcomponent_add_property(component, make(value.constData()));
}

// The trigger is a negative duration before the start: 15 minutes gives -900 seconds, and 0 fires
// at the start itself. Empty text is replaced because a display alarm carries a description.
void addDisplayAlarm(icalcomponent* component, int minutesBefore, const QString& text) {
    icalcomponent* alarm = icalcomponent_new(ICAL_VALARM_COMPONENT);
    icaltriggertype trigger{};
    trigger.time = icaltime_null_time();
    trigger.duration = icaldurationtype_from_int(-minutesBefore * 60);
    icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
    icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
    icalcomponent_add_property(
        alarm, icalproperty_new_description(
                   utf8(text.isEmpty() ? QStringLiteral("Reminder") : text).constData()));
    icalcomponent_add_component(component, alarm);
}

// The zone's rules from the year of the earliest time written on: libical writes the zone's
// whole history, rules that ended long ago included, and some readers refuse a VTIMEZONE rule
// that ends (UNTIL). libical also stops the rules in force in 2037 and starts them again after;
// those end marks go.
icalcomponent* zoneComponent(icaltimezone* zone, TDateTime earliest) {
    // Works on a clone, so libical's built-in zone is left untouched; the caller owns and frees
    // the copy.
    icalcomponent* vtimezone = icalcomponent_new_clone(icaltimezone_get_component(zone));
    icaltimetype start = icaltime_null_time();
    // With nothing dated written (earliest is 0) the current year is used, and years before 1970
    // are raised to 1970.
    start.year = qMax(1970, DecodeDate(earliest > 0 ? earliest : Clock::Now()).year);
    start.month = 1;
    start.day = 1;
    start.zone = icaltimezone_get_utc_timezone();
    icaltimezone_truncate_vtimezone(vtimezone, start, icaltime_null_time(), 0);
    std::vector<icalcomponent*> repeats;
    std::vector<icalcomponent*> parts;
    // Parts are collected before any is removed, so removals cannot disturb libical's component
    // iterator during the walk.
    for (icalcomponent* part = icalcomponent_get_first_component(vtimezone, ICAL_ANY_COMPONENT);
         part; part = icalcomponent_get_next_component(vtimezone, ICAL_ANY_COMPONENT))
        parts.push_back(part);
    for (icalcomponent* part : parts) {
        icalproperty* rrule = icalcomponent_get_first_property(part, ICAL_RRULE_PROPERTY);
        if (!rrule)
            continue;
        icalrecurrencetype rule = icalproperty_get_rrule(rrule);
        // A part whose kind and RRULE text equal those of a part already kept counts as a repeat
        // and is dropped. The comparison uses the kept part's RRULE as it now stands, after any
        // UNTIL was cleared.
        const bool again = std::any_of(repeats.begin(), repeats.end(), [&](icalcomponent* other) {
            return icalcomponent_isa(other) == icalcomponent_isa(part) &&
                   qstrcmp(icalproperty_get_value_as_string(
                               icalcomponent_get_first_property(other, ICAL_RRULE_PROPERTY)),
                           icalproperty_get_value_as_string(rrule)) == 0;
        });
        if (again) {
            icalcomponent_remove_component(vtimezone, part);
            icalcomponent_free(part);
            continue;
        }
        // An UNTIL from 2036 on is taken as libical's cut-off, and clearing it leaves the rule
        // open-ended.
        if (rule.until.year >= 2036) {
            rule.until = icaltime_null_time();
            icalproperty_set_rrule(rrule, rule);
        }
        repeats.push_back(part);
    }
    return vtimezone;
}

} // namespace

ICalWriter::ICalWriter()
    : m_calendar(icalcomponent_new(ICAL_VCALENDAR_COMPONENT)), m_zone(LocalICalZone()) {
    icalcomponent_add_property(m_calendar, icalproperty_new_version("2.0"));
    icalcomponent_add_property(m_calendar, icalproperty_new_prodid("-//Corvath//Dorvane 98//EN"));
}

ICalWriter::~ICalWriter() {
    // Freeing the calendar also frees every component added to it.
    icalcomponent_free(m_calendar);
}

QByteArray ICalWriter::ToBytes() const {
    // The zone goes first, as readers expect; it covers every time written.
    icalcomponent* vtimezone = m_zone ? zoneComponent(m_zone, m_earliest) : nullptr;
    if (vtimezone) {
        // The first item is taken before the zone is appended, so the walk below starts at the old
        // first item.
        icalcomponent* first = icalcomponent_get_first_component(m_calendar, ICAL_ANY_COMPONENT);
        icalcomponent_add_component(m_calendar, vtimezone);
        // libical appends; what was first moves behind the zone.
        std::vector<icalcomponent*> items;
        // The walk stops at the zone, which is now last, so only items that were there before it
        // are gathered.
        for (icalcomponent* c = first; c && c != vtimezone;
             c = icalcomponent_get_next_component(m_calendar, ICAL_ANY_COMPONENT))
            items.push_back(c);
        // Each remove and re-add sends an item to the end, behind the zone, and their relative
        // order is kept.
        for (icalcomponent* c : items) {
            icalcomponent_remove_component(m_calendar, c);
            icalcomponent_add_component(m_calendar, c);
        }
    }
    // The _r variant returns a buffer owned by the caller, freed here with free.
    char* text = icalcomponent_as_ical_string_r(m_calendar);
    QByteArray bytes(text);
    free(text);
    // Removing the zone leaves m_calendar holding only items again, with the zone first no longer.
    // A later call builds a fresh zone.
    if (vtimezone) {
        icalcomponent_remove_component(m_calendar, vtimezone);
        icalcomponent_free(vtimezone);
    }
    return bytes;
}

// A schedule's start, repetition and the stamp every component needs.
static bool addSchedule(icalcomponent* event, const ScheduleRule& rule, TDateTime startFrom,
                        icaltimezone* zone, TDateTime& earliest) {
    // The scan starts from the whole day of startFrom, or from today when startFrom is 0.
    const TDateTime firstDay = DateOf(startFrom > 0 ? startFrom : Clock::Now());
    const TDateTime start = ScheduleFirstOccurrence(rule, firstDay);
    if (start <= 0)
        return false;
    // Only the first occurrence of the schedule counts toward earliest.
    earliest = earliest > 0 ? qMin(earliest, start) : start;
    icalcomponent_set_dtstart(event, ToICalTime(start, zone));
    const QString rrule = ScheduleRRule(rule);
    if (!rrule.isEmpty())
        icalcomponent_add_property(
            event, icalproperty_new_rrule(icalrecurrencetype_from_string(utf8(rrule).constData())));
    // The moment the schedule counts from is more than its first day: it comes back exactly.
    addX(event, "X-DORVANE-START-FROM", exact(startFrom));
    return true;
}

static icalcomponent* newComponent(icalcomponent_kind kind, const QString& uid) {
    icalcomponent* component = icalcomponent_new(kind);
    icalcomponent_set_uid(component, utf8(uid).constData());
    // DTSTAMP is always the current moment in UTC.
    icalcomponent_set_dtstamp(component,
                              icaltime_current_time_with_zone(icaltimezone_get_utc_timezone()));
    return component;
}

void ICalWriter::AddAppointment(const TAppointment& appointment, const TAlarmList& alarms) {
    icalcomponent* event =
        newComponent(ICAL_VEVENT_COMPONENT, ICalUid(ICalItem::Appointment, appointment.UniqueID));
    // When the schedule fails, the component is freed, its name is recorded in m_skipped and
    // m_count is not raised.
    if (!addSchedule(event, appointment, appointment.StartFrom, m_zone, m_earliest)) {
        icalcomponent_free(event);
        m_skipped << QStringLiteral("%1: its date cannot be formed").arg(appointment.Name);
        return;
    }
    icalcomponent_set_summary(event, utf8(appointment.Name).constData());
    addText(event, icalproperty_new_description, appointment.Description, true);
    addText(event, icalproperty_new_location, appointment.Where);
    addText(event, icalproperty_new_contact, appointment.WithWho);
    // Length is in days and DURATION is in whole minutes: 0.0625 gives 90 minutes, or 5400
    // seconds. The exact Length is written below in any case.
    if (HasAppointmentLength(appointment.Length))
        icalcomponent_set_duration(
            event, icaldurationtype_from_int(int(qRound(appointment.Length * 1440)) * 60));
    addX(event, "X-DORVANE-LENGTH", exact(appointment.Length));
    addX(event, "X-DORVANE-MIN-BEFORE", QString::number(appointment.MinBefore));
    if (HasReminderAlarm(alarms, appointment))
        addDisplayAlarm(event, qMax(0, appointment.MinBefore), appointment.Name);
    icalcomponent_add_component(m_calendar, event);
    ++m_count;
}

void ICalWriter::AddTask(const TTask& task, const TTaskList& tasks) {
    icalcomponent* todo =
        newComponent(ICAL_VTODO_COMPONENT, ICalUid(ICalItem::Task, task.UniqueID));
    icalcomponent_set_summary(todo, utf8(task.Name).constData());
    addText(todo, icalproperty_new_description, task.Description, true);
    // Priority 1 maps to 1 (highest), 3 to 9 (lowest), and every other value to 5. The exact value
    // is kept in the X- priority property below.
    const int priority = task.Priority == 1 ? 1 : task.Priority == 3 ? 9 : 5;
    icalcomponent_add_property(todo, icalproperty_new_priority(priority));
    if (task.DueDate > 0) {
        m_earliest = m_earliest > 0 ? qMin(m_earliest, task.DueDate) : task.DueDate;
        // A due date with no time of day is written as a DATE; any other due date is written as a
        // zoned time.
        const icaltimetype due = FractionOf(task.DueDate) == 0 ? ToICalDate(task.DueDate)
                                                               : ToICalTime(task.DueDate, m_zone);
        icalcomponent_set_due(todo, due);
    }
    icalcomponent_add_property(todo, icalproperty_new_percentcomplete(task.Completed));
    // Only 100 or more counts as completed; anything less is written as needing action.
    icalcomponent_add_property(todo, icalproperty_new_status(task.Completed >= 100
                                                                 ? ICAL_STATUS_COMPLETED
                                                                 : ICAL_STATUS_NEEDSACTION));
    addText(todo, icalproperty_new_categories, task.Category);
    addText(todo, icalproperty_new_contact, task.InCharge);
    if (!task.ParentID.isEmpty()) {
        icalproperty* parent =
            icalproperty_new_relatedto(utf8(ICalUid(ICalItem::Task, task.ParentID)).constData());
        icalproperty_add_parameter(parent, icalparameter_new_reltype(ICAL_RELTYPE_PARENT));
        icalcomponent_add_property(todo, parent);
    }
    // The sub-tasks in their order on the page, which list order need not be.
    for (const QString& childId : task.SubTasks) {
        // Sub-task ids that no longer exist in the task list are skipped, so no RELATED-TO points
        // at a missing item.
        if (!tasks.containsId(childId))
            continue;
        icalproperty* child =
            icalproperty_new_relatedto(utf8(ICalUid(ICalItem::Task, childId)).constData());
        icalproperty_add_parameter(child, icalparameter_new_reltype(ICAL_RELTYPE_CHILD));
        icalcomponent_add_property(todo, child);
    }
    addX(todo, "X-DORVANE-EST-DAYS", QString::number(task.EstDays));
    addX(todo, "X-DORVANE-EST-TIME", exact(task.EstTime));
    addX(todo, "X-DORVANE-ACCU-TIME", exact(task.AccuTime));
    addX(todo, "X-DORVANE-EXPANDED", task.Expanded ? QStringLiteral("1") : QStringLiteral("0"));
    addX(todo, "X-DORVANE-PRIORITY", QString::number(task.Priority));
    icalcomponent_add_component(m_calendar, todo);
    ++m_count;
}

void ICalWriter::AddAlarm(const TAlarm& alarm) {
    icalcomponent* event =
        newComponent(ICAL_VEVENT_COMPONENT, ICalUid(ICalItem::Alarm, alarm.UniqueID));
    if (!addSchedule(event, alarm, alarm.StartFrom, m_zone, m_earliest)) {
        icalcomponent_free(event);
        m_skipped << QStringLiteral("%1: its date cannot be formed").arg(alarm.Name);
        return;
    }
    icalcomponent_set_summary(event, utf8(alarm.Name).constData());
    addText(event, icalproperty_new_description, alarm.Description, true);
    // A plain alarm fires at its own start. The KIND mark lets the reader tell it apart from an
    // appointment.
    addDisplayAlarm(event, 0, alarm.Name);
    addX(event, "X-DORVANE-KIND", QStringLiteral("ALARM"));
    addX(event, "X-DORVANE-METHODS", QString::number(alarm.Methods));
    addX(event, "X-DORVANE-ACTIVE", alarm.Active ? QStringLiteral("1") : QStringLiteral("0"));
    // Captureless lambdas convert to the function pointer addText takes, so an empty sound or
    // email option writes nothing.
    addText(
        event,
        [](const char* v) {
            icalproperty* p = icalproperty_new_x(v);
            icalproperty_set_x_name(p, "X-DORVANE-SOUND");
            return p;
        },
        alarm.SoundOption);
    addText(
        event,
        [](const char* v) {
            icalproperty* p = icalproperty_new_x(v);
            icalproperty_set_x_name(p, "X-DORVANE-EMAIL");
            return p;
        },
        alarm.EMailOption);
    // The program an alarm runs stays on this computer: another one must not run it.
    icalcomponent_add_component(m_calendar, event);
    ++m_count;
}

void ICalWriter::AddNote(const TNotes& note) {
    icalcomponent* journal =
        newComponent(ICAL_VJOURNAL_COMPONENT, ICalUid(ICalItem::Note, note.UniqueID));
    icalcomponent_set_summary(journal, utf8(note.Name).constData());
    addText(journal, icalproperty_new_description, note.Contents, true);
    if (note.DateEntered > 0) {
        m_earliest = m_earliest > 0 ? qMin(m_earliest, note.DateEntered) : note.DateEntered;
        // DTSTART uses the local zone, while CREATED and LAST-MODIFIED are written in UTC through
        // a null zone.
        icalcomponent_set_dtstart(journal, ToICalTime(note.DateEntered, m_zone));
        icalcomponent_add_property(journal,
                                   icalproperty_new_created(ToICalTime(note.DateEntered, nullptr)));
    }
    if (note.DateModified > 0)
        icalcomponent_add_property(
            journal, icalproperty_new_lastmodified(ToICalTime(note.DateModified, nullptr)));
    // The X- dates are written even when 0, so unset dates come back as 0.
    addX(journal, "X-DORVANE-ENTERED", exact(note.DateEntered));
    addX(journal, "X-DORVANE-MODIFIED", exact(note.DateModified));
    addX(journal, "X-DORVANE-READ", exact(note.DateRead));
    addX(journal, "X-DORVANE-IMPORTANCE", QString::number(note.Importance));
    icalcomponent_add_component(m_calendar, journal);
    ++m_count;
}

QByteArray ExportICalendar(const OrganizerData& data, QStringList* skipped) {
    ICalWriter writer;
    for (int i = 0; i < data.AppointmentList.count(); ++i)
        writer.AddAppointment(data.AppointmentList.at(i), data.AlarmList);
    for (int i = 0; i < data.TaskList.count(); ++i)
        writer.AddTask(data.TaskList.at(i), data.TaskList);
    for (int i = 0; i < data.AlarmList.count(); ++i) {
        const TAlarm& alarm = data.AlarmList.at(i);
        // Alarms that belong to a task or an appointment are not written as events of their own;
        // only alarms of neither source are exported.
        if (alarm.SourceType != SourceTask && alarm.SourceType != SourceAppointment)
            writer.AddAlarm(alarm);
    }
    for (int i = 0; i < data.NoteList.count(); ++i)
        writer.AddNote(data.NoteList.at(i));
    // skipped is optional; when given, it is replaced by the names that could not be written.
    if (skipped)
        *skipped = writer.Skipped();
    // ToBytes comes last so that every added item has already lowered m_earliest before the zone
    // is cut.
    return writer.ToBytes();
}
