#include "shell/TemporaryFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void EmptyTemporaryFolder(const QString& folder) {
    QDir().mkpath(folder);
    const QDir dir(folder);
    // System lists broken links too; a link is removed itself, never what it points to.
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir() && !entry.isSymLink())
            continue;
        QFile::remove(entry.absoluteFilePath());
    }
}
