#include "shell/ProgramCommands.h"

#include "schedule/AgendaCommand.h"

#include <QTextStream>

#include <cstdio>

std::optional<int> RunProgramCommand(const StartupSwitches& switches) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    switch (switches.RunCommand) {
    case StartupSwitches::Command::None:
        return std::nullopt;
    case StartupSwitches::Command::Help:
        out << StartupSwitches::HelpText();
        return 0;
    case StartupSwitches::Command::Agenda:
        return RunAgenda(switches.CommandArgument, out, err);
    }
    return std::nullopt;
}
