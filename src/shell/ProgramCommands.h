#pragma once

#include "shell/StartupSwitches.h"

#include <optional>

// The commands of the command line that print something and end: they need no window, take no
// single-instance lock and write no data file, so they run before any of the start. A new
// command ("--search", "--export-ics", ...) is one more case here. Returns the exit code, or
// nothing when the switches hold no command and the organizer starts as usual.
std::optional<int> RunProgramCommand(const StartupSwitches& switches);
