#include "alarms/AlarmPass.h"

#include "alarms/AlarmLog.h"

#include <QSet>

#include <utility>
#include <vector>

namespace {

// A record as the list holds it: its address and its identifier together. The address alone
// could be taken again by a record made while the actions ran.
using Identity = std::pair<quintptr, QString>;

Identity identityAt(AlarmStore& alarms, int i) {
    return {reinterpret_cast<quintptr>(alarms.At(i)), alarms.List().idAt(i)};
}

bool holds(AlarmStore& alarms, int i, const Identity& who) {
    return i >= 0 && i < alarms.Count() && identityAt(alarms, i) == who;
}

// Where the record is now: usually still at hint, else wherever the user's change put it; -1
// when it has left the list.
int locate(AlarmStore& alarms, const Identity& who, int hint) {
    if (holds(alarms, hint, who))
        return hint;
    for (int i = 0; i < alarms.Count(); ++i)
        if (holds(alarms, i, who))
            return i;
    return -1;
}

} // namespace

void RunAlarmPass(AlarmStore& alarms, bool autoDeleteOnceAlarms, const AlarmPassHooks& hooks) {
    // Every record checked so far. Needed only once the list has changed under the pass; until
    // then the index alone says what is done. Only the actions of a firing can change the list,
    // so the records before it are noted just before it fires: a pass in which nothing is due
    // copies nothing.
    std::vector<Identity> checked;
    int noted = 0; // checked holds the records at [0, noted)
    QSet<Identity> checkedSet;
    bool disturbed = false;

    int i = 0;
    while (i < alarms.Count()) {
        if (disturbed) {
            const Identity self = identityAt(alarms, i);
            if (checkedSet.contains(self)) {
                ++i;
                continue;
            }
            checkedSet.insert(self);
        }

        int next = i + 1;
        try {
            const AlarmDue due = CheckAlarmDue(*alarms.At(i));
            if (due != NotDue) {
                const Identity self = identityAt(alarms, i);
                if (!disturbed) {
                    for (; noted <= i; ++noted)
                        checked.push_back(identityAt(alarms, noted));
                }
                const bool late = due == DueLate;
                TAlarm* fired = TriggerAlarm(*alarms.At(i), late, hooks.fire, [&] {
                    const int at = locate(alarms, self, i);
                    return at < 0 ? nullptr : alarms.At(at);
                });
                if (fired && hooks.fired) {
                    // Whoever listens cannot stop the bookkeeping of the firing.
                    try {
                        hooks.fired(*fired, late);
                    } catch (...) {
                        qCWarning(lcAlarms, "Telling of the firing of \"%s\" failed: %s",
                                  qPrintable(fired->Name), qPrintable(CurrentErrorText()));
                    }
                }
                const int at = fired ? locate(alarms, self, i) : -1;
                if (at != i && !disturbed) {
                    disturbed = true;
                    checkedSet = QSet<Identity>(checked.begin(), checked.end());
                    checked.clear();
                }
                if (at < 0) {
                    next = 0; // start over; what was checked is skipped
                } else if (alarms.At(at)->Type == Once && autoDeleteOnceAlarms) {
                    alarms.RemoveAt(at);
                    next = at; // the following alarm has moved into this place
                } else {
                    alarms.NotifyChanged(alarms.At(at));
                    next = at + 1;
                }
                if (!disturbed)
                    noted = next; // a deleted Once alarm's place holds one not yet checked
            }
        } catch (...) {
            // This alarm is skipped for this pass; the others still run.
            qCWarning(lcAlarms, "The alarm at place %d was skipped in this pass: %s", i + 1,
                      qPrintable(CurrentErrorText()));
        }
        i = next;
    }
}
