#include "tasks/WorkRemaining.h"

#include <cmath>

qint32 WorkRemainingHours(const TTask& task) {
    const double days = FractionOf(task.EstTime) + task.EstDays;
    return qint32(std::trunc(days * 24 * (100 - task.Completed) * 0.01));
}
