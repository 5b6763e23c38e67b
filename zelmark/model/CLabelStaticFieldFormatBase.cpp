#include "zelmark/model/CLabelStaticFieldFormatBase.h"

#include <cstring>

namespace zelmark {

CLabelStaticFieldFormatBase::CLabelStaticFieldFormatBase() = default;
CLabelStaticFieldFormatBase::~CLabelStaticFieldFormatBase() = default;

int CLabelStaticFieldFormatBase::set_name(const char* text) {
    if (!text || std::strlen(text) > kMaxName) return 1;
    name = text;
    return 0;
}

} // namespace zelmark
