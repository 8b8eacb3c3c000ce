#include "alarms/AlarmDue.h"

#include "alarms/AlarmLog.h"
#include "alarms/NextTrigger.h"
#include "alarms/ScheduleRule.h"
#include "storage/Clock.h"

AlarmDue CheckAlarmDue(const TAlarm& alarm, TDateTime now) {
    if (!alarm.Active)
        return NotDue;
    const qint64 nowMsecs = ToMsecs(now);
    if (nowMsecs < ToMsecs(alarm.StartFrom))
        return NotDue;

    // The occurrence counted is the latest one at most a minute past. An alarm fires from its
    // moment to a minute after it, never before; the pass runs just after each minute begins.
    const qint64 b = ToMsecs(ComputeNextTrigger(alarm, now - kOneMinute));
    const qint64 hi = b + kMsecsPerMinute;
    const qint64 last = ToMsecs(alarm.LastTrigger);

    // A Once alarm that never fired is late as soon as its time is past, whatever NextTrigger
    // holds.
    if (alarm.Type == Once && alarm.LastTrigger <= 0) {
        if (nowMsecs > hi)
            return DueLate;
        if (b <= nowMsecs && nowMsecs <= hi)
            return DueOnTime;
    }

    if (b <= nowMsecs && nowMsecs <= hi) {
        // "Fired in this window" still counts from a minute before the occurrence, so that a
        // firing recorded by an earlier version, which rang up to a minute early, is not repeated.
        const qint64 lo = b - kMsecsPerMinute;
        const bool firedInWindow = alarm.LastTrigger > 0 && lo <= last && last <= hi;
        return firedInWindow ? NotDue : DueOnTime;
    }

    // Outside the window: late when the stored occurrence passed unchecked and the alarm has not
    // fired since.
    if (alarm.NextTrigger <= 0)
        return NotDue;
    const qint64 next = ToMsecs(alarm.NextTrigger);
    if (nowMsecs - kMsecsPerMinute <= next)
        return NotDue;
    // One that never fired is reported only after the following midnight, so that an alarm
    // made after its time today does not fire late at once.
    if (alarm.LastTrigger < 1.0 && next < ToMsecs(DateOf(now)) - kMsecsPerMinute)
        return DueLate;
    if (alarm.LastTrigger >= 0 && last < next - kMsecsPerMinute)
        return DueLate;
    return NotDue;
}

AlarmDue CheckAlarmDue(const TAlarm& alarm) {
    return CheckAlarmDue(alarm, Clock::Now());
}

TAlarm* TriggerAlarm(TAlarm& alarm, bool late, const AlarmActions& actions,
                     const std::function<TAlarm*()>& locate) {
    // Both schedule values first: a schedule that cannot be computed leaves the record as it was.
    const TDateTime firedAt = Clock::Now();
    // Without a stored time, the occurrence the check counted: it lies up to a minute back.
    const TDateTime scheduled = alarm.NextTrigger > 0
                                    ? alarm.NextTrigger
                                    : ComputeNextTrigger(alarm, Clock::Now() - kOneMinute);
    const TDateTime next = ComputeNextTrigger(alarm, Clock::Now() + 10 * kOneMinute);

    // The actions may free the record; what the log says of a failure is kept aside.
    const QString name = alarm.Name;
    alarm.LastTrigger = firedAt;
    const quint8 methods = alarm.Methods;
    const QString popupOption = alarm.PopupOption;
    alarm.LastMessage.clear();
    alarm.NextTrigger = next;

    if (actions) {
        try {
            actions(alarm, late, scheduled);
        } catch (...) {
            // A failing action must not stop the firing; actions report through LastMessage,
            // and what escaped them is logged.
            qCWarning(lcAlarms, "An action of the alarm \"%s\" failed: %s", qPrintable(name),
                      qPrintable(CurrentErrorText()));
        }
    }

    TAlarm* still = locate ? locate() : &alarm;
    if (still) {
        still->Methods = methods;
        still->PopupOption = popupOption;
    }
    return still;
}

void TriggerAlarm(TAlarm& alarm, bool late, const AlarmActions& actions) {
    TriggerAlarm(alarm, late, actions, {});
}
