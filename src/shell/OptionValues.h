#pragma once

#include "printing/PrintSettings.h"

#include <QString>

// Every preference the Options dialog keeps, with its default: what the dialog shows and hands
// back. Settings::Options reads them all (each with its default when missing) and
// Settings::SetOptions writes them all.
struct OptionValues {
    int ToolbarBackground = 4; // navigation bar picture, 0..12 ("Gray textured")
    int LViewBG = 0xFFFFFF;    // item lists' background, 0xBBGGRR
    int LViewFG = 0;           // item lists' text
    bool UseSoundThreads = false;
    bool AutoDeleteOnceAlarms = false;       // "Alarms\"
    bool AutoDeleteOnceAppointments = false; // "Appointments\"
    int StartTimeHour = 6;                   // "Appointments\"
    int StartTimeMinute = 0;
    int EndTimeHour = 21;
    int EndTimeMinute = 0;
    // "Confirmations\": true means do not ask before deleting that kind.
    bool DeleteTask = false;
    bool DeleteAlarm = false;
    bool DeleteAppointment = false;
    bool DeleteNote = false;
    QString SMTPServer; // "EMail\"
    QString EMailName;
    QString EMailAddr;
    PrintSettings Printing;

    bool operator==(const OptionValues&) const = default;
};
