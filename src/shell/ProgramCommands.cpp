/*
 * Runs the organizer's command-line commands in place of the window: help, agenda, iCalendar
 * export and import, PDF printing, search and sync. RunProgramCommand reports a switch error
 * first, then dispatches on the command and returns an exit code, or no value when there is no
 * command, so that the caller goes on to start the window. Export and printing read the data files
 * read-only and never write them. Import and sync first offer the work to a running organizer
 * through SingleInstance and a handed-over file; only when this process is the first instance do
 * they load, change and save every data file themselves.
 */
#include "shell/ProgramCommands.h"

#include "alarms/AlarmFile.h"
#include "appointments/AppointmentFile.h"
#include "appointments/AppointmentPrintLayout.h"
#include "ical/ICalImport.h"
#include "ical/ICalWriter.h"
#include "notes/CompareNotes.h"
#include "notes/NoteFile.h"
#include "notes/NotePrintLayout.h"
#include "printing/PrintDocument.h"
#include "schedule/AgendaCommand.h"
#include "search/SearchCommand.h"
#include "shell/OrganizerData.h"
#include "shell/ReadOnlyData.h"
#include "shell/Settings.h"
#include "shell/SingleInstance.h"
#include "storage/Clock.h"
#include "storage/DataFileBytes.h"
#include "storage/DataFileError.h"
#include "sync/SyncHandOver.h"
#include "sync/SyncRunner.h"
#include "tasks/TaskFamilies.h"
#include "tasks/TaskFile.h"
#include "tasks/TaskPrintLayout.h"

#include <QDir>
#include <QEventLoop>
#include <QSaveFile>
#include <QTextStream>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <cstdio>

namespace {

// This prints the text with the program prefix and returns the code, so a caller can both report
// and exit in one return; several callers use it only to print a warning and drop the code.
int fail(QTextStream& err, const QString& text, int code) {
    err << QStringLiteral("Dorvane98: ") << text << u'\n';
    err.flush();
    return code;
}

// Load errors are printed but do not stop the export: the file is written from what was read, and
// the exit code becomes 1. QSaveFile replaces the target only when commit succeeds, so a failed
// write leaves any earlier file whole.
int exportIcs(const QString& path, QTextStream& out, QTextStream& err) {
    OrganizerData data;
    const QStringList errors = ReadItemFilesReadOnly(data);
    for (const QString& error : std::as_const(errors))
        fail(err, error, 1);
    QStringList skipped;
    const QByteArray bytes = ExportICalendar(data, &skipped);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return fail(err,
                    QStringLiteral("cannot write \"%1\": %2")
                        .arg(QDir::toNativeSeparators(path), file.errorString()),
                    2);
    for (const QString& line : std::as_const(skipped))
        fail(err, QStringLiteral("not exported: ") + line, 1);
    out << QStringLiteral("Exported to %1.\n").arg(QDir::toNativeSeparators(path));
    out.flush();
    // The result is 0 only when every file loaded and no item was skipped; either case alone gives
    // 1.
    return errors.isEmpty() && skipped.isEmpty() ? 0 : 1;
}

// The organizer that runs reads the file from a folder only this user can enter, so the
// message itself stays a number; the copy is taken so the caller may remove the original.
QString dropForRunningCopy(const QString& path, QString& error) {
    const QString folder = ICalImportDropFolder();
    QDir().mkpath(folder);
    // The permissions are set on every call, not only when mkpath creates the folder, so a folder
    // that already exists is narrowed to the owner too.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A fresh UUID name keeps two imports started at the same time from overwriting each other's
    // copy.
    const QString target =
        QDir(folder).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + ".ics");
    if (!QFile::copy(path, target)) {
        error = QStringLiteral("cannot hand \"%1\" over to the organizer").arg(path);
        return {};
    }
    return target;
}

