#pragma once

#include <QString>
#include <QStringList>

// Programs an alarm starts. Nothing goes through a shell: a command line is split into the
// program and its arguments (double quotes group words), so "$HOME" or ";" reach the program
// as they are written.

// The sound player of the separate-process mode: the first of pw-play, paplay, aplay and
// "ffplay -nodisp -autoexit" found on PATH, as the program's full path and its arguments
// before the file name; empty when none is found.
QStringList FindSoundPlayer();
// Starts that player on soundFile without waiting; false when there is none or it cannot start.
bool StartSoundPlayer(const QString& soundFile);

// Starts the command line without waiting; false when it names no program or the program
// cannot start.
bool StartCommandLine(const QString& commandLine);
