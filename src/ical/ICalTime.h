#pragma once

#include "storage/DateTimeValue.h"

#include <libical/ical.h>

// Moments between the organizer's local date-times and iCalendar's.

// The user's time zone as libical knows it; nullptr when libical does not know it.
icaltimezone* LocalICalZone();
// A local moment in zone (UTC when zone is nullptr).
icaltimetype ToICalTime(TDateTime moment, icaltimezone* zone);
// A date without a time.
icaltimetype ToICalDate(TDateTime day);
// The local moment of an iCalendar time: zoned and UTC times are converted, floating times and
// dates are taken as they stand on the user's clock. 0 for a null time.
TDateTime FromICalTime(const icaltimetype& time);
