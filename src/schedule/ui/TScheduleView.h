#pragma once

#include "schedule/DayScheduleComposer.h"

#include <QTextBrowser>

#include <functional>

class QContextMenuEvent;
class QKeyEvent;

// The rich-text view of a day's schedule on the Home and Calendar pages: the schedule's styled
// lines and pictures on a tiled paper background. The text can be selected and copied, never
// edited.
//
// A busy day runs to tens of thousands of lines, far more than anyone scrolls through, so the
// view composes the day's lines only as it needs them, from when it is first shown (or asked
// for the day), and puts into its document only the lines near what the user sees: more are
// composed and put in as the user scrolls near the end of what is there, and all of them at
// once for Select All or a jump to the end. Nothing runs in the background meanwhile.
class TScheduleView : public QTextBrowser {
    Q_OBJECT
public:
    // Makes the composer of the day; it reads the item lists only once it is asked for lines.
    using Builder = std::function<DayScheduleComposer()>;

    explicit TScheduleView(QWidget* parent = nullptr);

    // Replaces what the view shows. The day's composer is made by build when the view is shown
    // or its schedule is asked for, whichever comes first; a view out of sight (its page in the
    // back, the window not shown yet) fills its document when it is next shown.
    void ShowSchedule(Builder build);
    void ShowSchedule(const DaySchedule& schedule);
    // The whole day, composed to its end (after ListsChanged, what was composed until then).
    const DaySchedule& Schedule() const;

    // An item of the lists the day is composed from changed or is about to go: the view
    // composes nothing more from them and keeps what it has until it is given the day anew.
    void ListsChanged();

    // Lines of the day are not in the document yet.
    bool HasMore() const;
    // Puts the rest of the day into the document (the view stays where it is).
    void FillAll();

    // The lines put in when the view is filled, and each time the user scrolls near the end.
    static constexpr int FirstLines = 100;
    static constexpr int LinesPerPart = 300;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    DayScheduleComposer& composer() const;
    void fill();
    void fillNearView();
    void append(qsizetype to);

    mutable Builder m_build;
    mutable DayScheduleComposer m_day;
    qsizetype m_filled = 0;
    bool m_fillDue = false;
    bool m_appending = false;
};
