#pragma once

#include "alarms/ScheduleRule.h"

#include <QString>

#include <libical/ical.h>

// The schedule kinds of alarms and appointments as iCalendar repetition, both ways.

// The RRULE text of a schedule ("FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR" for work days); empty for a
// Once schedule.
QString ScheduleRRule(const ScheduleRule& rule);

// The first occurrence of the schedule on or after the day firstDay (a whole day), which
// becomes DTSTART; 0 when the schedule cannot be formed (an impossible date).
TDateTime ScheduleFirstOccurrence(const ScheduleRule& rule, TDateTime firstDay);

// The schedule that comes closest to a repetition starting at start (local time). Whatever the
// organizer cannot express (an interval, an end, several days, a set position) is added to
// lossy as a sentence; an empty lossy means the rule was taken exactly.
ScheduleRule ScheduleFromRRule(const icalrecurrencetype* rrule, TDateTime start,
                               QStringList& lossy);
