#pragma once

#include "pages/ui/PageHost.h"
#include "shell/OrganizerData.h"
#include "tasks/ui/TaskColumns.h"

#include <array>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QToolBar;
class TTaskListView;
class TaskFamilyCache;
class TaskTreeProxy;

// The Tasks page: every task in one list in which each main task is followed by its indented
// sub-tasks, opened and closed with the sign in front of the row; the selected task's details
// below it; the task commands on the page's toolbar, in the "Tasks" menu and in the list's
// context menu: the task editor, deletion, mail, print, preview and print-all. It works on the
// task store and saves Tasks.dat (and Alarms.dat, when a task's alarm changed) after every
// change.
class TTasksPage : public HostedPage {
    Q_OBJECT
public:
    explicit TTasksPage(PageHost& host);
    ~TTasksPage() override;

    // Filters and sorts the rows again, with no row selected; omitSubTasks lists main tasks
    // only.
    void RefreshTaskList(bool omitSubTasks = false);
    TTask* SelectedTask() const;
    void SelectTask(const TTask* task);
    // The tasks in the order the list shows them.
    std::vector<TTask*> Rows() const;
    // The tree sign of a task's row: 0 closed, 1 open, 2 no sub-tasks, -1 none.
    int StateImage(const TTask& task) const;

    int SortColumn() const { return m_sortColumn; }
    void SetSortColumn(int column);

    // The list's events.
    void lvTasksClick();
    void lvTasksColumnClick(int column); // 1-based
    void lvTasksDblClick();
    void lvTasksKeyUp(int key);
    // A press on the tree sign of the row: opens or closes a main task.
    void lvTasksMouseDown(const QModelIndex& index);

    // The commands.
    void btnNewTaskClick();
    void btnEditTaskClick();
    void btnDeleteTaskClick();
    void btnEMailTaskClick();
    void btnPrintTaskClick();
    void btnPreviewTaskClick();
    // Previews every main task, with its sub-tasks, in the order of the 1-based column.
    void PrintAllTasks(int column);

    // Shows the record selected, as a click on its row would.
    bool SelectItem(const OrganizerItem& item) override;
    void PageShown() override;
    void LoadView() override;
    void SaveView() override;

    TTaskListView* lvTasks = nullptr;
    TaskListModel* Model = nullptr;
    TaskTreeProxy* SortedRows = nullptr;
    QSplitter* spltTasks = nullptr;
    QWidget* pnlTasks = nullptr;
    QLabel* lblTaskName = nullptr;
    QLabel* valueTaskPriority = nullptr;
    QLabel* valueDueDate = nullptr;
    QLabel* valueCategory = nullptr;
    QLabel* valueInCharge = nullptr;
    QLabel* lblSubTasks = nullptr;
    QLabel* valueSubTasks = nullptr;
    QPlainTextEdit* mmoTaskDescription = nullptr;
    QToolBar* tb97Tasks = nullptr;
    QMenu* mnuTasks = nullptr;
    QMenu* ctxTasks = nullptr;
    QMenu* popPrintAllTasks = nullptr;

private:
    enum Command { Edit, Delete, EMail, Print, Preview, CommandCount };

    void createContents();
    void createDetailPanel();
    void createCommands();
    void applyListLook();
    void saveTasks();
    void saveAlarms();
    void printTask(bool preview);
    // The main task of the selected row (a sub-task's main task), or nullptr.
    TTask* selectedMainTask() const;
    void editTask(TTask* main, const TTask* shown);
    int listHeight() const;

    TaskStore& m_tasks;
    TaskFamilyCache* m_families = nullptr;
    TaskColumns* m_columns = nullptr; // owned by the model
    int m_sortColumn = 1;
    std::array<std::array<QAction*, 3>, CommandCount> m_taskCommands{};
    QList<QWidget*> m_detailWidgets;
    int m_listHeight = 180;
};
