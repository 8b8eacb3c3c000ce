// Times the data files against their peers on generated files of 1 000, 10 000 and 100 000
// records per kind, in one run: our load (read and parse into records, then the load's one
// "FlushCache" rewrite), our save, inih and QSettings reading the same bytes, a plain read of the
// file and one plain durable write of the same bytes, the making of a save's bytes alone
// ("format") and the atomic replace of the file with them ("atomic"). Prints medians and ratios.
// Then the once-a-minute alarm pass over as many alarms, none of them due (kind "AlarmPass").
//
//   dorvane_bench [--sizes 1000,10000] [--kinds Alarms,Notes,AlarmPass] [--runs 5] [--folder path]
//                 [--no-qsettings] [--keep]  (--keep leaves the generated files in the folder)
//                 [--saves-only]  (times saves alone, for perf stat and perf record) [--help]
//
// Under callgrind, --toggle-collect on the kinds' parse lambdas and on ini_parse, with
// --dump-after on the same, gives the instructions of each parse and each inih run apart.

#include "AlarmPassBench.h"
#include "RecordGenerator.h"

#include "alarms/AlarmFile.h"
#include "appointments/AppointmentFile.h"
#include "notes/NoteFile.h"
#include "storage/AtomicFile.h"
#include "storage/DataFileBytes.h"
#include "storage/IniFileBuilder.h"
#include "tasks/TaskFile.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <ini.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

struct Kind {
    QString name;
    std::function<void(int count, const QString& path)> generateAndSave;
    std::function<void(const QString& path)> save;  // saves the list made by generateAndSave
    std::function<void()> format;                   // makes the same bytes and drops them
    std::function<void(const QString& path)> parse; // read and parse into records, no write
    std::function<void(const QString& path)> load;  // the whole load, with its rewrite
    // Frees what the last parse or load read. Freeing the records is not part of loading them, so
    // it runs between the timed runs.
    std::function<void()> release;
};

// Makes a file's bytes a block at a time, as a save does, without writing them.
void dropBytes(const std::function<void(IniFileBuilder&)>& write) {
    qsizetype bytes = 0;
    IniFileBuilder file([&bytes](QByteArrayView block) { bytes += block.size(); });
    write(file);
    file.Finish();
    if (bytes < 0)
        std::puts("");
}

Kind alarms() {
    auto list = std::make_shared<TAlarmList>();
    auto loaded = std::make_shared<TAlarmList>();
    return {
        QStringLiteral("Alarms"),
        [list](int count, const QString& path) {
            list->clear();
            RecordGenerator(7).fill(*list, count);
            SaveAlarms(*list, path);
        },
        [list](const QString& path) { SaveAlarms(*list, path); },
        [list] { dropBytes([&](IniFileBuilder& file) { AlarmFile().Write(file, *list, {}); }); },
        [loaded](const QString& path) {
            QList<QStringList> names;
            AlarmFile().Read(ReadDataFile(path), *loaded, names);
        },
        [loaded](const QString& path) { LoadAlarms(*loaded, path); },
        [loaded] { loaded->clear(); }};
}

Kind tasks() {
    auto list = std::make_shared<TTaskList>();
    auto loaded = std::make_shared<TTaskList>();
    return {QStringLiteral("Tasks"),
            [list](int count, const QString& path) {
                list->clear();
                RecordGenerator(11).fill(*list, count);
                SaveTasks(*list, TaskNames(), path);
            },
            [list](const QString& path) { SaveTasks(*list, TaskNames(), path); },
            [list] { dropBytes([&](IniFileBuilder& file) { TaskFile().Write(file, *list, {}); }); },
            [loaded](const QString& path) {
                QList<QStringList> names;
                TaskFile().Read(ReadDataFile(path), *loaded, names);
            },
            [loaded](const QString& path) {
                TaskNames names;
                LoadTasks(*loaded, names, path);
            },
            [loaded] { loaded->clear(); }};
}

Kind appointments() {
    auto list = std::make_shared<TAppointmentList>();
    auto loaded = std::make_shared<TAppointmentList>();
    return {QStringLiteral("Appointments"),
            [list](int count, const QString& path) {
                list->clear();
                RecordGenerator(13).fill(*list, count);
                SaveAppointments(*list, AppointmentNames(), path);
            },
            [list](const QString& path) { SaveAppointments(*list, AppointmentNames(), path); },
            [list] {
                dropBytes([&](IniFileBuilder& file) { AppointmentFile().Write(file, *list, {}); });
            },
            [loaded](const QString& path) {
                QList<QStringList> names;
                AppointmentFile().Read(ReadDataFile(path), *loaded, names);
            },
            [loaded](const QString& path) {
                AppointmentNames names;
                LoadAppointments(*loaded, names, path);
            },
            [loaded] { loaded->clear(); }};
}

