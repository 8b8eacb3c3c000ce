#pragma once

#include "storage/DateTimeValue.h"

#include <QString>

// Dates and times written the way people read them, for tables of schedule cases.

// A time of day as the editor's time picker gives it ("09:30" or "09:30:15"): the bare fraction
// of a day.
double timeOfDay(const QString& text);
// "2024-05-08 18:00", with optional ":ss" and ".zzz", as the clock would give it.
TDateTime at(const QString& text);
// A result as text ("none" for 0); seconds only when there are any, so that a result off the
// minute shows.
QString show(TDateTime value);
