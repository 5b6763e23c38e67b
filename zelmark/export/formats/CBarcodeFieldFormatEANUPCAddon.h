#pragma once
// Printer field format: the base of the 2- and 5-digit EAN/UPC add-ons, whose option string names
// their main symbol.
#include <string>

#include "zelmark/export/formats/CBarcodeFieldFormatBase.h"

namespace zelmark {

class CBarcodeFieldFormatEANUPCAddon : public CBarcodeFieldFormatBase {
public:
    ~CBarcodeFieldFormatEANUPCAddon() override;
    // The Base64 text of main_object_name.
    std::string get_special() const override;

    std::string main_object_name;

protected:
    CBarcodeFieldFormatEANUPCAddon(int type, const char* keyword);
};

} // namespace zelmark
