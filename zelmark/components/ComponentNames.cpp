/*
 * Locates the component folder, picks a free name by searching the siblings, and screens typed
 * names byte by byte from the text alone.
 */
#include "zelmark/components/ComponentNames.h"

#include <algorithm>

#include "platform/paths/Paths.h"

namespace zelmark {

std::filesystem::path component_folder() { return platform::paths::program_folder() / "Components"; }

std::string make_unique_name(const std::vector<std::string>& siblings, const std::string& base) {
    auto taken = [&](const std::string& name) {
        return std::find(siblings.begin(), siblings.end(), name) != siblings.end();
    };
    if (!taken(base)) return base;
    std::string name = base;
    for (int i = 1; i < 99999; ++i) {
        // Each try starts from the base again, so suffixes do not pile up: "a-2", not "a-1-2".
        name = base + "-" + std::to_string(i);
        if (!taken(name)) break;
    }
    return name;
}

bool is_valid_entry_name(std::string_view text) {
    if (text.empty() || text == "." || text == "..") return false;
    return std::none_of(text.begin(), text.end(), [](char ch) {
        // Unsigned, so that UTF-8 bytes from 0x80 up do not compare below 0x20 as negative chars.
        const auto c = static_cast<unsigned char>(ch);
        return c == '/' || c == '\\' || c < 0x20 || c == 0x7F;
    });
}

} // namespace zelmark
