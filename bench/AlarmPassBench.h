#pragma once

// The once-a-minute alarm pass over count alarms of which none is due, with the real clock:
// the median of runs passes, in milliseconds. Prints a warning if any alarm fired.
double TimeAlarmPass(int count, int runs);
