#include "tasks/TaskAlarm.h"

#include "alarms/NextTrigger.h"
#include "alarms/ScheduleRule.h"
#include "storage/Clock.h"
#include "storage/DataFileError.h"
#include "storage/UniqueId.h"
#include "tasks/WorkRemaining.h"

#include <memory>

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
    for (int i = 0; i < list.count(); ++i) {
        const TAlarm& alarm = list.at(i);
        if (alarm.SourceType == SourceTask &&
            alarm.SourceID.compare(task.UniqueID, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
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
    alarm.Time = FractionOf(moment);
    alarm.WeekDay = 1;
    alarm.Minute = 0;
    alarm.NextTrigger = ComputeNextTrigger(alarm, Clock::Now());
}

bool CreateTaskAlarm(TAlarmList& list, const TTask& task, int hoursBefore) {
    auto alarm = std::make_unique<TAlarm>();
    linkToTask(*alarm, task);
    alarm->StartFrom = Clock::Now();
    try {
        FillTaskAlarm(task, *alarm, hoursBefore);
    } catch (const DataFileError&) {
        return false;
    }
    alarm->SoundOption.clear();
    alarm->PopupOption.clear();
    alarm->EMailOption.clear();
    alarm->EMailAttach.clear();
    alarm->EXEOption.clear();
    alarm->LastMessage.clear();
    alarm->EMailProgress = true;
    alarm->Methods = MethodPopup;
    alarm->LastTrigger = -1.0;
    alarm->UniqueID = NewUniqueID(list);
    const QString id = alarm->UniqueID;
    list.append(id, std::move(alarm));
    return true;
}

bool UpdateTaskAlarm(TAlarmList& list, const TTask& task, int hoursBefore) {
    const int i = FindTaskAlarm(list, task);
    if (i < 0)
        return false;
    // Built on a copy, so that a moment that cannot be formed leaves no half-written alarm.
    TAlarm updated = list.at(i);
    linkToTask(updated, task);
    try {
        FillTaskAlarm(task, updated, hoursBefore);
    } catch (const DataFileError&) {
        return false;
    }
    list.at(i) = std::move(updated);
    return true;
}

bool DeleteTaskAlarm(TAlarmList& list, const TTask& task) {
    const int i = FindTaskAlarm(list, task);
    if (i < 0)
        return false;
    list.removeAt(i);
    return true;
}
