// The task editor: a new task and its sub-tasks field by field, the defaults of a new sub-task
// page, editing and deleting sub-task pages, the name lists, and the task alarm as the Alarms
// page and the alarm pass see it.
#include "TestDates.h"
#include "TestEnvironment.h"
#include "tasks_ui_support.h"

#include "alarms/AlarmFile.h"
#include "alarms/AlarmScheduler.h"
#include "alarms/ui/TAlarmsPage.h"
#include "pages/ui/ItemListModel.h"
#include "storage/Clock.h"
#include "storage/DataFolder.h"
#include "storage/ui/DialogSeam.h"
#include "tasks/TaskAlarm.h"
#include "tasks/TaskFile.h"
#include "tasks/ui/TTasksPage.h"
#include "tasks/ui/TaskEditorPage.h"
#include "tasks/ui/TfrmNewTask.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimeEdit>
#include <QToolButton>
#include <QtTest>

namespace {

// Runs the next editor with fill, then presses Ok (or Cancel).
void answerEditor(std::function<void(TfrmNewTask&)> fill, bool ok = true) {
    // The callback runs later, when the editor opens, so fill and ok are captured by value. If the
    // dialog that opens is not a TfrmNewTask, it is rejected without calling fill.
    DialogSeam::QueueAnswer([fill, ok](QDialog* dialog) {
        auto* editor = qobject_cast<TfrmNewTask*>(dialog);
        if (!editor)
            return int(QDialog::Rejected);
        fill(*editor);
        return int(ok ? QDialog::Accepted : QDialog::Rejected);
    });
}

// Sets every field of one page in a single call. The caller passes in the radio button to tick,
// because each page has its own priority buttons.
void fillPage(TaskEditorPage& page, const QString& name, QRadioButton* priority, QDate due,
              QTime at, const QString& department, const QString& inCharge,
              const QString& description, int estDays, QTime estTime, int completion, bool alarm) {
    page.ebxName->setText(name);
    priority->setChecked(true);
    page.dtpDueDate->setDate(due);
    page.dtpDueTime->setTime(at);
    page.cbCategory->setEditText(department);
    page.cbInCharge->setEditText(inCharge);
    page.mmoDescription->setPlainText(description);
    page.sedtEstDays->setValue(estDays);
    page.dtpEstTime->setTime(estTime);
    page.tbCompletion->setValue(completion);
    page.cbSetAnAlarm->setChecked(alarm);
}

// FindTaskAlarm gives the index of the task's alarm in the fixture's alarm list, or a negative
// number when the task has none. A null task is treated the same way, so the result is null in
// both cases.
const TAlarm* alarmOf(TasksFixture& f, const TTask* task) {
    const int i = task ? FindTaskAlarm(f.alarms(), *task) : -1;
    return i < 0 ? nullptr : &f.alarms().at(i);
}

// Builds the day from the alarm's Year, Month and Day fields and adds Time as a fraction of a day.
// The result is formatted with show, so it compares against strings such as "2024-06-09 14:00".
QString onceMoment(const TAlarm& alarm) {
    return show(FromQDate(QDate(alarm.Year, alarm.Month, alarm.Day)) + alarm.Time);
}

// The alarm names the Alarms page lists.
QStringList alarmsPageNames(TAlarmsPage& page) {
    // Reads the names through the page's sorted model, the same rows the user sees.
    QStringList names;
    for (int row = 0; row < page.SortedRows()->rowCount(); ++row)
        names << page.RecordAt(row)->Name;
    // Sorting makes the result independent of the page's own sort column.
    names.sort();
    return names;
}

// Takes the task by value and returns the changed copy, so a call can wrap MakeTask inline.
// Completed is narrowed to quint8.
TTask withEstimate(TTask task, int days, int completed, TDateTime due) {
    task.EstDays = days;
    task.Completed = quint8(completed);
    task.DueDate = due;
    return task;
}

} // namespace

class TestTaskEditor : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void newTaskWithTwoSubTasksStoresEveryField();
    void aNewSubTaskPageStartsFromTheMainPage();
    void editLoadsEveryPage();
    void deletingASubTaskPageDeletesItOnOk();
    void cancelChangesNothing();
    void theTaskAlarmFollowsTheAlarmBox_data();
    void theTaskAlarmFollowsTheAlarmBox();
    void theTaskAlarmFires();
    void nameListsKeepTheMostRecentFirst();
};

