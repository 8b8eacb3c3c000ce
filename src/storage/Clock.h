#pragma once

#include "storage/DateTimeValue.h"

#include <optional>

// The one clock of the program. Tests set it; everything else reads the local time.
class Clock {
public:
    static TDateTime Now();
    static void Set(TDateTime moment);
    static void Reset();

private:
    static std::optional<TDateTime> s_fixed;
};
