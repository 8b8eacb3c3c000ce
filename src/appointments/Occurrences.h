#pragma once

#include "appointments/Appointment.h"

#include <QList>

// The first occurrence of the appointment at or after moment, or 0 when there is none (a kind
// outside 0..6, a monthly or yearly date that cannot be formed). Daily and WorkDaily move a time
// equal to the moment's to the next day; the other kinds keep an occurrence on the moment. A Once
// appointment with an impossible date (hand-edited file) and an Hourly one with a minute outside
// 0..59 raise ConversionError.
TDateTime NextOccurrence(const TAppointment& appointment, TDateTime moment);

// The occurrences on the date of day, in time order: none or one, up to 24 for Hourly. StartFrom
// is not consulted. Raises as NextOccurrence does.
QList<TDateTime> OccursOn(const TAppointment& appointment, TDateTime day);

// Where an occurrence ends, and whether lists and printouts show that end at all (a length of a
// minute or more).
TDateTime OccurrenceEnd(const TAppointment& appointment, TDateTime occurrence);
bool ShowsOccurrenceEnd(const TAppointment& appointment);
