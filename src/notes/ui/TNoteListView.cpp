#include "notes/ui/TNoteListView.h"

#include <QHeaderView>
#include <QKeyEvent>

TNoteListView::TNoteListView(QWidget* parent) : QTreeView(parent) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::MoveAction);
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

void TNoteListView::startDrag(Qt::DropActions) {
    if (OnStartDrag)
        OnStartDrag();
}

bool TNoteListView::isCommandKey(int key) {
    return key == Qt::Key_F2 || key == Qt::Key_Return || key == Qt::Key_Enter ||
           key == Qt::Key_Delete;
}

void TNoteListView::keyPressEvent(QKeyEvent* event) {
    if (isCommandKey(event->key())) {
        if (!event->isAutoRepeat())
            m_pressedKey = event->key();
        event->accept();
        return;
    }
    m_pressedKey = 0;
    QTreeView::keyPressEvent(event);
}

void TNoteListView::keyReleaseEvent(QKeyEvent* event) {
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
