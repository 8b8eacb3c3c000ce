#pragma once

#include "shell/StartupSwitches.h"

#include <QString>

#include <optional>

// The commands of the command line that do their work and end, before any window. Those that
// only read (--agenda, --export-ics, --print-pdf) read the data files as they are; --import-ics
// hands its file to the running organizer over the single-instance socket, and works on the
// data files itself only while it holds the single-instance lock; --sync likewise asks the
// running organizer to sync and reports its result. Returns the exit code, or
// nothing when the switches hold no command and the organizer starts as usual.
// A bad option (switches.Error) gives exit code 2.
std::optional<int> RunProgramCommand(const StartupSwitches& switches);

// Where --import-ics leaves a file for the running organizer before it sends the
// ImportICalendar message: a folder in the user's runtime folder, for the user alone.
QString ICalImportDropFolder();
