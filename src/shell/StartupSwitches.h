#pragma once

#include <QString>
#include <QStringList>

// The organizer's command line. "/MINIMIZE" starts in the tray, "/MAXIMIZE" with the window
// maximized (both compared upper-cased, maximized winning); "--message N" passes one of the
// running copy's messages (4024, 4025, 5024 to 5027) for desktop launchers. Anything else is
// ignored.
//
// A command ("--help", "--agenda [yyyy-MM-dd]") prints something and ends the program: it runs
// before the single-instance check and before any window (RunProgramCommand).
struct StartupSwitches {
    enum class Command { None, Help, Agenda };

    bool Minimize = false;
    bool Maximize = false;
    int Message = 0; // 0: none given
    QString Error;   // a bad --message; the program says so and ends
    Command RunCommand = Command::None;
    QString CommandArgument; // the agenda's date; empty for today

    static StartupSwitches Parse(const QStringList& arguments); // without the program name
    // What "--help" prints.
    static QString HelpText();
};
