// Times the day schedule on generated lists of 1 000 and 10 000 items of each kind: building one
// day's whole schedule; composing only the view's first lines, and those laid out in a document
// (what the Home page does at start and the Calendar page before it answers the next arrow key);
// the whole day filled into the view's document and laid
// out (which the view does a part at a time between events); and "Dorvane98 --agenda" as a whole
// program on the same lists saved as data files. Prints medians and maxima over consecutive days.
//
//   dorvane_schedule_bench [--sizes 1000,10000] [--days 30] [--runs 5]

#include "RecordGenerator.h"

#include "alarms/AlarmFile.h"
#include "appointments/AppointmentFile.h"
#include "notes/NoteFile.h"
#include "schedule/BuildDaySchedule.h"
#include "schedule/DayScheduleComposer.h"
#include "schedule/ScheduleDocument.h"
#include "tasks/TaskFile.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>
#include <vector>

namespace {

// This thread's processor time in ms: on a machine shared with other work, wall time mostly
// measures the others.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Processor time of the child processes that have ended, in ms.
double childrenCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double maximum(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

struct Timing {
    std::vector<double> wall;
    std::vector<double> cpu;

    void print(int size, const char* what, qsizetype lines = -1) const {
        std::printf("%-8d %-24s %10.1f %10.1f %10.1f", size, what, median(wall), maximum(wall),
                    median(cpu));
        if (lines >= 0)
            std::printf(" %8lld", qlonglong(lines));
        std::printf("\n");
    }
};

// Wall time and this thread's processor time from its making.
struct Stopwatch {
    Stopwatch() {
        timer.start();
        cpu = threadCpuMs();
    }
    void stopInto(Timing& timing) const {
        timing.wall.push_back(timer.nsecsElapsed() / 1e6);
        timing.cpu.push_back(threadCpuMs() - cpu);
    }
    QElapsedTimer timer;
    double cpu = 0;
};

// What the Home and Calendar views put into their documents first.
constexpr int FirstLines = 100;

QList<int> parseList(const QString& text) {
    QList<int> values;
    for (const QString& part : text.split(u',', Qt::SkipEmptyParts))
        values << part.toInt();
    return values;
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QList<int> sizes{1000, 10000};
    int days = 30;
    int runs = 5;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--sizes"))
            sizes = parseList(args[i + 1]);
        else if (args[i] == QLatin1String("--days"))
            days = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--runs"))
            runs = args[i + 1].toInt();
    }

    SchedulePictures pictures;
    for (int size : {32, 32, 32, 32, 12}) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::darkGreen);
        pictures << image;
    }
    const ScheduleFormats formats = ScheduleFormats::Of(QLocale::system());
    // The generated items are dated 45000 to 47000 and start on such a day: near the end, nearly
    // every repeating item is running.
    const TDateTime firstDay = 46900;

    std::printf("%-8s %-24s %10s %10s %10s %8s\n", "items", "what", "wall ms", "wall max", "cpu ms",
                "lines");
    for (int size : sizes) {
        RecordGenerator generator(20260305);
        TTaskList tasks;
        TAppointmentList appointments;
        TAlarmList alarms;
        TNoteList notes;
        generator.fill(tasks, size);
        generator.fill(appointments, size);
        generator.fill(alarms, size);
        generator.fill(notes, size);
        const ScheduleLists lists{&tasks, &appointments, &alarms, &notes};

        Timing build;
        Timing firstLines;
        Timing firstScreen;
        Timing page;
        qsizetype lines = 0;
        QTextDocument document;
        for (int day = 0; day < days; ++day) {
            Stopwatch watch;
            const DaySchedule schedule = BuildDaySchedule(lists, firstDay + day, {}, formats);
            watch.stopInto(build);
            lines = std::max(lines, schedule.Lines().size());

            // What the Calendar page does when a day is picked: compose the first lines and
            // show them at once (the rest follows a part at a time as the user scrolls), in a
            // document of its own as the page's is when the day is first shown.
            watch = Stopwatch();
            DayScheduleComposer composer(lists, firstDay + day, {}, formats);
            composer.ComposeTo(FirstLines);
            watch.stopInto(firstLines);
            {
                QTextDocument firstDocument;
                StartScheduleDocument(firstDocument, pictures);
                AppendScheduleLines(firstDocument, composer.Schedule(), 0, FirstLines);
                firstDocument.setTextWidth(800);
                firstDocument.documentLayout()->documentSize();
                watch.stopInto(firstScreen);
            }

            // The whole day in the document, laid out.
            watch = Stopwatch();
            FillScheduleDocument(document, schedule, pictures);
            document.documentLayout()->documentSize();
            watch.stopInto(page);
        }
        build.print(size, "build one day", lines);
        firstLines.print(size, "compose first lines");
        firstScreen.print(size, "first lines laid out");
        page.print(size, "whole day in the view");

        // The agenda as a program, on the same lists as data files.
        QTemporaryDir folder;
        SaveTasks(tasks, TaskNames(), folder.filePath(QStringLiteral("Tasks.dat")));
        SaveAppointments(appointments, AppointmentNames(),
                         folder.filePath(QStringLiteral("Appointments.dat")));
        SaveAlarms(alarms, folder.filePath(QStringLiteral("Alarms.dat")));
        SaveNotes(notes, folder.filePath(QStringLiteral("Notes.dat")));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DORVANE_HOME"), folder.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           folder.filePath(QStringLiteral("config")));
        Timing agenda;
        for (int run = 0; run < runs; ++run) {
            QProcess process;
            process.setProcessEnvironment(environment);
            process.setStandardOutputFile(QProcess::nullDevice());
            QElapsedTimer timer;
            timer.start();
            const double cpu = childrenCpuMs();
            process.start(QStringLiteral(DORVANE_PROGRAM),
                          {QStringLiteral("--agenda"), ToQDate(firstDay).toString(Qt::ISODate)});
            process.waitForFinished(60000);
            agenda.wall.push_back(timer.nsecsElapsed() / 1e6);
            agenda.cpu.push_back(childrenCpuMs() - cpu);
            if (process.exitCode() != 0)
                std::printf("agenda failed: %s\n", process.readAllStandardError().constData());
        }
        agenda.print(size, "Dorvane98 --agenda");
    }
    return 0;
}