Kind notes() {
    auto list = std::make_shared<TNoteList>();
    auto loaded = std::make_shared<TNoteList>();
    return {QStringLiteral("Notes"),
            [list](int count, const QString& path) {
                list->clear();
                RecordGenerator(17).fill(*list, count);
                SaveNotes(*list, path);
            },
            [list](const QString& path) { SaveNotes(*list, path); },
            [list] { dropBytes([&](IniFileBuilder& file) { NoteFile().Write(file, *list, {}); }); },
            [loaded](const QString& path) {
                QList<QStringList> names;
                NoteFile().Read(ReadDataFile(path), *loaded, names);
            },
            [loaded](const QString& path) { LoadNotes(*loaded, path); },
            [loaded] { loaded->clear(); }};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Timed {
    std::function<void()> run;
    std::function<void()> prepare = {}; // before each run, not timed
};

// The medians of timings taken in turns, one run of each at a time: a machine that speeds up
// or slows down while they run (virtual machines do, by much) moves all of them alike, so the
// ratios between them hold.
std::vector<double> timeInTurns(int runs, const std::vector<Timed>& timed) {
    std::vector<std::vector<double>> times(timed.size());
    for (int i = 0; i < runs; ++i) {
        for (std::size_t t = 0; t < timed.size(); ++t) {
            if (timed[t].prepare)
                timed[t].prepare();
            QElapsedTimer timer;
            timer.start();
            timed[t].run();
            times[t].push_back(double(timer.nsecsElapsed()) / 1e6);
        }
    }
    std::vector<double> medians;
    for (std::vector<double>& values : times)
        medians.push_back(median(std::move(values)));
    return medians;
}

// Milliseconds of fn, the median of runs; prepare runs untimed before each.
double timeIt(int runs, const std::function<void()>& fn,
              const std::function<void()>& prepare = {}) {
    return timeInTurns(runs, {{fn, prepare}}).front();
}

// Before a timed write: what the last one left the kernel to do (freeing the blocks of the file
// it replaced, say) is over, so that it slows neither this one nor the write compared with it.
void settle() {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

int countKey(void* user, const char*, const char*, const char*) {
    ++*static_cast<long*>(user);
    return 1;
}

void inihParse(const QString& path) {
    long keys = 0;
    if (ini_parse(QFile::encodeName(path).constData(), countKey, &keys) < 0)
        std::fprintf(stderr, "inih could not read %s\n", qPrintable(path));
}

void qsettingsRead(const QString& path) {
    QSettings settings(path, QSettings::IniFormat);
    long characters = 0;
    for (const QString& key : settings.allKeys())
        characters += settings.value(key).toString().size();
    if (characters < 0)
        std::puts("");
}

QByteArray plainRead(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

void durableWrite(const QString& path, const QByteArray& bytes) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n <= 0)
            break;
        done += n;
    }
    ::fdatasync(fd);
    ::close(fd);
}

