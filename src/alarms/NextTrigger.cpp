/*
 * Builds the schedule rule from the alarm and asks it for the next time.
 */
#include "alarms/NextTrigger.h"

#include "alarms/ScheduleRule.h"

TDateTime ComputeNextTrigger(const TAlarm& alarm, TDateTime moment) {
    return NextScheduleTime(ScheduleRule::Of(alarm), moment);
}
