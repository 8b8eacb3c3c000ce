/*
 * Filters and orders the task model's rows using the family cache and the task-row helpers. It
 * keeps the last sort state and omit flag for later refreshes. A store change schedules one
 * refresh on the event loop, and the gate can put that refresh off.
 */
#include "tasks/ui/TaskTreeProxy.h"

#include "pages/ui/ItemListModel.h"
#include "tasks/ui/TaskFamilyCache.h"

#include <QTimer>

TaskTreeProxy::TaskTreeProxy(ItemListModelBase* source, TaskFamilyCache& families, QObject* parent,
                             std::function<bool()> sortGate)
    : QSortFilterProxyModel(parent), m_source(source), m_families(families),
      m_gate(std::move(sortGate)) {
    // Dynamic sorting is off, so rows move only when Refresh runs, not on every model change.
    setDynamicSortFilter(false);
    setSourceModel(source);
    connect(source, &ItemListModelBase::StoreChanged, this, &TaskTreeProxy::storeChanged);
    if (!m_gate || m_gate())
        Refresh(m_state, m_omit);
}

void TaskTreeProxy::Refresh(int sortState, bool omitSubTasks) {
    m_pending = false;
    m_state = sortState;
    m_omit = omitSubTasks;
    invalidateRowsFilter();
    // The direction is part of the comparison: a main task heads its family either way.
    sort(0, Qt::AscendingOrder);
}

void TaskTreeProxy::storeChanged() {
    if (m_pending)
        return;
    m_pending = true;
    // All the changes in one pass share this timer. A Refresh run before the timer fires clears
    // m_pending, so the deferred refresh then does nothing.
    QTimer::singleShot(0, this, [this] {
        if (!m_pending)
            return;
        m_pending = false;
        if (!m_gate || m_gate())
            Refresh(m_state, m_omit);
    });
}

int TaskTreeProxy::SourceRow(int row) const {
    return mapToSource(index(row, 0)).row();
}

int TaskTreeProxy::RowOfSource(int sourceRow) const {
    return mapFromSource(m_source->index(sourceRow, 0)).row();
}

// The model's rows stand in the store's order, so a source row is the record's list index.
bool TaskTreeProxy::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    const TaskFamilies& families = m_families.Families();
    // Rows the tree does not know yet are shown rather than hidden.
    if (sourceRow < 0 || sourceRow >= families.Count())
        return true;
    return TaskRowShown(m_families.Store().List(), families, sourceRow, m_omit);
}

bool TaskTreeProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const TaskFamilies& families = m_families.Families();
    const int count = families.Count();
    // Rows beyond the tree's count keep their model order.
    if (left.row() >= count || right.row() >= count)
        return left.row() < right.row();
    return CompareTaskRows(m_families.Store().List(), families, left.row(), right.row(), m_state) <
           0;
}
