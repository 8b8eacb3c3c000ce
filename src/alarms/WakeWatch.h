#pragma once

#include "storage/DateTimeValue.h"

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QObject>

class QTimer;

// Tells the alarm check when it cannot wait for its next minute: the machine has woken from
// sleep (logind's PrepareForSleep over the system bus), or the wall clock has jumped, forward or
// back, by more than two minutes against the time that really passed since the last pass. The
// latter also catches a resume where no logind answers: the steady clock stands still in sleep.
class WakeWatch : public QObject {
    Q_OBJECT
public:
    explicit WakeWatch(const QDBusConnection& systemBus = QDBusConnection::systemBus(),
                       QObject* parent = nullptr);

    // A pass has run now: later jumps are measured from here.
    void PassRan();
    // Compares the clock with the steady time since the last pass; the watch's timer calls it
    // every few seconds while it runs.
    void CheckClock();
    void Start();
    void Stop();

    static constexpr qint64 kJumpMsecs = 2 * 60 * 1000;

signals:
    // The pass should run now.
    void Woke();

private slots:
    void onPrepareForSleep(bool sleeping);

private:
    QTimer* m_tmrCheck = nullptr;
    QElapsedTimer m_sincePass;
    TDateTime m_passMoment = 0;
};
