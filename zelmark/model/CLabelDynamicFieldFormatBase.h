#pragma once
// The base of the printer field formats of objects whose content is composed from data sources
// (texts and barcodes), made only by the printer-command export and never saved.
#include <cstdint>
#include <string>

#include "platform/archive/Archive.h"
#include "platform/gdi/CSize.h"

namespace zelmark {

class CLabelDynamicFieldFormatBase : public platform::CObject {
public:
    CLabelDynamicFieldFormatBase();
    ~CLabelDynamicFieldFormatBase() override;
    CLabelDynamicFieldFormatBase(const CLabelDynamicFieldFormatBase&) = delete;
    CLabelDynamicFieldFormatBase& operator=(const CLabelDynamicFieldFormatBase&) = delete;

    int set_object_kind(int v) { return object_kind = v, 0; }
    int get_object_kind(int* out) const { return *out = object_kind, 0; }

    std::int32_t version = 1;
    std::int32_t object_kind = 0; // 3 text, 4 barcode
    std::string name;             // a text's object name
    platform::CSize label_size;   // label width and height, tenths of a millimetre
    // 1 when the printed content changes from label to label: the writers then take the nearest
    // resident printer font size instead of an exact match.
    std::int32_t is_variable = 0;
};

} // namespace zelmark
