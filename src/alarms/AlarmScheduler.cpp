#include "alarms/AlarmScheduler.h"

#include "alarms/AlarmActionRunner.h"
#include "alarms/AlarmFrontEnd.h"
#include "alarms/AlarmLog.h"
#include "alarms/AlarmPass.h"
#include "alarms/AlarmSnoozes.h"
#include "alarms/ScheduleRule.h"
#include "alarms/WakeWatch.h"
#include "shell/Settings.h"
#include "storage/Clock.h"
#include "storage/DataFolder.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QTimer>

namespace {
// A little past the moment itself, so that a timer that wakes a hair early still finds the
// alarm due.
constexpr qint64 kMargin = 25;
// A storm of firings runs in slices of this length, with the first ones all at once.
constexpr qint64 kSliceMsecs = 30;
constexpr int kFiringsAtOnce = 10;

// Where the alarm file is, as the organizer's data reads it: the snoozes live beside it.
QString alarmFilePath(const Settings& settings) {
    const QString path = settings.DataFilePathSetting(Settings::AlarmFile);
    if (path.isEmpty())
        return DataFilePath(QStringLiteral("Alarms.dat"));
    return QDir::isAbsolutePath(path) ? path : DataFilePath(path);
}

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
    m_wake = new WakeWatch(QDBusConnection::systemBus(), this);
    // Alarms due while the machine slept, or skipped by the clock, fire now (late, with their
    // notices); the timer is aimed again from the new time.
    connect(m_wake, &WakeWatch::Woke, this, &AlarmScheduler::tmrAlarmsTimer);
    m_snoozes = new AlarmSnoozes(alarms, this);
    // A snooze added or dropped moves the next pass.
    connect(m_snoozes, &AlarmSnoozes::Changed, this, [this] {
        if (m_tmrAlarms->isActive() && !m_inPass)
            m_tmrAlarms->start(MsecsToNextPass());
    });
}

void AlarmScheduler::SetFrontEnd(AlarmFrontEnd* frontEnd) {
    m_frontEnd = frontEnd;
    if (m_frontEnd)
        m_frontEnd->Snooze = [this](const TAlarm& alarm, TDateTime until) { Snooze(alarm, until); };
}

void AlarmScheduler::Snooze(const TAlarm& alarm, TDateTime until) {
    openSnoozes();
    m_snoozes->Add(alarm, until);
}

void AlarmScheduler::openSnoozes() {
    if (m_snoozes->FilePath().isEmpty())
        m_snoozes->Open(AlarmSnoozes::FilePathBeside(alarmFilePath(m_settings)));
}

AlarmScheduler::~AlarmScheduler() {
    Stop();
}

void AlarmScheduler::Start() {
    if (m_stopped)
        return;
    openSnoozes();
    m_wake->Start();
    tmrAlarmsTimer();
}

void AlarmScheduler::Stop() {
    m_stopped = true;
    m_tmrAlarms->stop();
    m_wake->Stop();
}

void AlarmScheduler::tmrAlarmsTimer() {
    if (m_stopped)
        return;
    // Passes never overlap: the timer waits while one runs, and always goes on afterwards.
    m_tmrAlarms->stop();
    m_wake->PassRan();
    runPass();
}

int AlarmScheduler::MsecsToNextPass() const {
    // Occurrences fall on whole minutes: one pass just after each minute begins finds every
    // alarm within a moment of its time.
    const qint64 now = ToMsecs(Clock::Now());
    qint64 next = (now / kMsecsPerMinute + 1) * kMsecsPerMinute;
    // A snooze comes back at its very moment, not with the next minute.
    if (const std::optional<TDateTime> snooze = m_snoozes->NextDue())
        next = qBound(now, ToMsecs(*snooze), next);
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
    m_pass = std::make_unique<AlarmPassRun>(m_alarms, m_settings.AutoDeleteOnceAlarms(), hooks);
    continuePass();
}

void AlarmScheduler::continuePass() {
    if (!m_pass)
        return;
    bool over = true;
    try {
        // The first few firings of a pass all come at once, as they always did; beyond them the
        // loop gets a turn every slice.
        const QDeadlineTimer slice(kSliceMsecs, Qt::PreciseTimer);
        over = m_stopped || m_pass->Continue([&] {
            return m_stopped || (m_pass->Fired() >= kFiringsAtOnce && slice.hasExpired());
        });
    } catch (...) {
        // Only what lies outside the per-alarm guard ends up here: the pass ends early, and the
        // next one comes a minute later all the same.
        qCWarning(lcAlarms) << "The alarm pass ended early:" << CurrentErrorText();
    }
    if (!over) {
        QTimer::singleShot(0, this, &AlarmScheduler::continuePass);
        return;
    }
    finishPass();
}

void AlarmScheduler::finishPass() {
    m_pass.reset();
    if (!m_stopped) {
        try {
            fireSnoozes();
        } catch (...) {
            qCWarning(lcAlarms) << "Snoozed alarms were left out:" << CurrentErrorText();
        }
    }
    m_inPass = false;
    emit PassFinished();
    if (!m_stopped)
        m_tmrAlarms->start(MsecsToNextPass());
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
    // What a snooze from the popup brings back: the alarm as it was before this firing.
    const TAlarm atRest = alarm;
    desk.AtRest = &atRest;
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

void AlarmScheduler::fireSnoozes() {
    openSnoozes();
    // Taken out (and saved) before the actions run: a crash in the middle never repeats one.
    for (const TSnooze& snooze : m_snoozes->TakeDue(Clock::Now())) {
        if (m_stopped)
            return;
        // Came due while nothing was checking (the program was closed, the machine asleep).
        const bool late = ToMsecs(Clock::Now()) > ToMsecs(snooze.Due) + kMsecsPerMinute;
        TAlarm work = snooze.Alarm;
        AlarmActionDesk desk;
        desk.UseSoundThreads = m_settings.UseSoundThreads();
        desk.FrontEnd = m_frontEnd;
        desk.AtRest = &snooze.Alarm;
        desk.Snoozed = true;
        const StoredRecord<TAlarm> record = snooze.Record;
        desk.MailFailed = [record](const QString& error) {
            if (TAlarm* still = record.Get()) {
                still->LastMessage = error;
                record.Store()->NotifyChanged(still);
            }
        };
        try {
            RunAlarmActions(work, late, snooze.Due, desk);
        } catch (...) {
            qCWarning(lcAlarms, "An action of the snoozed alarm \"%s\" failed: %s",
                      qPrintable(work.Name), qPrintable(CurrentErrorText()));
        }
        if (TAlarm* still = record.Get(); still && !work.LastMessage.isEmpty()) {
            still->LastMessage = work.LastMessage;
            m_alarms.NotifyChanged(still);
        }
        emit SnoozeFired(snooze.Alarm, late);
    }
}