void TestTaskEditor::init() {
    // Clears answers left by an earlier test and fixes the clock. The new-page defaults test
    // relies on that clock: a fresh page shows 1 June 2024 at 12:00.
    DialogSeam::ClearAnswers();
    Clock::Set(at("2024-06-01 12:00"));
}

void TestTaskEditor::cleanup() {
    // Whether answers are still queued is read before clearing them. Clearing and resetting happen
    // before QVERIFY2, because a failing QVERIFY2 returns at once and would otherwise leave the
    // seam and clock set for the next test.
    const bool pending = DialogSeam::HasQueuedAnswers();
    DialogSeam::ClearAnswers();
    Clock::Reset();
    QVERIFY2(!pending, "a dialog that was expected did not open");
}

void TestTaskEditor::newTaskWithTwoSubTasksStoresEveryField() {
    TasksFixture f;
    // The Alarms page is added before the editor runs, so the test can check that it shows new
    // alarms without a reload.
    TAlarmsPage& alarms = f.host().AddPage<TAlarmsPage>();
    QString caption;
    answerEditor([&](TfrmNewTask& e) {
        caption = e.windowTitle();
        TaskEditorPage& main = *e.MainPage();
        fillPage(main, "Project", main.rbImportantPriority, QDate(2024, 6, 10), QTime(17, 0),
                 "Sales", "Kim", "First line\nSecond line", 2, QTime(6, 0), 50, true);
        TaskEditorPage* one = e.AddSubTaskPage();
        one->ebxName->setText("Part one");
        TaskEditorPage* two = e.AddSubTaskPage();
        fillPage(*two, "Part two", two->rbLowPriority, QDate(2024, 6, 8), QTime(9, 30), "Legal",
                 "Lee", "Sub text", 0, QTime(4, 0), 25, true);
        // Tab 0 is the main page, so the second sub-task page sits at index 2.
        QCOMPARE(e.pcMain->tabText(2), QStringLiteral("Subtask 2"));
    });
    f.page().btnNewTaskClick();
    QCOMPARE(caption, QStringLiteral("Add a new task"));

    QCOMPARE(f.tasks().count(), 3);
    const TTask& main = f.tasks().at(0);
    const TTask& one = f.tasks().at(1);
    const TTask& two = f.tasks().at(2);
    QCOMPARE(main.Name, QStringLiteral("Project"));
    QCOMPARE(main.Priority, 1);
    QCOMPARE(show(main.DueDate), QStringLiteral("2024-06-10 17:00"));
    QCOMPARE(main.Category, QStringLiteral("Sales"));
    QCOMPARE(main.InCharge, QStringLiteral("Kim"));
    // A line break typed in the description is stored as CR LF.
    QCOMPARE(main.Description, QStringLiteral("First line\r\nSecond line"));
    QCOMPARE(main.EstDays, 2);
    // EstTime is a fraction of a day: 6:00 is 6/24 = 0.25.
    QCOMPARE(main.EstTime, 0.25);
    QCOMPARE(int(main.Completed), 50);
    QVERIFY(main.Expanded);
    QVERIFY(main.ParentID.isEmpty());
    QCOMPARE(main.SubTasks, (QStringList{one.UniqueID, two.UniqueID}));
    for (const TTask* sub : {&one, &two}) {
        QCOMPARE(sub->ParentID, main.UniqueID);
        QVERIFY(!sub->Expanded);
    }
    // A sub-task page keeps the main page's priority choice unless changed.
    QCOMPARE(one.Priority, 1);
    // The first sub-page only had its name set. It kept the main page's date, but its time starts
    // at 00:00, as the defaults test also shows.
    QCOMPARE(show(one.DueDate), QStringLiteral("2024-06-10 00:00"));
    QCOMPARE(two.Priority, 3);
    QCOMPARE(show(two.DueDate), QStringLiteral("2024-06-08 09:30"));
    QCOMPARE(two.Category, QStringLiteral("Legal"));
    QCOMPARE(two.InCharge, QStringLiteral("Lee"));
    QCOMPARE(two.Description, QStringLiteral("Sub text"));
    QCOMPARE(int(two.Completed), 25);
    // The 4:00 estimate is stored as 4/24 of a day.
    QCOMPARE(two.EstTime, 4.0 / 24);

    // The list shows the family, and Tasks.dat holds three sections.
    QCOMPARE(f.rowNames(), (QStringList{"Project", "   Part one", "   Part two"}));
    // Names are read back from Tasks.dat. Unlike the list rows, they carry no indent.
    QCOMPARE(f.namesOnDisk(), (QStringList{"Project", "Part one", "Part two"}));

    // The alarms: the main task's 27 hours of work before its due date, the second sub-task's
    // 3 hours; none for the first. The Alarms page lists them at once, and Alarms.dat has them.
    const TAlarm* mainAlarm = alarmOf(f, &main);
    QVERIFY(mainAlarm);
    QCOMPARE(mainAlarm->Type, quint8(Once));
    // Main: 2 days plus 6 hours is 54 hours; at 50 % done, 27 hours remain. 10 June 17:00 minus 27
    // hours is 9 June 14:00. Part two: 4 hours at 25 % done leaves 3 hours, so 09:30 becomes
    // 06:30.
    QCOMPARE(onceMoment(*mainAlarm), QStringLiteral("2024-06-09 14:00"));
    QCOMPARE(mainAlarm->Name, QStringLiteral("Project"));
    QVERIFY(!alarmOf(f, &one));
    QVERIFY(alarmOf(f, &two));
    QCOMPARE(onceMoment(*alarmOf(f, &two)), QStringLiteral("2024-06-08 06:30"));
    QCOMPARE(alarmsPageNames(alarms), (QStringList{"Part two", "Project"}));
    TAlarmList saved;
    // Loads Alarms.dat into a fresh list, so the count proves both alarms reached the disk and not
    // just memory.
    LoadAlarms(saved, DataFilePath(QStringLiteral("Alarms.dat")));
    QCOMPARE(saved.count(), 2);
}

