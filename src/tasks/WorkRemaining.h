#pragma once

#include "tasks/Task.h"

// Whole hours of work left on a task: (fraction of EstTime + EstDays) x 24 x (100 - Completed)
// / 100, truncated toward zero.
qint32 WorkRemainingHours(const TTask& task);
