// Times the day schedule on generated lists of 1 000 and 10 000 items of each kind: building one
// day's schedule; the same plus the view's first screen laid out (what the Calendar page does
// before it answers the next arrow key); the whole day filled into the view's document and laid
// out (which the view does a part at a time between events); and "Dorvane98 --agenda" as a whole
// program on the same lists saved as data files. Prints medians and maxima over consecutive days.
//
//   dorvane_schedule_bench [--sizes 1000,10000] [--days 30] [--runs 5]

#include "RecordGenerator.h"

#include "alarms/AlarmFile.h"
#include "appointments/AppointmentFile.h"
#include "notes/NoteFile.h"
#include "schedule/BuildDaySchedule.h"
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
#include <vector>

namespace {

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double maximum(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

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

    std::printf("%-8s %-24s %12s %12s %10s\n", "items", "what", "median ms", "max ms", "lines");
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

        std::vector<double> build;
        std::vector<double> firstScreen;
        std::vector<double> page;
        qsizetype lines = 0;
        QTextDocument document;
        for (int day = 0; day < days; ++day) {
            QElapsedTimer timer;
            timer.start();
            const DaySchedule schedule = BuildDaySchedule(lists, firstDay + day, {}, formats);
            build.push_back(timer.nsecsElapsed() / 1e6);
            lines = std::max(lines, schedule.Lines().size());

            // What the Calendar page does when a day is picked: build, then show the first
            // lines at once (the rest follows a part at a time between events).
            timer.start();
            const DaySchedule again = BuildDaySchedule(lists, firstDay + day, {}, formats);
            StartScheduleDocument(document, pictures);
            AppendScheduleLines(document, again, 0, 300);
            document.setTextWidth(800);
            document.documentLayout()->documentSize();
            firstScreen.push_back(timer.nsecsElapsed() / 1e6);

            // The whole day in the document, laid out.
            timer.start();
            FillScheduleDocument(document, again, pictures);
            document.documentLayout()->documentSize();
            page.push_back(timer.nsecsElapsed() / 1e6);
        }
        std::printf("%-8d %-24s %12.2f %12.2f %10lld\n", size, "build one day", median(build),
                    maximum(build), qlonglong(lines));
        std::printf("%-8d %-24s %12.2f %12.2f\n", size, "build and first screen",
                    median(firstScreen), maximum(firstScreen));
        std::printf("%-8d %-24s %12.2f %12.2f\n", size, "whole day in the view", median(page),
                    maximum(page));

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
        std::vector<double> agenda;
        for (int run = 0; run < runs; ++run) {
            QProcess process;
            process.setProcessEnvironment(environment);
            process.setStandardOutputFile(QProcess::nullDevice());
            QElapsedTimer timer;
            timer.start();
            process.start(QStringLiteral(DORVANE_PROGRAM),
                          {QStringLiteral("--agenda"), ToQDate(firstDay).toString(Qt::ISODate)});
            process.waitForFinished(60000);
            agenda.push_back(timer.nsecsElapsed() / 1e6);
            if (process.exitCode() != 0)
                std::printf("agenda failed: %s\n", process.readAllStandardError().constData());
        }
        std::printf("%-8d %-24s %12.2f %12.2f\n", size, "Dorvane98 --agenda", median(agenda),
                    maximum(agenda));
    }
    return 0;
}
