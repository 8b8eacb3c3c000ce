#include "schedule/AgendaCommand.h"

#include "alarms/AlarmFile.h"
#include "appointments/AppointmentFile.h"
#include "notes/NoteFile.h"
#include "schedule/BuildDaySchedule.h"
#include "shell/OrganizerData.h"
#include "shell/Settings.h"
#include "storage/Clock.h"
#include "storage/DataFileBytes.h"
#include "storage/DataFileError.h"
#include "tasks/TaskFile.h"

#include <QDate>
#include <QDir>
#include <QLocale>
#include <QTextStream>

namespace {

// Reads one data file as it is on disk: the file is never written back.
template <class Record>
void readOnly(const QString& path, const RecordFile<Record>& format, ItemList<Record>& list,
              QList<QStringList>& names, QStringList& errors) {
    try {
        const DataFileBytes file = ReadDataFile(path);
        errors << format.Read(file, list, names);
        if (file.cutAtNul)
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
    QList<QStringList> noNames; // the schedule names no one from the name lists
    readOnly(data.TaskFilePath, TaskFile(), data.TaskList, noNames, errors);
    readOnly(data.AppointmentFilePath, AppointmentFile(), data.AppointmentList, noNames, errors);
    readOnly(data.NoteFilePath, NoteFile(), data.NoteList, noNames, errors);
    readOnly(data.AlarmFilePath, AlarmFile(), data.AlarmList, noNames, errors);

    out << BuildDaySchedule(ScheduleListsOf(data), day, ScheduleGroups(),
                            ScheduleFormats::Of(QLocale::system()))
               .PlainText();
    out.flush();
    for (const QString& error : errors)
        err << QStringLiteral("Dorvane98: ") << error << u'\n';
    err.flush();
    return errors.isEmpty() ? 0 : 1;
}
