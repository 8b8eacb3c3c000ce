#pragma once

#include "pages/ui/TItemListView.h"

#include <functional>

// The Notes page's list. A drag that starts on a selected row runs OnStartDrag instead of the
// view's own drag.
class TNoteListView : public TItemListView {
    Q_OBJECT
public:
    explicit TNoteListView(QWidget* parent = nullptr);

    std::function<void()> OnStartDrag;

protected:
    void startDrag(Qt::DropActions supportedActions) override;
};
