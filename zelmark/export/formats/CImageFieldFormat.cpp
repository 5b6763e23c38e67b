#include "zelmark/export/formats/CImageFieldFormat.h"

namespace zelmark {

CImageFieldFormat::CImageFieldFormat() = default;
CImageFieldFormat::~CImageFieldFormat() = default;

} // namespace zelmark
