#pragma once

#include <QStringList>

// The tip dialog's texts, in their order.
QStringList TipsOfTheDay();
