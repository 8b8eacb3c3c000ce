#pragma once

#include "notes/Note.h"
#include "pages/ui/ItemListModel.h"

#include <QList>
#include <QPixmap>

// The Notes page's five columns: Name (with the importance picture), Priority, Date entered,
// Last modified and Last read, sorted as CompareNotes orders them. Rows can be dragged out as
// note files.
class NoteColumns : public ItemColumns<TNotes> {
public:
    // The importance pictures: 0 Important, 1 Normal, 2 Low.
    void SetImages(const QList<QPixmap>& images) { m_images = images; }

    int ColumnCount() const override;
    QString Caption(int column) const override;
    QString Text(const TNotes& note, int column) const override;
    QVariant Data(const TNotes& note, int column, int role) const override;
    Qt::ItemFlags Flags(const TNotes& note) const override;
    bool LessThan(const TNotes& a, const QString& textA, const TNotes& b, const QString& textB,
                  int column) const override;

private:
    QList<QPixmap> m_images;
};

using NoteListModel = ItemListModel<TNotes>;
