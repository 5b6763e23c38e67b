#pragma once
// The local clock of the process: every library of the process reads it here, so a moment fixed
// once (tests) is the moment the program, Glyphcast and Printalk all see.
#include "zmplatform_export.h"

namespace platform::clock {

struct Moment {
    int year = 1601, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
};

// The current local time, or the fixed moment while one is set.
ZMPLATFORM_EXPORT Moment now();
// Fixes the clock at a moment; `reset` lets it run again.
ZMPLATFORM_EXPORT void set_fixed(const Moment& moment);
ZMPLATFORM_EXPORT void reset();

} // namespace platform::clock
