#include "schedule/ScheduleWatcher.h"

#include "shell/OrganizerData.h"
#include "storage/Clock.h"

#include <algorithm>
#include <cmath>

namespace {

// The day timer wakes at midnight, and at least once an hour: a timer does not count the time
// the computer sleeps, and the clock may be set meanwhile.
constexpr qint64 MostMsecs = 60 * 60 * 1000;
constexpr qint64 LeastMsecs = 1000;

} // namespace

ScheduleWatcher::ScheduleWatcher(OrganizerData& data, QObject* parent) : QObject(parent) {
    m_changes.setSingleShot(true);
    m_changes.setInterval(0);
    connect(&m_changes, &QTimer::timeout, this, &ScheduleWatcher::ScheduleOutdated);
    for (int kind = 0; kind < OrganizerData::KindCount; ++kind) {
        ItemStoreSignals* store = data.Store(OrganizerData::Kind(kind));
        if (!store)
            continue;
        const auto changed = [this] {
            emit ListsChanged();
            m_changes.start();
        };
        connect(store, &ItemStoreSignals::RecordAdded, this, changed);
        connect(store, &ItemStoreSignals::RecordRemoved, this, changed);
        connect(store, &ItemStoreSignals::RecordChanged, this, changed);
        connect(store, &ItemStoreSignals::RecordMoved, this, changed);
        connect(store, &ItemStoreSignals::ListReset, this, changed);
    }

    m_today = DateOf(Clock::Now());
    m_day.setSingleShot(true);
    connect(&m_day, &QTimer::timeout, this, &ScheduleWatcher::checkDay);
    armDayTimer();
}

void ScheduleWatcher::armDayTimer() {
    const TDateTime now = Clock::Now();
    // A little past midnight, so the clock reads the new day when it fires.
    const qint64 toMidnight = qint64(std::ceil((DateOf(now) + 1 - now) * 86400000.0)) + 50;
    m_day.start(int(std::clamp(toMidnight, LeastMsecs, MostMsecs)));
}

void ScheduleWatcher::checkDay() {
    const TDateTime today = DateOf(Clock::Now());
    if (today != m_today) {
        m_today = today;
        emit ScheduleOutdated();
    }
    armDayTimer();
}
