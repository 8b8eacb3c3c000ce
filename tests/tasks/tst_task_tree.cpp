// The Tasks page's tree and order, worked out from the task list alone: which family a task
// belongs to, which rows a closed main task hides, and the order of every column both ways.
#include "storage/DateTimeValue.h"
#include "tasks/TaskFamilies.h"

#include <QtTest>

#include <algorithm>
#include <numeric>

namespace {

struct Spec {
    const char* name;
    const char* parent; // name of the main task, "" for a main task
    int priority;
    int completed;
    int estDays;
    int dueDay; // of June 2024
    const char* category;
    const char* inCharge;
};

// Main task B (with sub-tasks z and a), main task A, and main task C without sub-tasks, whose
// values tie with A's or B's in several columns.
const Spec kFamilies[] = {
    {"B", "", 2, 10, 1, 20, "Sales", "Kim"}, {"z", "B", 3, 90, 4, 5, "Admin", "Lee"},
    {"A", "", 1, 50, 3, 25, "Admin", "Ann"}, {"a", "B", 1, 0, 2, 28, "Zoo", "Bob"},
    {"C", "", 3, 50, 0, 20, "Sales", "Ann"},
};

QString idOf(int index) {
    return QStringLiteral("%1").arg(index + 1, 8, 16, QLatin1Char('0')).toUpper();
}

void build(TTaskList& list, const Spec* specs, int count) {
    QHash<QString, QString> ids;
    for (int i = 0; i < count; ++i)
        ids.insert(QString::fromLatin1(specs[i].name), idOf(i));
    for (int i = 0; i < count; ++i) {
        const Spec& s = specs[i];
        auto task = std::make_unique<TTask>();
        task->UniqueID = idOf(i);
        task->Name = QString::fromLatin1(s.name);
        task->ParentID = ids.value(QString::fromLatin1(s.parent));
        task->Priority = s.priority;
        task->Completed = quint8(s.completed);
        task->EstDays = s.estDays;
        task->DueDate = EncodeDate(2024, 6, s.dueDay);
        task->Category = QString::fromLatin1(s.category);
        task->InCharge = QString::fromLatin1(s.inCharge);
        list.append(task->UniqueID, std::move(task));
    }
    for (int i = 0; i < count; ++i)
        if (!list.at(i).ParentID.isEmpty()) {
            const int parent = list.indexOf(list.at(i).ParentID);
            list.at(parent).SubTasks << list.at(i).UniqueID;
        }
}

// The shown rows' names in the page's order, starting from the given arrangement of indexes.
QString order(const TTaskList& list, int sortState, std::vector<int> rows) {
    const TaskFamilies families(list);
    std::erase_if(rows, [&](int i) { return !TaskRowShown(list, families, i, false); });
    std::sort(rows.begin(), rows.end(),
              [&](int a, int b) { return CompareTaskRows(list, families, a, b, sortState) < 0; });
    QStringList names;
    for (int i : rows)
        names << list.at(i).Name;
    return names.join(u',');
}

std::vector<int> allRows(const TTaskList& list) {
    std::vector<int> rows(std::size_t(list.count()));
    std::iota(rows.begin(), rows.end(), 0);
    return rows;
}

} // namespace

class TestTaskTree : public QObject {
    Q_OBJECT
private slots:
    void sortsFamiliesThenMembers_data();
    void sortsFamiliesThenMembers();
    void aNameThatStartsAnotherKeepsItsFamilyTogether();
    void aClosedMainTaskHidesItsSubTasks();
    void badLinksLeaveEveryTaskShown_data();
    void badLinksLeaveEveryTaskShown();
};

void TestTaskTree::sortsFamiliesThenMembers_data() {
    QTest::addColumn<int>("sortState");
    QTest::addColumn<QString>("expected");
    QTest::newRow("name ascending") << 1 << "A,B,a,z,C";
    QTest::newRow("name descending") << -1 << "C,B,z,a,A";
    QTest::newRow("priority ascending") << 2 << "A,B,a,z,C";
    QTest::newRow("priority descending") << -2 << "C,B,z,a,A";
    // A and C are both 50 % done: the list order when ascending, reversed when descending.
    QTest::newRow("complete ascending") << 3 << "B,a,z,A,C";
    QTest::newRow("complete descending") << -3 << "C,A,B,z,a";
    QTest::newRow("remaining ascending") << 4 << "C,B,z,a,A";
    QTest::newRow("remaining descending") << -4 << "A,B,a,z,C";
    // B and C are due the same day.
    QTest::newRow("due date ascending") << 5 << "B,z,a,C,A";
    QTest::newRow("due date descending") << -5 << "A,C,B,a,z";
    QTest::newRow("department ascending") << 6 << "A,B,z,a,C";
    QTest::newRow("department descending") << -6 << "C,B,a,z,A";
    QTest::newRow("in charge ascending") << 7 << "A,C,B,a,z";
    QTest::newRow("in charge descending") << -7 << "B,z,a,C,A";
    QTest::newRow("no column keeps the list order") << 0 << "B,z,A,a,C";
}

