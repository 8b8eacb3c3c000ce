/*
 * A table model over note records it does not own. SetRows swaps in a whole new row order under a
 * model reset. The view reads cells through data(), which turns a row into its record and asks the
 * note text helpers for each column's text or the importance picture. After a record or the
 * pictures change, RecordChanged or SetImages tells the view to repaint.
 */
#include "notes/ui/TNoteListModel.h"

#include "notes/NoteTexts.h"

#include <algorithm>

TNoteListModel::TNoteListModel(QObject* parent) : QAbstractTableModel(parent) {}

void TNoteListModel::SetRows(std::vector<TNotes*> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

TNotes* TNoteListModel::Record(int row) const {
    // A row outside the list, including the -1 of an invalid index, gives nullptr, which data()
    // answers with an empty value.
    return row >= 0 && row < int(m_rows.size()) ? m_rows[std::size_t(row)] : nullptr;
}

int TNoteListModel::RowOf(const TNotes* note) const {
    const auto found = std::find(m_rows.begin(), m_rows.end(), note);
    // Linear search by pointer; -1 when the record has no row.
    return found == m_rows.end() ? -1 : int(found - m_rows.begin());
}

void TNoteListModel::RecordChanged(int row) {
    if (row >= 0 && row < int(m_rows.size()))
        emit dataChanged(index(row, 0), index(row, NoteColumnCount - 1));
}

void TNoteListModel::SetImages(const QList<QPixmap>& images) {
    m_images = images;
    // Only column 0 shows pictures, so only that column and only the decoration role are reported
    // as changed.
    if (!m_rows.empty())
        emit dataChanged(index(0, 0), index(int(m_rows.size()) - 1, 0), {Qt::DecorationRole});
}

int TNoteListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TNoteListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : NoteColumnCount;
}

QVariant TNoteListModel::data(const QModelIndex& index, int role) const {
    const TNotes* note = Record(index.row());
    if (!note)
        return QVariant();
    if (role == Qt::DisplayRole)
        return NoteColumnText(*note, index.column());
    if (role == Qt::DecorationRole && index.column() == NoteName) {
        const int image = NoteImageIndex(note->Importance);
        if (image >= 0 && image < m_images.size())
            return m_images[image];
    }
    return QVariant();
}

QVariant TNoteListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return NoteColumnCaption(section);
    return QVariant();
}

Qt::ItemFlags TNoteListModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Rows can be dragged out as note files.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}
