#pragma once

#include <QStringList>

class OrganizerData;

// Reads the tasks, appointments, notes and alarms from the data files the settings name, as
// they are on disk, for a command that only looks (--agenda, --search) and may run beside the
// organizer: no file is written, not even the loaders' "FlushCache" line. The name lists are not
// kept. Returns one text per file that could not be read completely; what was read stays in the
// lists.
QStringList ReadItemFilesReadOnly(OrganizerData& data);