void TestTaskTree::sortsFamiliesThenMembers() {
    QFETCH(int, sortState);
    QFETCH(QString, expected);
    TTaskList list;
    build(list, kFamilies, int(std::size(kFamilies)));
    QCOMPARE(order(list, sortState, allRows(list)), expected);
    // Whatever order the rows arrive in, the same result: two rows never compare equal.
    std::vector<int> reversed = allRows(list);
    std::reverse(reversed.begin(), reversed.end());
    QCOMPARE(order(list, sortState, reversed), expected);
}

void TestTaskTree::aNameThatStartsAnotherKeepsItsFamilyTogether() {
    const Spec specs[] = {
        {"Alphab", "", 2, 0, 0, 1, "", ""},
        {"Alpha", "", 2, 0, 0, 1, "", ""},
        {"x", "Alpha", 2, 0, 0, 1, "", ""},
    };
    TTaskList list;
    build(list, specs, 3);
    QCOMPARE(order(list, 1, allRows(list)), QStringLiteral("Alpha,x,Alphab"));
    QCOMPARE(order(list, -1, allRows(list)), QStringLiteral("Alphab,Alpha,x"));
}

void TestTaskTree::aClosedMainTaskHidesItsSubTasks() {
    TTaskList list;
    build(list, kFamilies, int(std::size(kFamilies)));
    list.at(0).Expanded = false; // B
    QCOMPARE(order(list, 1, allRows(list)), QStringLiteral("A,B,C"));
    const TaskFamilies families(list);
    QCOMPARE(families.At(0).members, 2); // still counted for the detail panel
    // Printing all tasks lists main tasks only, open or closed.
    list.at(0).Expanded = true;
    int shown = 0;
    for (int i = 0; i < list.count(); ++i)
        shown += TaskRowShown(list, TaskFamilies(list), i, true);
    QCOMPARE(shown, 3);
}

void TestTaskTree::badLinksLeaveEveryTaskShown_data() {
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QStringList>("parents");
    // For each task: its family's head and whether it is shown as a member, as "head/member".
    QTest::addColumn<QStringList>("families");

    QTest::newRow("main task missing")
        << QStringList{"M", "S"} << QStringList{"", "GONE"} << QStringList{"0/", "1/"};
    QTest::newRow("parent is itself")
        << QStringList{"M", "S"} << QStringList{"", "S"} << QStringList{"0/", "1/"};
    QTest::newRow("parent is a sub-task") << QStringList{"M", "S", "T"} << QStringList{"", "M", "S"}
                                          << QStringList{"0/", "0/member", "2/"};
    QTest::newRow("parent cycle") << QStringList{"X", "Y"} << QStringList{"Y", "X"}
                                  << QStringList{"0/", "1/"};
    // The first of two records with one identifier is the one a lookup finds.
    QTest::newRow("identifier twice") << QStringList{"M", "M", "S"} << QStringList{"", "", "m"}
                                      << QStringList{"0/", "1/", "0/member"};
    QTest::newRow("sub-task first in the file")
        << QStringList{"S", "M"} << QStringList{"M", ""} << QStringList{"1/member", "1/"};
}

void TestTaskTree::badLinksLeaveEveryTaskShown() {
    QFETCH(QStringList, ids);
    QFETCH(QStringList, parents);
    QFETCH(QStringList, families);
    TTaskList list;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        auto task = std::make_unique<TTask>();
        task->UniqueID = ids[i];
        task->Name = QStringLiteral("t%1").arg(i);
        task->ParentID = parents[i];
        list.append(ids[i], std::move(task));
    }
    const TaskFamilies tree(list);
    QStringList found;
    for (int i = 0; i < list.count(); ++i)
        found << QStringLiteral("%1/%2")
                     .arg(tree.HeadOf(i))
                     .arg(tree.At(i).member ? QStringLiteral("member") : QString());
    QCOMPARE(found, families);
    for (int state : {1, -1, 2, -5, 7}) {
        const QStringList rows = order(list, state, allRows(list)).split(u',');
        QCOMPARE(rows.size(), ids.size());
    }
}

QTEST_GUILESS_MAIN(TestTaskTree)
#include "tst_task_tree.moc"
