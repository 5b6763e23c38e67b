#include "zelmark/export/formats/CBarcodeFieldFormatEANUPC5digit.h"

namespace zelmark {

CBarcodeFieldFormatEANUPC5digit::CBarcodeFieldFormatEANUPC5digit()
    : CBarcodeFieldFormatEANUPCAddon(kTypeIndex, "EANUPC5DIGIT") {}

CBarcodeFieldFormatEANUPC5digit::~CBarcodeFieldFormatEANUPC5digit() = default;

} // namespace zelmark
