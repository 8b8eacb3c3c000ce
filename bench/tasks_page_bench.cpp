// Times the Tasks page's list at 1 000 and 10 000 tasks (a fifth of them main tasks with four
// sub-tasks each): the rows worked out anew after the task list is loaded, a sort by each column
// in both directions, and opening or closing one main task. The list model, its tree and its
// order are the page's own; only the view that paints them is left out. Prints medians.
//
//   QT_QPA_PLATFORM=offscreen dorvane_tasks_page_bench [--runs 7]

#include "pages/ui/ItemListModel.h"
#include "shell/OrganizerData.h"
#include "storage/DateTimeValue.h"
#include "tasks/ui/TaskColumns.h"
#include "tasks/ui/TaskFamilyCache.h"
#include "tasks/ui/TaskTreeProxy.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The ID is n as eight upper-case hex digits, so 26 gives "0000001A". The IDs are unique and rise
// in the order the tasks are made. The other fields are random within fixed ranges: Priority 1..3,
// Completed 0..100, EstDays 0..9, and EstTime in whole hours of a day.
std::unique_ptr<TTask> makeTask(QRandomGenerator& random, int n, const QString& parent) {
    static const char* const people[] = {"Ann", "Kim", "Lee", "Zed", "Bob"};
    static const char* const departments[] = {"Sales", "Admin", "Legal", "Support"};
    auto task = std::make_unique<TTask>();
    task->UniqueID = QStringLiteral("%1").arg(n, 8, 16, QLatin1Char('0')).toUpper();
    task->Name = QStringLiteral("Task %1").arg(random.bounded(100000));
    task->Priority = 1 + int(random.bounded(3));
    task->Completed = quint8(random.bounded(101));
    task->EstDays = int(random.bounded(10));
    task->EstTime = random.bounded(24) / 24.0;
    task->DueDate = EncodeDate(2024, 1, 1) + random.bounded(700) + random.bounded(1.0);
    task->Category = QString::fromLatin1(departments[random.bounded(4)]);
    task->InCharge = QString::fromLatin1(people[random.bounded(5)]);
    task->ParentID = parent;
    return task;
}

// 1 main task in 5, each followed by its 4 sub-tasks.
void generate(TTaskList& list, int count) {
    // A new generator with a fixed seed means each call with the same count builds the same list,
    // so each timed refill loads identical data.
    QRandomGenerator random(1998);
    list.clear();
    int n = 0;
    // Every main task is appended before its sub-tasks. The n < count test can cut the last family
    // short, while 1000 gives exactly 200 main tasks and 800 sub-tasks.
    while (n < count) {
        auto main = makeTask(random, ++n, QString());
        const QString mainId = main->UniqueID;
        TTask& head = list.append(mainId, std::move(main));
        for (int s = 0; s < 4 && n < count; ++s) {
            auto sub = makeTask(random, ++n, mainId);
            head.SubTasks << sub->UniqueID;
            list.append(sub->UniqueID, std::move(sub));
        }
    }
}

// The copy is sorted, and the upper middle is taken: with 7 runs, index 3, the fourth smallest.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// prepare runs outside the timer on each run, so only work is measured. Nanoseconds are converted
// to milliseconds.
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

} // namespace

int main(int argc, char** argv) {
    // A platform the caller set is kept. Without one, offscreen is used so the bench needs no
    // display. This has to happen before QGuiApplication is built.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    int runs = 7;
    const QStringList arguments = app.arguments();
    const qsizetype at = arguments.indexOf(QStringLiteral("--runs"));
    // A value that is not a number reads as 0 and becomes 1. A missing value keeps 7.
    if (at >= 0 && at + 1 < arguments.size())
        runs = qMax(1, arguments[at + 1].toInt());

    std::printf("%-8s %-28s %10s\n", "tasks", "what", "median ms");
    for (int count : {1000, 10000}) {
        // Fresh data, cache, model and proxy for each size, so the 10 000 run does not build on
        // the 1 000 one.
        OrganizerData data;
        TaskStore& store = data.TaskItems;
        TaskFamilyCache families(store);
        TaskListModel model(store, std::make_unique<TaskColumns>(families));
        TaskTreeProxy rows(&model, families);

        const double refill = timeIt(
            runs,
            [&] {
                // The reset begins and the list is rebuilt outside the timer; only EndReset and
                // the refresh are timed.
                store.BeginReset();
                generate(data.TaskList, count);
            },
            [&] {
                store.EndReset(); // the model takes every record anew
                // A positive argument sorts that column ascending and a negative one descending; 1
                // is the name column, per the printed label.
                rows.Refresh(1, false);
            });
        std::printf("%-8d %-28s %10.2f\n", count, "load and refill, by name", refill);

        for (int column = 1; column <= 7; ++column) {
            for (int sign : {1, -1}) {
                // prepare sorts the opposite way first, so each timed refresh really changes the
                // order.
                const double sorted = timeIt(
                    runs, [&] { rows.Refresh(-sign * column, false); },
                    [&] { rows.Refresh(sign * column, false); });
                std::printf("%-8d sort column %d %-15s %10.2f\n", count, column,
                            sign > 0 ? "ascending" : "descending", sorted);
            }
        }

        // Record 0 is the first task generated, a main task with four sub-tasks. Each run flips
        // it, so the median mixes opening and closing. The first run also moves the sort from
        // column 7 descending to column 5.
        TTask* head = store.At(0);
        const double toggle = timeIt(
            runs, [] {},
            [&] {
                head->Expanded = !head->Expanded;
                store.NotifyChanged(head);
                rows.Refresh(5, false);
            });
        std::printf("%-8d %-28s %10.2f\n", count, "open or close a main task", toggle);
        // A proxy with no rows means nothing was measured, so the bench exits with 1.
        if (rows.rowCount() == 0)
            return 1;
    }
    return 0;
}