void TestTaskEditor::aNewSubTaskPageStartsFromTheMainPage() {
    // Builds the editor directly, with no dialog seam. The second name list fills the category
    // box, which is why it holds 2 items.
    TfrmNewTask editor(TaskNames{{"Kim"}, {"Admin", "Sales"}});
    TaskEditorPage& main = *editor.MainPage();
    QCOMPARE(main.dtpDueDate->date(), QDate(2024, 6, 1));
    QCOMPARE(main.dtpDueTime->time(), QTime(12, 0));
    QVERIFY(main.rbNormalPriority->isChecked());
    QCOMPARE(main.cbCategory->count(), 2);
    QVERIFY(main.cbCategory->currentText().isEmpty());
    // With only the main page there is no sub-task page to delete.
    QVERIFY(!editor.btnDeleteSubTask->isEnabled());

    main.rbLowPriority->setChecked(true);
    main.dtpDueDate->setDate(QDate(2024, 7, 4));
    main.dtpDueTime->setTime(QTime(15, 0));
    main.cbCategory->setEditText("Sales");
    main.ebxName->setText("Main");
    main.tbCompletion->setValue(40);
    main.cbSetAnAlarm->setChecked(true);

    // Adding a page makes it the current tab and enables the delete button. The page copies the
    // priority, date and category from the main page, but not the time, name, completion or alarm
    // box.
    TaskEditorPage* sub = editor.AddSubTaskPage();
    QCOMPARE(editor.pcMain->currentWidget(), sub);
    QCOMPARE(editor.pcMain->tabText(1), QStringLiteral("Subtask 1"));
    QVERIFY(editor.btnDeleteSubTask->isEnabled());
    QVERIFY(sub->rbLowPriority->isChecked());
    QCOMPARE(sub->dtpDueDate->date(), QDate(2024, 7, 4));
    QCOMPARE(sub->dtpDueTime->time(), QTime(0, 0));
    QCOMPARE(sub->cbCategory->currentText(), QStringLiteral("Sales"));
    QCOMPARE(sub->cbCategory->count(), 2);
    QVERIFY(sub->ebxName->text().isEmpty());
    QCOMPARE(sub->tbCompletion->value(), 0);
    // The label next to the completion slider reads "N %". It starts at "0 %" on a new page, while
    // the main page's label still follows its own slider at 40.
    QCOMPARE(sub->lblCompletion->text(), QStringLiteral("0 %"));
    QVERIFY(!sub->cbSetAnAlarm->isChecked());
    // A new page has no task behind it, so its hidden id is empty. When editing, it holds the
    // stored task's id (see editLoadsEveryPage).
    QVERIFY(sub->HiddenID.isEmpty());
    QCOMPARE(main.lblCompletion->text(), QStringLiteral("40 %"));
}

