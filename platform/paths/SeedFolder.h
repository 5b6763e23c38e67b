#pragma once
// Filling a fresh program folder from the installed read-only data.
#include <filesystem>

#include "zmplatform_export.h"

namespace platform::paths {

// Copies every file and folder of `data` into `folder` that is not there yet; copies are made
// writable by their owner. Returns false when something could not be copied.
ZMPLATFORM_EXPORT bool seed_folder(const std::filesystem::path& folder, const std::filesystem::path& data);

} // namespace platform::paths
