// What a task reads like outside the list: its mail, its printed description lines, the name
// lists the editor keeps, and the cells and detail line the page shows.
#include "notes/NoteTexts.h"
#include "storage/DateTimeValue.h"
#include "tasks/TaskNameLists.h"
#include "tasks/TaskTexts.h"

#include <QtTest>

namespace {

// 17/24 of a day puts the due time at 17:00, so the due value carries a time of day as well as a
// date.
const TDateTime kDue = EncodeDate(2024, 6, 10) + 17.0 / 24;

// Priority 2 mails as Normal, and 2 estimated days at 50 % done mail as 24h of work remaining.
TTask report() {
    TTask task;
    task.UniqueID = QStringLiteral("0000000A");
    task.Name = QStringLiteral("Report");
    task.Priority = 2;
    task.Completed = 50;
    task.EstDays = 2;
    task.DueDate = kDue;
    task.Category = QStringLiteral("Sales");
    task.Description = QStringLiteral("Buy paper");
    return task;
}

// Each listed identifier except GONE gets a sub-task named by its place in the list, so a skipped
// GONE leaves a gap in the numbering. GONE stays in the main task's SubTasks with no record behind
// it. The sub-tasks are fully done and have a two-line CR LF description.
TTaskList withSubTasks(const QStringList& subTasks) {
    TTaskList list;
    auto main = std::make_unique<TTask>(report());
    main->SubTasks = subTasks;
    list.append(main->UniqueID, std::move(main));
    int n = 0;
    for (const QString& id : subTasks) {
        ++n;
        if (id == QLatin1String("GONE"))
            continue;
        auto sub = std::make_unique<TTask>();
        sub->UniqueID = id;
        sub->Name = QStringLiteral("Part %1").arg(n);
        sub->ParentID = QStringLiteral("0000000A");
        sub->Priority = 1;
        sub->Completed = 100;
        sub->DueDate = kDue;
        sub->Description = QStringLiteral("Line one\r\nLine two");
        list.append(id, std::move(sub));
    }
    return list;
}

} // namespace

class TestTaskTexts : public QObject {
    Q_OBJECT
private slots:
    void mailsATaskWithoutSubTasks();
    void mailsSubTasksNumberedByTheirPlace();
    void cutsTheDescriptionIntoPrintedLines_data();
    void cutsTheDescriptionIntoPrintedLines();
    void keepsTheNameListsMostRecentFirst_data();
    void keepsTheNameListsMostRecentFirst();
    void showsRemainingWorkWhenAnEstimateIsSet_data();
    void showsRemainingWorkWhenAnEstimateIsSet();
};

void TestTaskTexts::mailsATaskWithoutSubTasks() {
    // With no sub-tasks there is no follow section: the body opens and closes with CR LF, and the
    // empty In charge field leaves its tab right before the line end.
    const TTaskList list = withSubTasks({});
    const QString expected = QStringLiteral("\r\n"
                                            "Task: \t\tReport\r\n"
                                            "Priority: \tNormal\r\n"
                                            "Completion: \t50%\r\n"
                                            "Work remain.:\t24h\r\n"
                                            "Due date: \t") +
                             ShortDateText(kDue) +
                             QStringLiteral("\r\n"
                                            "Department: \tSales\r\n"
                                            "In charge: \t\r\n"
                                            "Description: \r\n"
                                            "Buy paper\r\n"
                                            "\r\n");
    QCOMPARE(TaskMailBody(list, list.at(0)), expected);
    QCOMPARE(TaskMailSubject(list.at(0)), QStringLiteral("Dorvane 98 Task : Report"));
    QCOMPARE(TaskMailCaption(list.at(0)), QStringLiteral("Task: Report"));
}

void TestTaskTexts::mailsSubTasksNumberedByTheirPlace() {
    // The second identifier names nothing: the third sub-task keeps number 3.
    const TTaskList list = withSubTasks({"0000000B", "GONE", "0000000C"});
    // Splitting on CR LF turns each line end into a break, so the trailing CR LF yields an empty
    // last element.
    const QStringList lines = TaskMailBody(list, list.at(0)).split(QStringLiteral("\r\n"));
    const qsizetype follow = lines.indexOf(QStringLiteral("Sub-tasks follow:"));
    // Checked above zero so that the line before it can be read.
    QVERIFY(follow > 0);
    QCOMPARE(lines[follow - 1], QString()); // the main task's empty line
    // A 39-dash rule comes before each sub-task. Priority 1 mails as Important and 100 % done
    // leaves 0h. The GONE entry produces nothing, and Part 3 keeps #3.
    const QStringList expectedTail = {
        QString(),
        QString(39, u'-'),
        QStringLiteral("Sub-Task #1: \tPart 1"),
        QStringLiteral("Priority: \tImportant"),
        QStringLiteral("Completion: \t100%"),
        QStringLiteral("Work remain.:\t0h"),
        QStringLiteral("Due date: \t") + ShortDateText(kDue),
        QStringLiteral("Department: \t"),
        QStringLiteral("In charge: \t"),
        QStringLiteral("Description: "),
        QStringLiteral("Line one"),
        QStringLiteral("Line two"),
        QString(39, u'-'),
        QStringLiteral("Sub-Task #3: \tPart 3"),
    };
    QCOMPARE(lines.mid(follow + 1, expectedTail.size()), expectedTail);
    // The last sub-task ends with its description and one line end.
    QCOMPARE(lines.last(), QString());
    QCOMPARE(lines[lines.size() - 2], QStringLiteral("Line two"));
}

