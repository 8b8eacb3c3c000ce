// Start-up and exit of the real organizer, against an empty start: each run starts Dorvane98
// offscreen in a scratch data, settings, runtime and XDG folder, waits for its window to be
// shown with the event loop idle (the line DORVANE_REPORT_READY makes it print), reads its
// resident size, sends SIGTERM and waits for it to end (every data file saved).
//
//   dorvane_startup_bench [--count 10000] [--runs 5] [--settle MS] [--program PATH]
//                         [--keep FOLDER]
//
// --settle waits that long after the ready line before the resident size is read and SIGTERM
// sent: the size and the exit once the work left for the event loop (the rest of a long day's
// schedule) has gone on for a while.
//
// The full start has count tasks, appointments, notes and alarms (every alarm active, none due
// while the bench runs, so nothing fires). Prints the medians of both starts and their ratios:
// the goals are start-up at most 1.5 times an empty start, exit at most 0.2 s and a resident
// size under 3 times an empty start's.

#include "AlarmPassBench.h"
#include "RecordGenerator.h"

#include "alarms/AlarmFile.h"
#include "appointments/AppointmentFile.h"
#include "notes/NoteFile.h"
#include "storage/Clock.h"
#include "storage/PreferenceStore.h"
#include "tasks/TaskFile.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {

QString s_program = QStringLiteral(DORVANE_PROGRAM);
int s_settleMs = 0;

struct Run {
    double readyMs = -1; // from the start of the process to its ready line
    double cpuMs = -1;   // the processor time it had used by then
    double exitMs = -1;  // from SIGTERM to its end
    double rssKb = -1;   // resident size once ready
    double peakKb = -1;  // the largest resident size until then
};

// A field such as "VmRSS:" of /proc/<pid>/status, in kB.
double statusField(qint64 pid, const char* name) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(name))
            return line.mid(qstrlen(name)).trimmed().split(' ').value(0).toDouble();
    return -1;
}

