/*
 * A flat table model over a vector of prepared rows. MakeRow copies a record's texts, its
 * upper-cased name, its state and its picture index as they are at that moment. SetRows swaps the
 * whole vector inside a model reset, so a record changed later shows its old texts until the rows
 * are set again. SetActive and SetPictures touch only the name column's picture data and signal
 * just that. The name cell's picture is the state box beside the small picture, drawn once per
 * state and picture and cached until new pictures arrive.
 */
#include "alarms/ui/TAlarmListModel.h"

#include "alarms/AlarmTexts.h"

#include <QPainter>

TAlarmListModel::TAlarmListModel(QObject* parent) : QAbstractTableModel(parent) {}

TAlarmListModel::Row TAlarmListModel::MakeRow(TAlarm* record, const QString& id, int image) {
    Row row;
    row.record = record;
    row.id = id;
    row.texts[ColName] = record->Name;
    row.texts[ColType] = AlarmTypeWord(record->Type);
    row.texts[ColWhen] = AlarmWhenText(*record);
    row.texts[ColHow] = AlarmHowText(record->Methods);
    row.nameKey = record->Name.toUpper();
    row.active = record->Active;
    row.image = image;
    return row;
}

void TAlarmListModel::SetRows(std::vector<Row> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

const TAlarmListModel::Row* TAlarmListModel::RowAt(int row) const {
    // Any row outside the vector, such as -1 for no selection, gives nullptr.
    return row >= 0 && row < int(m_rows.size()) ? &m_rows[std::size_t(row)] : nullptr;
}

int TAlarmListModel::RowOfId(const QString& id) const {
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].id == id)
            return int(i);
    return -1;
}

void TAlarmListModel::SetActive(int row, bool active) {
    if (row < 0 || row >= int(m_rows.size()))
        return;
    // Only the row's copy of the state changes; its texts stay as MakeRow took them.
    m_rows[std::size_t(row)].active = active;
    const QModelIndex cell = index(row, ColName);
    emit dataChanged(cell, cell, {Qt::DecorationRole, Qt::AccessibleDescriptionRole});
}

void TAlarmListModel::SetPictures(const QList<QPixmap>& statePictures,
                                  const QList<QPixmap>& smallPictures) {
    m_statePictures = statePictures;
    m_smallPictures = smallPictures;
    // The cached pictures were drawn from the old ones, so all of them go.
    m_decorations.clear();
    // With no rows there is no valid range to signal.
    if (!m_rows.empty())
        emit dataChanged(index(0, ColName), index(int(m_rows.size()) - 1, ColName),
                         {Qt::DecorationRole});
}

QPixmap TAlarmListModel::decoration(bool active, int image) const {
    // For example, an active alarm with picture 2 gives key 100 + 2 + 1 = 103, and an inactive one
    // with no picture (-1) gives 0.
    const int key = (active ? 100 : 0) + image + 1;
    auto found = m_decorations.constFind(key);
    if (found != m_decorations.constEnd())
        return found.value();
    QPixmap picture(DecorationSize());
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    const int state = active ? 1 : 0;
    // A missing state or small picture leaves that part transparent instead of indexing past the
    // list.
    if (state < m_statePictures.size())
        p.drawPixmap(QRect(0, 0, StateWidth, StateWidth), m_statePictures[state]);
    if (image >= 0 && image < m_smallPictures.size())
        p.drawPixmap(QRect(StateWidth + PictureGap, 0, StateWidth, StateWidth),
                     m_smallPictures[image]);
    // Painting ends before the pixmap is stored and returned.
    p.end();
    m_decorations.insert(key, picture);
    return picture;
}

int TAlarmListModel::rowCount(const QModelIndex& parent) const {
    // In a flat table only the invisible root has rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TAlarmListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TAlarmListModel::data(const QModelIndex& index, int role) const {
    const Row* row = RowAt(index.row());
    if (!row || index.column() < 0 || index.column() >= ColumnCount)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return row->texts[index.column()];
    case SortKeyRole:
        // The name sorts by its upper-case form, so letter case does not change the order. Other
        // columns sort by their shown text.
        return index.column() == ColName ? row->nameKey : row->texts[index.column()];
    case Qt::DecorationRole:
        if (index.column() == ColName)
            return decoration(row->active, row->image);
        return {};
    case Qt::AccessibleDescriptionRole:
        // Screen readers hear the state the check box picture shows.
        if (index.column() == ColName)
            return row->active ? QStringLiteral("enabled") : QStringLiteral("disabled");
        return {};
    default:
        return {};
    }
}

QVariant TAlarmListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char* const titles[] = {"Name", "Type", "When", "How"};
    // A section past the four titles gives an empty value instead of reading past the array.
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(titles[section])
                                                 : QVariant();
}
