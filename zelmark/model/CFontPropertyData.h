#pragma once
// One font family of a document's printer-font list.
#include <memory>
#include <string>
#include <vector>

namespace zelmark {

class CFontPropertyData {
public:
    virtual ~CFontPropertyData() = default;

    std::string name;
    std::vector<std::string> styles;
    std::vector<int> sizes;           // points, ascending, no duplicates
    std::vector<std::string> scripts; // translated script names
    std::vector<int> charsets;        // one per script
    int device = 0;                   // 1: a printer device font
};

// A document's printer-font list.
using FontList = std::vector<std::unique_ptr<CFontPropertyData>>;

// 1 for a printer device font of the list, else 0; unchanged when the family is missing.
inline void get_font_flag(const FontList& fonts, const std::string& family, int* out) {
    for (const auto& f : fonts)
        if (f && f->name == family) {
            *out = f->device ? 1 : 0;
            return;
        }
}

} // namespace zelmark
