#pragma once

#include "schedule/BuildDaySchedule.h"

#include <memory>

// A day's schedule composed a few lines at a time, in order, for a view that shows only the top
// of a day that may run to tens of thousands of lines: a group's items are found and ordered
// when the composition reaches the group, and each item becomes its line when it is asked for.
// Composed to the end it is exactly what BuildDaySchedule builds.
//
// It reads the lists as it goes: whoever holds it stops composing (Freeze) before an item of
// the lists may be changed or deleted.
class DayScheduleComposer {
public:
    // Nothing is composed yet.
    DayScheduleComposer(const ScheduleLists& lists, TDateTime date, const ScheduleGroups& shown,
                        const ScheduleFormats& formats);
    // A day composed already.
    explicit DayScheduleComposer(DaySchedule whole = DaySchedule());
    DayScheduleComposer(DayScheduleComposer&&) noexcept;
    DayScheduleComposer& operator=(DayScheduleComposer&&) noexcept;
    ~DayScheduleComposer();

    // Composes on until there are at least lines lines or the day is complete. Every line
    // there is complete: nothing is added to it later.
    void ComposeTo(qsizetype lines);
    void ComposeAll();
    // The day has no more lines to come.
    bool Done() const;
    // The lines composed so far.
    const DaySchedule& Schedule() const { return m_schedule; }
    // Ends the composition where it stands: what is composed is the whole of it, and the lists
    // are no longer read.
    void Freeze();

private:
    // One step: the first line, a group's heading, one item, or the free-day sentence. Every
    // step ends at the end of a line.
    void step();

    struct Work;
    DaySchedule m_schedule;
    std::unique_ptr<Work> m_work; // null once done
};
