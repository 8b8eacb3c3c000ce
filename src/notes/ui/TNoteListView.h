#pragma once

#include <QTreeView>

#include <functional>

// The Notes page's list: one selected row at a time, whole rows, no editing in place. A drag
// that starts on a selected row runs OnStartDrag instead of the view's own drag; F2, Enter and
// Delete act when they are released after being pressed on the list itself (the release of a
// key pressed in a dialog that has just closed does nothing here).
class TNoteListView : public QTreeView {
    Q_OBJECT
public:
    explicit TNoteListView(QWidget* parent = nullptr);

    std::function<void()> OnStartDrag;

signals:
    void KeyUp(int key);

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    static bool isCommandKey(int key);
    int m_pressedKey = 0;
};
