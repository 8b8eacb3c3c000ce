#pragma once

#include <QtGlobal>

// The schedule kinds of alarms and appointments. Data files store the value plus 1.
enum AlarmKind : quint8 {
    Daily = 0,
    WorkDaily = 1, // Monday to Friday
    Weekly = 2,
    Monthly = 3,
    Yearly = 4,
    Once = 5,
    Hourly = 6,
};

// Weekdays are numbered 1 = Sunday to 7 = Saturday everywhere.
