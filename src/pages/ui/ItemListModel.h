#pragma once

#include "storage/ItemStore.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

// The columns of one kind of record as a page's list shows them.
template <class T>
class ItemColumns {
public:
    virtual ~ItemColumns() = default;

    virtual int ColumnCount() const = 0;
    virtual QString Caption(int column) const = 0;
    // A cell's text. The model keeps it until the record is announced changed.
    virtual QString Text(const T& record, int column) const = 0;
    // Any other role of a cell (its picture, an accessible text); Text is the display role.
    virtual QVariant Data(const T& record, int column, int role) const {
        Q_UNUSED(record);
        Q_UNUSED(column);
        Q_UNUSED(role);
        return {};
    }
    virtual Qt::ItemFlags Flags(const T& record) const {
        Q_UNUSED(record);
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    }
    // The kind's order for a column: true when a stands before b in ascending order, given the
    // column's two cells. By default the cells in character code order. Records that are equal
    // for it keep the order of the list.
    virtual bool LessThan(const T& a, const QString& textA, const T& b, const QString& textB,
                          int column) const {
        Q_UNUSED(a);
        Q_UNUSED(b);
        Q_UNUSED(column);
        return textA < textB;
    }
};

// What an ItemListModel is whatever its kind of record (the moc cannot read a template).
class ItemListModelBase : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The kind's order of two rows for a column.
    virtual bool RowLessThan(int left, int right, int column) const = 0;

signals:
    // The store changed the rows: a record came, went, changed, moved, or all were loaded anew.
    void StoreChanged();
};

// One row per record of a store, in the list's order, kept up to date by the store's signals:
// a page never refills it. A row stands for its record itself (the record's address, which the
// store announces before it frees a record), never for an identifier. Put an ItemSortProxy in
// front of it for the page's sort order.
template <class T>
class ItemListModel : public ItemListModelBase {
public:
    ItemListModel(ItemStore<T>& store, std::unique_ptr<ItemColumns<T>> columns,
                  QObject* parent = nullptr)
        : ItemListModelBase(parent), m_store(store), m_columns(std::move(columns)) {
        Q_ASSERT(m_columns->ColumnCount() <= kMaxCachedColumns);
        fill();
        connect(&store, &ItemStoreSignals::RecordAdded, this, [this](int index) {
            beginInsertRows({}, index, index);
            m_rows.insert(m_rows.begin() + index, Row{m_store.At(index), {}});
            endInsertRows();
            emit StoreChanged();
        });
        connect(&store, &ItemStoreSignals::RecordAboutToBeRemoved, this, [this](int index) {
            beginRemoveRows({}, index, index);
            m_rows.erase(m_rows.begin() + index);
            endRemoveRows();
        });
        connect(&store, &ItemStoreSignals::RecordRemoved, this, [this] { emit StoreChanged(); });
        connect(&store, &ItemStoreSignals::RecordChanged, this, [this](int index) {
            refreshRow(index);
            emit StoreChanged();
        });
        connect(&store, &ItemStoreSignals::RecordMoved, this, [this](int from, int to) {
            beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
            Row row = std::move(m_rows[std::size_t(from)]);
            m_rows.erase(m_rows.begin() + from);
            m_rows.insert(m_rows.begin() + to, std::move(row));
            endMoveRows();
            emit StoreChanged();
        });
        // The records go with the old list: no row may point at them meanwhile.
        connect(&store, &ItemStoreSignals::ListAboutToBeReset, this, [this] {
            beginResetModel();
            m_rows.clear();
        });
        connect(&store, &ItemStoreSignals::ListReset, this, [this] {
            fill();
            endResetModel();
            emit StoreChanged();
        });
    }

    ItemStore<T>& Store() const { return m_store; }
    const ItemColumns<T>& Columns() const { return *m_columns; }

    T* Record(int row) const {
        return row >= 0 && row < int(m_rows.size()) ? m_rows[std::size_t(row)].record : nullptr;
    }
    int RowOf(const T* record) const {
        for (std::size_t i = 0; i < m_rows.size(); ++i)
            if (m_rows[i].record == record)
                return int(i);
        return -1;
    }

    // The record's cells are read again, without a new sort: for a change the page shows at
    // once but that is not to move the row (a note's "Last read" when it is clicked).
    void RefreshRecord(const T* record) { refreshRow(RowOf(record)); }
    // Every cell again (the pictures or the colours changed).
    void RefreshAll() {
        for (Row& row : m_rows)
            row.forget();
        if (!m_rows.empty())
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }

    bool RowLessThan(int left, int right, int column) const override {
        const T* a = Record(left);
        const T* b = Record(right);
        if (!a || !b || column < 0 || column >= m_columns->ColumnCount())
            return false;
        return m_columns->LessThan(*a, text(left, column), *b, text(right, column), column);
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : m_columns->ColumnCount();
    }
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override {
        const T* record = Record(index.row());
        if (!record || index.column() < 0 || index.column() >= m_columns->ColumnCount())
            return {};
        if (role == Qt::DisplayRole)
            return text(index.row(), index.column());
        return m_columns->Data(*record, index.column(), role);
    }
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
            section >= m_columns->ColumnCount())
            return {};
        return m_columns->Caption(section);
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        const T* record = Record(index.row());
        return record ? m_columns->Flags(*record) : Qt::NoItemFlags;
    }

private:
    // A cell's text is made when it is first asked for: a sort by one column, or the rows the
    // view shows, need no others (the texts of a long list's every cell are slow to make).
    struct Row {
        T* record = nullptr;
        mutable QStringList texts; // by column; sized when the first one is made
        mutable quint64 made = 0;  // a bit per column whose text is in texts

        void forget() {
            texts.clear();
            made = 0;
        }
    };
    static constexpr int kMaxCachedColumns = 64;

    void fill() {
        m_rows.clear();
        m_rows.reserve(std::size_t(m_store.Count()));
        for (int i = 0; i < m_store.Count(); ++i)
            m_rows.push_back(Row{m_store.At(i), {}});
    }
    void refreshRow(int row) {
        if (row < 0 || row >= int(m_rows.size()))
            return;
        m_rows[std::size_t(row)].forget();
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    }
    const QString& text(int row, int column) const {
        const Row& r = m_rows[std::size_t(row)];
        const quint64 bit = quint64(1) << column;
        if (!(r.made & bit)) {
            if (r.texts.isEmpty())
                r.texts.resize(m_columns->ColumnCount());
            r.texts[column] = m_columns->Text(*r.record, column);
            r.made |= bit;
        }
        return std::as_const(r.texts)[column];
    }

    ItemStore<T>& m_store;
    std::unique_ptr<ItemColumns<T>> m_columns;
    std::vector<Row> m_rows;
};

// A page's order over an ItemListModel: one signed number, as the pages keep it, whose absolute
// value is the 1-based column and whose sign is the direction; 0 (or a column the list does not
// have) leaves the list's own order. The order follows every change the store announces; a cell
// refreshed without one leaves its row where it is.
class ItemSortProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit ItemSortProxy(ItemListModelBase* source, QObject* parent = nullptr);

    int SortState() const { return m_state; }
    void SetSortState(int state);
    // Asked before the order follows a change of the store: false puts the sort off (the page
    // is in the back and sorts when it is shown again).
    void SetSortGate(std::function<bool()> gate) { m_gate = std::move(gate); }
    // The model's row behind a row of this one, and back; -1 for none.
    int SourceRow(int row) const;
    int RowOfSource(int sourceRow) const;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    void resort();

    ItemListModelBase* m_source;
    int m_state = 0;
    std::function<bool()> m_gate;
};
