#pragma once

#include "storage/DateTimeValue.h"
#include "storage/ItemList.h"

#include <QString>
#include <QStringList>

// A to-do item. A sub-task is a task whose ParentID is not empty; sub-tasks go one level deep.
struct TTask {
    QString UniqueID;
    QString Name;
    qint32 Priority = 2; // 1 Important, 2 Normal, 3 Low
    TDateTime DueDate = 0;
    QString Category; // shown as "Department"
    QString InCharge;
    QString Description; // lines separated by CR LF
    quint8 Completed = 0; // percent
    QString ParentID;
    QStringList SubTasks; // UniqueIDs of the sub-tasks, in page order
    bool Expanded = true;
    qint32 EstDays = 0;
    double EstTime = 0;  // fraction of a day, 0 <= value < 1
    double AccuTime = 0; // fraction of a day; kept, never changed
    qint32 EditMark = 0; // transient, used while the editor writes its pages back

    bool operator==(const TTask&) const = default;
};

using TTaskList = ItemList<TTask>;

// The departments and people offered by the task editor: at most 50 each, most recent first.
constexpr int kMaxNames = 50;
