#pragma once

#include "tasks/Task.h"

#include <QString>
#include <QStringList>

// The words and lines the Tasks page, the task's mail and its print-out show.

// "Important" for 1, "Normal" for 2, "Low" for 3, else empty.
QString TaskPriorityWord(qint32 priority);
// The list's picture of a main task: 0 Important, 1 Normal, 2 Low; -1 for none.
int TaskImageIndex(qint32 priority);
// The print-out's line: "High priority", "Low priority", else "Normal priority".
QString PrintedPriorityLine(qint32 priority);

// The list's columns, in order.
enum TaskColumn {
    TaskName,
    TaskPriority,
    TaskComplete,
    TaskRemaining,
    TaskDueDate,
    TaskDepartment,
    TaskInCharge
};
constexpr int TaskColumnCount = 7;
QString TaskColumnCaption(int column);
int TaskColumnInitialWidth(int column);
// A cell as the list shows it; sub-tasks are indented by three blanks.
QString TaskColumnText(const TTask& task, int column);

// The detail panel's due line: long date " at " long time, with " (work remaining: Nh)" when
// both estimates are set.
QString TaskDueDetailText(const TTask& task);

// The print-out's description lines: the text cut at each CR LF or LF CR pair; a lone CR or LF
// stays inside its line, except at the very end, where it closes the last line. An empty
// description has no lines.
QStringList PrintedTaskLines(const QString& description);

// The mail of a main task: "Dorvane 98 Task : " and the name; the progress window's "Task: ".
QString TaskMailSubject(const TTask& task);
QString TaskMailCaption(const TTask& task);
// The body: the task's lines and then those of each sub-task its SubTasks list names, numbered by
// their place in that list. Lines end in CR LF.
QString TaskMailBody(const TTaskList& list, const TTask& task);
