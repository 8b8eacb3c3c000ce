#pragma once

#include "notes/Note.h"
#include "storage/RecordFile.h"

#include <QString>

// Notes.dat; the same contract as LoadAlarms and SaveAlarms.
void LoadNotes(TNoteList& list, const QString& path);
void SaveNotes(const TNoteList& list, const QString& path);

// The file's layout.
RecordFile<TNotes> NoteFile();
