#pragma once

#include <QString>

// Tells the desktop that note files (*.Note-Important, *.Note-Normal, *.Note-Low) open with
// Glimmet: a shared-mime-info package, a desktop entry and the note icons (one per importance,
// the normal one also Glimmet's own) in the user's XDG data folder, written at every start, then
// the desktop's caches refreshed when their tools are installed. Nothing here may stop the
// organizer from starting: every failure is ignored.
namespace NoteFileTypes {

QString MimePackagePath();  // <data home>/mime/packages/dorvane98-notes.xml
QString DesktopEntryPath(); // <data home>/applications/dorvane98-glimmet.desktop
QString IconThemeFolder();  // <data home>/icons/hicolor

QString MimePackage();
QString DesktopEntry(const QString& readerPath);
// The Exec= value that starts the reader with one file, quoted as desktop entries require.
QString ExecLine(const QString& readerPath);

void Register(const QString& readerPath);

} // namespace NoteFileTypes
