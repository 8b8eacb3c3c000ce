/*
 * Builds, refreshes and removes the one-off popup alarm linked to a task, either in a bare alarm
 * list or in the alarm store. Each Create, Update and Delete pair hands the same fill steps to the
 * linked-alarm helpers. linkToTask sets the link, name and Active flag, and FillTaskAlarm derives
 * the description and schedule. KeepTaskAlarm picks among them by whether an alarm exists and
 * whether one is wanted.
 */
#include "tasks/TaskAlarm.h"

#include "alarms/LinkedAlarm.h"
#include "alarms/NextTrigger.h"
#include "alarms/ScheduleRule.h"
#include "storage/Clock.h"
#include "tasks/WorkRemaining.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

void linkToTask(TAlarm& alarm, const TTask& task) {
    alarm.SourceType = SourceTask;
    alarm.SourceID = task.UniqueID;
    alarm.Name = task.Name;
    alarm.Active = true;
}

} // namespace

int FindTaskAlarm(const TAlarmList& list, const TTask& task) {
    return FindLinkedAlarm(list, SourceTask, task.UniqueID);
}

bool HasTaskAlarm(const TAlarmList& list, const TTask& task) {
    return FindTaskAlarm(list, task) >= 0;
}

void FillTaskAlarm(const TTask& task, TAlarm& alarm, int hoursBefore) {
    const qint32 remaining = WorkRemainingHours(task);

    // The moment on whole milliseconds: a due date less a whole number of hours must not land a
    // rounding error before midnight and so on the day before.
    const qint64 lead = (qint64(hoursBefore) + remaining) * 60 * kMsecsPerMinute;
    const TDateTime moment = double(ToMsecs(task.DueDate) - lead) / double(kMsecsPerDay);

    alarm.Description = QStringLiteral("Task complete at: ") + QString::number(task.Completed) +
                        QStringLiteral(" %") + kCrLf + QStringLiteral("Work remaining:   ") +
                        QString::number(remaining) + QStringLiteral(" h") + kCrLf +
                        QStringLiteral("Task description: ") + kCrLf + task.Description;

    const DateParts date = DecodeDate(moment);
    alarm.Type = Once;
    alarm.Day = date.day;
    alarm.Month = date.month;
    alarm.Year = date.year;
    // The date fields come from the moment's day, and Time keeps only its part of the day.
    alarm.Time = FractionOf(moment);
    alarm.WeekDay = 1;
    alarm.Minute = 0;
    alarm.NextTrigger = ComputeNextTrigger(alarm, Clock::Now());
}

bool CreateTaskAlarm(TAlarmList& list, const TTask& task, int hoursBefore) {
    return AppendLinkedAlarm(list, [&](TAlarm& alarm) {
        linkToTask(alarm, task);
        // Only a new alarm gets StartFrom set to now; the Update variants leave it as it was.
        alarm.StartFrom = Clock::Now();
        FillTaskAlarm(task, alarm, hoursBefore);
    });
}

bool UpdateTaskAlarm(TAlarmList& list, const TTask& task, int hoursBefore) {
    return RefillLinkedAlarm(list, FindTaskAlarm(list, task), [&](TAlarm& alarm) {
        linkToTask(alarm, task);
        FillTaskAlarm(task, alarm, hoursBefore);
    });
}

bool DeleteTaskAlarm(TAlarmList& list, const TTask& task) {
    return DeleteLinkedAlarm(list, SourceTask, task.UniqueID);
}

bool CreateTaskAlarm(AlarmStore& alarms, const TTask& task, int hoursBefore) {
    return AppendLinkedAlarm(alarms, [&](TAlarm& alarm) {
        linkToTask(alarm, task);
        alarm.StartFrom = Clock::Now();
        FillTaskAlarm(task, alarm, hoursBefore);
    });
}

bool UpdateTaskAlarm(AlarmStore& alarms, const TTask& task, int hoursBefore) {
    return RefillLinkedAlarm(alarms, FindTaskAlarm(alarms.List(), task), [&](TAlarm& alarm) {
        linkToTask(alarm, task);
        FillTaskAlarm(task, alarm, hoursBefore);
    });
}

bool DeleteTaskAlarm(AlarmStore& alarms, const TTask& task) {
    return DeleteLinkedAlarm(alarms, SourceTask, task.UniqueID);
}

void KeepTaskAlarm(AlarmStore& alarms, const TTask& task, bool wanted) {
    const bool has = HasTaskAlarm(alarms.List(), task);
    // The editor's alarms always use no extra lead: hoursBefore is 0 in both branches.
    if (wanted && has)
        UpdateTaskAlarm(alarms, task, 0);
    else if (wanted)
        CreateTaskAlarm(alarms, task, 0);
    else if (has)
        DeleteTaskAlarm(alarms, task);
}
