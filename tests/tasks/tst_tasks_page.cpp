// The Tasks page: its tree of rows, the signs that open and close a main task, the column
// clicks, the detail panel, which commands are on, deleting main tasks and sub-tasks, files
// with broken links, and the view that comes back.
#include "TestEnvironment.h"
#include "tasks_ui_support.h"

#include "alarms/Alarm.h"
#include "shell/Settings.h"
#include "storage/Clock.h"
#include "storage/ui/DialogSeam.h"
#include "tasks/TaskAlarm.h"
#include "tasks/TaskFile.h"
#include "tasks/ui/TTaskListView.h"
#include "tasks/ui/TTasksPage.h"
#include "tasks/ui/TaskTreeProxy.h"
#include "tasks/ui/TfrmNewTask.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSettings>
#include <QSplitter>
#include <QtTest>

namespace {

// Main task B (Normal) with sub-tasks z and a, main task A (Important), main task C alone.
QList<TTask> threeFamilies() {
    // The third argument is the priority. B shows as Normal, and the priority sort puts C's family
    // first, so 1, 2 and 3 run from Important to Low.
    TTask b = MakeTask("0000000B", "B", 2, {}, {"0000001Z", "0000001A"});
    TTask z = MakeTask("0000001Z", "z", 3, "0000000B");
    TTask a = MakeTask("0000001A", "a", 1, "0000000B");
    TTask mainA = MakeTask("0000000A", "A", 1);
    TTask c = MakeTask("0000000C", "C", 3);
    // The list holds sub-task z ahead of main task A and sub-task a after it, and B names z before
    // a. The rows the tests expect (A, B, a, z, C) therefore come from the page's own grouping and
    // sorting, not from the order of this list.
    return {b, z, mainA, a, c};
}

// Five commands, each under three action names. Every one of them needs a selected task:
// anEmptyListLeavesOnlyNewAndPrintAll expects all of them off, and detailPanelShowsTheSelectedTask
// expects all of them on.
const char* const TaskCommandActions[] = {
    "btnEditTask",   "itmEditTask",  "ctxEditTask",    "btnDeleteTask",  "itmDeleteTask",
    "ctxDeleteTask", "btnEMailTask", "itmEMailTask",   "ctxEMailTask",   "btnPrintTask",
    "itmPrintTask",  "ctxPrintTask", "btnPreviewTask", "itmPreviewTask", "ctxPreviewTask"};

// Gives back the first action with that object name, or null when the window has none.
QAction* action(QMainWindow& frm, const char* name) {
    for (QAction* a : frm.findChildren<QAction*>(QString::fromLatin1(name)))
        return a;
    return nullptr;
}

// Clicks the middle of the header section of a 0-based column, so that the page handles the click
// through the header's own click path, as it would for a user.
void clickHeader(TTasksPage& page, int column) {
    QHeaderView* header = page.lvTasks->header();
    const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
}

// Adds a task alarm for each named task to the host's alarm list.
void giveAlarms(TasksFixture& f, const QStringList& names) {
    // A failed creation fails the test through QVERIFY. It returns only from this helper, and the
    // caller goes on.
    for (const QString& name : names)
        QVERIFY(CreateTaskAlarm(f.host().Data().AlarmItems, *f.task(name), 0));
}

// Names in the order of the alarm list. The delete test compares them in order, so a deletion must
// leave the remaining alarms in their order.
QStringList alarmNames(TasksFixture& f) {
    QStringList names;
    for (int i = 0; i < f.alarms().count(); ++i)
        names << f.alarms().at(i).Name;
    return names;
}

} // namespace

class TestTasksPage : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void anEmptyListLeavesOnlyNewAndPrintAll();
    void mainTasksAreFollowedByTheirSubTasks();
    void columnClickRule_data();
    void columnClickRule();
    void signsOpenAndCloseAMainTask();
    void detailPanelShowsTheSelectedTask_data();
    void detailPanelShowsTheSelectedTask();
    void namesAreShownAsPlainText();
    void deleteTakesTheWholeMainTask_data();
    void deleteTakesTheWholeMainTask();
    void keysEditAndDelete_data();
    void keysEditAndDelete();
    void aFileWithBrokenLinksShowsAndKeepsEveryTask();
    void newTaskFromTheTrayOpensTheEditor();
    void viewSettingsComeBack();
};

// Clears queued answers and shown messages so that no data row inherits them from the last one,
// and fixes the clock so that the due dates the page shows do not depend on the day of the run.
void TestTasksPage::init() {
    DialogSeam::ClearAnswers();
    DialogSeam::ShownMessages().clear();
    Clock::Set(EncodeDate(2024, 6, 1) + 0.5);
}

