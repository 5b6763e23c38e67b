#include "zelfeed/database/SqlText.h"

#include "platform/text/Text.h"

namespace zelfeed::sql {

std::string quoted(const std::string& text, char open, char close, char q) {
    std::string s;
    append_quoted(s, text, open, close, q);
    return s;
}

void append_quoted(std::string& out, std::string_view text, char open, char close, char q) {
    out.reserve(out.size() + text.size() + 2);
    out += open;
    // Runs without the quote character go in one piece.
    for (std::size_t pos = 0;;) {
        std::size_t hit = text.find(q, pos);
        if (hit == std::string_view::npos) {
            out.append(text, pos);
            break;
        }
        out.append(text, pos, hit - pos + 1);
        out += q;
        pos = hit + 1;
    }
    out += close;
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

std::string size_number(const std::string& size) { return platform::text::format("%d", platform::text::to_int(size)); }

} // namespace zelfeed::sql
