#pragma once

#include "storage/DateTimeValue.h"

#include <QObject>
#include <QTimer>

class OrganizerData;

// Tells the day schedules when what they show may have changed: an item was added, edited,
// deleted or a list loaded anew (a burst of changes, such as an alarm pass, is told once, when
// it is over), or the day changed while the program runs.
class ScheduleWatcher : public QObject {
    Q_OBJECT
public:
    explicit ScheduleWatcher(OrganizerData& data, QObject* parent = nullptr);

signals:
    void ScheduleOutdated();
    // Told at once, on every change: a schedule still being composed from the lists stops
    // reading them before an item it holds may be gone.
    void ListsChanged();

private:
    void armDayTimer();
    void checkDay();

    QTimer m_changes;
    QTimer m_day;
    TDateTime m_today = 0;
};
