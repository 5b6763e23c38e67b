/*
 * Both members are defaulted here, so new objects take the header's initial values.
 */
#include "zelmark/export/formats/CRectangleFieldFormat.h"

namespace zelmark {

CRectangleFieldFormat::CRectangleFieldFormat() = default;
CRectangleFieldFormat::~CRectangleFieldFormat() = default;

} // namespace zelmark
