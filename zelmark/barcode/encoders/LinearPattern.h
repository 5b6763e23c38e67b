#pragma once
// A linear or postal symbol as its painters draw it: the element letters of its parts (start,
// characters, check characters, stop, quiet zones) one after another. A painter starts every part
// on a whole pixel or printer dot and takes the edges inside it from the part's start, so the
// parts are kept apart.
//
// The letters of each family:
// - modules: 'b' bar module, 's' space module (Code 128, Code 93, MSI, Telepen, EAN/UPC);
// - elements: 'n' narrow, 'w' wide, alternating bar and space from a bar (Code 39, Interleaved
//   2 of 5, Codabar);
// - POSTNET: 'b' full bar, 's' half bar, 't' gap, one module each;
// - 4-state: 'c' full bar, 'a' ascender, 'd' descender, 't' tracker, 's' gap, one module each.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelmark::encoders {

struct LinearPattern {
    struct Part {
        std::uint32_t begin = 0;
        std::uint32_t end = 0;
        // EAN/UPC: a guard, or an outer digit drawn as one, whose bars reach toward the readable
        // text.
        bool tall = false;
    };

    std::string elements;
    std::vector<Part> parts;

    // Appends a part (an empty one too: a character the tables do not hold paints nothing).
    void add(std::string_view part, bool tall = false) {
        const auto begin = static_cast<std::uint32_t>(elements.size());
        elements += part;
        parts.push_back({begin, static_cast<std::uint32_t>(elements.size()), tall});
    }
    // Empties the pattern, keeping its storage for the next symbol.
    void clear() {
        elements.clear();
        parts.clear();
    }
    std::size_t size() const { return parts.size(); }
    std::string_view part(std::size_t i) const {
        return std::string_view(elements).substr(parts[i].begin, parts[i].end - parts[i].begin);
    }
    bool tall(std::size_t i) const { return parts[i].tall; }
};

} // namespace zelmark::encoders