// Reads whether answers are still queued before clearing them, since clearing first would always
// report none. The clock is reset before the check because a failing QVERIFY2 returns at once and
// would skip the reset.
void TestTasksPage::cleanup() {
    const bool pending = DialogSeam::HasQueuedAnswers();
    DialogSeam::ClearAnswers();
    Clock::Reset();
    QVERIFY2(!pending, "a dialog that was expected did not open");
}

void TestTasksPage::anEmptyListLeavesOnlyNewAndPrintAll() {
    TasksFixture f;
    // With no task there is nothing to edit, delete, mail, print or preview, so each of the
    // fifteen actions is off.
    for (const char* name : TaskCommandActions)
        QVERIFY2(!action(f.frm(), name)->isEnabled(), name);
    QVERIFY(action(f.frm(), "btnNewTask")->isEnabled());
    QVERIFY(action(f.frm(), "btnPrintAllTasks")->isEnabled());
    QVERIFY(!f.page().lblTaskName->isVisible());
    QVERIFY(!f.page().mmoTaskDescription->isVisible());
    // Print all with nothing to print opens nothing (cleanup fails on a dialog left waiting).
    int opened = 0;
    // A dialog that opened would take this answer and be counted instead of waiting for input.
    // Since no dialog should open, the answer stays queued and is cleared below; without that,
    // cleanup would report a dialog that never opened.
    DialogSeam::QueueAnswer([&](QDialog*) { return ++opened, 0; });
    action(f.frm(), "btnPrintAllTasks")->trigger();
    QCOMPARE(opened, 0);
    DialogSeam::ClearAnswers();
}

void TestTasksPage::mainTasksAreFollowedByTheirSubTasks() {
    TasksFixture f(threeFamilies());
    // Main tasks come in name order, each followed at once by its own sub-tasks, which are
    // indented by three spaces and also in name order.
    QCOMPARE(f.rowNames(), (QStringList{"A", "B", "   a", "   z", "C"}));
    // StateImage is 1 for an open main task with sub-tasks, 2 for a main task without any, and -1
    // for a sub-task. signsOpenAndCloseAMainTask shows 0 for a closed one.
    QCOMPARE(f.page().StateImage(*f.task("B")), 1);
    QCOMPARE(f.page().StateImage(*f.task("C")), 2);
    QCOMPARE(f.page().StateImage(*f.task("a")), -1);
    // The header's captions.
    QStringList captions;
    for (int c = 0; c < f.page().SortedRows->columnCount(); ++c)
        captions << f.page().SortedRows->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(captions, (QStringList{"Name", "Priority", "Complete", "Remaining", "Due date",
                                    "Department", "In charge"}));
    // Sorted by priority, descending: Low families first, each main task still first.
    clickHeader(f.page(), 1);
    QCOMPARE(f.page().SortColumn(), 2);
    clickHeader(f.page(), 1);
    QCOMPARE(f.page().SortColumn(), -2);
    // Descending by priority number: C (3), then B (2) with z (3) ahead of a (1), then A (1).
    // Sub-tasks are sorted inside their family and never leave it.
    QCOMPARE(f.rowNames(), (QStringList{"C", "B", "   z", "   a", "A"}));
}

void TestTasksPage::columnClickRule_data() {
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("clicked"); // 0-based
    QTest::addColumn<int>("after");
    // A click on the sorted column flips the sign. A click on another column takes that column's
    // 1-based number and keeps the sign: -1 followed by a click on column 2 gives -(2 + 1) = -3.
    QTest::newRow("same column flips") << 1 << 0 << -1;
    QTest::newRow("same column flips back") << -3 << 2 << 3;
    QTest::newRow("new column keeps descending") << -1 << 2 << -3;
    QTest::newRow("new column keeps ascending") << 5 << 6 << 7;
}

void TestTasksPage::columnClickRule() {
    QFETCH(int, before);
    QFETCH(int, clicked);
    QFETCH(int, after);
    TasksFixture f(threeFamilies());
    f.page().SetSortColumn(before);
    clickHeader(f.page(), clicked);
    QCOMPARE(f.page().SortColumn(), after);
    // The header's indicator section is the 0-based form of the result, for example -3 shows on
    // section 2.
    QCOMPARE(f.page().lvTasks->header()->sortIndicatorSection(), qAbs(after) - 1);
}

