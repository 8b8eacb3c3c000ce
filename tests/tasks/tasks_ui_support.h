#pragma once

#include "TestEnvironment.h"
#include "TestOrganizer.h"

#include "tasks/Task.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class TTasksPage;

// A task as the tests write it into Tasks.dat; a sub-task names its main task's identifier.
TTask MakeTask(const QString& id, const QString& name, qint32 priority = 2,
               const QString& parent = QString(), const QStringList& subTasks = {});

// The Tasks page with a small host of its own (the shared TestOrganizer) over a data folder and
// settings file of its own, whose Tasks.dat holds the given tasks in that order; the host's
// window is shown on the Tasks page.
class TasksFixture {
public:
    explicit TasksFixture(const QList<TTask>& tasks = {});
    ~TasksFixture();

    // Ends the host as the program's end does (saving its files) and opens a new one.
    void Restart();

    QMainWindow& frm() { return m_host->window(); }
    TestOrganizer& host() { return *m_host; }
    TTasksPage& page() { return *m_page; }
    const TTaskList& tasks();
    const TAlarmList& alarms();

    // The names in the list's rows, top to bottom, as the name column shows them (sub-tasks
    // indented by three blanks).
    QStringList rowNames();
    // The first task of that name.
    TTask* task(const QString& name);
    // Selects the row of the named task as a click would.
    void select(const QString& name);
    // Clicks the tree sign in front of the named task's row.
    void clickSign(const QString& name);
    QString tasksFilePath() const;
    QByteArray tasksFile() const;
    // The names of the tasks in Tasks.dat as it is on disk now, in file order.
    QStringList namesOnDisk() const;

    TestEnvironment env;

private:
    void open();

    std::unique_ptr<TestOrganizer> m_host;
    TTasksPage* m_page = nullptr;
};
