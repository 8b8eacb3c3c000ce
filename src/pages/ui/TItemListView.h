#pragma once

#include <QTreeView>

// A page's list of items: one selected row at a time, whole rows, no editing in place, the
// selection still marked while the focus is elsewhere. F2, Enter and Delete act when they are
// released after being pressed on the list itself (the release of a key pressed in a dialog that
// has just closed does nothing here).
class TItemListView : public QTreeView {
    Q_OBJECT
public:
    explicit TItemListView(QWidget* parent = nullptr);

signals:
    void KeyUp(int key);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    static bool isCommandKey(int key);
    int m_pressedKey = 0;
};
