#include "shell/StartupSwitches.h"

#include "shell/SingleInstance.h"

StartupSwitches StartupSwitches::Parse(const QStringList& arguments) {
    StartupSwitches switches;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        const QString upper = argument.toUpper();
        if (upper == QLatin1String("/MINIMIZE")) {
            switches.Minimize = true;
        } else if (upper == QLatin1String("/MAXIMIZE")) {
            switches.Maximize = true;
        } else if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            switches.RunCommand = Command::Help;
        } else if (argument == QLatin1String("--agenda") ||
                   argument.startsWith(QLatin1String("--agenda="))) {
            switches.RunCommand = Command::Agenda;
            // The date is optional: the next argument is it unless it is a switch of its own.
            if (argument.contains(u'='))
                switches.CommandArgument = argument.section(u'=', 1);
            else if (i + 1 < arguments.size() && !arguments[i + 1].startsWith(u'-') &&
                     !arguments[i + 1].startsWith(u'/'))
                switches.CommandArgument = arguments[++i];
        } else if (argument == QLatin1String("--message") ||
                   argument.startsWith(QLatin1String("--message="))) {
            QString value;
            if (argument.contains(u'='))
                value = argument.section(u'=', 1);
            else if (i + 1 < arguments.size())
                value = arguments[++i];
            bool ok = false;
            const int message = value.toInt(&ok);
            if (!ok || !SingleInstance::IsKnownMessage(message)) {
                switches.Error =
                    QStringLiteral("Unknown message \"%1\": use 4024 (show), 4025 (hide), 5024 "
                                   "(new note), 5025 (new appointment), 5026 (new task) or 5027 "
                                   "(new alarm).")
                        .arg(value);
                return switches;
            }
            switches.Message = message;
        }
    }
    return switches;
}

QString StartupSwitches::HelpText() {
    return QStringLiteral(
        "Usage: Dorvane98 [/MINIMIZE | /MAXIMIZE] [--message N]\n"
        "       Dorvane98 --agenda [yyyy-MM-dd]\n"
        "       Dorvane98 --help\n"
        "\n"
        "Corvath Dorvane 98, the personal organizer. A second start brings the running copy's\n"
        "window forward.\n"
        "\n"
        "  /MINIMIZE              start in the tray, without showing the window\n"
        "  /MAXIMIZE              start with the window maximized\n"
        "  --message N            pass a message to the running copy: 4024 show, 4025 hide,\n"
        "                         5024 new note, 5025 new appointment, 5026 new task,\n"
        "                         5027 new alarm\n"
        "  --agenda [yyyy-MM-dd]  print the schedule of that day (default today) as the Home\n"
        "                         page shows it, and end; reads the data files without\n"
        "                         changing them, also while the organizer runs\n"
        "  --help                 show this text and end\n");
}
