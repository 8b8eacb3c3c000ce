#pragma once

#include <QTreeView>

// The Tasks page's list: one selected row at a time, whole rows, no editing in place. A press on
// the tree sign in front of a row reports StateAreaPressed; F2, Enter and Delete act when they
// are released after being pressed on the list itself.
class TTaskListView : public QTreeView {
    Q_OBJECT
public:
    explicit TTaskListView(QWidget* parent = nullptr);

    // The width of the tree sign's area at the left of the first column.
    static constexpr int StateAreaWidth = 16;

signals:
    void KeyUp(int key);
    void StateAreaPressed(const QModelIndex& index);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    static bool isCommandKey(int key);
    int m_pressedKey = 0;
};
