/*
 * Prepares the process for the embedded browser: it turns the Chromium sandbox off only for the
 * root user, finds the helper executable, and names the browser's data and cache folders.
 */
#include "news/BrowserEnvironment.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace BrowserEnvironment {

bool PrepareSandbox(unsigned userId) {
    // For example, an effective user id of 1000 returns false. A variable the user already set is
    // left as it is.
    if (userId != 0 || qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        return false;
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return true;
}

bool PrepareSandbox() {
    return PrepareSandbox(unsigned(geteuid()));
}

QString HelperProcess() {
    const auto runnable = [](const QString& path) {
        const QFileInfo info(path);
        return info.isFile() && info.isExecutable();
    };
    // Qt WebEngine's own order: the variable, beside the program, then Qt's helper folder.
    const QString fromEnvironment = qEnvironmentVariable("QTWEBENGINEPROCESS_PATH");
    if (!fromEnvironment.isEmpty())
        return runnable(fromEnvironment) ? fromEnvironment : QString();
    const QString name = QStringLiteral("/QtWebEngineProcess");
    for (const QString& folder : {QCoreApplication::applicationDirPath(),
                                  QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath)}) {
        if (runnable(folder + name))
            return folder + name;
    }
    return QString();
}

QString StoragePath() {
    // This is the application's writable data location with "/Browser" added; CachePath does the
    // same under the cache location.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/Browser");
}

QString CachePath() {
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
           QStringLiteral("/Browser");
}

} // namespace BrowserEnvironment
