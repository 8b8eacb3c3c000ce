#pragma once

#include "appointments/Appointment.h"

#include <array>
#include <vector>

class PrintDocument;

// One appointment in the schedule of a day: where its occurrence starts (milliseconds into the
// day) and which appointment it is.
struct ScheduleEntry {
    qint64 time = 0;
    const TAppointment* appointment = nullptr;
};
// The day's occurrences in its 48 half hours, each half hour in time order (two at the same time
// keep the list's order). Appointments whose date cannot be formed are on no day.
using ScheduleDay = std::array<std::vector<ScheduleEntry>, 48>;
ScheduleDay ScheduleEntriesOn(const TAppointmentList& list, TDateTime day);

// One appointment on paper: its name as a title, a grey band with "With", "Where", "Type",
// "Next" (and "Until" when it has a length), then its notes. Each item after the first starts
// a new page.
void AddAppointment(PrintDocument& doc, const TAppointment& appointment, bool first, bool continued,
                    bool last);

// The appointments of the dates from first to last, one day per page (or more), in half-hour
// rows from dayStart to dayEnd (times of day): each appointment in the row of the half hour its
// occurrence starts in, repeating ones on every date they occur on. With notes, each
// appointment listed that day is followed by its notes, once per day, in name order. A range
// whose end lies before its start makes an empty document.
void AddAppointmentSchedule(PrintDocument& doc, const TAppointmentList& list, bool includeNotes,
                            TDateTime first, TDateTime last, double dayStart, double dayEnd);
// The same with the working day of the settings.
void AddAppointmentSchedule(PrintDocument& doc, const TAppointmentList& list, bool includeNotes,
                            TDateTime first, TDateTime last);
