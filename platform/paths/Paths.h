#pragma once
// Where the program keeps its files.
#include <filesystem>
#include <string>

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

// A private per-user folder (mode 0700) for one job's work files; removed with the object.
class ZMPLATFORM_EXPORT WorkFolder {
public:
    WorkFolder();
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

} // namespace platform::paths
