#pragma once
// Reading a file the user names: only a regular file is opened and read. A device, pipe, socket
// or folder is refused before any byte of it is read, and a pipe is opened without waiting for a
// writer.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "zmplatform_export.h"

namespace platform::files {

// Why a file of this mode is not read, in English (for translation); "" for a regular file.
ZMPLATFORM_EXPORT const char* not_regular_reason(mode_t mode);

// An open descriptor of a regular file, or -1 with `why`: the system's reason, or
// not_regular_reason. What was opened decides, not what the name named before.
ZMPLATFORM_EXPORT int open_regular(const std::filesystem::path& path, std::string& why);

enum class ReadResult { ok, failed, too_large };

// The bytes of a regular file of at most `max_bytes`; `failed` with `why` as open_regular gives
// it, `too_large` for a larger file.
ZMPLATFORM_EXPORT ReadResult read_regular(const std::filesystem::path& path, std::uint64_t max_bytes,
                                          std::string& bytes, std::string& why);

// Whether `path` names a regular file (through links); else false with `why` as open_regular
// gives it. For a check before the file is handed to a reader of its own.
ZMPLATFORM_EXPORT bool is_regular(const std::filesystem::path& path, std::string& why);

} // namespace platform::files
