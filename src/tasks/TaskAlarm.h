#pragma once

#include "alarms/Alarm.h"
#include "tasks/Task.h"

// A task's alarm is the first alarm of the list linked to it (SourceType 1, SourceID its
// UniqueID): a Once popup due when the work still to do no longer fits before the due date.
// These operations save no file; their callers do. Those on the alarm store tell the Alarms page
// and the scheduler at once; those on a bare list are for a list nobody shows.

// The index of the task's alarm in list, or -1.
int FindTaskAlarm(const TAlarmList& list, const TTask& task);
bool HasTaskAlarm(const TAlarmList& list, const TTask& task);

// The description and the Once schedule of the task's alarm: the due date less hoursBefore and
// the work remaining; NextTrigger computed from now. Raises ConversionError when that moment
// cannot be a date.
void FillTaskAlarm(const TTask& task, TAlarm& alarm, int hoursBefore);

// Appends a new popup alarm for the task. Returns false, and appends nothing, when its moment
// cannot be formed.
bool CreateTaskAlarm(TAlarmList& list, const TTask& task, int hoursBefore);

// Rewrites the alarm's link, name, Active, description and schedule from the task; its actions,
// LastTrigger, StartFrom and UniqueID stay. Returns false when the task has no alarm or its
// moment cannot be formed; the alarm is then left as it was.
bool UpdateTaskAlarm(TAlarmList& list, const TTask& task, int hoursBefore);

// Deletes the task's alarm, whatever the user changed in it. Returns false when there was none.
bool DeleteTaskAlarm(TAlarmList& list, const TTask& task);

// The same on the alarm store.
bool CreateTaskAlarm(AlarmStore& alarms, const TTask& task, int hoursBefore);
bool UpdateTaskAlarm(AlarmStore& alarms, const TTask& task, int hoursBefore);
bool DeleteTaskAlarm(AlarmStore& alarms, const TTask& task);
// Makes the task's alarm what the editor's alarm box says: created or brought up to date when
// wanted, deleted when not.
void KeepTaskAlarm(AlarmStore& alarms, const TTask& task, bool wanted);
