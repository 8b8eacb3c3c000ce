#pragma once

#include "appointments/Appointment.h"

#include <vector>

// One row of the Appointments page: an appointment at one of its occurrences. An Hourly
// appointment has up to 24 rows on a date, all standing for the same record.
struct AppointmentRow {
    TAppointment* record = nullptr;
    TDateTime occurrence = 0; // 0: the schedule cannot be formed (all view only)
};

// The rows of the all view: every appointment once, at its next occurrence from now. An
// appointment whose schedule cannot be formed (a hand-edited impossible date) still gets a row,
// without a time, so that it can be mended or deleted.
std::vector<AppointmentRow> AllAppointmentRows(TAppointmentList& list, TDateTime now);
// The rows of a date: each appointment at each of its occurrences that day; one whose schedule
// cannot be formed is left out.
std::vector<AppointmentRow> AppointmentRowsOn(TAppointmentList& list, TDateTime date);
