#pragma once

#include "tasks/Task.h"

#include <QHash>

#include <vector>

// How the Tasks page sees the task list as a one-level tree. A task whose ParentID names a main
// task (the first record with that identifier, not the task itself and not a sub-task) is a
// member of that main task's family. Every other task heads a family of its own: main tasks, and
// sub-tasks whose main task is missing, is the task itself or is another sub-task (hand-edited
// files). Such orphans are still shown as sub-tasks, indented and without a sign, but they sort
// among the main tasks by their own values. Nothing here follows a chain of parents, so a parent
// cycle cannot loop.
class TaskFamilies {
public:
    struct Entry {
        int family = -1;     // list index of the family's head (the entry's own index for a head)
        bool member = false; // a sub-task shown under its main task
        int members = 0;     // for a head: how many members its family has
    };

    TaskFamilies() = default;
    explicit TaskFamilies(const TTaskList& list) { Build(list); }
    void Build(const TTaskList& list);

    int Count() const { return int(m_entries.size()); }
    const Entry& At(int index) const { return m_entries[std::size_t(index)]; }
    // The list indexes of the family's members, in list order.
    std::vector<int> Members(const TTaskList& list, int head) const;
    // The list index of a record, or -1.
    int IndexOf(const TTask* task) const { return m_index.value(task, -1); }
    // The list index of the record that heads the family of the record at index.
    int HeadOf(int index) const { return m_entries[std::size_t(index)].family; }

private:
    std::vector<Entry> m_entries;
    QHash<const TTask*, int> m_index;
};

// Whether the list shows the record at index: a member of a closed main task is hidden, and
// with omitSubTasks every task with a ParentID is.
bool TaskRowShown(const TTaskList& list, const TaskFamilies& families, int index,
                  bool omitSubTasks);

// The Tasks page's order of two records of the list, given as list indexes, for a sort state
// (signed 1-based column: 1 Name, 2 Priority, 3 Complete, 4 Remaining, 5 Due date,
// 6 Department, 7 In charge; the sign is the direction). Negative when a comes first.
//
// Families are ordered by their heads' values; a main task always comes directly before its
// own sub-tasks, in both directions; sub-tasks are ordered by their own values within the
// family. Texts compare case-sensitively by character code. Equal values keep the list order
// when ascending and reverse it when descending, so two rows never compare equal and the order
// is the same however the rows arrive. A column outside 1 to 7 keeps the list order.
int CompareTaskRows(const TTaskList& list, const TaskFamilies& families, int a, int b,
                    int sortState);
