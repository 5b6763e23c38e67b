#pragma once
// The factory of printer objects (by kind; barcodes by their SubType keyword), with the unit
// conversions of the printer objects. Data sources are made by CTextBarcodeBase, databases by
// CAllDataBaseEx.
#include <memory>
#include <string>

#include "printalk/CDrawBase.h"

namespace printalk {

class CCom {
public:
    virtual ~CCom() = default;

    // Kinds 0 line, 1 text, 2 ellipse, 3 rectangle, 4 barcode, 5 whole bitmap, 6 readable text of
    // a barcode; 0 and the object, or 1 and none (kind above 6, or an error shown in the box).
    int create_object(int kind, const std::string& sub_type, const std::string& relation_name,
                      std::unique_ptr<CDrawBase>* out);
    // The barcode class of a SubType keyword (exact comparison); a plain barcode for any other.
    int create_barcode(const std::string& sub_type, std::unique_ptr<CDrawBase>* out);
    int mm_to_inch(int width_mm, int height_mm, double* width_in, double* height_in);
    int mm_to_dots(int width_mm, int height_mm, double* width_dots, double* height_dots, int dpi);
    int log(const std::string&) { return 0; }
};

} // namespace printalk
