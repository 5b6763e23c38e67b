#pragma once
// Where the program keeps its files.
#include <filesystem>
#include <string>
#include <string_view>

#include "zmplatform_export.h"

namespace platform::paths {

// "The program's folder": $ZELMARK_HOME, else $XDG_DATA_HOME/zelmark (~/.local/share/zelmark).
// Created with mode 0700 and seeded from the installed data on first use.
ZMPLATFORM_EXPORT std::filesystem::path program_folder();
// The program's ini file, "zelmark.ini" in the program's folder.
ZMPLATFORM_EXPORT std::filesystem::path program_ini();
// A file in the program's folder.
ZMPLATFORM_EXPORT std::filesystem::path in_program_folder(const std::string& name);
// The installed read-only data (<prefix>/share/zelmark, or the source tree's data/).
ZMPLATFORM_EXPORT std::filesystem::path installed_data();

// A private per-user folder (mode 0700) for work files, removed with what it holds when the object
// goes. The process holds it while the object lives: a lock on the folder, which the system drops
// when the process ends, however it ends (killed, the power lost), so that a later start can tell
// the folders left behind from the folders of a process that still runs.
class ZMPLATFORM_EXPORT WorkFolder {
public:
    // A job's folder, "zelmark-work-XXXXXX" in $XDG_RUNTIME_DIR, else in the temporary folder;
    // throws the reason (std::system_error) when it cannot be made.
    WorkFolder();
    // A folder "<stem>-XXXXXX" in `base`.
    WorkFolder(const std::filesystem::path& base, std::string_view stem);
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    // Removes the folders "<stem>-XXXXXX" in `base` that no process holds any longer, with what
    // they hold: only folders of this user with no access for others, never what a link in them
    // leads to nor a file of another user. The number removed.
    static int remove_left(const std::filesystem::path& base, std::string_view stem);
    // The same for the job folders WorkFolder() makes, in the runtime and the temporary folder.
    static int remove_left();

private:
    std::filesystem::path path_;
    int held_ = -1; // the folder, open and locked
};

} // namespace platform::paths
