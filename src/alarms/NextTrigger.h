#pragma once

#include "alarms/Alarm.h"

// The first occurrence of the alarm's schedule at or after moment, to the whole minute, or 0
// for none. Reads only the schedule fields. Raises ConversionError for a Once alarm with an
// impossible date and an Hourly alarm with a minute outside 0..59 (only hand-edited files hold
// such values).
TDateTime ComputeNextTrigger(const TAlarm& alarm, TDateTime moment);
