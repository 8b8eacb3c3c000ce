#pragma once

#include <QString>
#include <QStringList>

// The organizer's command line. "/MINIMIZE" starts in the tray, "/MAXIMIZE" with the window
// maximized (both compared upper-cased, maximized winning); "--message N" passes one of the
// running copy's messages (4024, 4025, 5024 to 5027) for desktop launchers. Anything else is
// ignored.
//
// A command ("--help", "--agenda [yyyy-MM-dd]", "--export-ics FILE", "--import-ics FILE",
// "--print-pdf KIND FILE [--order KEY]", "--sync") does its work and ends the program: it runs
// before the single-instance check and before any window (RunProgramCommand). An unknown
// option or a command without its file is an Error (exit code 2).
struct StartupSwitches {
    enum class Command { None, Help, Agenda, ExportIcs, ImportIcs, PrintPdf, Search, Sync };

    bool Minimize = false;
    bool Maximize = false;
    int Message = 0; // 0: none given
    QString Error;   // a bad --message; the program says so and ends
    Command RunCommand = Command::None;
    QString CommandArgument; // the agenda's date (empty for today); the file of the others
    QString PrintKind;       // --print-pdf: tasks, appointments, notes or alarms
    QString PrintOrder;      // --order KEY; empty for the first order of the kind

    static StartupSwitches Parse(const QStringList& arguments); // without the program name
    // What "--help" prints.
    static QString HelpText();
    // Whether the command draws (a PDF needs fonts and a paint device).
    bool NeedsGui() const { return RunCommand == Command::PrintPdf; }
};
