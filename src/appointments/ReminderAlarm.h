#pragma once

#include "alarms/Alarm.h"
#include "appointments/Appointment.h"

// An appointment's reminder is the first alarm of the list linked to it (SourceType 2, SourceID
// its UniqueID). These operations keep it; they neither refresh a page nor save a file, which
// their callers do.

// The index of the appointment's reminder in list, or -1.
int FindReminderAlarm(const TAlarmList& list, const TAppointment& appointment);
bool HasReminderAlarm(const TAlarmList& list, const TAppointment& appointment);

// Copies the appointment's schedule into alarm, minutesBefore earlier, and computes its
// NextTrigger from now. Whole days of lead move the date of Weekly, Monthly, Yearly and Once
// schedules back; Daily, WorkDaily and Hourly keep only the lead within a day. Days that fall
// outside a shorter month are left to the alarm's own clamping. A negative lead counts as none.
// Raises ConversionError when the schedule cannot be formed (a hand-edited Once date).
void FillReminderSchedule(const TAppointment& appointment, TAlarm& alarm, int minutesBefore);

// Appends a new popup reminder for the appointment. Returns false, and appends nothing, when
// its schedule cannot be formed.
bool CreateReminderAlarm(TAlarmList& list, const TAppointment& appointment, int minutesBefore);

// Rewrites the reminder's link, name, description, Active and schedule from the appointment; its
// actions, LastTrigger, LastMessage, StartFrom and UniqueID stay, so actions the user added on
// the Alarms page survive. Returns false when there is no reminder or its schedule cannot be
// formed; the reminder is then left as it was.
bool UpdateReminderAlarm(TAlarmList& list, const TAppointment& appointment, int minutesBefore);

// Deletes the reminder, whatever actions it holds. Returns false when there was none.
bool DeleteReminderAlarm(TAlarmList& list, const TAppointment& appointment);

// The same on the alarm store, which tells the Alarms page and the alarm scheduler (what the
// editor and the Appointments page use).
bool CreateReminderAlarm(AlarmStore& alarms, const TAppointment& appointment, int minutesBefore);
bool UpdateReminderAlarm(AlarmStore& alarms, const TAppointment& appointment, int minutesBefore);
bool DeleteReminderAlarm(AlarmStore& alarms, const TAppointment& appointment);
