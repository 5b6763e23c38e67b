#include "zelmark/export/formats/CEllipseFieldFormat.h"

namespace zelmark {

CEllipseFieldFormat::CEllipseFieldFormat() = default;
CEllipseFieldFormat::~CEllipseFieldFormat() = default;

} // namespace zelmark