void TestTasksPage::signsOpenAndCloseAMainTask() {
    TasksFixture f(threeFamilies());
    // A sub-task's sign area and the mark of a task without sub-tasks change nothing.
    const QByteArray before = f.tasksFile();
    f.clickSign("a");
    f.clickSign("C");
    QCOMPARE(f.rowNames(), (QStringList{"A", "B", "   a", "   z", "C"}));
    QCOMPARE(f.tasksFile(), before);

    // Closing B hides its two sub-task rows, changes its state image to 0 and clears Expanded.
    f.clickSign("B");
    QCOMPARE(f.rowNames(), (QStringList{"A", "B", "C"}));
    QCOMPARE(f.page().StateImage(*f.task("B")), 0);
    QVERIFY(!f.task("B")->Expanded);
    // Kept in the file at once.
    TTaskList saved;
    TaskNames names;
    LoadTasks(saved, names, f.tasksFilePath());
    QVERIFY(!saved.at(saved.indexOf("0000000B")).Expanded);

    f.clickSign("B");
    QCOMPARE(f.rowNames(), (QStringList{"A", "B", "   a", "   z", "C"}));
    QCOMPARE(f.page().StateImage(*f.task("B")), 1);
}

void TestTasksPage::detailPanelShowsTheSelectedTask_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("closeB");
    QTest::addColumn<QString>("subTasksLabel");
    QTest::addColumn<QString>("subTasksValue");
    // A closed main task still counts its hidden sub-tasks. A task whose parent id is in no task
    // shows Unknown as its main task.
    QTest::newRow("main task with sub-tasks") << "B" << false << "Sub-tasks:"
                                              << "2";
    QTest::newRow("closed main task still counts them") << "B" << true << "Sub-tasks:"
                                                        << "2";
    QTest::newRow("main task alone") << "C" << false << "Sub-tasks:"
                                     << "None";
    QTest::newRow("sub-task names its main task") << "z" << false << "Main task:"
                                                  << "B";
    QTest::newRow("orphan") << "lost" << false << "Main task:"
                            << "Unknown";
}

void TestTasksPage::detailPanelShowsTheSelectedTask() {
    QFETCH(QString, name);
    QFETCH(bool, closeB);
    QFETCH(QString, subTasksLabel);
    QFETCH(QString, subTasksValue);
    QList<TTask> tasks = threeFamilies();
    // tasks[0] is B in threeFamilies' order.
    tasks[0].Expanded = !closeB;
    tasks[0].Category = "Sales";
    tasks[0].InCharge = "Kim";
    // The memo shows a CR LF in the description as one line break.
    tasks[0].Description = "First line\r\nSecond line";
    // The parent id names no task, which makes "lost" an orphan.
    tasks << MakeTask("0000000D", "lost", 2, "GONE");
    TasksFixture f(tasks);
    f.select(name);
    TTasksPage& page = f.page();
    QVERIFY(page.lblTaskName->isVisible());
    QCOMPARE(page.lblTaskName->text(), name);
    QCOMPARE(page.lblSubTasks->text(), subTasksLabel);
    QCOMPARE(page.valueSubTasks->text(), subTasksValue);
    // Any selected row turns every command on, orphans and sub-tasks included.
    for (const char* command : TaskCommandActions)
        QVERIFY2(action(f.frm(), command)->isEnabled(), command);
    if (name == QLatin1String("B")) {
        QCOMPARE(page.valueTaskPriority->text(), QStringLiteral("Normal"));
        QCOMPARE(page.valueCategory->text(), QStringLiteral("Sales"));
        QCOMPARE(page.valueInCharge->text(), QStringLiteral("Kim"));
        QCOMPARE(page.mmoTaskDescription->toPlainText(), QStringLiteral("First line\nSecond line"));
        // Only the due date's form is checked: a date and a time joined by " at ".
        QVERIFY(page.valueDueDate->text().contains(QStringLiteral(" at ")));
    }
}

void TestTasksPage::namesAreShownAsPlainText() {
    TTask task = MakeTask("00000001", "<b>bold</b> & <i>x</i>");
    task.Category = "<u>dept</u>";
    TasksFixture f({task});
    f.select(task.Name);
    // With plain text format, markup in a name or department is shown as written and not rendered,
    // and the label's text equals the name exactly.
    QCOMPARE(f.page().lblTaskName->textFormat(), Qt::PlainText);
    QCOMPARE(f.page().valueCategory->textFormat(), Qt::PlainText);
    QCOMPARE(f.page().lblTaskName->text(), task.Name);
}

