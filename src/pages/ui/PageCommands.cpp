/*
 * Builds a page's toolbar buttons, menu items and drop-down menus, naming each object from a
 * Latin-1 name so it can be looked up by name. AddDropDown expects a button already added to the
 * same bar.
 */
#include "pages/ui/PageCommands.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace PageCommands {

QAction* AddButton(QToolBar* bar, const char* name, const QString& caption, const QString& hint,
                   const QIcon& picture) {
    QAction* action = bar->addAction(picture, caption);
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(hint);
    // The bar makes the button widget only when the action is added, so it is looked up
    // afterwards; when there is no widget, only the action is named.
    if (QWidget* widget = bar->widgetForAction(action))
        widget->setObjectName(QString::fromLatin1(name));
    return action;
}

QAction* AddItem(QMenu* menu, const char* name, const QString& caption, const QIcon& picture) {
    QAction* action = menu->addAction(picture, caption);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

QMenu* AddDropDown(QToolBar* bar, QAction* button, const char* name) {
    auto* menu = new QMenu(bar);
    menu->setObjectName(QString::fromLatin1(name));
    button->setMenu(menu);
    // MenuButtonPopup splits the button, so its arrow opens the menu and a click still triggers
    // the action; without a QToolButton, the menu stays on the action alone.
    if (auto* tool = qobject_cast<QToolButton*>(bar->widgetForAction(button)))
        tool->setPopupMode(QToolButton::MenuButtonPopup);
    return menu;
}

} // namespace PageCommands
