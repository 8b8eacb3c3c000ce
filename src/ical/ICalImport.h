#pragma once

#include "ical/ICalIds.h"
#include "ical/ICalItem.h"

#include <functional>

class OrganizerData;

// Called after each item with how many are done and how many there are in all.
using ICalProgress = std::function<void(int done, int total)>;

// Puts the items read from a file into the organizer's lists, through their stores, so that the
// pages, the alarm scheduler and the auto-save hear of every change. An item whose UID names a
// record already there (one this program exported, or one imported before under that UID)
// updates it; the others are added. Appointments' reminders are made, changed or removed to
// match the file. Saves no data file.
ICalImportReport ApplyICalImport(OrganizerData& data, const ICalReadResult& read, ICalIdMap& ids,
                                 const ICalProgress& progress = {});

// Reads the file at path and applies it, then saves the UID map beside the data files. On an
// error (unreadable, not iCalendar) the lists are left alone and error says why.
ICalImportReport ImportICalendarFile(OrganizerData& data, const QString& path, QString& error,
                                     const ICalProgress& progress = {});

// Whether the file at path reads as iCalendar; error says why not.
bool CheckICalendarFile(const QString& path, QString& error);
