/*
 * Resolves a path through QFileInfo, fully for a plain file but only up to its folder for a link.
 */
#include "ExpandLongPath.h"

#include <QDir>
#include <QFileInfo>

namespace glimmet {

QString ExpandLongPath(const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return path;
    if (!info.isSymLink())
        return info.canonicalFilePath();
    // A folder that cannot be resolved gives the path back as it was given.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? path : QDir(folder).filePath(info.fileName());
}

} // namespace glimmet
