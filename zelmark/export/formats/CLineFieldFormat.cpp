#include "zelmark/export/formats/CLineFieldFormat.h"

namespace zelmark {

CLineFieldFormat::CLineFieldFormat() = default;
CLineFieldFormat::~CLineFieldFormat() = default;

} // namespace zelmark
