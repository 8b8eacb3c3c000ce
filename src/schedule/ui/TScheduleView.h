#pragma once

#include "schedule/DaySchedule.h"

#include <QTextBrowser>
#include <QTimer>

// The rich-text view of a day's schedule on the Home and Calendar pages: the schedule's styled
// lines and pictures on a tiled paper background. The text can be selected and copied, never
// edited.
class TScheduleView : public QTextBrowser {
    Q_OBJECT
public:
    explicit TScheduleView(QWidget* parent = nullptr);

    // Replaces what the view shows; it is drawn once, when filled. A view out of sight (its
    // page in the back, the window not shown yet) fills its document when it is next shown.
    void ShowSchedule(const DaySchedule& schedule);
    const DaySchedule& Schedule() const { return m_schedule; }
    // A long schedule shows its first lines at once and the rest a part at a time, between
    // other events, so that the next day can be picked meanwhile. True until the last part is in.
    bool Filling() const { return m_more.isActive(); }

    static constexpr int FirstLines = 300;
    static constexpr int LinesPerPart = 2000;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fill();
    void appendPart();

    DaySchedule m_schedule;
    qsizetype m_filled = 0;
    bool m_fillDue = false;
    QTimer m_more;
};
