#include "alarms/ui/DefaultSound.h"

#include "storage/DataFolder.h"

#include <QFile>
#include <QFileInfo>

QString InstallDefaultSound() {
    const QString path = DataFilePath(QStringLiteral("Default.Wav"));
    if (QFileInfo::exists(path))
        return path;
    // A failure (a read-only data folder) only means the sound action reports the missing file.
    if (QFile::copy(QStringLiteral(":/sounds/Default.Wav"), path))
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                        QFile::ReadOther);
    return path;
}
