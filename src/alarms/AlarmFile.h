#pragma once

#include "alarms/Alarm.h"

#include <QString>

class TIniFile32;

// Alarms.dat. LoadAlarms appends to list (which the caller has emptied) and raises
// DataFileError when the file cannot be read completely; the alarms read so far stay in list.
// SaveAlarms replaces the file atomically or raises, leaving the previous file untouched.
void LoadAlarms(TAlarmList& list, const QString& path);
// The same from a document already read, without its "FlushCache" write.
void ReadAlarms(const TIniFile32& ini, TAlarmList& list);
void SaveAlarms(const TAlarmList& list, const QString& path);
