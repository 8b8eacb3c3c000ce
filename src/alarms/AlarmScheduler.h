#pragma once

#include "alarms/Alarm.h"

#include <QObject>

#include <memory>

class AlarmFrontEnd;
class AlarmPassRun;
class AlarmSnoozes;
class QTimer;
class Settings;
class WakeWatch;

// The alarm check for the whole run, with the window shown or hidden in the tray:
// it owns the timer, runs the pass over the alarms, fires the due ones through their actions and
// deletes fired Once alarms when the options say so. Every change it makes to the alarm list
// goes through the store, so the Alarms page follows; what the actions show goes through the
// front end.
class AlarmScheduler : public QObject {
    Q_OBJECT
public:
    AlarmScheduler(AlarmStore& alarms, Settings& settings, QObject* parent = nullptr);
    ~AlarmScheduler() override;

    // The popup and the sound window; nullptr shows nothing. The popup's Snooze comes back here.
    void SetFrontEnd(AlarmFrontEnd* frontEnd);

    // Reads the pending snoozes (beside the alarm file), starts the minute timer and runs the
    // first pass at once: a snooze that came due while the program was closed fires late.
    void Start();
    // No alarm fires any more (the end of the run, before the data files are saved).
    void Stop();
    bool IsStopped() const { return m_stopped; }
    // A pass is running (over several turns of the event loop when many alarms are due).
    bool InPass() const { return m_inPass; }

    // One pass, as the timer runs it: the timer waits while it runs, and always goes on
    // afterwards, until the next pass is due. A pass that fires only a few alarms is over when
    // this returns; a storm of them goes on in slices from the event loop, which stays
    // responsive, and ends early when the scheduler stops.
    void tmrAlarmsTimer();
    // How long after the clock's present moment the next pass runs: just after the next minute
    // begins.
    int MsecsToNextPass() const;
    QTimer* Timer() const { return m_tmrAlarms; }

    // Puts a firing of alarm (the alarm at rest as it fired) off until the moment; it comes back
    // with the pass at that moment, marked as snoozed. Saved at once.
    void Snooze(const TAlarm& alarm, TDateTime until);
    AlarmSnoozes& Snoozes() const { return *m_snoozes; }
    // Wakes the pass at once after sleep and when the clock jumps (runs from Start to Stop).
    WakeWatch& Wake() const { return *m_wake; }

signals:
    // An alarm has fired (on time or late); its record has its new times and LastMessage. The
    // record is only lent for the call.
    void AlarmFired(const TAlarm& alarm, bool late);
    // A snoozed firing has come back (the alarm as it was snoozed).
    void SnoozeFired(const TAlarm& alarm, bool late);
    // A pass is over: what shows "Next:" and "Last:" of an alarm reads them again.
    void PassFinished();

private:
    void runPass();
    void continuePass();
    void finishPass();
    void fire(TAlarm& alarm, bool late, TDateTime scheduled);
    void fireSnoozes();
    void openSnoozes();

    AlarmStore& m_alarms;
    Settings& m_settings;
    AlarmFrontEnd* m_frontEnd = nullptr;
    QTimer* m_tmrAlarms = nullptr;
    AlarmSnoozes* m_snoozes = nullptr;
    std::unique_ptr<AlarmPassRun> m_pass;
    WakeWatch* m_wake = nullptr;
    bool m_inPass = false;
    bool m_stopped = false;
};
