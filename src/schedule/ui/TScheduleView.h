#pragma once

#include "schedule/DaySchedule.h"

#include <QTextBrowser>

// The rich-text view of a day's schedule on the Home and Calendar pages: the schedule's styled
// lines and pictures on a tiled paper background. The text can be selected and copied, never
// edited.
class TScheduleView : public QTextBrowser {
    Q_OBJECT
public:
    explicit TScheduleView(QWidget* parent = nullptr);

    // Replaces what the view shows; it is drawn once, when filled.
    void ShowSchedule(const DaySchedule& schedule);
    const DaySchedule& Schedule() const { return m_schedule; }

private:
    DaySchedule m_schedule;
};