QList<int> numbers(const QString& list) {
    QList<int> values;
    for (const QString& part : list.split(u','))
        values << part.toInt();
    return values;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral(
        "Times loading and saving the data files against inih and QSettings, then the alarm "
        "pass, on generated files. Prints medians in milliseconds and ratios."));
    options.addHelpOption();
    const QCommandLineOption sizesOption(
        QStringLiteral("sizes"), QStringLiteral("Records per kind, comma-separated."),
        QStringLiteral("list"), QStringLiteral("1000,10000,100000"));
    const QCommandLineOption kindsOption(
        QStringLiteral("kinds"),
        QStringLiteral("Kinds to time (Alarms, Tasks, Appointments, Notes, AlarmPass)."),
        QStringLiteral("list"));
    const QCommandLineOption runsOption(QStringLiteral("runs"),
                                        QStringLiteral("Runs of each timing (default by size)."),
                                        QStringLiteral("count"), QStringLiteral("0"));
    const QCommandLineOption folderOption(QStringLiteral("folder"),
                                          QStringLiteral("Where the files are generated."),
                                          QStringLiteral("path"));
    const QCommandLineOption noQSettingsOption(QStringLiteral("no-qsettings"),
                                               QStringLiteral("Skip QSettings (slow at scale)."));
    const QCommandLineOption keepOption(QStringLiteral("keep"),
                                        QStringLiteral("Leave the generated files."));
    const QCommandLineOption savesOnlyOption(
        QStringLiteral("saves-only"),
        QStringLiteral("Time saves alone, for perf stat and perf record."));
    options.addOptions({sizesOption, kindsOption, runsOption, folderOption, noQSettingsOption,
                        keepOption, savesOnlyOption});
    options.process(app);

    const QList<int> sizes = numbers(options.value(sizesOption));
    const int runsArg = options.value(runsOption).toInt();
    QStringList wanted;
    if (options.isSet(kindsOption))
        wanted = options.value(kindsOption).split(u',');
    const bool noQSettings = options.isSet(noQSettingsOption);
    QTemporaryDir scratch(options.isSet(folderOption)
                              ? options.value(folderOption) + QStringLiteral("/bench-XXXXXX")
                              : QDir::tempPath() + QStringLiteral("/dorvane-bench-XXXXXX"));
    if (!scratch.isValid()) {
        std::fprintf(stderr, "Cannot make a folder for the files: %s\n",
                     qPrintable(scratch.errorString()));
        return 1;
    }

    if (options.isSet(keepOption)) {
        scratch.setAutoRemove(false);
        std::printf("Files in %s\n", qPrintable(scratch.path()));
    }
    std::printf("Medians in milliseconds. parse = read and parse into records; load = parse plus "
                "the load's one durable rewrite.\n");
    std::printf("%-12s %7s %8s | %9s %9s %9s %9s %9s | %9s %9s %9s %9s | %10s %10s %10s\n", "kind",
                "records", "MB", "parse", "load", "inih", "QSettings", "read", "save", "format",
                "atomic", "dur.write", "inih/parse", "QSet/parse", "save/write");

    const bool savesOnly = options.isSet(savesOnlyOption);
    for (const Kind& kind : {alarms(), tasks(), appointments(), notes()}) {
        if (!wanted.isEmpty() && !wanted.contains(kind.name))
            continue;
        for (const int count : sizes) {
            if (savesOnly) {
                const QString path = scratch.filePath(kind.name + QStringLiteral(".dat"));
                kind.generateAndSave(count, path);
                const double save = timeIt(runsArg > 0 ? runsArg : 7, [&] { kind.save(path); });
                std::printf("%-12s %7d %8.2f | save %9.2f\n", qPrintable(kind.name), count,
                            double(QFileInfo(path).size()) / 1e6, save);
                continue;
            }
            const int runs = runsArg > 0 ? runsArg : (count >= 100000 ? 3 : 7);
            const QString path = scratch.filePath(kind.name + QStringLiteral(".dat"));
            kind.generateAndSave(count, path);
            const QByteArray bytes = plainRead(path);
            int copy = 0;
            QString copyPath;

            // What a ratio compares is timed in turns: a save with the durable write, the parse
            // with inih.
            const QString writePath = scratch.filePath(QStringLiteral("plain.dat"));
            const std::vector<double> saving =
                timeInTurns(runs, {{[&] { kind.save(path); }, settle},
                                   {[&] { durableWrite(writePath, bytes); }, settle}});
            const double save = saving[0];
            const double write = saving[1];
            const double format = timeIt(runs, kind.format);
            const std::vector<double> parsing = timeInTurns(
                runs, {{[&] { kind.parse(path); }, kind.release}, {[&] { inihParse(path); }}});
            const double parse = parsing[0];
            const double inih = parsing[1];
            const double load = timeIt(
                runs, [&] { kind.load(path); },
                [&] {
                    kind.release();
                    kind.save(path);
                });
            kind.release();
            // QSettings keeps parsed files in a cache: give it a fresh file each time.
            const double qsettings =
                noQSettings
                    ? 0
                    : timeIt(
                          runs, [&] { qsettingsRead(copyPath); },
                          [&] {
                              copyPath = scratch.filePath(QStringLiteral("copy%1.ini").arg(copy++));
                              QFile::copy(path, copyPath);
                          });
            const double read = timeIt(runs, [&] { plainRead(path); });
            const double atomic = timeIt(
                runs, [&] { WriteFileAtomically(writePath, bytes); }, settle);
            for (int i = 0; i < copy; ++i)
                QFile::remove(scratch.filePath(QStringLiteral("copy%1.ini").arg(i)));

            std::printf(
                "%-12s %7d %8.2f | %9.2f %9.2f %9.2f %9.2f %9.2f | %9.2f %9.2f %9.2f %9.2f | "
                "%10.2f %10.2f %10.2f\n",
                qPrintable(kind.name), count, double(bytes.size()) / 1e6, parse, load, inih,
                qsettings, read, save, format, atomic, write, inih / parse, qsettings / parse,
                save / write);
            std::fflush(stdout);
        }
    }
    if (wanted.isEmpty() || wanted.contains(QStringLiteral("AlarmPass"))) {
        std::printf("\n%-12s %7s | %9s\n", "alarm pass", "alarms", "none due");
        for (const int count : sizes)
            std::printf("%-12s %7d | %9.3f\n", "", count,
                        TimeAlarmPass(count, runsArg > 0 ? runsArg : 7));
    }
    return 0;
}
