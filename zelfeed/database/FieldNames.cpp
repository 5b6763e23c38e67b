#include "zelfeed/database/FieldNames.h"

#include <set>

#include "platform/text/Text.h"

namespace zelfeed::field_names {

std::vector<std::string> unique(std::vector<std::string> names) {
    std::set<std::string> taken;
    for (std::size_t c = 0; c < names.size(); ++c) {
        const std::string number = std::to_string(c + 1);
        // A NUL would end the name in every SQL text that names it.
        std::erase(names[c], '\0');
        if (names[c].empty()) names[c] = "F" + number;
        while (!taken.insert(platform::text::to_lower(names[c])).second) names[c] += number;
    }
    return names;
}

} // namespace zelfeed::field_names
