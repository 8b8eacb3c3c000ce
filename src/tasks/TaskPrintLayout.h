#pragma once

#include "tasks/Task.h"

class PrintDocument;

// Lays a task out in a print document: its title band, priority, details and description, then
// each sub-task its SubTasks list names, in that order, in lighter bands right below it on the
// same page. first, continued and last as for every item of a document.
void AddTask(PrintDocument& doc, const TTaskList& list, const TTask& task, bool first,
             bool continued, bool last);
