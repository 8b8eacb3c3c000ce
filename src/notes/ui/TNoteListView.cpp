/*
 * Makes the notes list drag-only and hands the start of each drag to the OnStartDrag callback.
 */
#include "notes/ui/TNoteListView.h"

TNoteListView::TNoteListView(QWidget* parent) : TItemListView(parent) {
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::MoveAction);
}

void TNoteListView::startDrag(Qt::DropActions) {
    if (OnStartDrag)
        OnStartDrag();
}
