/*
 * Builds the left navigation strip: a column of checkable picture buttons, one per page in the
 * bar's own order, and a right-click menu listing the same pages plus a background picture
 * command. Button clicks and menu picks both emit PageChosen with the page, and the menu's last
 * entry emits BackgroundPictureAsked. Buttons are registered in an exclusive group under their
 * page value. That is how a click maps back to a page and how SetCurrentPage finds the button to
 * press.
 */
#include "shell/ui/TNavigationBar.h"

#include "pages/ui/Artwork.h"
#include "shell/ui/HelpContext.h"

#include <QButtonGroup>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The pages' buttons: the button, its hint and its picture (Artwork::NavigationButtonPicture),
// in book order.
struct NavButton {
    const char* button;
    const char* hint;
    int artwork;
};
// The constructor indexes this array by page value, so its entries must stay in the order of the
// PageHost::Page values.
constexpr NavButton NavButtons[] = {
    {"btnHome", "Dorvane 98 Home", 0},
    {"btnTasks", "Tasks", 2},
    {"btnAlarms", "Alarms", 3},
    {"btnAppointments", "Appointments and Events", 4},
    {"btnCalendar", "Calendar", 1},
    {"btnNotes", "Notes", 5},
    {"btnNews", "News", 6},
};

// The bar's own order, top to bottom; the pop-up menu lists the pages the same way.
constexpr PageHost::Page NavBarOrder[] = {
    PageHost::Home,  PageHost::Tasks,    PageHost::Alarms, PageHost::Appointments,
    PageHost::Notes, PageHost::Calendar, PageHost::News};
// Matched to NavBarOrder by position, so both arrays must keep the same length and order.
constexpr const char* PopupCaptions[] = {"&Home",  "&Tasks",    "&Alarms", "A&ppointments",
                                         "&Notes", "&Calendar", "Ne&ws"};

} // namespace

TNavigationBar::TNavigationBar(QWidget* parent) : TWallpaper(parent) {
    setObjectName(QStringLiteral("wppLeft"));
    HelpContext::Set(this, 30);
    // Twice the buttons' left offset plus their width plus 3.
    constexpr int buttonLeft = 2, buttonWidth = 51;
    // 2 * 2 + 51 + 3 = 58 pixels, which matches the layout's margins of 2 on the left and 5 on the
    // right around a 51-wide button.
    setFixedWidth(2 * buttonLeft + buttonWidth + 3);
    setContextMenuPolicy(Qt::CustomContextMenu);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(buttonLeft, 4, buttonLeft + 3, 4);
    layout->setSpacing(2);
    m_buttons = new QButtonGroup(this);
    m_buttons->setExclusive(true);
    for (PageHost::Page page : NavBarOrder) {
        const NavButton& info = NavButtons[page];
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(info.button));
        button->setToolTip(QString::fromLatin1(info.hint));
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setFixedSize(buttonWidth, 50);
        button->setIcon(Artwork::NavigationButtonPicture(info.artwork));
        button->setIconSize(QSize(40, 40));
        m_buttons->addButton(button, page);
        layout->addWidget(button);
    }
    layout->addStretch();
    connect(m_buttons, &QButtonGroup::idClicked, this,
            [this](int page) { emit PageChosen(PageHost::Page(page)); });

    m_popNavBar = new QMenu(this);
    m_popNavBar->setObjectName(QStringLiteral("popNavBar"));
    for (std::size_t i = 0; i < std::size(NavBarOrder); ++i) {
        const PageHost::Page page = NavBarOrder[i];
        m_popNavBar->addAction(QString::fromLatin1(PopupCaptions[i]), this,
                               [this, page] { emit PageChosen(page); });
    }
    m_popNavBar->addSeparator();
    QAction* background = m_popNavBar->addAction(QStringLiteral("Change &background picture"));
    background->setObjectName(QStringLiteral("itmChangeBackground"));
    connect(background, &QAction::triggered, this, &TNavigationBar::BackgroundPictureAsked);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_popNavBar->popup(mapToGlobal(at)); });
}

void TNavigationBar::SetCurrentPage(PageHost::Page page) {
    // A page with no button in the group leaves the buttons as they are.
    if (QAbstractButton* button = m_buttons->button(page))
        button->setChecked(true);
}