void TestTaskEditor::editLoadsEveryPage() {
    // MakeTask takes the id, name and priority, then the parent id and the sub-task ids. Here the
    // main task has priority 3 and two sub-tasks.
    TTask main = withEstimate(MakeTask("0000000A", "Main", 3, {}, {"0000000B", "0000000C"}), 1, 20,
                              at("2024-06-20 08:15"));
    main.Category = "Sales";
    main.Description = "One\r\nTwo";
    main.EstTime = 0.5;
    TTask b = MakeTask("0000000B", "Sub b", 1, "0000000A");
    TTask c = MakeTask("0000000C", "Sub c", 2, "0000000A");
    c.Completed = 70;
    TasksFixture f({main, b, c});
    // Only Sub c gets an alarm. The editor must tick the alarm box on that page alone, not on the
    // main page.
    QVERIFY(CreateTaskAlarm(f.host().Data().AlarmItems, *f.task("Sub c"), 0));
    // Selecting the sub-task makes the editor open on its page: index 2, after the main page and
    // Sub b.
    f.select("Sub c");
    int shownPage = -1;
    TaskEditorFields mainFields, cFields;
    QString caption;
    answerEditor(
        [&](TfrmNewTask& e) {
            caption = e.windowTitle();
            shownPage = e.pcMain->currentIndex();
            // Fields are copied while the editor is open. The answer then presses Cancel, so
            // nothing is written back.
            mainFields = e.MainPage()->Fields();
            QCOMPARE(e.SubTaskPages().size(), 2);
            cFields = e.SubTaskPages()[1]->Fields();
        },
        false);
    f.page().btnEditTaskClick();
    QCOMPARE(caption, QStringLiteral("Edit a task"));
    QCOMPARE(shownPage, 2);
    QCOMPARE(mainFields.Name, QStringLiteral("Main"));
    QCOMPARE(mainFields.Priority, 3);
    QCOMPARE(mainFields.DueDate, QDate(2024, 6, 20));
    QCOMPARE(mainFields.DueTime, QTime(8, 15));
    QCOMPARE(mainFields.Category, QStringLiteral("Sales"));
    QCOMPARE(mainFields.Description, QStringLiteral("One\r\nTwo"));
    QCOMPARE(mainFields.EstDays, 1);
    // The stored EstTime of 0.5 day is shown as 12:00.
    QCOMPARE(mainFields.EstTime, QTime(12, 0));
    QCOMPARE(mainFields.Completed, 20);
    QVERIFY(!mainFields.Alarm);
    QCOMPARE(cFields.Name, QStringLiteral("Sub c"));
    QCOMPARE(cFields.Completed, 70);
    QVERIFY(cFields.Alarm);
    QCOMPARE(cFields.HiddenID, QStringLiteral("0000000C"));
}

void TestTaskEditor::deletingASubTaskPageDeletesItOnOk() {
    TasksFixture f({MakeTask("0000000A", "Main", 2, {}, {"0000000B", "0000000C"}),
                    MakeTask("0000000B", "First", 2, "0000000A"),
                    MakeTask("0000000C", "Second", 2, "0000000A")});
    // The alarm on First must disappear along with its page when Ok is pressed.
    QVERIFY(CreateTaskAlarm(f.host().Data().AlarmItems, *f.task("First"), 0));
    const TTask secondBefore = *f.task("Second");
    f.select("Main");
    QString remainingCaption;
    answerEditor([&](TfrmNewTask& e) {
        // Tab 1 is First's page. Deleting it moves the view back to the main page, and Second's
        // page is renamed to "Subtask 1".
        e.pcMain->setCurrentIndex(1);
        e.btnDeleteSubTaskClick();
        QCOMPARE(e.pcMain->currentIndex(), 0);
        remainingCaption = e.pcMain->tabText(1);
        e.MainPage()->ebxName->setText("Main renamed");
    });
    f.page().btnEditTaskClick();
    QCOMPARE(remainingCaption, QStringLiteral("Subtask 1"));
    QCOMPARE(f.namesOnDisk(), (QStringList{"Main renamed", "Second"}));
    // No alarm is left, because First's was the only one and it was deleted with its task.
    QCOMPARE(f.alarms().count(), 0);
    // The main task's sub-task list drops the deleted id and keeps the remaining one.
    QCOMPARE(f.task("Main renamed")->SubTasks, QStringList{"0000000C"});
    // The remaining sub-task is stored from its page, which held its own values.
    TTask second = *f.task("Second");
    QCOMPARE(second.DueDate, secondBefore.DueDate);
    QCOMPARE(second.Priority, secondBefore.Priority);
    QCOMPARE(second.ParentID, QStringLiteral("0000000A"));
}

