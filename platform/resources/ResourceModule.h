#pragma once
// Resources of one module (the program, Zelfeed, a run-time resource module file), found by type and
// name-or-number. The bytes are the standard 32-bit resource file layout written by the resource
// compiler (tools: platform/resources/rc); each resource's data is in its standard binary form
// (dialog and menu templates, string blocks, accelerator tables, bitmaps without file header).
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "zmplatform_export.h"

namespace platform::resources {

// Standard resource types.
enum ResourceType : std::uint16_t {
    RT_CURSOR = 1,
    RT_BITMAP = 2,
    RT_ICON = 3,
    RT_MENU = 4,
    RT_DIALOG = 5,
    RT_STRING = 6,
    RT_ACCELERATOR = 9,
    RT_RCDATA = 10,
    RT_GROUP_CURSOR = 12,
    RT_GROUP_ICON = 14,
    RT_VERSION = 16,
};

// A resource type or name: a 16-bit number or a text (compared without regard to ASCII case).
class ZMPLATFORM_EXPORT ResId {
public:
    ResId(unsigned number)
        : number_(std::uint16_t(number)), is_number_(true) {} // NOLINT: implicit like MAKEINTRESOURCE
    ResId(const char* name);                                  // NOLINT
    ResId(const std::string& name) : ResId(name.c_str()) {}   // NOLINT
    bool is_number() const { return is_number_; }
    std::uint16_t number() const { return number_; }
    const std::string& name() const { return name_; } // upper-cased
    bool operator<(const ResId& o) const;
    bool operator==(const ResId& o) const { return !(*this < o) && !(o < *this); }

private:
    std::string name_;
    std::uint16_t number_ = 0;
    bool is_number_ = false;
};

class ZMPLATFORM_EXPORT ResourceModule {
public:
    // Parses a resource file image; nullptr when the bytes are not a well-formed resource file.
    static std::unique_ptr<ResourceModule> from_bytes(std::span<const std::uint8_t> bytes, std::string name = {});
    // Loads a resource module file (a run-time resource module); nullptr when missing or malformed.
    static std::unique_ptr<ResourceModule> load_file(const std::filesystem::path& path);

    const std::string& name() const { return name_; }

    // The data of a resource, or nullopt. The span lives as long as the module.
    std::optional<std::span<const std::uint8_t>> find(const ResId& type, const ResId& name) const;
    // Every resource name of a type, in sorted order (numbers first).
    std::vector<ResId> names(const ResId& type) const;
    // A string resource as UTF-8; nullopt when the block or the string is missing or empty.
    std::optional<std::string> load_string(unsigned id) const;

private:
    ResourceModule() = default;
    std::string name_;
    std::vector<std::uint8_t> bytes_;
    std::map<std::pair<ResId, ResId>, std::pair<std::size_t, std::size_t>> index_; // offset, size
};

} // namespace platform::resources
