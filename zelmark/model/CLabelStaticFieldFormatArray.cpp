#include "zelmark/model/CLabelStaticFieldFormatArray.h"

namespace zelmark {

CLabelStaticFieldFormatArray::CLabelStaticFieldFormatArray() { list.reserve(10); }
CLabelStaticFieldFormatArray::~CLabelStaticFieldFormatArray() = default;

int CLabelStaticFieldFormatArray::add(std::unique_ptr<CLabelStaticFieldFormatBase> field_format) {
    if (!field_format) return 1;
    list.push_back(std::move(field_format));
    return 0;
}

} // namespace zelmark
