/*
 * Packs a kind and a name into the bytes of a drag and unpacks them again at the drop. Decoding
 * checks the frame first (size, kind, count, terminator) and the name afterwards, by the rule of
 * its kind; the first check that fails sets the error and ends the call. Component file names are
 * resolved on disk, while the other two kinds are judged from the text alone.
 */
#include "zelmark/components/ObjectDragPayload.h"

#include <cstring>
#include <system_error>

#include "zelmark/components/CComShapes.h"

namespace zelmark {

namespace {

void put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// The caller must have checked that four bytes exist from `at` on.
std::uint32_t get32(std::string_view in, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(in[at + static_cast<std::size_t>(i)]);
    return v;
}

bool ends_with_extension(const std::string& s) {
    const std::string_view ext = CComShapes::kExtension;
    return s.size() > ext.size() && s.compare(s.size() - ext.size(), ext.size(), ext) == 0;
}

// The real path of `path` when it is a regular component file inside `root`.
std::optional<std::filesystem::path> component_file_in(const std::string& path, const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (path.empty() || path.front() != '/' || !ends_with_extension(path)) return std::nullopt;
    const fs::path real = fs::canonical(path, ec);
    // The extension is checked again on the resolved name, so a link "a.xxx" that leads to "b.txt"
    // is refused.
    if (ec || !fs::is_regular_file(real, ec) || ec || !ends_with_extension(real.filename().string()))
        return std::nullopt;
    const fs::path real_root = fs::canonical(root, ec);
    if (ec) return std::nullopt;
    // Compared by path element, not by text: "/p/Components2/a.xxx" is not inside "/p/Components",
    // though the strings share a prefix.
    auto r = real_root.begin();
    auto p = real.begin();
    for (; r != real_root.end(); ++r, ++p)
        if (p == real.end() || *p != *r) return std::nullopt;
    if (p == real.end()) return std::nullopt;
    return real;
}

} // namespace

std::string encode_drag_payload(std::int32_t kind, std::string_view name) {
    std::string out;
    out.reserve(8 + name.size() + 1);
    put32(out, static_cast<std::uint32_t>(kind));
    // The count includes the NUL: "image" gives 6, and 14 bytes in all.
    put32(out, static_cast<std::uint32_t>(name.size() + 1));
    out.append(name);
    out.push_back('\0');
    return out;
}

std::optional<object_drag_payload>
decode_drag_payload(std::string_view bytes, const std::filesystem::path& component_root, DragPayloadError* error) {
    DragPayloadError dummy;
    DragPayloadError& why = error ? *error : dummy;
    why = DragPayloadError::none;
    auto refuse = [&](DragPayloadError e) -> std::optional<object_drag_payload> {
        why = e;
        return std::nullopt;
    };
    if (bytes.size() < 8) return refuse(DragPayloadError::too_short);
    const auto kind = static_cast<std::int32_t>(get32(bytes, 0));
    if (kind < 0 || kind > 2) return refuse(DragPayloadError::bad_kind);
    const std::uint32_t n = get32(bytes, 4);
    // The subtraction cannot wrap, as at least 8 bytes are there; a count of 1 or more means
    // back() is a byte of the name.
    if (n == 0 || n != bytes.size() - 8) return refuse(DragPayloadError::bad_count);
    if (bytes.back() != '\0') return refuse(DragPayloadError::no_terminator);
    object_drag_payload p;
    p.kind = kind;
    const std::string_view text = bytes.substr(8);
    // The terminator check above ensures that find succeeds. Bytes between the first NUL and the
    // last are dropped.
    p.name = std::string(text.substr(0, text.find('\0')));
    if (p.name.empty()) return refuse(DragPayloadError::empty_name);
    switch (kind) {
    case object_drag_payload::kObjectType: {
        bool known = false;
        for (const char* t : kObjectTypeNames) known = known || p.name == t;
        if (!known) return refuse(DragPayloadError::unknown_type);
        break;
    }
    case object_drag_payload::kComponentFile: {
        const auto real = component_file_in(p.name, component_root);
        if (!real) return refuse(DragPayloadError::not_a_component);
        // The caller gets the path that was checked, with links and ".." already resolved.
        p.name = real->string();
        break;
    }
    default:
        for (unsigned char c : p.name)
            if (c == '/' || c == '\\' || c < 0x20) return refuse(DragPayloadError::bad_builtin);
        break;
    }
    return p;
}

} // namespace zelmark
