#pragma once

#include "notes/Note.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPixmap>

#include <vector>

// The Notes page's rows: one per note, in display order, each carrying its record. The five
// columns are Name (with the importance picture), Priority, Date entered, Last modified and
// Last read. The records belong to the note list; the model only points at them.
class TNoteListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TNoteListModel(QObject* parent = nullptr);

    // Replaces every row.
    void SetRows(std::vector<TNotes*> rows);
    TNotes* Record(int row) const;
    int RowOf(const TNotes* note) const;
    const std::vector<TNotes*>& Rows() const { return m_rows; }
    // A record's cells changed.
    void RecordChanged(int row);

    // The importance pictures: 0 Important, 1 Normal, 2 Low.
    void SetImages(const QList<QPixmap>& images);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    std::vector<TNotes*> m_rows;
    QList<QPixmap> m_images;
};
