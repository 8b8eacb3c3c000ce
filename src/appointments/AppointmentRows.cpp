/*
 * Builds the Appointments page's rows from the list: one per appointment at its next occurrence
 * for the all view, or one per occurrence on a given date. Each row holds a pointer taken from
 * list.ptrAt, so rows refer back to the records rather than holding values.
 */
#include "appointments/AppointmentRows.h"

#include "appointments/Occurrences.h"
#include "storage/DataFileError.h"

std::vector<AppointmentRow> AllAppointmentRows(TAppointmentList& list, TDateTime now) {
    std::vector<AppointmentRow> rows;
    rows.reserve(std::size_t(list.count()));
    for (int i = 0; i < list.count(); ++i) {
        TAppointment* appointment = list.ptrAt(i);
        TDateTime next = 0;
        try {
            next = NextOccurrence(*appointment, now);
        } catch (const ConversionError&) {
            // A schedule that throws gets 0, the row's mark for having no time.
            next = 0;
        }
        rows.push_back({appointment, next});
    }
    return rows;
}

std::vector<AppointmentRow> AppointmentRowsOn(TAppointmentList& list, TDateTime date) {
    std::vector<AppointmentRow> rows;
    rows.reserve(std::size_t(list.count()));
    for (int i = 0; i < list.count(); ++i) {
        TAppointment* appointment = list.ptrAt(i);
        try {
            // OccursOn builds its whole list before any row is pushed, so a throw adds no rows for
            // that appointment.
            for (TDateTime occurrence : OccursOn(*appointment, date))
                rows.push_back({appointment, occurrence});
        } catch (const ConversionError&) {
            // Left out of this date; the all view still lists it.
        }
    }
    return rows;
}