void TestTasksPage::deleteTakesTheWholeMainTask_data() {
    QTest::addColumn<QString>("selected");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("asked"); // the name the question shows
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QStringList>("alarmsLeft");
    // The asked column holds the name shown in the question. An answer of 1 confirms and 2
    // declines. Deleting B also takes z's alarm; the orphan "lost" keeps its indented row at the
    // end.
    QTest::newRow("main task with its sub-tasks")
        << "B" << 1 << "B" << QStringList{"A", "C", "   lost"} << QStringList{"A"};
    QTest::newRow("a sub-task row deletes its main task")
        << "z" << 1 << "B" << QStringList{"A", "C", "   lost"} << QStringList{"A"};
    QTest::newRow("main task alone")
        << "A" << 1 << "A" << QStringList{"B", "   a", "   z", "C", "   lost"}
        << QStringList{"B", "z"};
    // A sub-task whose main task is missing stands for itself.
    QTest::newRow("orphan goes alone") << "lost" << 1 << "lost"
                                       << QStringList{"A", "B", "   a", "   z", "C"}
                                       << QStringList{"B", "z", "A"};
    QTest::newRow("declined") << "B" << 2 << "B"
                              << QStringList{"A", "B", "   a", "   z", "C", "   lost"}
                              << QStringList{"B", "z", "A"};
}

void TestTasksPage::deleteTakesTheWholeMainTask() {
    QFETCH(QString, selected);
    QFETCH(int, answer);
    QFETCH(QString, asked);
    QFETCH(QStringList, left);
    QFETCH(QStringList, alarmsLeft);
    QList<TTask> tasks = threeFamilies();
    tasks << MakeTask("0000000D", "lost", 2, "GONE");
    TasksFixture f(tasks);
    // Alarms are given for B, z and A in this order, and alarmsLeft keeps that order.
    giveAlarms(f, {"B", "z", "A"});
    f.select(selected);

    QString about;
    // The answer records the question's label text and returns the row's answer in place of the
    // user.
    DialogSeam::QueueAnswer([&](QDialog* dialog) {
        about = dialog->findChild<QLabel*>(QStringLiteral("lblDesc"))->text();
        return answer;
    });
    // Calls the page's delete handler directly, without going through an action.
    f.page().btnDeleteTaskClick();
    QCOMPARE(about, asked);
    QCOMPARE(f.rowNames(), left);
    QCOMPARE(alarmNames(f), alarmsLeft);
    // Tasks.dat holds what the page shows, whatever the answer.
    QStringList onDisk = f.namesOnDisk();
    QStringList shown = left;
    for (QString& name : shown)
        name = name.trimmed();
    std::sort(onDisk.begin(), onDisk.end());
    std::sort(shown.begin(), shown.end());
    QCOMPARE(onDisk, shown);
}

void TestTasksPage::keysEditAndDelete_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("dialogClass");
    QTest::newRow("F2 edits") << int(Qt::Key_F2) << "TfrmNewTask";
    QTest::newRow("Enter edits") << int(Qt::Key_Return) << "TfrmNewTask";
    QTest::newRow("Delete deletes") << int(Qt::Key_Delete) << "TfrmConfirmation";
}

void TestTasksPage::keysEditAndDelete() {
    QFETCH(int, key);
    QFETCH(QString, dialogClass);
    TasksFixture f(threeFamilies());
    f.select("z");
    QString opened, title;
    // Records which dialog class opened and its title. For the task editor it also appends the
    // index of the open page. Returning Rejected leaves every task as it was.
    DialogSeam::QueueAnswer([&](QDialog* dialog) {
        opened = QString::fromLatin1(dialog->metaObject()->className());
        title = dialog->windowTitle();
        if (auto* editor = qobject_cast<TfrmNewTask*>(dialog))
            title += " on " + QString::number(editor->pcMain->currentIndex());
        return int(QDialog::Rejected);
    });
    // The key goes to the tree view, which has z selected.
    QTest::keyClick(f.page().lvTasks, Qt::Key(key));
    QCOMPARE(opened, dialogClass);
    // Editing from a sub-task row opens its main task on the sub-task's own page.
    if (dialogClass == QLatin1String("TfrmNewTask"))
        QCOMPARE(title, QStringLiteral("Edit a task on 1"));
    // The rejected editor and the rejected confirmation leave all five rows.
    QCOMPARE(f.rowNames().size(), 5);
}

