/*
 * Holds one Row for each occurrence passed to Refill, with its six column texts made up front and
 * a flag for whether its appointment has a reminder. The model serves these rows to the view
 * through rowCount, data and headerData. Refill rebuilds everything inside a model reset and
 * shares time and date texts between rows through a Formats cache. ItemSortProxy orders the rows
 * by calling RowLessThan. Rows point at appointment records the model does not own, so DropRecord
 * must run before such a record goes.
 */
#include "appointments/ui/AppointmentRowModel.h"

#include "alarms/ScheduleRule.h"
#include "appointments/AppointmentFile.h"
#include "appointments/AppointmentTexts.h"

#include <QLocale>

AppointmentRowModel::AppointmentRowModel(QObject* parent) : ItemListModelBase(parent) {}

void AppointmentRowModel::Refill(std::vector<AppointmentRow> rows, bool allView,
                                 const QSet<QString>& reminderIds) {
    // The reset brackets the clearing and refilling, so views never read m_rows while it is half
    // built.
    beginResetModel();
    m_allView = allView;
    m_rows.clear();
    m_rows.reserve(rows.size());
    // A new Formats is made for each refill, so the system locale is read once per refill. Its
    // caches last only for this loop, and a locale change shows at the next refill.
    Formats formats;
    formats.locale = QLocale::system();
    formats.time = AppointmentTimeFormat(formats.locale);
    formats.date = formats.locale.dateFormat(QLocale::ShortFormat);
    for (const AppointmentRow& row : rows) {
        Row made;
        made.row = row;
        makeTexts(made, formats);
        // Both sides are in upper case, so an appointment identifier "ab12" matches the reminder
        // identifier "AB12".
        made.reminder = reminderIds.contains(row.record->UniqueID.toUpper());
        m_rows.push_back(std::move(made));
    }
    endResetModel();
    // The caller sorts the new rows (ItemSortProxy::SetSortState): one sort per refill.
    emit headerDataChanged(Qt::Horizontal, 0, 0);
}

// Indexes the 1440-slot cache by minute of day. For example, a moment with fraction 0.75 gives
// 64,800,000 ms, which is minute 1080 and shows as 18:00. The % 1440 keeps the index inside the
// cache.
const QString& AppointmentRowModel::Formats::timeText(TDateTime moment) {
    // Occurrences fall on whole minutes.
    const int minute = int((ToMsecs(FractionOf(moment)) / kMsecsPerMinute) % 1440);
    QString& text = times[std::size_t(minute)];
    // A null string marks a slot not yet made, so each minute is formatted at most once per
    // refill.
    if (text.isNull())
        text = locale.toString(QTime(minute / 60, minute % 60), time);
    return text;
}

// The key is the whole day number, so every row on one date shares a single formatted text.
const QString& AppointmentRowModel::Formats::dateText(TDateTime moment) {
    const qint64 day = qint64(DateOf(moment));
    auto found = dates.find(day);
    if (found == dates.end())
        found = dates.insert(day, locale.toString(ToQDate(moment), date));
    return *found;
}

void AppointmentRowModel::makeTexts(Row& row, Formats& formats) const {
    const TAppointment& a = *row.row.record;
    const TDateTime o = row.row.occurrence;
    // An occurrence of 0 means there is none, so the Time and To cells stay empty.
    if (o != 0) {
        row.texts[ColTime] = m_allView
                                 ? formats.dateText(o) + QStringLiteral(", ") + formats.timeText(o)
                                 : formats.timeText(o);
        // To is the end's time of day only. For example, 09:00 plus a Length of 0.0625 day shows
        // 10:30.
        if (HasAppointmentLength(a.Length))
            row.texts[ColTo] = formats.timeText(o + a.Length);
    }
    row.texts[ColName] = a.Name;
    row.texts[ColType] = AppointmentKindText(a.Type);
    row.texts[ColWith] = a.WithWho;
    row.texts[ColWhere] = a.Where;
}

// row is a source row in Refill's order, not a proxy row. Any out-of-range row gives nullptr.
TAppointment* AppointmentRowModel::Record(int row) const {
    return row >= 0 && row < int(m_rows.size()) ? m_rows[std::size_t(row)].row.record : nullptr;
}

TDateTime AppointmentRowModel::Occurrence(int row) const {
    return row >= 0 && row < int(m_rows.size()) ? m_rows[std::size_t(row)].row.occurrence : 0;
}

// Searches linearly and returns the first match. Callers map the result to a view row through
// SortedRows->RowOfSource.
int AppointmentRowModel::RowOf(const TAppointment* record) const {
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].row.record == record)
            return int(i);
    return -1;
}

void AppointmentRowModel::DropRecord(const TAppointment* record) {
    // Walks backwards so that erasing a row does not shift rows not yet visited. Each removal is
    // signalled on its own so the proxy stays in step.
    for (int i = int(m_rows.size()) - 1; i >= 0; --i) {
        if (m_rows[std::size_t(i)].row.record != record)
            continue;
        beginRemoveRows({}, i, i);
        m_rows.erase(m_rows.begin() + i);
        endRemoveRows();
    }
}

void AppointmentRowModel::SetReminderPicture(const QPixmap& picture) {
    m_reminderPicture = picture;
    // Only column 0 draws the picture, so only that column's decoration is signalled as changed.
    if (!m_rows.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::DecorationRole});
}

void AppointmentRowModel::UpdateReminders(const QSet<QString>& reminderIds) {
    for (Row& row : m_rows)
        row.reminder = reminderIds.contains(row.row.record->UniqueID.toUpper());
    if (!m_rows.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::DecorationRole});
}

bool AppointmentRowModel::RowLessThan(int left, int right, int column) const {
    // Indices outside the rows and equal keys both give false, which leaves such rows in their
    // current order.
    if (left < 0 || right < 0 || left >= int(m_rows.size()) || right >= int(m_rows.size()))
        return false;
    const Row& a = m_rows[std::size_t(left)];
    const Row& b = m_rows[std::size_t(right)];
    switch (column) {
    case ColTime:
        // The moments themselves: the same order as their fixed-point texts, without making
        // a text per row.
        return a.row.occurrence < b.row.occurrence;
    case ColName:
    case ColType:
    case ColWith:
    case ColWhere:
        // Character by character, letter case counting.
        return a.texts[column] < b.texts[column];
    default:
        return false; // "To" has no key: the rows keep their order
    }
}

int AppointmentRowModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int AppointmentRowModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : AppointmentColumnCount;
}

QVariant AppointmentRowModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(m_rows.size()) || index.column() < 0 ||
        index.column() >= AppointmentColumnCount)
        return {};
    const Row& row = m_rows[std::size_t(index.row())];
    if (role == Qt::DisplayRole)
        return row.texts[index.column()];
    // The picture goes only in the Time column. A reminder row shows nothing while no picture is
    // set.
    if (role == Qt::DecorationRole && index.column() == ColTime && row.reminder &&
        !m_reminderPicture.isNull())
        return m_reminderPicture;
    return {};
}

QVariant AppointmentRowModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // The caption depends on the view, because the all view's Time column also carries the date.
    return AppointmentColumnCaption(section, m_allView);
}
