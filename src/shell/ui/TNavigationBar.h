#pragma once

#include "pages/ui/PageHost.h"
#include "shell/ui/TWallpaper.h"

class QButtonGroup;
class QMenu;

// The navigation bar along the main window's left edge: one picture button per page (exactly
// one down), on the chosen background picture, with its pop-up menu of the page commands and
// "Change background picture". It only says what was chosen; the window acts on it.
class TNavigationBar : public TWallpaper {
    Q_OBJECT
public:
    explicit TNavigationBar(QWidget* parent = nullptr);

    // Presses the page's button.
    void SetCurrentPage(PageHost::Page page);
    QMenu* PopupMenu() const { return m_popNavBar; }

signals:
    void PageChosen(PageHost::Page page);
    void BackgroundPictureAsked();

private:
    QButtonGroup* m_buttons = nullptr;
    QMenu* m_popNavBar = nullptr;
};
