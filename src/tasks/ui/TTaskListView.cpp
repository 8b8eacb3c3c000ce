#include "tasks/ui/TTaskListView.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

TTaskListView::TTaskListView(QWidget* parent) : QTreeView(parent) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    header()->setSectionsClickable(true);
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    // The selected row stays marked while the focus is elsewhere.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(palette);
}

void TTaskListView::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const QModelIndex index = indexAt(at);
    // The sign is drawn first in the name cell, after the cell's small margin.
    if (event->button() == Qt::LeftButton && index.isValid() &&
        header()->logicalIndexAt(at.x()) == 0) {
        const int x = at.x() - visualRect(index).left();
        if (x >= 0 && x <= StateAreaWidth + 4) {
            QTreeView::mousePressEvent(event);
            emit StateAreaPressed(index.sibling(index.row(), 0));
            return;
        }
    }
    QTreeView::mousePressEvent(event);
}

bool TTaskListView::isCommandKey(int key) {
    return key == Qt::Key_F2 || key == Qt::Key_Return || key == Qt::Key_Enter ||
           key == Qt::Key_Delete;
}

void TTaskListView::keyPressEvent(QKeyEvent* event) {
    if (isCommandKey(event->key())) {
        if (!event->isAutoRepeat())
            m_pressedKey = event->key();
        event->accept();
        return;
    }
    m_pressedKey = 0;
    QTreeView::keyPressEvent(event);
}

void TTaskListView::keyReleaseEvent(QKeyEvent* event) {
    const int key = event->key();
    if (event->isAutoRepeat() || !isCommandKey(key)) {
        QTreeView::keyReleaseEvent(event);
        return;
    }
    event->accept();
    if (key != m_pressedKey)
        return;
    m_pressedKey = 0;
    emit KeyUp(key);
}
