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

private:
    void armDayTimer();
    void checkDay();

    QTimer m_changes;
    QTimer m_day;
    TDateTime m_today = 0;
};
