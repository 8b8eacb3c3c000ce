/*
 * Groups a task list into one-level families, then orders and filters the Tasks page's rows by
 * them. Build must run on the current list before Members, TaskRowShown or CompareTaskRows use its
 * entries, because all of them index entries by list position.
 */
#include "tasks/TaskFamilies.h"

#include "tasks/WorkRemaining.h"

namespace {

// Reduces QString::compare's arbitrary magnitude to -1, 0 or 1, so multiplying by the direction
// gives a clean result.
int sign(int value) {
    return (value > 0) - (value < 0);
}

template <class V>
int compareValues(const V& a, const V& b) {
    return (a > b) - (a < b);
}

// The two records' values for a column, compared: negative when a's is smaller.
int compareKeys(const TTask& a, const TTask& b, int column) {
    switch (column) {
    case 1:
        return sign(a.Name.compare(b.Name, Qt::CaseSensitive));
    case 2:
        return compareValues(a.Priority, b.Priority);
    case 3:
        return compareValues(a.Completed, b.Completed);
    case 4:
        return compareValues(WorkRemainingHours(a), WorkRemainingHours(b));
    case 5:
        return compareValues(a.DueDate, b.DueDate);
    case 6:
        return sign(a.Category.compare(b.Category, Qt::CaseSensitive));
    case 7:
        return sign(a.InCharge.compare(b.InCharge, Qt::CaseSensitive));
    default:
        return 0;
    }
}

} // namespace

void TaskFamilies::Build(const TTaskList& list) {
    const int count = list.count();
    m_entries.assign(std::size_t(count), Entry{});
    // The first record of each identifier, as a lookup by identifier finds it.
    QHash<QString, int> first;
    first.reserve(count);
    m_index.clear();
    m_index.reserve(count);
    for (int i = 0; i < count; ++i) {
        // Identifiers match regardless of letter case; among duplicates, only the first record
        // counts as a possible parent.
        const QString key = list.idAt(i).toUpper();
        if (!first.contains(key))
            first.insert(key, i);
        // Holds the records' addresses as of this call, for IndexOf.
        m_index.insert(&list.at(i), i);
    }

    for (int i = 0; i < count; ++i) {
        Entry& entry = m_entries[std::size_t(i)];
        entry.family = i;
        const TTask& task = list.at(i);
        if (task.ParentID.isEmpty())
            continue;
        const int parent = first.value(task.ParentID.toUpper(), -1);
        // Example: for A, B (parent A) and C (parent B), B joins family 0, but C names a sub-task
        // and heads its own family; A's members is then 1.
        if (parent < 0 || parent == i || !list.at(parent).ParentID.isEmpty())
            continue; // an orphan heads its own family
        entry.family = parent;
        entry.member = true;
    }
    for (const Entry& entry : m_entries)
        if (entry.member)
            ++m_entries[std::size_t(entry.family)].members;
}

std::vector<int> TaskFamilies::Members(const TTaskList& list, int head) const {
    std::vector<int> members;
    if (head < 0 || head >= Count() || At(head).members == 0)
        return members;
    // In the order of the head's SubTasks first, then any others in list order.
    std::vector<bool> taken(m_entries.size(), false);
    const TTask& main = list.at(head);
    for (const QString& id : main.SubTasks) {
        for (int i = 0; i < Count(); ++i) {
            if (!taken[std::size_t(i)] && At(i).member && At(i).family == head &&
                list.idAt(i).compare(id, Qt::CaseInsensitive) == 0) {
                taken[std::size_t(i)] = true;
                members.push_back(i);
                break;
            }
        }
    }
    for (int i = 0; i < Count(); ++i)
        if (!taken[std::size_t(i)] && At(i).member && At(i).family == head)
            members.push_back(i);
    return members;
}

bool TaskRowShown(const TTaskList& list, const TaskFamilies& families, int index,
                  bool omitSubTasks) {
    const TTask& task = list.at(index);
    if (task.ParentID.isEmpty())
        return true;
    if (omitSubTasks)
        return false;
    const TaskFamilies::Entry& entry = families.At(index);
    // An orphan is not a member, so it shows whenever sub-tasks are not omitted, whatever its
    // named parent's Expanded says.
    return !entry.member || list.at(entry.family).Expanded;
}

int CompareTaskRows(const TTaskList& list, const TaskFamilies& families, int a, int b,
                    int sortState) {
    if (a == b)
        return 0;
    const int column = qAbs(sortState);
    const int direction = sortState < 0 ? -1 : 1;
    if (column < 1 || column > 7)
        return compareValues(a, b);

    const TaskFamilies::Entry& ea = families.At(a);
    const TaskFamilies::Entry& eb = families.At(b);
    if (ea.family != eb.family) {
        int r = compareKeys(list.at(ea.family), list.at(eb.family), column);
        // Two families whose heads tie are ordered by head index, which the direction then
        // reverses.
        if (r == 0)
            r = compareValues(ea.family, eb.family);
        return direction * r;
    }
    // The same family: its main task first, then its members by their own values.
    if (!ea.member)
        return -1;
    if (!eb.member)
        return 1;
    int r = compareKeys(list.at(a), list.at(b), column);
    if (r == 0)
        r = compareValues(a, b);
    return direction * r;
}
