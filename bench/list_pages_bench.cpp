// Times the Notes and Alarms pages' lists at 1 000 and 10 000 generated records: the rows taken
// in anew after the list is loaded and sorted by the page's first column, then a sort by each
// column in both directions. The model, its column texts and its order are the pages' own; only
// the view that paints them is left out. Prints medians; the goal is under 100 ms each.
//
//   QT_QPA_PLATFORM=offscreen dorvane_list_pages_bench [--runs 7]

#include "RecordGenerator.h"

#include "alarms/ui/AlarmColumns.h"
#include "notes/ui/NoteColumns.h"
#include "pages/ui/ItemListModel.h"
#include "shell/OrganizerData.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double timeIt(int runs, const std::function<void()>& prepare, const std::function<void()>& work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        prepare();
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return median(times);
}

// One kind's list: its store, the list the generator fills, and the page's model over them.
template <class T, class List>
void timeList(const char* kind, int count, int runs, ItemStore<T>& store, List& list,
              std::unique_ptr<ItemColumns<T>> columns) {
    ItemListModel<T> model(store, std::move(columns));
    ItemSortProxy rows(&model);
    const double refill = timeIt(
        runs,
        [&] {
            store.BeginReset();
            list.clear();
            RecordGenerator(1998).fill(list, count);
        },
        [&] {
            store.EndReset(); // the model takes every record anew and the order follows
            rows.SetSortState(1);
        });
    std::printf("%-6s %-8d %-28s %10.2f\n", kind, count, "load and refill, by column 1", refill);
    for (int column = 1; column <= model.columnCount(); ++column) {
        for (int sign : {1, -1}) {
            const double sorted = timeIt(
                runs, [&] { rows.SetSortState(-sign * column); },
                [&] { rows.SetSortState(sign * column); });
            std::printf("%-6s %-8d sort column %d %-15s %10.2f\n", kind, count, column,
                        sign > 0 ? "ascending" : "descending", sorted);
        }
    }
    if (rows.rowCount() != count)
        std::fprintf(stderr, "%s: %d rows for %d records\n", kind, rows.rowCount(), count);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    int runs = 7;
    const QStringList arguments = app.arguments();
    const qsizetype at = arguments.indexOf(QStringLiteral("--runs"));
    if (at >= 0 && at + 1 < arguments.size())
        runs = qMax(1, arguments[at + 1].toInt());

    std::printf("%-6s %-8s %-28s %10s\n", "list", "records", "what", "median ms");
    for (int count : {1000, 10000}) {
        OrganizerData data;
        timeList<TNotes>("Notes", count, runs, data.NoteItems, data.NoteList,
                         std::make_unique<NoteColumns>());
        timeList<TAlarm>("Alarms", count, runs, data.AlarmItems, data.AlarmList,
                         std::make_unique<AlarmColumns>(data.NoteList));
    }
    return 0;
}
