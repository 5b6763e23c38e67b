#pragma once
// What a drawing of a barcode works out from the object at one zoom, for one label: the composed
// data text, the measures in view units, the place and box the symbol is drawn at, and the
// symbology's own laid-out state (a two-dimensional symbol's module matrix). A value: the label
// renderer works one out for each drawing from a const object, and a barcode object holds the
// view's (CBarcodeBase::layout), which its drawing lays out in place and the label file keeps.
#include <string>
#include <vector>

#include "platform/gdi/CPoint.h"
#include "platform/gdi/CRect.h"
#include "zelmark/barcode/encoders/CModuleMatrix.h"

namespace zelmark {

// The measures in view units that a layout derives from the millimetre sizes, the readable font
// and the handles at one zoom.
struct CBarcodeMeasures {
    int bar_height = 0;
    double narrow_width = 0.0;
    int symbol_width = 0;
    double wide_width = 0.0;
    int readable_h_offset = 0;
    int readable_v_offset = 0;
    int text_height = 0;
    int text_width = 0;
    int font_descent = 0;
    int font_ascent = 0;
    int font_internal_leading = 0;
    int font_external_leading = 0;
    int font_height = 0;
    double guard_extension = 0.0;
    // A symbology's own: module, symbol or bar sizes in view units.
    int extra[2] = {0, 0};
};

struct CBarcodeLayout {
    // The text of the data sources for the drawing's label, and the text the bars carry.
    std::string data_text;
    std::string encodable_text;
    // 1, or 0 when the data could not be encoded (`error_text` says why).
    int valid = 1;
    std::string error_text;
    // The object's place the layout is drawn at, in its units at its reference scale: its origin,
    // or where a drawing in the dots of a page moves it.
    platform::CPoint origin;
    CBarcodeMeasures measures;
    // The corners of a two-dimensional symbol's box in view units at the zoom.
    platform::CPoint box_corners[4];
    // A two-dimensional symbol's modules from its last encoding (rows of columns modules, row 0
    // at the top), and its modules across and down, 0 while nothing of the matrix is drawn. While
    // the data cannot be encoded the matrix only sizes the box: it is never drawn.
    CModuleMatrix matrix;
    int columns = 0;
    int rows = 0;
    // A Data Matrix symbol of fixed shape: the size its encodings take.
    int fixed_columns = 0;
    int fixed_rows = 0;
    // A PDF417 symbol's: the data codewords of its last encoding, its rows and data columns (the
    // columns chosen when they are automatic), its security level (chosen when automatic) and
    // the count of all its codewords.
    struct Pdf417 {
        std::vector<int> codewords;
        int rows = 0;
        int columns = 0;
        int security_level = 0;
        int total_codewords = 0;
    } pdf417;
    // A Code 128 symbol's: the code sets of its last encoding (marked as the encoder marks them)
    // and its symbol characters.
    struct Code128 {
        std::string code_sets;
        int symbol_chars = 0;
    } code128;
    // A MaxiCode symbol's: its message fields composed from the data sources, and the points of
    // its dark hexagons, then its bullseye's, in the encoder's units (none while the fields cannot
    // be encoded).
    struct Maxi {
        std::string postal_code;
        std::string country_code;
        std::string service_class;
        std::string secondary_message;
        std::vector<int> xs;
        std::vector<int> ys;
        int point_count = 0;
    } maxi;
    // An Interleaved 2 of 5 symbol's: the box its bearer bars or frame span in view units at the
    // zoom, whose edge the readable text stands on.
    struct I2of5 {
        platform::CRect bearer_frame;
    } i2of5;
    // An EAN/UPC symbol's add-on, laid out as its member after the main symbol's bars: its digits
    // (none without an add-on), its place in the owner's units at the owner's reference scale, and
    // its sizes and readable text's extent in view units.
    struct EanUpc {
        std::string addon_digits;
        platform::CPoint addon_origin;
        int addon_symbol_width = 0;
        int addon_bar_height = 0;
        int addon_text_width = 0;
        int addon_text_height = 0;
    } eanupc;
};

} // namespace zelmark
