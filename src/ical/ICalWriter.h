#pragma once

#include "alarms/Alarm.h"
#include "appointments/Appointment.h"
#include "notes/Note.h"
#include "storage/DateTimeValue.h"
#include "tasks/Task.h"

#include <QByteArray>
#include <QStringList>

class OrganizerData;
struct icalcomponent_impl;
struct _icaltimezone;

// Builds an iCalendar file of organizer items: appointments and alarms as VEVENT (reminders as
// VALARM), tasks as VTODO, notes as VJOURNAL. Times are written in the user's time zone, whose
// VTIMEZONE goes into the file with them.
class ICalWriter {
public:
    ICalWriter();
    ~ICalWriter();
    ICalWriter(const ICalWriter&) = delete;
    ICalWriter& operator=(const ICalWriter&) = delete;

    // alarms: where the appointment's reminder is looked up.
    void AddAppointment(const TAppointment& appointment, const TAlarmList& alarms);
    void AddTask(const TTask& task, const TTaskList& tasks);
    void AddAlarm(const TAlarm& alarm);
    void AddNote(const TNotes& note);

    int Count() const { return m_count; }
    // The items that could not be written (a schedule with an impossible date), one line each.
    const QStringList& Skipped() const { return m_skipped; }
    // The calendar, UTF-8, CR LF line ends, long lines folded.
    QByteArray ToBytes() const;

private:
    icalcomponent_impl* m_calendar;
    _icaltimezone* m_zone; // nullptr: the zone is unknown to libical, times go out in UTC
    int m_count = 0;
    TDateTime m_earliest = 0; // the earliest time written, which the zone must cover
    QStringList m_skipped;
};

// Every appointment, task, alarm of its own and note of the organizer, in list order. Alarms that
// belong to a task or an appointment go with it, not on their own.
QByteArray ExportICalendar(const OrganizerData& data, QStringList* skipped = nullptr);
