// Times the Appointments page's refill (occurrence rows, their texts, the sort) and a sort by
// each column on 1 000 and 10 000 appointments, a third of them repeating, and the printed
// schedule of 31 days over them: built with its page count known and its first page drawn as
// the preview shows it, and with --pdf also written whole into a PDF file (one run). Prints the
// median of several runs.
//
//   QT_QPA_PLATFORM=offscreen dorvane_appointments_bench [--sizes 1000,10000] [--runs 5] [--pdf]

#include "RecordGenerator.h"

#include "appointments/AppointmentPrintLayout.h"
#include "appointments/AppointmentRows.h"
#include "appointments/ui/AppointmentRowModel.h"
#include "pages/ui/ItemListModel.h"
#include "printing/PrintDocument.h"
#include "storage/DateTimeValue.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

double medianMs(int runs, const std::function<void()>& work,
                const std::function<void()>& setup = {}) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        if (setup)
            setup();
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Generated appointments, two in three of them Once and the rest spread over the repeating
// kinds.
void makeAppointments(TAppointmentList& list, int count) {
    RecordGenerator generator(20240513);
    generator.fill(list, count);
    for (int i = 0; i < list.count(); ++i) {
        TAppointment* a = list.ptrAt(i);
        if (i % 3 != 0) {
            a->Type = Once;
            a->Year = 2024;
        } else {
            a->Type = quint8(std::array<int, 6>{Daily, WorkDaily, Weekly, Monthly, Yearly,
                                                Hourly}[std::size_t(i / 3) % 6]);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    // The settings the schedule reads stay away from the user's.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QDir(home.path()).filePath(QStringLiteral("config")).toUtf8());
    qputenv("DORVANE_HOME", home.path().toUtf8());
    QApplication app(argc, argv);

    QList<int> sizes{1000, 10000};
    int runs = 5;
    const QStringList args = app.arguments();
    const bool pdf = args.contains(QLatin1String("--pdf"));
    for (qsizetype i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--sizes")) {
            sizes.clear();
            for (const QString& size : args[i + 1].split(u','))
                sizes << size.toInt();
        } else if (args[i] == QLatin1String("--runs")) {
            runs = qMax(1, args[i + 1].toInt());
        }
    }

    const TDateTime now = FromQDate(QDate(2024, 5, 13)) + 10.0 / 24;
    const TDateTime day = FromQDate(QDate(2024, 5, 13));
    std::printf("%-44s %10s %10s\n", "appointments page", "records", "median ms");
    for (int size : sizes) {
        TAppointmentList list;
        makeAppointments(list, size);
        AppointmentRowModel model;
        ItemSortProxy proxy(&model);

        const auto refill = [&](bool all, int sort) {
            model.Refill(all ? AllAppointmentRows(list, now) : AppointmentRowsOn(list, day), all);
            proxy.SetSortState(sort);
        };
        std::printf("%-44s %10d %10.1f\n", "refill, all view, by next", size,
                    medianMs(runs, [&] { refill(true, 1); }));
        std::printf("%-44s %10d %10.1f\n", "refill, one date, by time", size,
                    medianMs(runs, [&] { refill(false, 1); }));
        std::printf("   (%d rows on the date)\n", model.rowCount());
        refill(true, 1);
        for (int column : {1, 3, 4, 5, 6, -3}) {
            const QString what = QStringLiteral("sort all view by column %1").arg(column);
            std::printf("%-44s %10d %10.1f\n", qPrintable(what), size,
                        medianMs(
                            runs, [&] { proxy.SetSortState(column); },
                            // From the list's own order, not from an order already sorted.
                            [&] { proxy.SetSortState(0); }));
        }
        std::printf("%-44s %10d %10.1f\n", "schedule: occurrences of 31 days only", size,
                    medianMs(runs, [&] {
                        for (int d = 0; d < 31; ++d)
                            ScheduleEntriesOn(list, day + d);
                    }));
        int pages = 0;
        // The first page as the preview draws it at 100 % on a 96 dots-per-inch screen.
        QImage screen(800, 1130, QImage::Format_ARGB32_Premultiplied);
        const auto firstPage = [&](const PrintDocument& doc) {
            QPainter painter(&screen);
            painter.setRenderHint(QPainter::TextAntialiasing);
            doc.Prn().DrawPage(painter, 1, 96);
        };
        const double schedule = medianMs(qMin(runs, 3), [&] {
            PrintDocument doc;
            AddAppointmentSchedule(doc, list, true, day, day + 30, 8.0 / 24, 18.0 / 24);
            pages = doc.Prn().PageCount();
            firstPage(doc);
        });
        std::printf("%-44s %10d %10.1f\n", "schedule of 31 days with notes", size, schedule);
        std::printf("   (%d pages)\n", pages);
        if (pdf) {
            PrintDocument doc;
            AddAppointmentSchedule(doc, list, true, day, day + 30, 8.0 / 24, 18.0 / 24);
            const QString file = QDir(home.path()).filePath(QStringLiteral("schedule.pdf"));
            bool written = false;
            const double writing = medianMs(1, [&] { written = doc.WritePdf(file); });
            std::printf("%-44s %10d %10.1f\n", "schedule of 31 days written to PDF", size, writing);
            std::printf("   (%s, %lld bytes)\n", written ? "written" : "NOT WRITTEN",
                        qint64(QFileInfo(file).size()));
        }
    }
    return 0;
}
