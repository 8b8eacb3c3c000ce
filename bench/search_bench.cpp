// Times the search over 4 x 10 000 generated records (tasks, appointments, alarms, notes) as a
// user types words letter by letter: each keystroke through the search alone, and through the
// search box (the key, the search, the list filled with dates and drawn). Also the first search
// after the lists are loaded, which folds every record's texts once. Prints the median and the
// worst keystroke; the goal is under 50 ms.
//
//   QT_QPA_PLATFORM=offscreen dorvane_search_bench [--count 10000] [--runs 5]

#include "RecordGenerator.h"

#include "search/SearchIndex.h"
#include "search/ui/TSearchBox.h"
#include "shell/OrganizerData.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTreeWidget>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QStringList kWords{QStringLiteral("dentist"), QStringLiteral("MULLER"),
                         QStringLiteral("budget plan"), QStringLiteral("zoe review"),
                         QStringLiteral("xylophone")};

// This thread's processor time: on a busy machine the wall clock also counts the time other
// programs had the processor.
double cpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

struct Figures {
    std::vector<double> wall;
    std::vector<double> cpu;

    void print(const char* what) {
        std::sort(wall.begin(), wall.end());
        std::sort(cpu.begin(), cpu.end());
        std::printf("%-44s wall median %6.2f worst %6.2f | processor median %6.2f worst %6.2f ms"
                    " (%zu)\n",
                    what, wall[wall.size() / 2], wall.back(), cpu[cpu.size() / 2], cpu.back(),
                    wall.size());
    }
};

// Times one piece of work into figures.
class Stopwatch {
public:
    explicit Stopwatch(Figures& figures) : m_figures(figures), m_cpu(cpuMs()) { m_wall.start(); }
    ~Stopwatch() {
        m_figures.wall.push_back(double(m_wall.nsecsElapsed()) / 1e6);
        m_figures.cpu.push_back(cpuMs() - m_cpu);
    }

private:
    Figures& m_figures;
    QElapsedTimer m_wall;
    double m_cpu;
};

void typeKey(QWidget& box, QChar c) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(&box, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(&box, &release);
}

void pressKey(QWidget& box, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&box, &press);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int count = 10000;
    int runs = 5;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--count"))
            count = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--runs"))
            runs = args[i + 1].toInt();
    }

    OrganizerData data;
    RecordGenerator generator(1998);
    generator.fill(data.TaskList, count);
    generator.fill(data.AppointmentList, count);
    generator.fill(data.AlarmList, count);
    generator.fill(data.NoteList, count);
    std::printf("%d tasks, appointments, alarms and notes each; words typed: %s\n", count,
                qPrintable(kWords.join(QStringLiteral(", "))));

    Figures first;
    for (int run = 0; run < runs; ++run) {
        SearchIndex index(data);
        Stopwatch watch(first);
        index.Search(QStringLiteral("d"), TSearchBox::ShownPerKind);
    }
    first.print("first keystroke after loading (folds every record)");

    Figures search;
    Figures scans;
    SearchIndex index(data);
    index.Search(QStringLiteral("d"));
    for (int run = 0; run < runs; ++run)
        for (const QString& word : kWords) {
            index.Search(QString()); // a new search, as when the box was emptied
            for (qsizetype letters = 1; letters <= word.size(); ++letters) {
                // The first letter looks at every record; the next ones at the last matches.
                Stopwatch watch(letters == 1 ? scans : search);
                index.Search(word.left(letters), TSearchBox::ShownPerKind);
            }
        }
    scans.print("first letter, search alone");
    search.print("further letters, search alone");

    Figures typing;
    TSearchBox box(data);
    box.resize(300, box.sizeHint().height());
    box.show();
    typeKey(box, u'd'); // folds every record, as the first keystroke after loading does
    pressKey(box, Qt::Key_Escape);
    for (int run = 0; run < runs; ++run)
        for (const QString& word : kWords) {
            box.clear();
            for (QChar c : word) {
                Stopwatch watch(typing);
                typeKey(box, c);
                app.processEvents();
            }
            pressKey(box, Qt::Key_Escape);
        }
    typing.print("any keystroke in the box (list, dates, drawn)");
    return 0;
}
