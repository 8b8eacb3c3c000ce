#include "notes/ui/NoteColumns.h"

#include "notes/CompareNotes.h"
#include "notes/NoteTexts.h"

int NoteColumns::ColumnCount() const {
    return NoteColumnCount;
}

QString NoteColumns::Caption(int column) const {
    return NoteColumnCaption(column);
}

QString NoteColumns::Text(const TNotes& note, int column) const {
    return NoteColumnText(note, column);
}

QVariant NoteColumns::Data(const TNotes& note, int column, int role) const {
    if (role == Qt::DecorationRole && column == NoteName) {
        const int image = NoteImageIndex(note.Importance);
        if (image >= 0 && image < m_images.size())
            return m_images[image];
    }
    return {};
}

Qt::ItemFlags NoteColumns::Flags(const TNotes&) const {
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

// CompareNotes never calls two notes equal; one goes first only when the comparison says so
// both ways round, so that notes with equal keys keep the list's order.
bool NoteColumns::LessThan(const TNotes& a, const QString&, const TNotes& b, const QString&,
                           int column) const {
    return CompareNotes(&a, &b, column + 1) < 0 && CompareNotes(&b, &a, column + 1) > 0;
}
