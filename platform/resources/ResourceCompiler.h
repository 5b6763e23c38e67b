#pragma once
// Compiles a resource script in the standard text form into a resource file (the subset the
// program needs): DIALOG/DIALOGEX with controls (written as standard dialog templates with
// DS_SETFONT), MENU/MENUEX, STRINGTABLE, ACCELERATORS, BITMAP/ICON/CURSOR from image files,
// VERSIONINFO (fixed part), and RCDATA or custom types ("TEXT", "BARCODE"...) from files.
// Ids come from #define lines of the #include'd header.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "zmplatform_export.h"

namespace platform::resources {

class ZMPLATFORM_EXPORT ResourceCompileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ZMPLATFORM_EXPORT ResourceCompiler {
public:
    // Throws ResourceCompileError with "file:line: message".
    std::vector<std::uint8_t> compile_file(const std::filesystem::path& script);
    // The scripts of one module into one resource file (a resource defined twice is an error;
    // string tables merge).
    std::vector<std::uint8_t> compile_files(const std::vector<std::filesystem::path>& scripts);
    std::vector<std::uint8_t> compile(std::string_view text, const std::filesystem::path& base_dir,
                                      const std::string& file_name = "<script>");
    // Every file read while compiling (headers and data files), for the build's dependencies.
    const std::vector<std::filesystem::path>& dependencies() const { return deps_; }

private:
    std::vector<std::filesystem::path> deps_;
};

} // namespace platform::resources
