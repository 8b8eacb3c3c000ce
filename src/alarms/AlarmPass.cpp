#include "alarms/AlarmPass.h"

#include "alarms/AlarmLog.h"
#include "storage/Clock.h"

#include <QSet>

#include <utility>
#include <vector>

namespace {

using Identity = AlarmPassRun::Identity;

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

// A check reads the schedule at the record's start and the times and Active near its end. With
// thousands of alarms the records have left the cache between two passes, and waiting for them
// was a third of a pass; so the record a few places ahead is asked for while one is checked.
constexpr int kAskAhead = 4;

void askForRecord(const TAlarm* alarm) {
    __builtin_prefetch(alarm);
    __builtin_prefetch(&alarm->LastTrigger);
    __builtin_prefetch(&alarm->Active);
}

} // namespace

void RunAlarmPass(AlarmStore& alarms, bool autoDeleteOnceAlarms, const AlarmPassHooks& hooks) {
    AlarmPassRun(alarms, autoDeleteOnceAlarms, hooks).Continue();
}

AlarmPassRun::AlarmPassRun(AlarmStore& alarms, bool autoDeleteOnceAlarms, AlarmPassHooks hooks)
    : m_alarms(alarms), m_autoDelete(autoDeleteOnceAlarms), m_hooks(std::move(hooks)) {}

void AlarmPassRun::disturb() {
    if (m_disturbed)
        return;
    m_disturbed = true;
    m_checkedSet = QSet<Identity>(m_checked.begin(), m_checked.end());
    m_checked.clear();
}

void AlarmPassRun::noteUpTo(int end) {
    if (m_disturbed)
        return;
    for (; m_noted < end; ++m_noted)
        m_checked.push_back(identityAt(m_alarms, m_noted));
}

bool AlarmPassRun::Continue(const std::function<bool()>& pause) {
    AlarmStore& alarms = m_alarms;
    const AlarmPassHooks& hooks = m_hooks;
    // The list changed between two slices: start over, skipping what was checked.
    if (m_i > 0 && (m_i >= alarms.Count() || identityAt(alarms, m_i) != m_resumeAt)) {
        disturb();
        m_i = 0;
    }
    int& i = m_i;
    // Reading the clock costs about as much as checking an alarm, so the alarms of a slice are
    // checked at one moment, read again after each firing: its actions may take a while.
    TDateTime now = Clock::Now();
    while (i < alarms.Count()) {
        if (pause && pause()) {
            // The user may change the list before the next slice.
            noteUpTo(i);
            m_resumeAt = identityAt(alarms, i);
            return false;
        }
        if (m_disturbed) {
            const Identity self = identityAt(alarms, i);
            if (m_checkedSet.contains(self)) {
                ++i;
                continue;
            }
            m_checkedSet.insert(self);
        }

        if (i + kAskAhead < alarms.Count())
            askForRecord(alarms.At(i + kAskAhead));
        int next = i + 1;
        try {
            const AlarmDue due = CheckAlarmDue(*alarms.At(i), now);
            if (due != NotDue) {
                const Identity self = identityAt(alarms, i);
                noteUpTo(i + 1);
                const bool late = due == DueLate;
                ++m_fired;
                TAlarm* fired = TriggerAlarm(*alarms.At(i), late, hooks.fire, [&] {
                    const int at = locate(alarms, self, i);
                    return at < 0 ? nullptr : alarms.At(at);
                });
                now = Clock::Now();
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
                if (at != i)
                    disturb();
                if (at < 0) {
                    next = 0; // start over; what was checked is skipped
                } else if (alarms.At(at)->Type == Once && m_autoDelete) {
                    alarms.RemoveAt(at);
                    next = at; // the following alarm has moved into this place
                } else {
                    alarms.NotifyChanged(alarms.At(at));
                    next = at + 1;
                }
                if (!m_disturbed)
                    m_noted = next; // a deleted Once alarm's place holds one not yet checked
            }
        } catch (...) {
            // This alarm is skipped for this pass; the others still run.
            qCWarning(lcAlarms, "The alarm at place %d was skipped in this pass: %s", i + 1,
                      qPrintable(CurrentErrorText()));
        }
        i = next;
    }
    return true;
}