int importIcs(const QString& path, QTextStream& out, QTextStream& err) {
    QString error;
    // The file is checked before anything is handed over, so a bad file fails with code 2 and the
    // running organizer is never disturbed.
    if (!CheckICalendarFile(path, error))
        return fail(err, error, 2);
    const QString dropped = dropForRunningCopy(path, error);
    if (dropped.isEmpty())
        return fail(err, error, 1);
    // Taking the lock keeps an organizer from starting while the files change.
    SingleInstance instance;
    switch (instance.Start(SingleInstance::ImportICalendar)) {
    case SingleInstance::Outcome::MessageSent:
        out << QStringLiteral("Handed to the running organizer, which shows what it imported.\n");
        out.flush();
        return 0;
    case SingleInstance::Outcome::NoAnswer:
        // The copy is removed here because no organizer will read it.
        QFile::remove(dropped);
        return fail(err,
                    QStringLiteral("the running organizer does not answer; nothing was "
                                   "imported"),
                    1);
    case SingleInstance::Outcome::First:
        break;
    }
    // As the first instance, this process imports from the original path itself, so the copy is no
    // longer needed.
    QFile::remove(dropped);
    OrganizerData data;
    data.ReadSettings(Settings::Instance());
    const QStringList loadErrors = data.LoadAll();
    // Any load failure stops the import before ImportICalendarFile runs, so no data file is
    // written.
    if (!loadErrors.isEmpty())
        return fail(err,
                    loadErrors.join(u'\n') +
                        QStringLiteral("\nNothing was imported, so no data file is written."),
                    1);
    const ICalImportReport report = ImportICalendarFile(data, path, error);
    // An import error returns before SaveAll, so nothing imported so far reaches the files.
    if (!error.isEmpty())
        return fail(err, error, 2);
    // The summary is printed even when saving fails; the exit code then reports the save failure.
    const QStringList saveErrors = data.SaveAll();
    out << report.Summary() << u'\n';
    out.flush();
    if (!saveErrors.isEmpty())
        return fail(err, saveErrors.join(u'\n'), 1);
    return 0;
}

// The running organizer syncs and answers through SyncHandOver; without one, this process
// syncs the data files itself while it holds the single-instance lock.
int runSync(QTextStream& out, QTextStream& err) {
    Settings& settings = Settings::Instance();
    // An empty or blank address is refused before any request file is created or the lock is
    // taken.
    if (settings.SyncUrl().trimmed().isEmpty())
        return fail(err,
                    QStringLiteral("no sync address is set: use View > Sync settings in the "
                                   "organizer, or set Url under [Sync] in the settings file"),
                    1);
    const QString request = SyncHandOver::NewRequest();
    if (request.isEmpty())
        return fail(err, QStringLiteral("cannot write into %1").arg(SyncHandOver::Folder()), 1);
    SingleInstance instance;
    switch (instance.Start(SingleInstance::SyncNow)) {
    case SingleInstance::Outcome::MessageSent: {
        // A sync of many items on a slow server takes a while; each request has its own
        // time-out, so the organizer always answers in the end.
        const auto answer = SyncHandOver::WaitForAnswer(request, 30 * 60 * 1000);
        if (!answer)
            return fail(err, QStringLiteral("the running organizer did not report its sync"), 1);
        if (!answer->ok)
            return fail(err, answer->text, 1);
        out << answer->text << u'\n';
        out.flush();
        return 0;
    }
    case SingleInstance::Outcome::NoAnswer:
        QFile::remove(request);
        return fail(err,
                    QStringLiteral("the running organizer does not answer; nothing was synced"), 1);
    case SingleInstance::Outcome::First:
        break;
    }
    // This process is the first instance, so it syncs itself and the request file meant for a
    // running organizer is dropped.
    QFile::remove(request);
    OrganizerData data;
    data.ReadSettings(settings);
    const QStringList loadErrors = data.LoadAll();
    if (!loadErrors.isEmpty())
        return fail(err,
                    loadErrors.join(u'\n') +
                        QStringLiteral("\nNothing was synced, so no data file is written."),
                    1);
    SyncRunner runner(data, settings);
    SyncResult result;
    QEventLoop loop;
    QObject::connect(&runner, &SyncRunner::Finished, &loop, [&](const SyncResult& finished) {
        result = finished;
        loop.quit();
    });
    QObject::connect(&runner, &SyncRunner::Progress, &loop, [&](const QString& text) {
        out << text << u'\n';
        out.flush();
    });
    // SyncNow is queued with a zero delay so that it starts only once loop.exec() is running;
    // Finished can then always reach a running loop to quit it.
    QTimer::singleShot(0, &runner, &SyncRunner::SyncNow);
    loop.exec();
    // What came from the server is in memory; it reaches the files even when the sync broke
    // off half-way, since the state file already counts it as synced.
    const QStringList saveErrors = data.SaveAll();
    // Save errors are reported ahead of the sync result; when both fail, only the save errors are
    // printed.
    if (!saveErrors.isEmpty())
        return fail(err, saveErrors.join(u'\n'), 1);
    if (!result.ok)
        return fail(err, result.Summary(), 1);
    out << result.Summary() << u'\n';
    out.flush();
    return 0;
}

