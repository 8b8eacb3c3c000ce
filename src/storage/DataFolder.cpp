/*
 * Works out the data folder from the environment, makes it absolute, creates it, and builds file
 * and temporary-folder paths under it.
 */
#include "storage/DataFolder.h"

#include <QDir>

QString DataFolder() {
    QString folder = qEnvironmentVariable("DORVANE_HOME");
    if (folder.isEmpty()) {
        QString data = qEnvironmentVariable("XDG_DATA_HOME");
        // A relative XDG_DATA_HOME is ignored, as an unset one is.
        if (data.isEmpty() || !QDir::isAbsolutePath(data))
            data = QDir::homePath() + QStringLiteral("/.local/share");
        folder = data + QStringLiteral("/Dorvane");
    }
    folder = QDir(folder).absolutePath();
    // Runs on every call, so each derived path also recreates the folder if it was removed.
    QDir().mkpath(folder);
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

QString DataFilePath(const QString& name) { return DataFolder() + name; }

QString TemporaryFolder() { return DataFolder() + QStringLiteral("Temporary/"); }
