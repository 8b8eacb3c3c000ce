#include "alarms/LinkedAlarm.h"

#include "storage/DataFileError.h"
#include "storage/UniqueId.h"

namespace {

// A new linked alarm as fill makes it, with the plain popup actions and "never fired"; null when
// fill cannot form its schedule.
std::unique_ptr<TAlarm> makeLinkedAlarm(const TAlarmList& list,
                                        const std::function<void(TAlarm&)>& fill) {
    auto alarm = std::make_unique<TAlarm>();
    try {
        fill(*alarm);
    } catch (const DataFileError&) {
        return nullptr; // the caller hears of it through the result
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
    return alarm;
}

// The alarm at i refilled on a copy; false (and the alarm as it was) when fill fails.
bool refill(TAlarm& alarm, const std::function<void(TAlarm&)>& fill) {
    TAlarm updated = alarm;
    try {
        fill(updated);
    } catch (const DataFileError&) {
        return false; // the caller hears of it through the result
    }
    alarm = std::move(updated);
    return true;
}

} // namespace

int FindLinkedAlarm(const TAlarmList& list, qint32 sourceType, const QString& sourceId) {
    for (int i = 0; i < list.count(); ++i) {
        const TAlarm& alarm = list.at(i);
        if (alarm.SourceType == sourceType &&
            alarm.SourceID.compare(sourceId, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool AppendLinkedAlarm(TAlarmList& list, const std::function<void(TAlarm&)>& fill) {
    std::unique_ptr<TAlarm> alarm = makeLinkedAlarm(list, fill);
    if (!alarm)
        return false;
    list.append(alarm->UniqueID, std::move(alarm));
    return true;
}

bool AppendLinkedAlarm(AlarmStore& alarms, const std::function<void(TAlarm&)>& fill) {
    std::unique_ptr<TAlarm> alarm = makeLinkedAlarm(alarms.List(), fill);
    if (!alarm)
        return false;
    alarms.Append(std::move(alarm));
    return true;
}

bool RefillLinkedAlarm(TAlarmList& list, int i, const std::function<void(TAlarm&)>& fill) {
    return i >= 0 && refill(list.at(i), fill);
}

bool RefillLinkedAlarm(AlarmStore& alarms, int i, const std::function<void(TAlarm&)>& fill) {
    if (i < 0 || !refill(*alarms.At(i), fill))
        return false;
    alarms.NotifyChanged(alarms.At(i));
    return true;
}

bool DeleteLinkedAlarm(TAlarmList& list, qint32 sourceType, const QString& sourceId) {
    const int i = FindLinkedAlarm(list, sourceType, sourceId);
    if (i < 0)
        return false;
    list.removeAt(i);
    return true;
}

bool DeleteLinkedAlarm(AlarmStore& alarms, qint32 sourceType, const QString& sourceId) {
    const int i = FindLinkedAlarm(alarms.List(), sourceType, sourceId);
    if (i < 0)
        return false;
    alarms.RemoveAt(i);
    return true;
}
