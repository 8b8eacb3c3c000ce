/*
 * Builds the Tasks page for UI tests: the constructor writes the given tasks to Tasks.dat, and
 * open then starts a TestOrganizer host with a TTasksPage and shows its window. Lookups go from a
 * task's name to its object in the host's TaskStore, then to its model row, then to a row of the
 * SortedRows proxy, and from there to screen rectangles for simulated clicks. m_page points into
 * the host, so it is cleared whenever the host is reset, and Restart opens a new host on the same
 * files.
 */
#include "tasks_ui_support.h"

#include "storage/DataFileBytes.h"
#include "storage/DataFolder.h"
#include "storage/IniFile32.h"
#include "tasks/TaskFile.h"
#include "tasks/TaskTexts.h"
#include "tasks/ui/TTaskListView.h"
#include "tasks/ui/TTasksPage.h"
#include "tasks/ui/TaskTreeProxy.h"

#include <QtTest>

TTask MakeTask(const QString& id, const QString& name, qint32 priority, const QString& parent,
               const QStringList& subTasks) {
    TTask task;
    task.UniqueID = id;
    task.Name = name;
    task.Priority = priority;
    task.ParentID = parent;
    task.SubTasks = subTasks;
    // Every task is due on 10 June 2024, half a day after the date's start.
    task.DueDate = EncodeDate(2024, 6, 10) + 0.5;
    return task;
}

TasksFixture::TasksFixture(const QList<TTask>& tasks) {
    TTaskList list;
    // Tasks are keyed by their UniqueID and keep the order they were given in.
    for (const TTask& task : tasks)
        list.append(task.UniqueID, std::make_unique<TTask>(task));
    // No task names are passed along, and the file is written before the host exists, so the host
    // loads it as it would at program start.
    SaveTasks(list, TaskNames{}, tasksFilePath());
    open();
}

TasksFixture::~TasksFixture() {
    // m_page points to the page held by the host, so it is cleared before the host is destroyed.
    m_page = nullptr;
    m_host.reset();
}

void TasksFixture::Restart() {
    m_page = nullptr;
    m_host.reset();
    open();
}

void TasksFixture::open() {
    m_host = std::make_unique<TestOrganizer>();
    m_page = &m_host->AddPage<TTasksPage>();
    m_page->LoadView();
    // The window is given a fixed size so the view's columns and rows have room for the clicks
    // below.
    frm().resize(900, 700);
    frm().show();
    m_host->ShowPage(PageHost::Tasks);
    // Clicks only reach a window that is exposed; a failure here logs a warning but does not fail
    // the test.
    if (!QTest::qWaitForWindowExposed(&frm()))
        qWarning("the page's window did not show");
}

const TTaskList& TasksFixture::tasks() {
    return m_host->Data().TaskList;
}

const TAlarmList& TasksFixture::alarms() {
    return m_host->Data().AlarmList;
}

QStringList TasksFixture::rowNames() {
    QStringList names;
    // Reads column 0 of the sorted proxy, the one the user sees, not the source model.
    for (int row = 0; row < page().SortedRows->rowCount(); ++row)
        names << page().SortedRows->index(row, 0).data().toString();
    return names;
}

TTask* TasksFixture::task(const QString& name) {
    TaskStore& store = m_host->Data().TaskItems;
    // A linear search by name; the first match wins, and nullptr comes back when no task has that
    // name.
    for (int i = 0; i < store.Count(); ++i)
        if (store.At(i)->Name == name)
            return store.At(i);
    return nullptr;
}

void TasksFixture::select(const QString& name) {
    TTaskListView& view = *page().lvTasks;
    // Maps the task to its source row and then to the proxy's row; a missing task gives a negative
    // row, and the check fails with the name in its message.
    const int row = page().SortedRows->RowOfSource(page().Model->RowOf(task(name)));
    QVERIFY2(row >= 0, qPrintable(name));
    // The click lands in the middle of column 1, away from the tree sign in column 0, so it only
    // selects the row.
    const QRect rect = view.visualRect(page().SortedRows->index(row, 1));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, rect.center());
    QCOMPARE(page().SelectedTask(), task(name));
}

void TasksFixture::clickSign(const QString& name) {
    TTaskListView& view = *page().lvTasks;
    const int row = page().SortedRows->RowOfSource(page().Model->RowOf(task(name)));
    QVERIFY2(row >= 0, qPrintable(name));
    const QRect rect = view.visualRect(page().SortedRows->index(row, 0));
    // 8 pixels in from the left edge of column 0 is where the tree sign is clicked, at the row's
    // vertical middle.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                      QPoint(rect.left() + 8, rect.center().y()));
}

QString TasksFixture::tasksFilePath() const {
    return DataFilePath(QStringLiteral("Tasks.dat"));
}

QByteArray TasksFixture::tasksFile() const {
    return TestEnvironment::readFile(tasksFilePath());
}

QStringList TasksFixture::namesOnDisk() const {
    // Read without the loader's first write, which would change the file.
    TTaskList list;
    QList<QStringList> names;
    // The file's bytes are parsed directly by TaskFile, and the names read alongside the list are
    // not used.
    TaskFile().Read(ReadDataFile(tasksFilePath()), list, names);
    QStringList result;
    for (int i = 0; i < list.count(); ++i)
        result << list.at(i).Name;
    return result;
}
