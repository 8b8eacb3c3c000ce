#pragma once

#include "pages/ui/TItemListView.h"

// The Tasks page's list. A press on the tree sign in front of a row reports StateAreaPressed.
class TTaskListView : public TItemListView {
    Q_OBJECT
public:
    explicit TTaskListView(QWidget* parent = nullptr);

    // The width of the tree sign's area at the left of the first column.
    static constexpr int StateAreaWidth = 16;

signals:
    void StateAreaPressed(const QModelIndex& index);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
