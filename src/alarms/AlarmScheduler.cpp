#include "alarms/AlarmScheduler.h"

#include "alarms/AlarmActionRunner.h"
#include "alarms/AlarmLog.h"
#include "alarms/AlarmPass.h"
#include "alarms/ScheduleRule.h"
#include "shell/Settings.h"
#include "storage/Clock.h"

#include <QTimer>

namespace {
// A little past the moment itself, so that a timer that wakes a hair early still finds the
// alarm due.
constexpr qint64 kMargin = 25;

} // namespace

AlarmScheduler::AlarmScheduler(AlarmStore& alarms, Settings& settings, QObject* parent)
    : QObject(parent), m_alarms(alarms), m_settings(settings) {
    setObjectName(QStringLiteral("AlarmScheduler"));
    m_tmrAlarms = new QTimer(this);
    m_tmrAlarms->setObjectName(QStringLiteral("tmrAlarms"));
    m_tmrAlarms->setSingleShot(true);
    // A coarse timer may wake up to 5 % early, which would skip the minute.
    m_tmrAlarms->setTimerType(Qt::PreciseTimer);
    connect(m_tmrAlarms, &QTimer::timeout, this, &AlarmScheduler::tmrAlarmsTimer);
}

AlarmScheduler::~AlarmScheduler() {
    Stop();
}

void AlarmScheduler::Start() {
    if (m_stopped)
        return;
    tmrAlarmsTimer();
}

void AlarmScheduler::Stop() {
    m_stopped = true;
    m_tmrAlarms->stop();
}

void AlarmScheduler::tmrAlarmsTimer() {
    if (m_stopped)
        return;
    // Passes never overlap: the timer waits while one runs, and always goes on afterwards.
    m_tmrAlarms->stop();
    runPass();
    if (!m_stopped)
        m_tmrAlarms->start(MsecsToNextPass());
}

int AlarmScheduler::MsecsToNextPass() const {
    // Occurrences fall on whole minutes: one pass just after each minute begins finds every
    // alarm within a moment of its time.
    const qint64 now = ToMsecs(Clock::Now());
    const qint64 next = (now / kMsecsPerMinute + 1) * kMsecsPerMinute;
    return int(next - now + kMargin);
}

void AlarmScheduler::runPass() {
    // Never twice at once: the sound window lets events run while it opens, and a test or a
    // late timer may call in meanwhile.
    if (m_inPass)
        return;
    m_inPass = true;
    AlarmPassHooks hooks;
    hooks.fire = [this](TAlarm& alarm, bool late, TDateTime scheduled) {
        fire(alarm, late, scheduled);
    };
    hooks.fired = [this](const TAlarm& alarm, bool late) { emit AlarmFired(alarm, late); };
    try {
        RunAlarmPass(m_alarms, m_settings.AutoDeleteOnceAlarms(), hooks);
    } catch (...) {
        // Only what lies outside the per-alarm guard ends up here: the pass ends early, and the
        // next one comes a minute later all the same.
        qCWarning(lcAlarms) << "The alarm pass ended early:" << CurrentErrorText();
    }
    m_inPass = false;
    emit PassFinished();
}

void AlarmScheduler::fire(TAlarm& alarm, bool late, TDateTime scheduled) {
    // The actions work on a copy: the sound window lets events run, and the record may leave
    // the list meanwhile. Their failure text goes back to the record if it is still there.
    const StoredRecord<TAlarm> record(m_alarms, &alarm);
    TAlarm work = alarm;
    const auto writeBack = [&] {
        if (TAlarm* still = record.Get())
            still->LastMessage = work.LastMessage;
    };

    AlarmActionDesk desk;
    desk.UseSoundThreads = m_settings.UseSoundThreads();
    desk.FrontEnd = m_frontEnd;
    // A mail that fails later writes into this very alarm, if it is still in the list then: not
    // into another that happens to share its identifier.
    desk.MailFailed = [record](const QString& error) {
        TAlarm* still = record.Get();
        if (!still)
            return;
        still->LastMessage = error;
        record.Store()->NotifyChanged(still);
    };
    try {
        RunAlarmActions(work, late, scheduled, desk);
    } catch (...) {
        writeBack();
        throw;
    }
    writeBack();
}
