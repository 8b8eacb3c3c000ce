/*
 * Turns the organizer's command-line arguments into one StartupSwitches value and supplies the
 * --help text. Parse walks the arguments once, left to right. A switch that takes a value consumes
 * the following argument by advancing the loop index, so that argument is never looked at as a
 * switch itself. The first error sets Error and returns at once with what was gathered so far. A
 * later command switch overwrites an earlier RunCommand, so the last command wins.
 */
#include "shell/StartupSwitches.h"

#include "shell/SingleInstance.h"

StartupSwitches StartupSwitches::Parse(const QStringList& arguments) {
    StartupSwitches switches;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // Only the two slash switches are compared case-insensitively: /minimize and /Maximize
        // match, while every double-dash option must match exactly.
        const QString upper = argument.toUpper();
        if (upper == QLatin1String("/MINIMIZE")) {
            switches.Minimize = true;
        } else if (upper == QLatin1String("/MAXIMIZE")) {
            switches.Maximize = true;
        } else if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            switches.RunCommand = Command::Help;
        } else if (argument == QLatin1String("--agenda") ||
                   argument.startsWith(QLatin1String("--agenda="))) {
            // In the =-form, section(u'=', 1) keeps everything after the first '=', so "--agenda="
            // leaves an empty date, which means today.
            switches.RunCommand = Command::Agenda;
            // The date is optional: the next argument is it unless it is a switch of its own.
            if (argument.contains(u'='))
                switches.CommandArgument = argument.section(u'=', 1);
            else if (i + 1 < arguments.size() && !arguments[i + 1].startsWith(u'-') &&
                     !arguments[i + 1].startsWith(u'/'))
                switches.CommandArgument = arguments[++i];
        } else if (argument == QLatin1String("--export-ics") ||
                   argument == QLatin1String("--import-ics")) {
            switches.RunCommand =
                argument == QLatin1String("--export-ics") ? Command::ExportIcs : Command::ImportIcs;
            // Both iCalendar commands take the next argument whatever it looks like: "--import-ics
            // --sync" uses "--sync" as the file name.
            if (i + 1 >= arguments.size()) {
                switches.Error = QStringLiteral("%1 needs a file name.").arg(argument);
                return switches;
            }
            switches.CommandArgument = arguments[++i];
        } else if (argument == QLatin1String("--sync")) {
            switches.RunCommand = Command::Sync;
        } else if (argument == QLatin1String("--print-pdf")) {
            switches.RunCommand = Command::PrintPdf;
            // KIND and FILE are the next two arguments. For ["--print-pdf", "tasks"], i is 0 and
            // size is 2, so i + 2 = 2 hits the check and Error is set. The kind itself is not
            // checked here.
            if (i + 2 >= arguments.size()) {
                switches.Error = QStringLiteral("--print-pdf needs a kind (tasks, appointments, "
                                                "notes or alarms) and a file name.");
                return switches;
            }
            switches.PrintKind = arguments[++i];
            switches.CommandArgument = arguments[++i];
        } else if (argument == QLatin1String("--order")) {
            // --order does not set RunCommand, so it may come before or after --print-pdf; the
            // pairing is checked only after the loop.
            if (i + 1 >= arguments.size()) {
                switches.Error = QStringLiteral("--order needs a key (see --help).");
                return switches;
            }
            switches.PrintOrder = arguments[++i];
        } else if (argument == QLatin1String("--search") ||
                   argument.startsWith(QLatin1String("--search="))) {
            switches.RunCommand = Command::Search;
            // Unlike --agenda, the next argument is taken even when it starts with '-' or '/'.
            // "--search=a=b" searches for "a=b" because the section runs to the end.
            if (argument.contains(u'='))
                switches.CommandArgument = argument.section(u'=', 1);
            else if (i + 1 < arguments.size())
                switches.CommandArgument = arguments[++i];
        } else if (argument == QLatin1String("--message") ||
                   argument.startsWith(QLatin1String("--message="))) {
            // A --message with nothing after it leaves value empty. toInt then fails, and this is
            // reported as an unknown message rather than a missing one.
            QString value;
            if (argument.contains(u'='))
                value = argument.section(u'=', 1);
            else if (i + 1 < arguments.size())
                value = arguments[++i];
            bool ok = false;
            const int message = value.toInt(&ok);
            // The same IsKnownMessage check filters the lines the running copy reads from its
            // socket, so a number rejected here would be dropped there too.
            if (!ok || !SingleInstance::IsKnownMessage(message)) {
                switches.Error =
                    QStringLiteral("Unknown message \"%1\": use 4024 (show), 4025 (hide), 5024 "
                                   "(new note), 5025 (new appointment), 5026 (new task) or 5027 "
                                   "(new alarm).")
                        .arg(value);
                return switches;
            }
            // When --message is given more than once, only the last accepted one is kept.
            switches.Message = message;
        } else if (argument.startsWith(QLatin1String("--"))) {
            switches.Error =
                QStringLiteral("Unknown option \"%1\": see Dorvane98 --help.").arg(argument);
            return switches;
        }
    }
    // This error is set without an early return, so the fields parsed before it stay filled in.
    if (!switches.PrintOrder.isEmpty() && switches.RunCommand != Command::PrintPdf)
        switches.Error = QStringLiteral("--order goes with --print-pdf.");
    return switches;
}

QString StartupSwitches::HelpText() {
    return QStringLiteral(
        "Usage: Dorvane98 [/MINIMIZE | /MAXIMIZE] [--message N]\n"
        "       Dorvane98 --agenda [yyyy-MM-dd]\n"
        "       Dorvane98 --export-ics FILE | --import-ics FILE\n"
        "       Dorvane98 --print-pdf tasks|appointments|notes|alarms FILE [--order KEY]\n"
        "       Dorvane98 --search TEXT\n"
        "       Dorvane98 --sync\n"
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
        "  --export-ics FILE      write every appointment, task, alarm and note into an\n"
        "                         iCalendar file and end\n"
        "  --import-ics FILE      read an iCalendar file into the organizer and end; while\n"
        "                         the organizer runs, the file is handed to it\n"
        "  --print-pdf KIND FILE  print all tasks, appointments or notes to a PDF as the\n"
        "                         print window does, and end\n"
        "  --order KEY            the order of --print-pdf:\n"
        "                         tasks: name, priority, due, department, incharge\n"
        "                         appointments: date, name, people, location, type\n"
        "                         notes: name, priority, date, contents\n"
        "                         (the first is the default)\n"
        "  --search TEXT          print the tasks, appointments, alarms and notes whose texts\n"
        "                         hold every word of TEXT, one a line: kind, name, date; reads\n"
        "                         the data files without changing them\n"
        "  --sync                 sync appointments and tasks with the CalDAV calendar of the\n"
        "                         sync settings once and end; while the organizer runs, it\n"
        "                         syncs and this reports the result\n"
        "  --help                 show this text and end\n"
        "\n"
        "Exit codes: 0 done, 1 the work failed, 2 a bad option or file.\n");
}