// Maps an order keyword on the command line to the number of the page column to sort by.
struct Order {
    const char* key;
    int column;
};
constexpr Order kTaskOrders[] = {
    {"name", 1}, {"priority", 2}, {"due", 5}, {"department", 6}, {"incharge", 7}};
constexpr Order kAppointmentOrders[] = {
    {"date", 1}, {"name", 3}, {"people", 5}, {"location", 6}, {"type", 4}};
// A keyword may share a column with another, as "contents" and "name" do here; the first entry of
// each table is the order used when no keyword is given.
constexpr Order kNoteOrders[] = {{"name", 1}, {"priority", 2}, {"date", 3}, {"contents", 1}};

template <std::size_t N>
int columnOf(const Order (&orders)[N], const QString& key) {
    if (key.isEmpty())
        return orders[0].column;
    for (const Order& order : orders)
        if (key.compare(QLatin1String(order.key), Qt::CaseInsensitive) == 0)
            return order.column;
    return 0;
}

// The appointments in the order of the page's column; the next occurrence for the date.
std::vector<const TAppointment*> sortedAppointments(const TAppointmentList& list, int column) {
    // The rows point into list, so list must outlive the vector that is returned.
    std::vector<const TAppointment*> rows;
    for (int i = 0; i < list.count(); ++i)
        rows.push_back(&list.at(i));
    const TDateTime now = Clock::Now();
    const auto next = [now](const TAppointment* a) {
        try {
            return NextScheduleTime(*a, now);
        } catch (...) {
            // An appointment whose next time cannot be worked out sorts as TDateTime(0), ahead of
            // the others, instead of stopping the print.
            return TDateTime(0);
        }
    };
    // The stable sort keeps the file's order among equal keys.
    std::stable_sort(rows.begin(), rows.end(), [&](const TAppointment* a, const TAppointment* b) {
        switch (column) {
        case 1:
            return next(a) < next(b);
        case 3:
            return a->Name.compare(b->Name, Qt::CaseInsensitive) < 0;
        case 4:
            return a->Type < b->Type;
        case 5:
            return a->WithWho.compare(b->WithWho, Qt::CaseInsensitive) < 0;
        // Column 6 ("location") and any other column not listed above sort by Where.
        default:
            return a->Where.compare(b->Where, Qt::CaseInsensitive) < 0;
        }
    });
    return rows;
}

