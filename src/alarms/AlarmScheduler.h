#pragma once

#include "alarms/Alarm.h"

#include <QObject>

class AlarmFrontEnd;
class QTimer;
class Settings;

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

    // The popup and the sound window; nullptr shows nothing.
    void SetFrontEnd(AlarmFrontEnd* frontEnd) { m_frontEnd = frontEnd; }

    // Starts the minute timer and runs the first pass at once.
    void Start();
    // No alarm fires any more (the end of the run, before the data files are saved).
    void Stop();
    bool IsStopped() const { return m_stopped; }

    // One pass, as the timer runs it: the timer waits while it runs, and always goes on
    // afterwards, until the next pass is due.
    void tmrAlarmsTimer();
    // How long after the clock's present moment the next pass runs: just after the next minute
    // begins.
    int MsecsToNextPass() const;
    QTimer* Timer() const { return m_tmrAlarms; }

signals:
    // An alarm has fired (on time or late); its record has its new times and LastMessage. The
    // record is only lent for the call.
    void AlarmFired(const TAlarm& alarm, bool late);
    // A pass is over: what shows "Next:" and "Last:" of an alarm reads them again.
    void PassFinished();

private:
    void runPass();
    void fire(TAlarm& alarm, bool late, TDateTime scheduled);

    AlarmStore& m_alarms;
    Settings& m_settings;
    AlarmFrontEnd* m_frontEnd = nullptr;
    QTimer* m_tmrAlarms = nullptr;
    bool m_inPass = false;
    bool m_stopped = false;
};
