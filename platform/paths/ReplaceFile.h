#pragma once
// Replacing a file whole: the new bytes go to a temporary file beside it, which is renamed over
// it once written, so a failed or interrupted write never destroys the old file.
#include <filesystem>
#include <functional>

#include "zmplatform_export.h"

namespace platform::files {

// Writes `path` through `write` (handed the open temporary file; it returns 0 or an errno) and
// renames the temporary file over `path`, keeping the old file's mode. First removes the
// temporary files that writes of `path` killed midway left beside it (a write under way holds a
// lock on its own). 0, or the errno of the failure; the old file is then as it was. Without
// `durable` the new bytes are not forced to the disk before the rename (for a copy that is
// written again whenever it is needed).
ZMPLATFORM_EXPORT int replace_file(const std::filesystem::path& path, const std::function<int(int fd)>& write,
                                   bool durable = true);

// The temporary files beside `path` that no write holds: what a killed write left.
ZMPLATFORM_EXPORT void remove_stale_temporaries(const std::filesystem::path& path);

} // namespace platform::files
