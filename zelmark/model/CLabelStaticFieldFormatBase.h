#pragma once
// The base of the printer field formats of objects whose printed form never changes from label to
// label (lines, rectangles, ellipses): the in-memory description of one object in the printer's
// terms, made only by the printer-command export and never saved. Positions of the subclasses are
// millimetres, rows measured up from the label's bottom edge, columns right from its left edge.
#include <cstdint>
#include <string>

#include "platform/archive/Archive.h"
#include "platform/gdi/CSize.h"

namespace zelmark {

class CLabelStaticFieldFormatBase : public platform::CObject {
public:
    // The longest name set_name takes.
    static constexpr std::size_t kMaxName = 1024;

    CLabelStaticFieldFormatBase();
    ~CLabelStaticFieldFormatBase() override;
    CLabelStaticFieldFormatBase(const CLabelStaticFieldFormatBase&) = delete;
    CLabelStaticFieldFormatBase& operator=(const CLabelStaticFieldFormatBase&) = delete;

    // 1 for a null text or one longer than kMaxName (the name stays), else 0.
    int set_name(const char* text);
    int set_start_x(int v) { return start_x = v, 0; }
    int set_start_y(int v) { return start_y = v, 0; }
    int set_width(int v) { return width = v, 0; }
    int set_height(int v) { return height = v, 0; }
    int set_object_kind(int v) { return object_kind = v, 0; }
    int set_sub_type(int v) { return sub_type = v, 0; }
    int get_start_x(int* out) const { return *out = start_x, 0; }
    int get_start_y(int* out) const { return *out = start_y, 0; }
    int get_width(int* out) const { return *out = width, 0; }
    int get_height(int* out) const { return *out = height, 0; }
    int get_object_kind(int* out) const { return *out = object_kind, 0; }
    int get_sub_type(int* out) const { return *out = sub_type, 0; }

    std::int32_t version = 1;
    std::string name;
    std::int32_t start_x = 0;
    std::int32_t start_y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t object_kind = 0; // 0 line, 1 rectangle, 2 ellipse
    std::int32_t sub_type = 0;
    std::int32_t reserved_int = 0;
    platform::CSize label_size; // label width and height, tenths of a millimetre
};

} // namespace zelmark
