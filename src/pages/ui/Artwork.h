#pragma once

#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>

// Every picture of the organizer, by role. Each role gives a real picture (drawn by our own code
// or taken from the program's resources), never an empty one, except navigation bar picture 0
// "(none)".
namespace Artwork {

// The thirteen navigation bar pictures, index 0..12 as stored in "ToolbarBackground".
QStringList NavBarBackgroundNames(); // "(none)", "Binder", ... "Space"
QPixmap NavBarBackground(int index); // null pixmap for 0 and for indexes outside 0..12

// The seven pages, in navigation bar order: 0 Home, 1 Calendar, 2 Tasks, 3 Alarms,
// 4 Appointments, 5 Notes, 6 News.
QPixmap NavigationButtonPicture(int page); // the button's glyph, also the confirmation picture
QPixmap PageHeaderPicture(int page);
QPixmap BinderStrip();

// The item lists' pictures by their resource numbers: 101, 102, 103 (note importance), 201, 202,
// 203 (task priority), 301, 401 (task and appointment alarms), 500..503 (alarm kinds), and
// "STATE_UNCHECK2", "STATE_CHECK2", "TREE_PLUS", "TREE_MINUS", "TREE_EMPTY" drawn on background.
QPixmap ListPicture(const QString& resource, const QColor& background);
// The item lists' picture sets, in their resources' order, as the lists number them:
// 0 the Notes list (101, 102, 103), 1 the Alarms list (301, 401, 101, 102, 103, 500 to 503),
// 2 the Tasks list (201, 202, 203), 3 the Alarms list's check boxes, 4 the Tasks list's tree
// signs (the order of PageHost::ListImageSet).
QList<QPixmap> ListPictureSet(int set, const QColor& background);

QIcon ProgramIcon();
QIcon TrayIcon();

} // namespace Artwork
