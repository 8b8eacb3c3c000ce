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
