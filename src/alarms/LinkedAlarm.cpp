#include "alarms/LinkedAlarm.h"

#include "storage/DataFileError.h"
#include "storage/UniqueId.h"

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
    auto alarm = std::make_unique<TAlarm>();
    try {
        fill(*alarm);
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
    list.append(alarm->UniqueID, std::move(alarm));
    return true;
}

bool RefillLinkedAlarm(TAlarmList& list, int i, const std::function<void(TAlarm&)>& fill) {
    if (i < 0)
        return false;
    TAlarm updated = list.at(i);
    try {
        fill(updated);
    } catch (const DataFileError&) {
        return false;
    }
    list.at(i) = std::move(updated);
    return true;
}

bool DeleteLinkedAlarm(TAlarmList& list, qint32 sourceType, const QString& sourceId) {
    const int i = FindLinkedAlarm(list, sourceType, sourceId);
    if (i < 0)
        return false;
    list.removeAt(i);
    return true;
}
