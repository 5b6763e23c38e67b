#pragma once
// The process's heap, made ready before the first window: the buffers a window starts with (its
// backing store, view surfaces, memory bitmaps) and its many small objects then take pages that
// are already there instead of faulting each page in on first touch.
#include <cstddef>

#include "zmplatform_export.h"

namespace platform {

// Keeps blocks of up to 32 MB on the heap and up to 64 MB of free space at its top (the values
// glibc's own dynamic thresholds grow to), and maps `bytes` of heap at once. Call it once, early
// in main, before other threads start.
ZMPLATFORM_EXPORT void reserve_heap(std::size_t bytes);

} // namespace platform
