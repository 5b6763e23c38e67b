/*
 * Gives a symbology an empty option string unless its subclass overrides get_special.
 */
#include "zelmark/export/formats/CBarcodeFieldFormatBase.h"

namespace zelmark {

CBarcodeFieldFormatBase::CBarcodeFieldFormatBase() = default;
CBarcodeFieldFormatBase::~CBarcodeFieldFormatBase() = default;

std::string CBarcodeFieldFormatBase::get_special() const { return {}; }

} // namespace zelmark
