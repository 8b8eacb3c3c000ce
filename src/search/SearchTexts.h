#pragma once

#include "search/OrganizerItem.h"
#include "storage/DateTimeValue.h"

#include <QString>

// The words a search result is shown with.

// "Tasks", "Appointments", "Alarms", "Notes": the groups of the results.
QString SearchGroupCaption(SearchKind kind);
// "Task", "Appointment", "Alarm", "Note": one result's kind.
QString SearchKindWord(SearchKind kind);
// The record's name.
QString ItemName(const OrganizerItem& item);
// The record's date in the words of its page: a task's due date, an appointment's next
// occurrence, an alarm's next time (or "Off", "Fired"), a note's entry date. Empty when a
// schedule cannot be formed.
QString ItemDateText(const OrganizerItem& item, TDateTime now);
