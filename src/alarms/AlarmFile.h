#pragma once

#include "alarms/Alarm.h"
#include "storage/RecordFile.h"

#include <QString>

// Alarms.dat. LoadAlarms appends to list (which the caller has emptied) and raises
// DataFileError when the file cannot be read completely; the alarms read so far stay in list.
// SaveAlarms replaces the file atomically or raises, leaving the previous file untouched.
void LoadAlarms(TAlarmList& list, const QString& path);
void SaveAlarms(const TAlarmList& list, const QString& path);

// The file's layout, for reading a file already in memory and for tests.
RecordFile<TAlarm> AlarmFile();
