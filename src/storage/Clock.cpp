#include "storage/Clock.h"

std::optional<TDateTime> Clock::s_fixed;

TDateTime Clock::Now() {
    return s_fixed ? *s_fixed : FromQDateTime(QDateTime::currentDateTime());
}

void Clock::Set(TDateTime moment) { s_fixed = moment; }

void Clock::Reset() { s_fixed.reset(); }
