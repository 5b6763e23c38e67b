#pragma once
// The payload of a drag from the tool box: kind (32-bit), byte count n of the name with its
// terminating NUL, then the name and the NUL; little-endian. It travels under a MIME type of the
// program's own, so text dragged from other programs is never taken for a payload.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zelmark {

struct object_drag_payload {
    enum Kind : std::int32_t { kObjectType = 0, kComponentFile = 1, kBuiltinComponent = 2 };
    std::int32_t kind = kObjectType;
    std::string name; // without the NUL
};

// The MIME type the tool box offers and the editing view accepts.
inline constexpr const char* kObjectDragMimeType = "application/x-zelmark-object-drag";

// The six object type names of kind 0, by object list item.
inline constexpr const char* kObjectTypeNames[6] = {"barcode", "text", "line", "rect", "ellipse", "image"};

// The payload bytes of a kind and name.
std::string encode_drag_payload(std::int32_t kind, std::string_view name);

// Why a payload was refused.
enum class DragPayloadError {
    none,
    too_short,       // fewer than the 8 bytes of kind and count
    bad_kind,        // kind outside 0-2
    bad_count,       // count 0, or not the number of bytes that follow
    no_terminator,   // the last counted byte is not NUL
    empty_name,      // nothing before the first NUL
    unknown_type,    // kind 0 with a name that is not an object type
    not_a_component, // kind 1 with a path that is not a component file under the component folder
    bad_builtin,     // kind 2 with a name that holds a path separator or a control character
};

// Decodes and checks the bytes of a drag. Kind 1 is taken only for an existing regular file
// ending in ".xxx" whose real path lies inside `component_root` (links resolved); its name is
// then that real path. `error` (when given) tells why nothing was returned.
std::optional<object_drag_payload> decode_drag_payload(std::string_view bytes,
                                                       const std::filesystem::path& component_root,
                                                       DragPayloadError* error = nullptr);

} // namespace zelmark
