#pragma once

#include "alarms/AlarmDue.h"

#include <QSet>

#include <functional>
#include <utility>
#include <vector>

// What a pass over the alarm list calls out to.
struct AlarmPassHooks {
    AlarmActions fire; // the actions of an alarm that is firing
    // An alarm has fired and has its new times; called before a fired Once alarm is deleted.
    std::function<void(const TAlarm& alarm, bool late)> fired;
};

// One pass of the once-a-minute alarm check: every alarm in list order is checked and, when due,
// fired; with autoDeleteOnceAlarms a fired Once alarm is deleted at once. An error of one alarm
// (its schedule cannot be computed, a hook raised) skips that alarm for this pass only. Every
// change goes through the store: a fired alarm is announced changed, a deleted one removed.
//
// The actions may let the user change the list meanwhile (delete, edit or add alarms). The pass
// then finds its place again by the records it has already checked; a record that has left the
// list is never touched, and no alarm still in the list is checked twice. The alarms are checked
// at the clock's moment as a slice starts and again after each firing.
void RunAlarmPass(AlarmStore& alarms, bool autoDeleteOnceAlarms, const AlarmPassHooks& hooks);

// The same pass in slices, so that a long one (a thousand alarms due after a holiday) leaves the
// window responsive and can be stopped: Continue checks alarms until the pass is over or, before
// an alarm, pause() says to stop here for now. Between two slices the user may change the list; the
// pass then finds its place as it does after an action that let events run.
class AlarmPassRun {
public:
    AlarmPassRun(AlarmStore& alarms, bool autoDeleteOnceAlarms, AlarmPassHooks hooks);
    // True when the pass is over.
    bool Continue(const std::function<bool()>& pause = {});
    // How many alarms this pass has fired so far.
    int Fired() const { return m_fired; }

    // A record as the list holds it: its address and its identifier together. The address alone
    // could be taken again by a record made while the actions ran.
    using Identity = std::pair<quintptr, QString>;

private:
    void disturb();
    // Notes the records at [m_noted, end) as checked.
    void noteUpTo(int end);

    AlarmStore& m_alarms;
    bool m_autoDelete = false;
    AlarmPassHooks m_hooks;
    // Every record checked so far. Needed only once the list has changed under the pass; until
    // then the index alone says what is done. Only the actions of a firing (or the user between
    // two slices) can change the list, so the records are noted just before a firing or a
    // pause: a pass in which nothing is due copies nothing.
    std::vector<Identity> m_checked;
    int m_noted = 0; // m_checked holds the records at [0, m_noted)
    QSet<Identity> m_checkedSet;
    bool m_disturbed = false;
    int m_i = 0;
    // The record the next slice starts with, as the last one left it.
    Identity m_resumeAt;
    int m_fired = 0;
};
