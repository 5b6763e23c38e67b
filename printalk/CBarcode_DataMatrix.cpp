/*
 * Decides whether a Data Matrix symbol can go out as a printer record, and builds that record's
 * data. The last six characters of Special give the size, as an automatic keyword or as three
 * digits each for columns and rows. Before a record is formed the label's text is encoded on
 * trial, so a text the symbology refuses yields an error in place of data.
 */
#include "printalk/CBarcode_DataMatrix.h"

#include <algorithm>

#include "platform/text/Text.h"
#include "zelmark/barcode/encoders/CDataMatrixEncoder.h"
#include "zelmark/barcode/encoders/SymbolBytes.h"
#include "zelmark/export/dpl/DplBarcodeData.h"

namespace printalk {

IMPLEMENT_DYNAMIC(CBarcode_DataMatrix, CBarcode)

CBarcode_DataMatrix::~CBarcode_DataMatrix() = default;

int CBarcode_DataMatrix::read_xml(const std::string& xml_path, int id, CXml& xml, const std::string& path) {
    CBarcode::read_xml(xml_path, id, xml, path);
    option = Special;
    return 0;
}

int CBarcode_DataMatrix::needs_bitmap(int* flag, int) {
    const std::string six = last_six();
    // Equal halves mean a square: "024024" qualifies, "016048" does not and is drawn. The test on
    // print_data needs that member to be set beforehand.
    const bool square = six == "AUTOSQ" || (six.size() == 6 && six.compare(0, 3, six, 3, 3) == 0);
    // The printer's record carries no ECI: a text that needs one is drawn.
    *flag = square && !zelmark::encoders::needs_utf8_eci(print_data) ? 0 : 1;
    return 0;
}

int CBarcode_DataMatrix::filter_data(std::string data, std::string* out, const ObjectList& objects) {
    // Passes no Refusal, so a refused text shows here as a return of 1 and an empty output,
    // without the reason.
    return filter_record_data(std::move(data), out, nullptr, objects);
}

int CBarcode_DataMatrix::filter_record_data(std::string data, std::string* out, Refusal* refused,
                                            const ObjectList& objects) {
    // The trial and the size option use the text composed anew from the sources; `data` is
    // appended to the options as it came.
    const std::string text = compose_print_data(objects);
    // The symbol the printer would make of the text: one the symbology refuses is no record.
    const std::string six = last_six();
    const bool automatic = six == "AUTOSQ" || six == "AUTORE";
    const int columns = automatic ? 0 : platform::text::to_int(six.substr(0, 3));
    // The min keeps substr within range when Special has fewer than three characters. Zero columns
    // and rows go with the automatic sizes, where the last encoder argument separates AUTORE from
    // the rest.
    const int rows = automatic ? 0 : platform::text::to_int(six.substr(std::min<std::size_t>(3, six.size())));
    zelmark::CDataMatrixEncoder encoder;
    if (!encoder.GetDataMatrixEcc200Result(text, columns, rows, six != "AUTORE")) {
        if (refused) *refused = {"Data Matrix", encoder.error_text()};
        out->clear();
        return 1;
    }
    *out = zelmark::dpl::data_matrix_options(option, text) + data;
    return 0;
}

int CBarcode_DataMatrix::draw_bitmap(platform::CDC* dc, const LabelParams& params, int* drawn,
                                     const ObjectList& objects, Refusal* refused) {
    return draw_with_glyphcast(dc, params, drawn, refused, objects, "W1c");
}

} // namespace printalk
