#pragma once
// The standard binary dialog template (DLGTEMPLATE / DLGITEMTEMPLATE), read and written.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "zmplatform_export.h"

namespace platform::resources {

inline constexpr std::uint32_t DS_SETFONT = 0x40;

// A name-or-number field of a template.
struct NameOrNumber {
    bool is_number = false;
    std::uint16_t number = 0;
    std::string text; // UTF-8
    bool empty() const { return !is_number && text.empty(); }
};

struct DialogItem {
    std::uint32_t style = 0, ex_style = 0;
    std::int16_t x = 0, y = 0, cx = 0, cy = 0;
    std::uint16_t id = 0;
    NameOrNumber window_class; // 0x80 button ... 0x85 combo box, or a class name
    NameOrNumber title;
    std::vector<std::uint8_t> creation_data; // without its size word
};

struct ZMPLATFORM_EXPORT DialogTemplate {
    std::uint32_t style = 0, ex_style = 0;
    std::int16_t x = 0, y = 0, cx = 0, cy = 0;
    NameOrNumber menu, window_class;
    std::string title;
    std::uint16_t point_size = 0; // with DS_SETFONT
    std::string face_name;
    std::vector<DialogItem> items;

    // Parses a template; nullopt when it is cut short or not a standard template (the
    // extended form starts with 1, 0xFFFF).
    static std::optional<DialogTemplate> parse(std::span<const std::uint8_t> bytes);
    std::vector<std::uint8_t> write() const;
};

} // namespace platform::resources
