#pragma once
// Binary menu templates: the standard layout (version 0) and the extended layout (version 1).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "zmplatform_export.h"

namespace platform::resources {

// Item flags of the standard layout.
inline constexpr std::uint16_t MF_GRAYED = 0x01, MF_DISABLED = 0x02, MF_CHECKED = 0x08, MF_POPUP = 0x10,
                               MF_MENUBARBREAK = 0x20, MF_MENUBREAK = 0x40, MF_END = 0x80, MF_HELP = 0x4000;
// Extended layout: type and state values.
inline constexpr std::uint32_t MFT_SEPARATOR = 0x800, MFS_GRAYED = 0x3, MFS_CHECKED = 0x8, MFS_DEFAULT = 0x1000;

struct MenuItem {
    std::uint32_t id = 0;                           // command id (0 for a separator; popups of version 0 have none)
    std::uint16_t flags = 0;                        // version 0: MF_* without MF_POPUP/MF_END bookkeeping; version 1: 0
    std::uint32_t type = 0, state = 0, help_id = 0; // version 1
    std::string text;                               // UTF-8
    bool popup = false;
    std::vector<MenuItem> items; // of a popup

    bool is_separator() const { return !popup && id == 0 && (text.empty() || (type & MFT_SEPARATOR)); }
};

struct ZMPLATFORM_EXPORT MenuTemplate {
    std::uint16_t version = 0;
    std::uint32_t help_id = 0; // version 1
    std::vector<MenuItem> items;

    // nullopt when cut short, nested too deeply, or of an unknown version.
    static std::optional<MenuTemplate> parse(std::span<const std::uint8_t> bytes);
    std::vector<std::uint8_t> write() const;
};

} // namespace platform::resources