int printPdf(const StartupSwitches& switches, QTextStream& out, QTextStream& err) {
    // The kind is lowered, so "Tasks" and "tasks" are the same; the original spelling is still
    // shown in the unknown-kind message.
    const QString kind = switches.PrintKind.toLower();
    int column = 0;
    if (kind == QLatin1String("tasks"))
        column = columnOf(kTaskOrders, switches.PrintOrder);
    else if (kind == QLatin1String("appointments"))
        column = columnOf(kAppointmentOrders, switches.PrintOrder);
    else if (kind == QLatin1String("notes"))
        column = columnOf(kNoteOrders, switches.PrintOrder);
    else if (kind == QLatin1String("alarms"))
        return fail(err,
                    QStringLiteral("the organizer prints no list of alarms; print tasks, "
                                   "appointments or notes."),
                    2);
    else
        return fail(err,
                    QStringLiteral("unknown kind \"%1\": use tasks, appointments or notes.")
                        .arg(switches.PrintKind),
                    2);
    // Only an unknown order keyword leaves the column at 0, since every table's columns are
    // non-zero.
    if (column == 0)
        return fail(err,
                    QStringLiteral("unknown order \"%1\" for %2: see Dorvane98 --help.")
                        .arg(switches.PrintOrder, kind),
                    2);

    OrganizerData data;
    // As with export, load errors are printed and the print goes on with what was read; the exit
    // code then becomes 1.
    const QStringList errors = ReadItemFilesReadOnly(data);
    for (const QString& error : std::as_const(errors))
        fail(err, error, 1);
    const auto build = [&](PrintDocument& doc) {
        if (kind == QLatin1String("tasks")) {
            const TTaskList& list = data.TaskList;
            const TaskFamilies families(list);
            std::vector<int> rows;
            // Only the rows that TaskRowShown accepts with true are printed, then sorted by the
            // same comparison the page uses for that column.
            for (int i = 0; i < list.count(); ++i)
                if (TaskRowShown(list, families, i, true))
                    rows.push_back(i);
            std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
                return CompareTaskRows(list, families, a, b, column) < 0;
            });
            for (std::size_t i = 0; i < rows.size(); ++i)
                AddTask(doc, list, list.at(rows[i]), i == 0, i != 0, i + 1 == rows.size());
        } else if (kind == QLatin1String("appointments")) {
            const auto rows = sortedAppointments(data.AppointmentList, column);
            for (std::size_t i = 0; i < rows.size(); ++i)
                AddAppointment(doc, *rows[i], i == 0, i != 0, i + 1 == rows.size());
        } else {
            std::vector<TNotes*> rows;
            for (int i = 0; i < data.NoteList.count(); ++i)
                rows.push_back(&data.NoteList.at(i));
            SortNotes(rows, column);
            for (std::size_t i = 0; i < rows.size(); ++i)
                AddNote(doc, *rows[i], i == 0, i != 0, i + 1 == rows.size());
        }
    };
    QString errorText;
    if (!PrintDocument::WritePdf(switches.CommandArgument, build, &errorText))
        return fail(err,
                    QStringLiteral("cannot write \"%1\": %2")
                        .arg(QDir::toNativeSeparators(switches.CommandArgument), errorText),
                    2);
    out << QStringLiteral("Printed to %1.\n")
               .arg(QDir::toNativeSeparators(switches.CommandArgument));
    out.flush();
    return errors.isEmpty() ? 0 : 1;
}

} // namespace

QString ICalImportDropFolder() {
    // A fixed subfolder of SingleInstance's runtime folder, so every call gives the same path.
    return SingleInstance::RuntimeFolder() + QStringLiteral("/Dorvane98-import");
}

std::optional<int> RunProgramCommand(const StartupSwitches& switches) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    // A switch error wins over any command and exits with 2 before anything is run.
    if (!switches.Error.isEmpty())
        return fail(err, switches.Error, 2);
    switch (switches.RunCommand) {
    case StartupSwitches::Command::None:
        // No command: the caller goes on to start the window.
        return std::nullopt;
    case StartupSwitches::Command::Help:
        out << StartupSwitches::HelpText();
        return 0;
    case StartupSwitches::Command::Agenda:
        return RunAgenda(switches.CommandArgument, out, err);
    case StartupSwitches::Command::ExportIcs:
        return exportIcs(switches.CommandArgument, out, err);
    case StartupSwitches::Command::ImportIcs:
        return importIcs(switches.CommandArgument, out, err);
    case StartupSwitches::Command::PrintPdf:
        return printPdf(switches, out, err);
    case StartupSwitches::Command::Search:
        return RunSearch(switches.CommandArgument, out, err);
    case StartupSwitches::Command::Sync:
        return runSync(out, err);
    }
    // Reached only for a value outside the enumerators, which is treated like no command.
    return std::nullopt;
}
