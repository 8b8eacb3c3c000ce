/*
 * Reads the task, appointment, note and alarm files into an OrganizerData for commands that only
 * look. Each failure is gathered as a text rather than thrown, so one unreadable file does not
 * stop the others. The settings are taken first because the four file paths come from them.
 */
#include "shell/ReadOnlyData.h"

#include "alarms/AlarmFile.h"
#include "appointments/AppointmentFile.h"
#include "notes/NoteFile.h"
#include "shell/OrganizerData.h"
#include "shell/Settings.h"
#include "storage/DataFileBytes.h"
#include "storage/DataFileError.h"
#include "tasks/TaskFile.h"

#include <QDir>

namespace {

// Reads one data file as it is on disk: the file is never written back.
template <class Record>
void readOnly(const QString& path, const RecordFile<Record>& format, ItemList<Record>& list,
              QList<QStringList>& names, QStringList& errors) {
    try {
        const DataFileBytes file = ReadDataFile(path);
        // Read returns its own complaints about the file's content, which are appended in the
        // order it gives them.
        errors << format.Read(file, list, names);
        if (file.cutAtNul)
            errors << QStringLiteral("%1 holds a NUL byte: the part of the file after it was "
                                     "not read.")
                          .arg(QDir::toNativeSeparators(path));
    } catch (const DataFileError& error) {
        // The exception is caught here, so its text joins the list and the caller still goes on to
        // the next file.
        errors << error.text();
    } catch (const std::exception& error) {
        errors << QString::fromLocal8Bit(error.what());
    }
}

} // namespace

QStringList ReadItemFilesReadOnly(OrganizerData& data) {
    // Must come before the reads below, which use the file paths this fills in.
    data.ReadSettings(Settings::Instance());
    QStringList errors;
    // One throwaway list is shared by all four files: the names the formats fill in are never
    // looked at.
    QList<QStringList> noNames;
    readOnly(data.TaskFilePath, TaskFile(), data.TaskList, noNames, errors);
    readOnly(data.AppointmentFilePath, AppointmentFile(), data.AppointmentList, noNames, errors);
    readOnly(data.NoteFilePath, NoteFile(), data.NoteList, noNames, errors);
    readOnly(data.AlarmFilePath, AlarmFile(), data.AlarmList, noNames, errors);
    return errors;
}
