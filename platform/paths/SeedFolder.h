#pragma once
// Filling a fresh program folder from the installed read-only data.
#include <filesystem>

#include "zmplatform_export.h"

namespace platform::paths {

// Copies every file and folder of `data` into `folder` that is not there yet; copies are made
// writable by their owner. Returns false when something could not be copied.
ZMPLATFORM_EXPORT bool seed_folder(const std::filesystem::path& folder, const std::filesystem::path& data);

// The installed data of a program started from `exe`: <prefix>/share/zelmark beside its folder
// (<prefix>/bin) when that exists, else `source_data` (the source tree's data/ of a build).
ZMPLATFORM_EXPORT std::filesystem::path installed_data_for(const std::filesystem::path& exe,
                                                           const std::filesystem::path& source_data);

// The program's folder at `folder`: created with mode 0700 when missing and, while empty, seeded
// from installed_data_for(exe, source_data). program_folder() is this for the running program.
ZMPLATFORM_EXPORT std::filesystem::path open_program_folder(const std::filesystem::path& folder,
                                                            const std::filesystem::path& exe,
                                                            const std::filesystem::path& source_data);

} // namespace platform::paths
