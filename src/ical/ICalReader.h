#pragma once

#include "ical/ICalItem.h"

#include <QByteArray>

// Reads an iCalendar file (one or more VCALENDARs) into organizer items: VEVENT as appointments
// (or as alarms, when this program wrote them as such), VTODO as tasks, VJOURNAL as notes.
// Whatever has no equal in the organizer is taken as closely as it can be and named in notes.
// Text that is not iCalendar gives an error and no items.
ICalReadResult ReadICalendar(const QByteArray& text);
