#pragma once

#include "alarms/Alarm.h"

// Every alarm active and started, with its stored times as a running program keeps them, and
// none of them due within the next ten minutes.
void PrepareQuietAlarms(TAlarmList& list, int count);

// The once-a-minute alarm pass over count alarms of which none is due, with the real clock:
// the median of runs passes, in milliseconds. Prints a warning if any alarm fired.
double TimeAlarmPass(int count, int runs);