void TestTaskTexts::cutsTheDescriptionIntoPrintedLines_data() {
    QTest::addColumn<QString>("description");
    QTest::addColumn<QStringList>("lines");
    // Either CR LF or LF CR counts as one break, and a break at the very end adds no empty line. A
    // lone CR at the end still closes the line, and a lone LF inside a line is kept as text.
    QTest::newRow("empty") << "" << QStringList{};
    QTest::newRow("one line") << "Buy paper" << QStringList{"Buy paper"};
    QTest::newRow("CR LF and LF CR") << "a\r\nb\n\rc" << QStringList{"a", "b", "c"};
    QTest::newRow("empty line inside") << "a\r\n\r\nb" << QStringList{"a", "", "b"};
    QTest::newRow("pair at the end") << "a\r\n" << QStringList{"a"};
    QTest::newRow("lone CR at the end closes the line") << "a\r\nb\r" << QStringList{"a", "b"};
    QTest::newRow("lone LF inside stays") << "a\nb" << QStringList{"a\nb"};
}

void TestTaskTexts::cutsTheDescriptionIntoPrintedLines() {
    QFETCH(QString, description);
    QFETCH(QStringList, lines);
    QCOMPARE(PrintedTaskLines(description), lines);
}

// Main tasks use PutNameFirst: a case-insensitive match moves the stored spelling to the front, a
// new name goes in first, and empty text is ignored. Sub-tasks use AddNameIfAbsent: an exact-case
// match leaves the list as it is, and anything else is appended.
void TestTaskTexts::keepsTheNameListsMostRecentFirst_data() {
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("onMainTask");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("known name moves up")
        << QStringList{"Admin", "Sales"} << "Sales" << true << QStringList{"Sales", "Admin"};
    QTest::newRow("letter case ignored, spelling kept")
        << QStringList{"Admin", "Sales"} << "sales" << true << QStringList{"Sales", "Admin"};
    QTest::newRow("new name enters at the top")
        << QStringList{"Admin"} << "Legal" << true << QStringList{"Legal", "Admin"};
    QTest::newRow("empty text changes nothing")
        << QStringList{"Admin"} << "" << true << QStringList{"Admin"};
    QTest::newRow("sub-task appends") << QStringList{"Admin", "Sales"} << "Legal" << false
                                      << QStringList{"Admin", "Sales", "Legal"};
    QTest::newRow("sub-task compares letter case")
        << QStringList{"Admin"} << "admin" << false << QStringList{"Admin", "admin"};
    QTest::newRow("sub-task known name stays")
        << QStringList{"Admin", "Sales"} << "Sales" << false << QStringList{"Admin", "Sales"};
}

void TestTaskTexts::keepsTheNameListsMostRecentFirst() {
    QFETCH(QStringList, before);
    QFETCH(QString, text);
    QFETCH(bool, onMainTask);
    QFETCH(QStringList, after);
    QStringList names = before;
    if (onMainTask)
        PutNameFirst(names, text);
    else
        AddNameIfAbsent(names, text);
    QCOMPARE(names, after);
}

void TestTaskTexts::showsRemainingWorkWhenAnEstimateIsSet_data() {
    // The expected cells fit the estimate in days plus a day fraction, counted at 24 h a day and
    // scaled by the 50 % still to do. So 4/24 of a day is 4 h, giving 2h; 2 days are 48 h, giving
    // 24h; and 1.5 days are 36 h, giving 18h.
    QTest::addColumn<int>("estDays");
    QTest::addColumn<double>("estTime");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<bool>("inPanel");
    QTest::newRow("no estimate") << 0 << 0.0 << "" << false;
    QTest::newRow("hours only") << 0 << 4.0 / 24 << "2h" << false;
    QTest::newRow("days only") << 2 << 0.0 << "24h" << false;
    QTest::newRow("both") << 1 << 0.5 << "18h" << true;
}

void TestTaskTexts::showsRemainingWorkWhenAnEstimateIsSet() {
    QFETCH(int, estDays);
    QFETCH(double, estTime);
    QFETCH(QString, cell);
    QFETCH(bool, inPanel);
    TTask task = report();
    task.EstDays = estDays;
    task.EstTime = estTime;
    QCOMPARE(TaskColumnText(task, TaskRemaining), cell);
    // Only the row with both parts set shows the remaining work in the detail line, and there it
    // ends the line with the cell's own text.
    QCOMPARE(TaskDueDetailText(task).contains(QStringLiteral("(work remaining: ")), inPanel);
    if (inPanel)
        QVERIFY(
            TaskDueDetailText(task).endsWith(QStringLiteral(" (work remaining: ") + cell + u')'));
}

QTEST_GUILESS_MAIN(TestTaskTexts)
#include "tst_task_texts.moc"
