#include "zelmark/model/CLabelDynamicFieldFormatBase.h"

namespace zelmark {

CLabelDynamicFieldFormatBase::CLabelDynamicFieldFormatBase() = default;
CLabelDynamicFieldFormatBase::~CLabelDynamicFieldFormatBase() = default;

} // namespace zelmark
