#include "zelmark/export/formats/CBarcodeFieldFormatEANUPC2digit.h"

namespace zelmark {

CBarcodeFieldFormatEANUPC2digit::CBarcodeFieldFormatEANUPC2digit()
    : CBarcodeFieldFormatEANUPCAddon(kTypeIndex, "EANUPC2DIGIT") {}

CBarcodeFieldFormatEANUPC2digit::~CBarcodeFieldFormatEANUPC2digit() = default;

} // namespace zelmark
