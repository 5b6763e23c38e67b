#include "zelmark/model/CLabelDynamicFieldFormatArray.h"

namespace zelmark {

CLabelDynamicFieldFormatArray::CLabelDynamicFieldFormatArray() { list.reserve(10); }
CLabelDynamicFieldFormatArray::~CLabelDynamicFieldFormatArray() = default;

int CLabelDynamicFieldFormatArray::add(std::unique_ptr<CLabelDynamicFieldFormatBase> field_format) {
    if (!field_format) return 1;
    list.push_back(std::move(field_format));
    return 0;
}

} // namespace zelmark
