#pragma once

#include "alarms/Alarm.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPixmap>

#include <vector>

// The rows of the Alarms page's list: Name, Type, When and How, with the state check box and the
// alarm's picture in front of the name. The texts are taken when the rows are set; the list is
// refilled after every change of the alarms, as the page always does.
class TAlarmListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColName, ColType, ColWhen, ColHow, ColumnCount };
    // The sort key of a row for a column (the name upper-cased), for the page's sort.
    static constexpr int SortKeyRole = Qt::UserRole + 1;

    struct Row {
        TAlarm* record = nullptr;
        QString id;
        QString texts[ColumnCount];
        QString nameKey; // the name in upper case
        bool active = false;
        int image = -1; // index into the small pictures; -1 none
    };

    explicit TAlarmListModel(QObject* parent = nullptr);

    // A row for the record as it is now; image as the page chose it.
    static Row MakeRow(TAlarm* record, const QString& id, int image);
    void SetRows(std::vector<Row> rows);
    const Row* RowAt(int row) const;
    int RowOfId(const QString& id) const;
    // Changes the check box of a row (the record itself is the page's business).
    void SetActive(int row, bool active);

    // The state pictures (unchecked, checked) and the small pictures, as the main window has
    // them on the list's background.
    void SetPictures(const QList<QPixmap>& statePictures, const QList<QPixmap>& smallPictures);
    // Where the check box lies inside the picture at the start of a name cell.
    static constexpr int StateWidth = 16;
    static constexpr int PictureGap = 2;
    static QSize DecorationSize() { return QSize(2 * StateWidth + PictureGap, StateWidth); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    QPixmap decoration(bool active, int image) const;

    std::vector<Row> m_rows;
    QList<QPixmap> m_statePictures;
    QList<QPixmap> m_smallPictures;
    mutable QHash<int, QPixmap> m_decorations; // by active * 100 + image + 1
};
