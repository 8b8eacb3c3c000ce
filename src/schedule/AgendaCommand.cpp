#include "schedule/AgendaCommand.h"

#include "alarms/AlarmFile.h"
#include "appointments/AppointmentFile.h"
#include "notes/NoteFile.h"
#include "schedule/BuildDaySchedule.h"
#include "shell/OrganizerData.h"
#include "shell/Settings.h"
#include "storage/Clock.h"
#include "storage/DataFileError.h"
#include "storage/IniFile32.h"
#include "tasks/TaskFile.h"

#include <QDate>
#include <QDir>
#include <QLocale>
#include <QTextStream>

namespace {

// Reads one data file as it is on disk: the document is never written back.
template <class Read>
void readOnly(const QString& path, Read&& read, QStringList& errors) {
    try {
        const TIniFile32 ini(path);
        read(ini);
        if (ini.TextWasCutAtNul())
            errors << QStringLiteral("%1 holds a NUL byte: the part of the file after it was "
                                     "not read.")
                          .arg(QDir::toNativeSeparators(path));
    } catch (const DataFileError& error) {
        errors << error.text();
    } catch (const std::exception& error) {
        errors << QString::fromLocal8Bit(error.what());
    }
}

} // namespace

int RunAgenda(const QString& dateArgument, QTextStream& out, QTextStream& err) {
    TDateTime day = DateOf(Clock::Now());
    if (!dateArgument.isEmpty()) {
        const QDate date = QDate::fromString(dateArgument, QStringLiteral("yyyy-MM-dd"));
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
    data.ReadSettings(Settings::Instance());
    QStringList errors;
    readOnly(
        data.TaskFilePath,
        [&](const TIniFile32& ini) { ReadTasks(ini, data.TaskList, data.TaskNameLists); }, errors);
    readOnly(
        data.AppointmentFilePath,
        [&](const TIniFile32& ini) {
            ReadAppointments(ini, data.AppointmentList, data.AppointmentNameLists);
        },
        errors);
    readOnly(
        data.NoteFilePath, [&](const TIniFile32& ini) { ReadNotes(ini, data.NoteList); }, errors);
    readOnly(
        data.AlarmFilePath, [&](const TIniFile32& ini) { ReadAlarms(ini, data.AlarmList); },
        errors);

    out << BuildDaySchedule(ScheduleListsOf(data), day, ScheduleGroups(),
                            ScheduleFormats::Of(QLocale::system()))
               .PlainText();
    out.flush();
    for (const QString& error : errors)
        err << QStringLiteral("Dorvane98: ") << error << u'\n';
    err.flush();
    return errors.isEmpty() ? 0 : 1;
}
