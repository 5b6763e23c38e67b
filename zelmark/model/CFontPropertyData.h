#pragma once
// One font family of a document's printer-font list.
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

} // namespace zelmark