void TestTaskEditor::cancelChangesNothing() {
    TasksFixture f({MakeTask("0000000A", "Main")});
    f.select("Main");
    // The raw bytes of Tasks.dat are kept, so the test can prove that neither cancelled editor
    // rewrote the file.
    const QByteArray before = f.tasksFile();
    answerEditor(
        [](TfrmNewTask& e) {
            e.MainPage()->ebxName->setText("Changed");
            e.MainPage()->cbSetAnAlarm->setChecked(true);
            e.AddSubTaskPage()->ebxName->setText("New sub");
        },
        false);
    f.page().btnEditTaskClick();
    // The second answer covers the new-task path: a cancelled new task must not add a row either.
    answerEditor([](TfrmNewTask& e) { e.MainPage()->ebxName->setText("Other"); }, false);
    f.page().btnNewTaskClick();
    QCOMPARE(f.tasks().count(), 1);
    QCOMPARE(f.tasks().at(0).Name, QStringLiteral("Main"));
    QCOMPARE(f.alarms().count(), 0);
    QCOMPARE(f.tasksFile(), before);
}

void TestTaskEditor::theTaskAlarmFollowsTheAlarmBox_data() {
    QTest::addColumn<bool>("hadAlarm");
    QTest::addColumn<bool>("ticked");
    // Each row sets whether the task starts with an alarm and whether the box is ticked on Ok.
    QTest::addColumn<QString>("moment"); // "" for no alarm afterwards
    // Due 10 June 17:00 with 2 days estimated and 50 % done: 24 hours of work left.
    QTest::newRow("ticked on a new alarm") << false << true << "2024-06-09 17:00";
    // An existing alarm is updated rather than replaced. Its moment follows the new due date, one
    // day earlier.
    QTest::newRow("kept and moved with the task") << true << true << "2024-06-09 17:00";
    QTest::newRow("cleared deletes it") << true << false << "";
    QTest::newRow("never wanted") << false << false << "";
}

void TestTaskEditor::theTaskAlarmFollowsTheAlarmBox() {
    QFETCH(bool, hadAlarm);
    QFETCH(bool, ticked);
    QFETCH(QString, moment);
    // The stored task is due a day later; the editor moves it.
    TasksFixture f({withEstimate(MakeTask("0000000A", "Main"), 2, 50, at("2024-06-11 17:00"))});
    TAlarmsPage& alarmsPage = f.host().AddPage<TAlarmsPage>();
    if (hadAlarm) {
        // Creates the alarm before the form opens, so the editor must show the box already ticked.
        QVERIFY(CreateTaskAlarm(f.host().Data().AlarmItems, *f.task("Main"), 0));
        // What the user changed on the Alarms page: the name and an action stay or go with it.
        TAlarm& alarm = *f.host().Data().AlarmItems.At(0);
        // A value changed outside the editor. The checks below expect it to survive the edit,
        // while a freshly made alarm gets 2.
        alarm.Methods = 3;
    }
    f.select("Main");
    answerEditor([&](TfrmNewTask& e) {
        QCOMPARE(e.MainPage()->cbSetAnAlarm->isChecked(), hadAlarm);
        // Only the date changes. The time stays at the stored 17:00, so the due moment becomes 10
        // June 17:00. Two days at 50 % done leaves 24 hours, which gives 9 June 17:00.
        e.MainPage()->dtpDueDate->setDate(QDate(2024, 6, 10));
        e.MainPage()->cbSetAnAlarm->setChecked(ticked);
    });
    f.page().btnEditTaskClick();

    const TAlarm* alarm = alarmOf(f, f.task("Main"));
    // An alarm must exist exactly when the row expects a moment.
    QCOMPARE(alarm != nullptr, !moment.isEmpty());
    QCOMPARE(alarmsPageNames(alarmsPage).size(), moment.isEmpty() ? 0 : 1);
    if (alarm) {
        QCOMPARE(onceMoment(*alarm), moment);
        // The next trigger must be recalculated too, not just the once-date fields.
        QCOMPARE(show(alarm->NextTrigger), moment);
        QCOMPARE(int(alarm->Methods), hadAlarm ? 3 : 2);
        // The alarm description starts with the task's completion line.
        QVERIFY(alarm->Description.startsWith(QStringLiteral("Task complete at: 50 %\r\n")));
    }
    TAlarmList saved;
    LoadAlarms(saved, DataFilePath(QStringLiteral("Alarms.dat")));
    QCOMPARE(saved.count(), moment.isEmpty() ? 0 : 1);
}

