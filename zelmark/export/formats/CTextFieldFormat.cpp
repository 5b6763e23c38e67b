/*
 * Both members are defaulted here, so new objects take the header's initial values.
 */
#include "zelmark/export/formats/CTextFieldFormat.h"

namespace zelmark {

CTextFieldFormat::CTextFieldFormat() = default;
CTextFieldFormat::~CTextFieldFormat() = default;

} // namespace zelmark
