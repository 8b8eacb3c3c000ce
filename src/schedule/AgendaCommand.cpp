/*
 * Runs the command-line agenda. It reads an optional yyyy-MM-dd date, or takes today's date from
 * Clock. It loads the item files read-only into an OrganizerData, then writes the day's schedule
 * as plain text in the formats of the system locale. Read errors are printed after the schedule,
 * one per line, and they decide the exit code.
 */
#include "schedule/AgendaCommand.h"

#include "schedule/BuildDaySchedule.h"
#include "shell/OrganizerData.h"
#include "shell/ReadOnlyData.h"
#include "storage/Clock.h"

#include <QDate>
#include <QLocale>
#include <QTextStream>

int RunAgenda(const QString& dateArgument, QTextStream& out, QTextStream& err) {
    TDateTime day = DateOf(Clock::Now());
    if (!dateArgument.isEmpty()) {
        const QDate date = QDate::fromString(dateArgument, QStringLiteral("yyyy-MM-dd"));
        // An impossible date such as 2026-02-30 is rejected with code 2 before any file is read.
        if (!date.isValid()) {
            err << QStringLiteral("Dorvane98: cannot read the date \"%1\"; give it as "
                                  "yyyy-MM-dd, for example 2026-03-05.\n")
                       .arg(dateArgument);
            err.flush();
            return 2;
        }
        day = FromQDate(date);
    }

    OrganizerData data;
    const QStringList errors = ReadItemFilesReadOnly(data);

    // The schedule of whatever was read is printed even when some files failed.
    out << BuildDaySchedule(ScheduleListsOf(data), day, ScheduleGroups(),
                            ScheduleFormats::Of(QLocale::system()))
               .PlainText();
    out.flush();
    for (const QString& error : errors)
        err << QStringLiteral("Dorvane98: ") << error << u'\n';
    err.flush();
    return errors.isEmpty() ? 0 : 1;
}
