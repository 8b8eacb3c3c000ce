/*
 * Finds a command-line sound player on PATH and starts it, or a user's command line, as a detached
 * process with no shell in between.
 */
#include "alarms/ProgramStart.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

QStringList FindSoundPlayer() {
    // Tried in this order; the ffplay flags keep it windowless and make it quit when the sound
    // ends.
    static const QStringList players[] = {
        {QStringLiteral("pw-play")},
        {QStringLiteral("paplay")},
        {QStringLiteral("aplay")},
        {QStringLiteral("ffplay"), QStringLiteral("-nodisp"), QStringLiteral("-autoexit")},
    };
    for (const QStringList& player : players) {
        const QString path = QStandardPaths::findExecutable(player.first());
        if (path.isEmpty())
            continue;
        QStringList command = player;
        // Only the program name is replaced by the full path; the fixed flags stay after it.
        command.first() = path;
        return command;
    }
    return {};
}

bool StartSoundPlayer(const QString& soundFile) {
    QStringList arguments = FindSoundPlayer();
    if (arguments.isEmpty())
        return false;
    const QString program = arguments.takeFirst();
    // A full path, so that a name starting with "-" is never taken for an option.
    arguments << QFileInfo(soundFile).absoluteFilePath();
    return QProcess::startDetached(program, arguments);
}

bool StartCommandLine(const QString& commandLine) {
    QStringList arguments = QProcess::splitCommand(commandLine);
    // A blank command line splits into nothing and starts no process.
    if (arguments.isEmpty())
        return false;
    const QString program = arguments.takeFirst();
    return QProcess::startDetached(program, arguments);
}
