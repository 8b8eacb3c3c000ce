/*
 * Builds the updater's command line from the program's path, each part in double quotes and the
 * two parts two spaces apart.
 */
#include "shell/UpdaterCommand.h"

#include "storage/SharedHelpers.h"

#include <QFileInfo>

QString UpdaterCommandLine(const QString& programFilePath) {
    const QFileInfo program(programFilePath);
    const QString folder = AddTrailingBackslash(program.absolutePath());
    // completeBaseName drops only the last suffix: "a.b.exe" gives "a.b", so the file passed is
    // "a.b.zbf".
    return u'"' + folder + QStringLiteral("Zubrel\"  \"") + folder + program.completeBaseName() +
           QStringLiteral(".zbf\"");
}
