/*
 * Raises Woke when the alarm pass should run at once. It does so when logind's PrepareForSleep
 * arrives with false, which means a resume. It also does so when the five-second timer finds that
 * the wall clock and a steady QElapsedTimer have drifted apart by more than kJumpMsecs since the
 * last PassRan. The constructor calls PassRan so that the first check has a baseline. The timer
 * runs only after Start.
 */
#include "alarms/WakeWatch.h"

#include "alarms/AlarmLog.h"
#include "alarms/ScheduleRule.h"
#include "storage/Clock.h"

#include <QTimer>

WakeWatch::WakeWatch(const QDBusConnection& systemBus, QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("WakeWatch"));
    m_tmrCheck = new QTimer(this);
    m_tmrCheck->setObjectName(QStringLiteral("tmrClockCheck"));
    m_tmrCheck->setInterval(5000);
    connect(m_tmrCheck, &QTimer::timeout, this, &WakeWatch::CheckClock);
    QDBusConnection bus = systemBus;
    if (bus.isConnected())
        bus.connect(QStringLiteral("org.freedesktop.login1"),
                    QStringLiteral("/org/freedesktop/login1"),
                    QStringLiteral("org.freedesktop.login1.Manager"),
                    QStringLiteral("PrepareForSleep"), this, SLOT(onPrepareForSleep(bool)));
    PassRan();
}

void WakeWatch::Start() {
    m_tmrCheck->start();
}

void WakeWatch::Stop() {
    m_tmrCheck->stop();
}

void WakeWatch::PassRan() {
    m_passMoment = Clock::Now();
    m_sincePass.start();
}

void WakeWatch::CheckClock() {
    const qint64 onTheClock = ToMsecs(Clock::Now()) - ToMsecs(m_passMoment);
    // For example, if 10 s really passed while the wall clock moved 190 s, the jump is 180 000 ms,
    // which is past the 120 000 ms limit.
    const qint64 jump = onTheClock - m_sincePass.elapsed();
    if (qAbs(jump) <= kJumpMsecs)
        return;
    qCInfo(lcAlarms, "The clock moved by %lld s against the time that passed: checking now",
           jump / 1000);
    // New baselines are taken before emitting, so the same jump is not reported again on the next
    // tick.
    PassRan();
    emit Woke();
}

void WakeWatch::onPrepareForSleep(bool sleeping) {
    if (sleeping)
        return;
    qCInfo(lcAlarms, "Woken from sleep: checking now");
    PassRan();
    emit Woke();
}
