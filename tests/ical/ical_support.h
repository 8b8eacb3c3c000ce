#pragma once

#include "shell/OrganizerData.h"

#include <QByteArray>
#include <QString>

// Organizer lists of their own, with the id map beside a temporary data folder.
struct ICalFixture {
    explicit ICalFixture(const QString& folder);
    OrganizerData data;

    TAppointment& addAppointment(quint8 type, const QString& name, int reminderMinutes = -1);
    TTask& addTask(const QString& name, const QString& parentId = {});
    TAlarm& addAlarm(quint8 type, const QString& name);
    TNotes& addNote(const QString& name, const QString& contents);
};

// The schedule fields a kind reads; the others are free for the editor to leave as they are.
QString ScheduleMeaning(const ScheduleRule& rule);

// Runs Debian's python3 with script and the arguments; empty optional when it is not there or
// lacks the module. Standard output on success.
bool HavePythonModule(const char* module);
QByteArray RunPython(const QString& script, const QStringList& arguments, int* exitCode);
