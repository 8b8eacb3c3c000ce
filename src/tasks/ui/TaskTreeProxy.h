#pragma once

#include <QSortFilterProxyModel>

#include <functional>

class ItemListModelBase;
class TaskFamilyCache;

// The Tasks page's rows over the task model: the sub-tasks of closed main tasks left out (or
// every sub-task, for printing all tasks), in the page's order (CompareTaskRows) for one signed
// sort state. The rows follow every change of the store; a burst of changes (an editor's main
// task and its sub-tasks) is sorted once, when control returns to the event loop, unless the
// page asks for its refresh first.
class TaskTreeProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    // sortGate, when given, is asked before the rows are sorted for a change of the store or
    // for the first time: false puts the sort off (the page is in the back and refreshes its
    // list when it is shown again).
    TaskTreeProxy(ItemListModelBase* source, TaskFamilyCache& families, QObject* parent = nullptr,
                  std::function<bool()> sortGate = {});

    int SortState() const { return m_state; }
    bool OmitsSubTasks() const { return m_omit; }
    // Filters and sorts the rows again for this state.
    void Refresh(int sortState, bool omitSubTasks);

    // The model's row behind a row of this one, and back; -1 for none.
    int SourceRow(int row) const;
    int RowOfSource(int sourceRow) const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    void storeChanged();

    ItemListModelBase* m_source;
    TaskFamilyCache& m_families;
    std::function<bool()> m_gate;
    int m_state = 1;
    bool m_omit = false;
    bool m_pending = false;
};
