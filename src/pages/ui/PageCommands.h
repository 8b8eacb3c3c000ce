#pragma once

#include <QIcon>
#include <QString>

class QAction;
class QMenu;
class QToolBar;

// The commands a page puts on its toolbar and in its menus, each named so that tests and the
// help can find it.
namespace PageCommands {

// A toolbar button; its action and the button itself both carry name.
QAction* AddButton(QToolBar* bar, const char* name, const QString& caption, const QString& hint,
                   const QIcon& picture);
// A menu item named name.
QAction* AddItem(QMenu* menu, const char* name, const QString& caption, const QIcon& picture = {});
// A drop-down menu named name on button: its arrow opens the menu, the button itself still runs
// its own command.
QMenu* AddDropDown(QToolBar* bar, QAction* button, const char* name);

} // namespace PageCommands
