#pragma once

#include "storage/RecordFile.h"
#include "tasks/Task.h"

#include <QString>
#include <QStringList>

// The two name lists kept in Tasks.dat, most recent first, at most kMaxNames each.
struct TaskNames {
    QStringList InChargeNames;
    QStringList CategoryNames;
};

// Tasks.dat; the same contract as LoadAlarms and SaveAlarms.
void LoadTasks(TTaskList& list, TaskNames& names, const QString& path);
void SaveTasks(const TTaskList& list, const TaskNames& names, const QString& path);

// The file's layout; its name lists are "InCharge" and "Categories", in that order.
RecordFile<TTask> TaskFile();