// Due 3 June 18:00 with one day estimated and nothing done, so the alarm is due 2 June 18:00.
void TestTaskEditor::theTaskAlarmFires() {
    TasksFixture f;
    answerEditor([](TfrmNewTask& e) {
        TaskEditorPage& main = *e.MainPage();
        main.ebxName->setText("Ship it");
        main.dtpDueDate->setDate(QDate(2024, 6, 3));
        main.dtpDueTime->setTime(QTime(18, 0));
        main.sedtEstDays->setValue(1);
        main.cbSetAnAlarm->setChecked(true);
    });
    f.page().btnNewTaskClick();
    QStringList fired;
    // The form is the connection's context object, so the lambda is disconnected when the
    // fixture's form goes away.
    QObject::connect(&f.host().Scheduler(), &AlarmScheduler::AlarmFired, &f.frm(),
                     [&](const TAlarm& alarm, bool) { fired << alarm.Name; });
    Clock::Set(at("2024-06-02 17:30"));
    // Calls the timer slot directly, so each check runs at exactly the set clock time without
    // waiting for a real timer.
    f.host().Scheduler().tmrAlarmsTimer();
    // At 17:30 the alarm is still half an hour away.
    QCOMPARE(fired, QStringList());
    Clock::Set(at("2024-06-02 18:00"));
    f.host().Scheduler().tmrAlarmsTimer();
    QCOMPARE(fired, QStringList{"Ship it"});
    // Closes any other visible top-level windows left after the alarm fires, so none outlive the
    // test.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != &f.frm() && window->isVisible())
            window->close();
}

void TestTaskEditor::nameListsKeepTheMostRecentFirst() {
    TasksFixture f({MakeTask("0000000A", "Main")});
    TaskNames& names = f.host().Data().TaskNameLists;
    names.CategoryNames = {"Admin", "Sales"};
    f.select("Main");
    QStringList offered;
    answerEditor([&](TfrmNewTask& e) {
        for (int i = 0; i < e.MainPage()->cbCategory->count(); ++i)
            offered << e.MainPage()->cbCategory->itemText(i);
        // The name is typed in lower case on the main page, and a new name is typed on a sub-page.
        e.MainPage()->cbCategory->setEditText("sales");
        e.AddSubTaskPage()->cbCategory->setEditText("Legal");
    });
    f.page().btnEditTaskClick();
    QCOMPARE(offered, (QStringList{"Admin", "Sales"}));
    // The existing "Sales" entry moves to the front, keeping its stored spelling, and "Legal" is
    // added last. The task itself keeps "sales" exactly as typed.
    QCOMPARE(names.CategoryNames, (QStringList{"Sales", "Admin", "Legal"}));
    QCOMPARE(f.task("Main")->Category, QStringLiteral("sales"));
    TTaskList list;
    TaskNames saved;
    // Reloading Tasks.dat shows that the reordered list is saved with the tasks.
    LoadTasks(list, saved, f.tasksFilePath());
    QCOMPARE(saved.CategoryNames, names.CategoryNames);
}

QTEST_MAIN(TestTaskEditor)
#include "tst_task_editor.moc"