void TestTasksPage::aFileWithBrokenLinksShowsAndKeepsEveryTask() {
    // A sub-task whose main task is missing, one that is its own parent, one whose parent is a
    // sub-task, a parent cycle, and an identifier twice.
    const QList<TTask> tasks = {
        MakeTask("00000001", "Main", 2, {}, {"00000002", "00000001"}),
        MakeTask("00000002", "Child", 2, "00000001"),
        MakeTask("00000003", "Orphan", 2, "0000DEAD"),
        MakeTask("00000004", "Self", 2, "00000004"),
        MakeTask("00000005", "Grandchild", 2, "00000002"),
        MakeTask("00000006", "CycleX", 2, "00000007"),
        MakeTask("00000007", "CycleY", 2, "00000006"),
        MakeTask("00000001", "Twin", 2),
    };
    // The list holds a missing parent, a task that is its own parent, a parent that is a sub-task,
    // a two-task parent cycle, and the id 00000001 twice.
    TasksFixture f(tasks);
    QStringList shown = f.rowNames();
    // Every task gets exactly one row, however its links are broken.
    QCOMPARE(shown.size(), tasks.size());
    QVERIFY(shown.contains("   Orphan"));
    QCOMPARE(shown.indexOf("   Child"), shown.indexOf("Main") + 1);
    // Every sort column finishes with every row.
    for (int column = 1; column <= 7; ++column) {
        // Each of the seven columns in turn, sorted descending, still gives every row.
        f.page().SetSortColumn(-column);
        QCOMPARE(f.rowNames().size(), tasks.size());
    }
    // Deleting the main task takes its shown sub-task only; the task its list names that is
    // itself, and its twin, stay.
    f.select("Main");
    // 1 confirms the deletion without showing the dialog.
    DialogSeam::QueueAnswer(1);
    f.page().btnDeleteTaskClick();
    QStringList expected;
    for (const TTask& task : tasks)
        if (task.Name != QLatin1String("Main") && task.Name != QLatin1String("Child"))
            expected << task.Name;
    // The file keeps the remaining tasks in their first order. Only Main and the shown sub-task
    // Child are gone; Twin, which shares Main's id, stays.
    QCOMPARE(f.namesOnDisk(), expected);
    // After a restart the page loads the file again and shows the same tasks without changing the
    // file.
    f.Restart();
    QCOMPARE(f.rowNames().size(), expected.size());
    QCOMPARE(f.namesOnDisk(), expected);
}

void TestTasksPage::newTaskFromTheTrayOpensTheEditor() {
    TasksFixture f(threeFamilies());
    // Starts from another page so the test shows the command switching to the Tasks page.
    f.host().ShowPage(PageHost::Notes);
    QString title;
    DialogSeam::QueueAnswer([&](QDialog* dialog) {
        title = dialog->windowTitle();
        return int(QDialog::Rejected);
    });
    // The editor is rejected, so the task count stays at five.
    f.host().RunNewItemCommand(PageHost::NewTask);
    QCOMPARE(title, QStringLiteral("Add a new task"));
    QCOMPARE(f.host().CurrentPage(), PageHost::Tasks);
    QCOMPARE(f.tasks().count(), 5);
}

void TestTasksPage::viewSettingsComeBack() {
    const QList<int> widths{180, 60, 61, 62, 90, 91, 92};
    TasksFixture f(threeFamilies());
    // -6 sorts descending on 0-based column 5.
    f.page().SetSortColumn(-6);
    for (int column = 0; column < 7; ++column)
        f.page().lvTasks->setColumnWidth(column, widths[column]);
    QSplitter* splitter = f.page().spltTasks;
    // The second pane gets the rest of the height after the first pane and the handle, so the two
    // sizes fill the splitter exactly.
    splitter->setSizes({150, splitter->height() - 150 - splitter->handleWidth()});
    // SaveView writes the sort column, the column widths and the first pane's size under the Tasks
    // group of the settings file.
    f.page().SaveView();
    {
        QSettings stored(f.env.settingsFile(), QSettings::IniFormat);
        QCOMPARE(stored.value("Tasks/TaskSortCol").toInt(), -6);
        QCOMPARE(stored.value("Tasks/ColWidth0").toInt(), 180);
        QCOMPARE(stored.value("Tasks/Split").toInt(), 150);
    }
    // The restarted page reads these values back.
    f.Restart();
    QCOMPARE(f.page().SortColumn(), -6);
    QList<int> restored;
    for (int column = 0; column < 7; ++column)
        restored << f.page().lvTasks->columnWidth(column);
    QCOMPARE(restored, widths);
    // The list's height equals the first pane's size, so the list is the splitter's first pane.
    QCOMPARE(f.page().lvTasks->height(), 150);
}

QTEST_MAIN(TestTasksPage)
#include "tst_tasks_page.moc"
