#include "AlarmPassBench.h"

#include "RecordGenerator.h"

#include "alarms/AlarmDue.h"
#include "alarms/AlarmPass.h"
#include "alarms/NextTrigger.h"
#include "storage/Clock.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Whether the alarm's schedule has an occurrence from two minutes back to ten minutes ahead:
// such an alarm could fall due while the bench runs.
bool nearNow(const TAlarm& alarm, TDateTime now) {
    const TDateTime next = ComputeNextTrigger(alarm, now - 2 * kOneMinute);
    return next > 0 && next < now + 10 * kOneMinute;
}

} // namespace

void PrepareQuietAlarms(TAlarmList& list, int count) {
    RecordGenerator(23).fill(list, count);
    const TDateTime now = Clock::Now();
    for (int i = 0; i < list.count(); ++i) {
        TAlarm& alarm = *list.ptrAt(i);
        alarm.Active = true;
        alarm.StartFrom = now - 30;
        for (int shift = 0; shift < 24 && nearNow(alarm, now); ++shift) {
            alarm.Time = FractionOf(alarm.Time + 2.0 / 24);
            alarm.Minute = (alarm.Minute + 30) % 60;
        }
        alarm.NextTrigger = ComputeNextTrigger(alarm, now);
        // A Once alarm whose day has passed fired then; the others last fired a day ago.
        alarm.LastTrigger =
            alarm.Type == Once && alarm.NextTrigger < now ? alarm.NextTrigger : now - 1;
    }
}

double TimeAlarmPass(int count, int runs) {
    TAlarmList list;
    PrepareQuietAlarms(list, count);
    AlarmStore store(list);
    int fired = 0;
    AlarmPassHooks hooks;
    hooks.fire = [&fired](TAlarm&, bool, TDateTime) { ++fired; };
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        RunAlarmPass(store, false, hooks);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    if (fired)
        std::fprintf(stderr, "warning: %d alarms fired in the alarm pass bench\n", fired);
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}
