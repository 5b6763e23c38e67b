#include "zelfeed/database/SqlText.h"

#include "platform/text/Text.h"

namespace zelfeed::sql {

std::string quoted(const std::string& text, char open, char close, char q) {
    std::string s;
    s.reserve(text.size() + 2);
    s += open;
    for (char c : text) {
        s += c;
        if (c == q) s += q;
    }
    s += close;
    return s;
}

std::string table(const std::string& name) {
    if (name.find(']') == std::string::npos) return "[" + name + "]";
    return column(name);
}

std::string type_name(const std::string& type) {
    if (type.empty()) return "TEXT";
    for (char c : type) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == ' ';
        if (!ok) return "TEXT";
    }
    return type;
}

std::string size_number(const std::string& size) {
    return platform::text::format("%d", platform::text::to_int(size));
}

} // namespace zelfeed::sql
