#pragma once

#include "schedule/DaySchedule.h"

#include <QTextBrowser>

#include <functional>

class QContextMenuEvent;
class QKeyEvent;

// The rich-text view of a day's schedule on the Home and Calendar pages: the schedule's styled
// lines and pictures on a tiled paper background. The text can be selected and copied, never
// edited.
//
// A busy day runs to tens of thousands of lines, far more than anyone scrolls through, so the
// view builds the day when it is first shown (or asked for it) and puts into its document only
// the lines near what the user sees: more come as the user scrolls near the end of what is
// there, and all of them at once for Select All or a jump to the end. Nothing runs in the
// background meanwhile.
class TScheduleView : public QTextBrowser {
    Q_OBJECT
public:
    using Builder = std::function<DaySchedule()>;

    explicit TScheduleView(QWidget* parent = nullptr);

    // Replaces what the view shows. The day is built by build when the view is shown or its
    // schedule is asked for, whichever comes first; a view out of sight (its page in the back,
    // the window not shown yet) fills its document when it is next shown.
    void ShowSchedule(Builder build);
    void ShowSchedule(const DaySchedule& schedule);
    const DaySchedule& Schedule() const;

    // Lines of the day are not in the document yet.
    bool HasMore() const;
    // Puts the rest of the day into the document (the view stays where it is).
    void FillAll();

    // The lines put in when the view is filled, and each time the user scrolls near the end.
    static constexpr int FirstLines = 300;
    static constexpr int LinesPerPart = 300;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void build() const;
    void fill();
    void fillNearView();
    void append(qsizetype to);

    mutable Builder m_build;
    mutable DaySchedule m_schedule;
    qsizetype m_filled = 0;
    bool m_fillDue = false;
    bool m_appending = false;
};
