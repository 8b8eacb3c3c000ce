/*
 * Sets up a read-only list view with single whole-row selection that reports F2, Enter and Delete
 * through KeyUp when they are released. keyPressEvent records the first press of such a key and
 * swallows it; keyReleaseEvent emits KeyUp only when the released key matches that record.
 */
#include "pages/ui/TItemListView.h"

#include <QHeaderView>
#include <QKeyEvent>

TItemListView::TItemListView(QWidget* parent) : QTreeView(parent) {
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
    // The inactive highlight colours are copied from the active ones, so the selected row looks
    // the same while the focus is elsewhere.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(palette);
}

bool TItemListView::isCommandKey(int key) {
    return key == Qt::Key_F2 || key == Qt::Key_Return || key == Qt::Key_Enter ||
           key == Qt::Key_Delete;
}

void TItemListView::keyPressEvent(QKeyEvent* event) {
    if (isCommandKey(event->key())) {
        // An auto-repeated press keeps the first recorded key instead of setting it again.
        if (!event->isAutoRepeat())
            m_pressedKey = event->key();
        event->accept();
        return;
    }
    // Any other key clears the record: pressing Enter, then Down, then releasing Enter emits
    // nothing.
    m_pressedKey = 0;
    QTreeView::keyPressEvent(event);
}

void TItemListView::keyReleaseEvent(QKeyEvent* event) {
    const int key = event->key();
    if (event->isAutoRepeat() || !isCommandKey(key)) {
        QTreeView::keyReleaseEvent(event);
        return;
    }
    event->accept();
    // A release with no matching press on this view, such as a key first pressed in a dialog that
    // has since closed, is swallowed without a signal.
    if (key != m_pressedKey)
        return;
    m_pressedKey = 0;
    emit KeyUp(key);
}
