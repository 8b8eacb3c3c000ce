#pragma once

#include "shell/OrganizerData.h"
#include "tasks/Task.h"

#include <QDialog>
#include <QList>

class QPushButton;
class QTabWidget;
class QToolButton;
class TaskEditorPage;

// The task editor: a main task on its " Main " page and each of its sub-tasks on a page of its
// own ("Subtask 1", "Subtask 2", ...), all added or changed at once on Ok; Cancel changes
// nothing. It also keeps the department and in-charge name lists and each task's alarm.
class TfrmNewTask : public QDialog {
    Q_OBJECT
public:
    TfrmNewTask(const TaskNames& names, QWidget* parent = nullptr);

    // Sets the pages from a main task and the sub-tasks shown under it, and shows the page of
    // `shown` (the main task or one of its sub-tasks).
    void LoadTaskIntoEditor(OrganizerData& data, TTask& main, const TTask* shown = nullptr);
    // Writes every page back: the main task into `main` (already in the task store), each
    // sub-task page into its record or a new one, and removes the sub-tasks whose page was
    // deleted; keeps the name lists and the alarms. Saves nothing.
    void StoreEditorIntoTask(OrganizerData& data, TTask& main);

    // "Add a sub-task" and "Delete this sub-task".
    TaskEditorPage* AddSubTaskPage();
    void btnDeleteSubTaskClick();

    TaskEditorPage* MainPage() const { return m_pages.first(); }
    // The sub-task pages in order.
    QList<TaskEditorPage*> SubTaskPages() const { return m_pages.mid(1); }
    void ShowPage(TaskEditorPage* page);

    QTabWidget* pcMain = nullptr;
    QToolButton* btnAddSubTask = nullptr;
    QToolButton* btnDeleteSubTask = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    void pageShown();
    void renumber();

    QStringList m_categories;
    QStringList m_inCharge;
    QList<TaskEditorPage*> m_pages;
    // The sub-tasks the editor was loaded with, page by page (a page deleted meanwhile is gone
    // from m_loaded too); held safely across the dialog.
    QHash<TaskEditorPage*, StoredRecord<TTask>> m_loaded;
    QList<StoredRecord<TTask>> m_loadedAll;
};
