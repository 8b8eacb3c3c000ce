/*
 * Sorts an ItemListModel's rows for a page by a signed column state and maps rows between the two
 * models; it sorts again only when the source announces a store change and the gate, if set,
 * allows it.
 */
#include "pages/ui/ItemListModel.h"

ItemSortProxy::ItemSortProxy(ItemListModelBase* source, QObject* parent)
    : QSortFilterProxyModel(parent), m_source(source) {
    // Sorted again when the store announces a change, not when a cell is refreshed on its own.
    setDynamicSortFilter(false);
    setSourceModel(source);
    connect(source, &ItemListModelBase::StoreChanged, this, &ItemSortProxy::resort);
}

void ItemSortProxy::SetSortState(int state) {
    m_state = state;
    // For example, state -3 gives column 2 in descending order, while state 0 gives column -1 and
    // keeps the list's own order.
    const int column = qAbs(state) - 1;
    if (column < 0 || column >= m_source->columnCount())
        sort(-1);
    else
        sort(column, state > 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
}

int ItemSortProxy::SourceRow(int row) const {
    return mapToSource(index(row, 0)).row();
}

int ItemSortProxy::RowOfSource(int sourceRow) const {
    return mapFromSource(m_source->index(sourceRow, 0)).row();
}

bool ItemSortProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    return m_source->RowLessThan(left.row(), right.row(), left.column());
}

void ItemSortProxy::resort() {
    if (m_gate && !m_gate())
        return;
    // A column of -1 means the list's own order, so there is nothing to sort again.
    if (sortColumn() >= 0)
        sort(sortColumn(), sortOrder());
}
