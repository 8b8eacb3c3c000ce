#pragma once

#include "notes/Note.h"

#include <QString>

class TIniFile32;

// Notes.dat; the same contract as LoadAlarms and SaveAlarms.
void LoadNotes(TNoteList& list, const QString& path);
// The same from a document already read, without its "FlushCache" write.
void ReadNotes(const TIniFile32& ini, TNoteList& list);
void SaveNotes(const TNoteList& list, const QString& path);
