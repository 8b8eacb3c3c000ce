/*
 * Tree list for the Tasks page. After a left press within 20 pixels of the left edge of a
 * first-column cell, it lets the tree handle the press and then reports the row's first-column
 * index.
 */
#include "tasks/ui/TTaskListView.h"

#include <QHeaderView>
#include <QMouseEvent>

TTaskListView::TTaskListView(QWidget* parent) : TItemListView(parent) {}

void TTaskListView::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const QModelIndex index = indexAt(at);
    // The sign is drawn first in the name cell, after the cell's small margin.
    if (event->button() == Qt::LeftButton && index.isValid() &&
        header()->logicalIndexAt(at.x()) == 0) {
        const int x = at.x() - visualRect(index).left();
        if (x >= 0 && x <= StateAreaWidth + 4) {
            // The base class handles the press first, so its own selection work is done before the
            // signal's handler rebuilds the list.
            QTreeView::mousePressEvent(event);
            emit StateAreaPressed(index.sibling(index.row(), 0));
            return;
        }
    }
    QTreeView::mousePressEvent(event);
}
