#pragma once

#include "tasks/Task.h"

#include <QString>

class TIniFile32;
#include <QStringList>

// The two name lists kept in Tasks.dat, most recent first, at most kMaxNames each.
struct TaskNames {
    QStringList InChargeNames;
    QStringList CategoryNames;
};

// Tasks.dat; the same contract as LoadAlarms and SaveAlarms.
void LoadTasks(TTaskList& list, TaskNames& names, const QString& path);
// The same from a document already read, without its "FlushCache" write.
void ReadTasks(const TIniFile32& ini, TTaskList& list, TaskNames& names);
void SaveTasks(const TTaskList& list, const TaskNames& names, const QString& path);