// User and system time of the process, from /proc/<pid>/stat.
double processorMs(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // The fields after the command's name, which may hold blanks, in parentheses.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    const double ticks = fields[11].toDouble() + fields[12].toDouble();
    return ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// The scratch folders, settings and data files of one kind of start.
class Folder {
public:
    Folder(int count, const QString& keep) {
        m_root = keep.isEmpty() ? m_temporary.path() : keep;
        for (const char* name : {"dorvane", "config", "data", "cache", "runtime"})
            QDir(m_root).mkpath(QLatin1String(name));
        QFile::setPermissions(path("runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        Environment();
        {
            PreferenceStore store;
            store.SetProgramKey();
            store.WriteValue(QStringLiteral("ShowTips"), false);
            store.WriteValue(QStringLiteral("ConfWizard-100"), true);
            store.WriteValue(QStringLiteral("ShowSplash"), false);
        }
        if (count <= 0)
            return;
        const QString data = path("dorvane") + u'/';
        TTaskList tasks;
        RecordGenerator(1).fill(tasks, count);
        SaveTasks(tasks, TaskNames(), data + QStringLiteral("Tasks.dat"));
        TAppointmentList appointments;
        RecordGenerator(2).fill(appointments, count);
        SaveAppointments(appointments, AppointmentNames(),
                         data + QStringLiteral("Appointments.dat"));
        TNoteList notes;
        RecordGenerator(3).fill(notes, count);
        SaveNotes(notes, data + QStringLiteral("Notes.dat"));
        TAlarmList alarms;
        PrepareQuietAlarms(alarms, count);
        // Fired a moment ago, as a running organizer leaves them: no firing was missed that the
        // start would make up for late.
        const TDateTime now = Clock::Now();
        for (int i = 0; i < alarms.count(); ++i) {
            TAlarm& alarm = *alarms.ptrAt(i);
            if (alarm.LastTrigger < now - kOneMinute && alarm.NextTrigger > now)
                alarm.LastTrigger = now - kOneMinute;
        }
        SaveAlarms(alarms, data + QStringLiteral("Alarms.dat"));
    }

    // Points this process (and so the organizer it starts) at the folder.
    void Environment() const {
        qputenv("DORVANE_HOME", QFile::encodeName(path("dorvane")));
        qputenv("HOME", QFile::encodeName(m_root));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(path("config")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(path("data")));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(path("cache")));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(path("runtime")));
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("DORVANE_REPORT_READY", "1");
    }

private:
    QString path(const char* name) const { return m_root + u'/' + QLatin1String(name); }

    QTemporaryDir m_temporary;
    QString m_root;
};

Run runOnce(const Folder& folder) {
    folder.Environment();
    Run run;
    QProcess organizer;
    organizer.setProcessChannelMode(QProcess::SeparateChannels);
    organizer.setReadChannel(QProcess::StandardOutput);
    QElapsedTimer clock;
    clock.start();
    organizer.start(s_program, {});
    if (!organizer.waitForStarted(30000))
        return run;
    const qint64 pid = organizer.processId();
    QDeadlineTimer deadline(120000);
    bool ready = false;
    while (!ready && !deadline.hasExpired() && organizer.state() == QProcess::Running) {
        if (!organizer.canReadLine() && !organizer.waitForReadyRead(100))
            continue;
        while (organizer.canReadLine())
            ready = ready || organizer.readLine().startsWith("Dorvane98 ready");
    }
    if (!ready) {
        std::fprintf(stderr, "the organizer did not get ready: %s\n",
                     organizer.readAllStandardError().constData());
        organizer.kill();
        organizer.waitForFinished();
        return run;
    }
    run.readyMs = double(clock.nsecsElapsed()) / 1e6;
    run.cpuMs = processorMs(pid);
    if (s_settleMs > 0)
        organizer.waitForFinished(s_settleMs);
    run.rssKb = statusField(pid, "VmRSS:");
    run.peakKb = statusField(pid, "VmHWM:");

    clock.restart();
    ::kill(pid_t(pid), SIGTERM);
    const bool ended = organizer.waitForFinished(120000);
    run.exitMs = double(clock.nsecsElapsed()) / 1e6;
    if (!ended || organizer.exitStatus() != QProcess::NormalExit || organizer.exitCode() != 0) {
        std::fprintf(stderr, "the organizer did not end cleanly: %s\n",
                     organizer.readAllStandardError().constData());
        if (!ended) {
            organizer.kill();
            organizer.waitForFinished();
        }
        run.exitMs = -1;
    }
    return run;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

struct Figures {
    std::vector<double> ready, cpu, exit, rss, peak;

    bool add(const Run& run) {
        if (run.readyMs < 0 || run.exitMs < 0)
            return false;
        ready.push_back(run.readyMs);
        cpu.push_back(run.cpuMs);
        exit.push_back(run.exitMs);
        rss.push_back(run.rssKb);
        peak.push_back(run.peakKb);
        return true;
    }
};

void printRow(const char* what, const Figures& f) {
    std::printf("%-22s %9.1f %9.1f %9.1f %9.0f %9.0f\n", what, median(f.ready), median(f.cpu),
                median(f.exit), median(f.rss) / 1024, median(f.peak) / 1024);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    int count = 10000;
    int runs = 5;
    QString keep;
    const QStringList arguments = app.arguments();
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--count"))
            count = qMax(1, arguments[++i].toInt());
        else if (arguments[i] == QLatin1String("--runs"))
            runs = qMax(1, arguments[++i].toInt());
        else if (arguments[i] == QLatin1String("--program"))
            s_program = arguments[++i];
        else if (arguments[i] == QLatin1String("--settle"))
            s_settleMs = qMax(0, arguments[++i].toInt());
        else if (arguments[i] == QLatin1String("--keep"))
            keep = arguments[++i];
    }

    // Sharing the processor with whatever else runs: the two kinds of start take turns, so
    // that both see the same load.
    const Folder empty(0, QString());
    const Folder full(count, keep);
    Figures emptyFigures;
    Figures fullFigures;
    for (int i = 0; i < runs; ++i) {
        if (!emptyFigures.add(runOnce(empty)) || !fullFigures.add(runOnce(full))) {
            std::fprintf(stderr, "run %d failed\n", i + 1);
            return 1;
        }
    }
    std::printf("%d runs each, medians; resident size and exit %d ms after ready\n", runs,
                s_settleMs);
    std::printf("%-22s %9s %9s %9s %9s %9s\n", "start", "ready ms", "cpu ms", "exit ms", "RSS MiB",
                "peak MiB");
    printRow("empty data folder", emptyFigures);
    const QString label = QStringLiteral("4 x %1 items").arg(count);
    printRow(qPrintable(label), fullFigures);
    std::printf("ratios to an empty start: ready %.2f, processor %.2f, exit %.2f, RSS %.2f, "
                "peak %.2f\n",
                median(fullFigures.ready) / median(emptyFigures.ready),
                median(fullFigures.cpu) / median(emptyFigures.cpu),
                median(fullFigures.exit) / median(emptyFigures.exit),
                median(fullFigures.rss) / median(emptyFigures.rss),
                median(fullFigures.peak) / median(emptyFigures.peak));
    return 0;
}
