#pragma once
// The desktop's file dialog, run as a modal dialog of the message sink (scripted runs and tests
// answer it there).
#include <string>
#include <vector>

#include "zmplatform_export.h"

namespace platform {

struct FileDialogRequest {
    bool open = true;
    std::string title;
    // The name filters as "text (pattern pattern)".
    std::vector<std::string> filters;
    std::string initial_folder;
    std::string default_suffix;
    std::string initial_name;
    // Results: the chosen path and the 1-based index of the chosen filter.
    std::string path;
    int filter_index = 1;
};

// True when a file was chosen; `name` is the dialog's name for the message sink.
ZMPLATFORM_EXPORT bool run_file_dialog(const std::string& name, FileDialogRequest& request);

} // namespace platform
