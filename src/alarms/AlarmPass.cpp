#include "alarms/AlarmPass.h"

#include <QSet>

#include <utility>
#include <vector>

namespace {

// A record as the list holds it: its address and its identifier together. The address alone
// could be taken again by a record made while the actions ran.
using Identity = std::pair<quintptr, QString>;

Identity identityAt(TAlarmList& list, int i) {
    return {reinterpret_cast<quintptr>(list.ptrAt(i)), list.idAt(i)};
}

bool holds(TAlarmList& list, int i, const Identity& who) {
    return i >= 0 && i < list.count() && identityAt(list, i) == who;
}

// Where the record is now: usually still at hint, else wherever the user's change put it; -1
// when it has left the list.
int locate(TAlarmList& list, const Identity& who, int hint) {
    if (holds(list, hint, who))
        return hint;
    for (int i = 0; i < list.count(); ++i)
        if (holds(list, i, who))
            return i;
    return -1;
}

} // namespace

void RunAlarmPass(TAlarmList& list, bool autoDeleteOnceAlarms, const AlarmPassHooks& hooks) {
    // Every record checked so far. Needed only once the list has changed under the pass; until
    // then the index alone says what is done.
    std::vector<Identity> checked;
    QSet<Identity> checkedSet;
    bool disturbed = false;

    int i = 0;
    while (i < list.count()) {
        const Identity self = identityAt(list, i);
        if (disturbed) {
            if (checkedSet.contains(self)) {
                ++i;
                continue;
            }
            checkedSet.insert(self);
        } else {
            checked.push_back(self);
        }

        int next = i + 1;
        try {
            const AlarmDue due = CheckAlarmDue(list.at(i));
            if (due != NotDue) {
                TAlarm* fired = TriggerAlarm(list.at(i), due == DueLate, hooks.fire, [&] {
                    const int at = locate(list, self, i);
                    return at < 0 ? nullptr : list.ptrAt(at);
                });
                const int at = fired ? locate(list, self, i) : -1;
                if (at != i && !disturbed) {
                    disturbed = true;
                    checkedSet = QSet<Identity>(checked.begin(), checked.end());
                    checked.clear();
                }
                if (at < 0) {
                    next = 0; // start over; what was checked is skipped
                } else if (fired->Type == Once && autoDeleteOnceAlarms) {
                    list.removeAt(at);
                    next = at; // the following alarm has moved into this place
                    if (hooks.listChanged)
                        hooks.listChanged();
                } else {
                    next = at + 1;
                }
            }
        } catch (...) {
            // This alarm is skipped for this pass; the others still run.
        }
        i = next;
    }
}
