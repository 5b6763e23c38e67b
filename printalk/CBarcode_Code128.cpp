/*
 * Connects Code 128 labels to the shared Code 128 routines for cleaning the data, choosing the
 * start character and encoding the record. The code set keyword read from the XML steers the
 * cleaning, while encode_data and choose_start_code work with the set their caller passes in.
 */
#include "printalk/CBarcode_Code128.h"

#include "printalk/CXml.h"
#include "zelmark/export/dpl/DplBarcodeData.h"

namespace printalk {

IMPLEMENT_DYNAMIC(CBarcode_Code128, CBarcode)

CBarcode_Code128::~CBarcode_Code128() = default;

int CBarcode_Code128::code_set_number(const std::string& k) { return zelmark::dpl::code128_set_number(k); }

int CBarcode_Code128::read_xml(const std::string& xml_path, int id, CXml& xml, const std::string& path) {
    CBarcode::read_xml(xml_path, id, xml, path);
    // Names and targets pair up by position, so both lists must change together. The "Special"
    // element goes into code_set here.
    xml.read_texts(path + "/Detail/",
                   {"RotationAngle", "BarcodeType", "WideBarWidth", "NarrowBarWidth", "BarcodeHeight", "RowAddress",
                    "ColumnAddress", "Special"},
                   {&RotationAngle, &BarcodeType, &WideBarWidth, &NarrowBarWidth, &BarcodeHeight, &RowAddress,
                    &ColumnAddress, &code_set});
    return 0;
}

int CBarcode_Code128::filter_data(std::string data, std::string* out, const ObjectList&) {
    *out = zelmark::dpl::code128_printable(code_set, data);
    return 0;
}

int CBarcode_Code128::choose_start_code(int set, std::string data) { return zelmark::dpl::code128_start(set, data); }

// The result goes to `record_data` alone; the `codes` output is left untouched.
int CBarcode_Code128::encode_data(std::string keyword, std::string data, std::string*, std::string* record_data) {
    *record_data = zelmark::dpl::code128_record_data(keyword, data);
    return 0;
}

int CBarcode_Code128::draw_bitmap(platform::CDC* dc, const LabelParams& params, int* drawn, const ObjectList& objects,
                                  Refusal* refused) {
    // Any of the three text styles forces the drawing, whatever needs_bitmap says.
    const bool styled = IsReverse == "1" || IsUnderLine == "1" || IsStrikeOut == "1";
    return draw_with_glyphcast(dc, params, drawn, refused, objects, "e", styled);
}

} // namespace printalk
