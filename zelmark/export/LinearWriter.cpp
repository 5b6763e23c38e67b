// Field formats of the width-based linear symbologies: Code 39, Code 39 full ASCII, Code 93,
// Code 128, Codabar, Interleaved 2 of 5, MSI Plessey and Telepen.
#include <memory>

#include "platform/errors/Allocate.h"
#include "platform/text/Text.h"
#include "zelmark/barcode/CBarcode_Codabar.h"
#include "zelmark/barcode/CBarcode_Code128.h"
#include "zelmark/barcode/CBarcode_Code39_allASCII.h"
#include "zelmark/barcode/CBarcode_Code93.h"
#include "zelmark/barcode/CBarcode_I2of5.h"
#include "zelmark/barcode/CBarcode_MSI.h"
#include "zelmark/barcode/CBarcode_Telepen.h"
#include "zelmark/barcode_controllers/CCtrlBarcodeBase.h"
#include "zelmark/export/BarcodeFieldFill.h"
#include "zelmark/export/SymbologyWriters.h"
#include "zelmark/export/formats/CBarcodeFieldFormatCodabar.h"
#include "zelmark/export/formats/CBarcodeFieldFormatCode128.h"
#include "zelmark/export/formats/CBarcodeFieldFormatCode39All.h"
#include "zelmark/export/formats/CBarcodeFieldFormatCode93.h"
#include "zelmark/export/formats/CBarcodeFieldFormatI2of5.h"
#include "zelmark/export/formats/CBarcodeFieldFormatMSI.h"
#include "zelmark/export/formats/CBarcodeFieldFormatTelepen.h"
#include "zelmark/model/CGlobal.h"

namespace zelmark::writers {

using fieldfill::ReadableCentre;
using fieldfill::ReadableRow;

namespace {

// Appends a new field format of class F; `code` is shown (at the location) when it cannot be made.
template <class F> int create_one(FieldFormats* out, std::uint32_t location, std::uint32_t code) {
    // allocate runs before push_back, so a throw there leaves `out` as it was, and the guard's
    // false becomes 1.
    return CGlobal::guard(location, [&] { out->push_back(platform::allocate<F>(code)); }) ? 0 : 1;
}

// The field format as F, or `code` thrown.
template <class F> F& format_cast(CBarcodeFieldFormatBase* f, std::uint32_t code) {
    // A null `f` also casts to null and ends in throw_code. The dereference below relies on
    // throw_code not returning.
    auto* p = dynamic_cast<F*>(f);
    if (!p) platform::throw_code(code);
    return *p;
}

// Builds a string of length one even for a zero character, so callers that want a default must
// test the character first.
std::string one_char(char c) { return std::string(1, c); }

// The keyword of a Code 128 code-set mode: "CODESETA", "CODESETB", "CODESETC", "AUTOSET", "AUTOSETA",
// else "".
std::string code_set_keyword(int mode) {
    // The position in the table is the mode number, so the order matters: mode 2 gives "CODESETC",
    // while -1 or 5 fails the range test and gives "".
    static const char* const kKeywords[] = {"CODESETA", "CODESETB", "CODESETC", "AUTOSET", "AUTOSETA"};
    return mode >= 0 && mode <= 4 ? kKeywords[mode] : "";
}

} // namespace

// ---- Code 39 and Code 39 full ASCII ----------------------------------------------------------------

int create_code39(CDrawBase*, FieldFormats* out) {
    // The type made here must stay one that the format_cast in fill_code39 accepts, otherwise that
    // fill ends with 1.
    return create_one<CBarcodeFieldFormatCode39>(out, 0x46, 0xE800024Au);
}

// Copies the common attributes, adds the Code 39 options and texts, then lets finish_linear place
// the symbol and its readable text. The return value is finish_linear's own, or 1 if anything in
// the guard throws.
int fill_code39(CCtrlBarcodeBase& controller, CDrawBase* object, CBarcodeFieldFormatBase* field_format, int origin_x,
                int origin_y, int, int label_height, double zoom) {
    // Cleared before anything can fail, so a value left by an earlier barcode is not taken for
    // this one's.
    controller.above_label = 0;
    // Starts as failure; only a completed finish_linear call replaces it.
    int result = 1;
    CGlobal::guard(0x193, [&] {
        // Both casts come before the first write, so a wrong type leaves the field format
        // untouched. The two codes tell which of them was wrong.
        auto& f = format_cast<CBarcodeFieldFormatCode39>(field_format, 0xE40000C1u);
        auto& o = barcode_cast<CBarcode_Code39>(object, 0xE40000C2u);
        fieldfill::copy_attributes(o, o, o.ratio, f);
        f.option_flag_a = o.readable_option2;
        // The flag follows shown(o) only while the check mode is 1; in the other modes it is 0
        // even if the text is shown.
        f.option_flag_b = o.check_mode == 1 ? shown(o) : 0;
        // A zero character means none was set, and "S" stands in for it.
        f.start_char = o.start_char ? one_char(o.start_char) : "S";
        f.stop_char = o.stop_char ? one_char(o.stop_char) : "S";
        // Only mode 1 gives "C"; every other value gives "U".
        f.check_mode = o.check_mode == 1 ? "C" : "U";
        // Half the text width, halved to an integer, then taken out of the controller's zoom and
        // cut to whole millimetres: width 405 at zoom 2 goes 202, 101, 10.1 and is stored as "10".
        const int text_half_w = o.layout.measures.text_width / 2;
        f.readable_orig_msg = std::to_string(static_cast<int>(text_half_w / controller.zoom / 10));
        // Counts bytes after conversion to code page 936, not characters or UTF-8 bytes: a common
        // Chinese character counts 2 here against 3 in UTF-8, an ASCII letter 1.
        f.readable_orig_msg_num = std::to_string(platform::text::utf8_to_cp936(o.layout.data_text).size());
        const auto p = fieldfill::placement(o, origin_x, origin_y, label_height, zoom);
        // Code 39 is the one symbology here that places its readable row by ascent_leading; the
        // other fills pass text_height.
        result =
            fieldfill::finish_linear(controller, o, f, p, ReadableRow::ascent_leading, ReadableCentre::font_metrics);
    });
    return result;
}

int create_code39_ascii(CDrawBase*, FieldFormats* out) {
    return create_one<CBarcodeFieldFormatCode39All>(out, 0x5C, 0xE8000284u);
}

// Follows the steps of fill_code39 but stores the start, stop and check texts in the ascii_
// fields, leaves the readable_orig_msg fields alone, and takes both the readable row and centre
// from the text height.
int fill_code39_ascii(CCtrlBarcodeBase& controller, CDrawBase* object, CBarcodeFieldFormatBase* field_format,
                      int origin_x, int origin_y, int, int label_height, double zoom) {
    controller.above_label = 0;
    int result = 1;
    CGlobal::guard(0x1B4, [&] {
        auto& f = format_cast<CBarcodeFieldFormatCode39All>(field_format, 0xE40000F5u);
        auto& o = barcode_cast<CBarcode_Code39_allASCII>(object, 0xE40000F6u);
        fieldfill::copy_attributes(o, o, o.ratio, f);
        f.option_flag_a = o.readable_option2;
        // As in fill_code39, the flag can be set only when the check mode is 1.
        f.option_flag_b = o.check_mode == 1 ? shown(o) : 0;
        f.ascii_start_char = o.start_char ? one_char(o.start_char) : "S";
        f.ascii_stop_char = o.stop_char ? one_char(o.stop_char) : "S";
        f.ascii_check_mode = o.check_mode == 1 ? "C" : "U";
        const auto p = fieldfill::placement(o, origin_x, origin_y, label_height, zoom);
        result = fieldfill::finish_linear(controller, o, f, p, ReadableRow::text_height, ReadableCentre::text_height);
    });
    return result;
}

// ---- Code 93 -------------------------------------------------------------------------------------

int create_code93(CDrawBase*, FieldFormats* out) {
    // Checked like every other member, so a failed allocation is reported instead of stored.
    return create_one<CBarcodeFieldFormatCode93>(out, 0x5A, 0xE8000282u);
}

// Works through the base classes alone, because Code 93 adds no fields of its own here. There is
// no guard in this function, so whatever the fieldfill calls throw reaches the caller.
int fill_code93(CCtrlBarcodeBase& controller, CDrawBase* object, CBarcodeFieldFormatBase* field_format, int origin_x,
                int origin_y, int, int label_height, double zoom) {
    controller.above_label = 0;
    auto* o = dynamic_cast<CBarcodeBase*>(object);
    // A null or non-barcode object, or a null field format, gives 1 with no error code raised
    // here.
    if (!o || !field_format) return 1;
    fieldfill::copy_attributes(*o, *o, o->ratio, *field_format);
    field_format->option_flag_a = o->readable_option2;
    field_format->option_flag_b = shown(*o);
    const auto p = fieldfill::placement(*o, origin_x, origin_y, label_height, zoom);
    return fieldfill::finish_linear(controller, *o, *field_format, p, ReadableRow::text_height,
                                    ReadableCentre::font_metrics);
}

// ---- Code 128 ------------------------------------------------------------------------------------

int create_code128(CDrawBase*, FieldFormats* out) {
    return create_one<CBarcodeFieldFormatCode128>(out, 0x5B, 0xE8000283u);
}

// Same course as fill_code39, with the code set texts in place of the start, stop and check ones;
// a throw inside the guard leaves the result at 1.
int fill_code128(CCtrlBarcodeBase& controller, CDrawBase* object, CBarcodeFieldFormatBase* field_format, int origin_x,
                 int origin_y, int, int label_height, double zoom) {
    controller.above_label = 0;
    int result = 1;
    CGlobal::guard(0x1B0, [&] {
        auto& f = format_cast<CBarcodeFieldFormatCode128>(field_format, 0xE40000EFu);
        auto& o = barcode_cast<CBarcode_Code128>(object, 0xE40000F0u);
        fieldfill::copy_attributes(o, o, o.ratio, f);
        f.option_flag_a = o.readable_option2;
        f.option_flag_b = shown(o);
        // A mode outside 0 to 4 is stored as an empty keyword and does not fail the fill.
        f.code_set = code_set_keyword(o.code_set_mode);
        // Read from the layout held by the object and not worked out here, so the layout has to be
        // current before the fill runs.
        f.code_set_sequence = o.layout.code128.code_sets;
        const auto p = fieldfill::placement(o, origin_x, origin_y, label_height, zoom);
        result = fieldfill::finish_linear(controller, o, f, p, ReadableRow::text_height, ReadableCentre::font_metrics);
    });
    return result;
}

// ---- Codabar -------------------------------------------------------------------------------------

int create_codabar(CDrawBase*, FieldFormats* out) {
    return create_one<CBarcodeFieldFormatCodabar>(out, 0x59, 0xE8000281u);
}

// Same course as fill_code39, but the second option flag comes straight from readable_option1 and
// not from shown(o).
int fill_codabar(CCtrlBarcodeBase& controller, CDrawBase* object, CBarcodeFieldFormatBase* field_format, int origin_x,
                 int origin_y, int, int label_height, double zoom) {
    controller.above_label = 0;
    int result = 1;
    CGlobal::guard(0x1AD, [&] {
        auto& f = format_cast<CBarcodeFieldFormatCodabar>(field_format, 0xE40000EBu);
        auto& o = barcode_cast<CBarcode_Codabar>(object, 0xE40000ECu);
        fieldfill::copy_attributes(o, o, o.ratio, f);
        f.option_flag_a = o.readable_option2;
        f.option_flag_b = o.readable_option1;
        // Stored without the zero test used for Code 39, so each text has exactly one character
        // whatever its value.
        f.start_char = one_char(o.codabar_start);
        f.stop_char = one_char(o.codabar_stop);
        const auto p = fieldfill::placement(o, origin_x, origin_y, label_height, zoom);
        result = fieldfill::finish_linear(controller, o, f, p, ReadableRow::text_height, ReadableCentre::font_metrics);
    });
    return result;
}

// ---- Interleaved 2 of 5 --------------------------------------------------------------------------

int create_i2of5(CDrawBase*, FieldFormats* out) { return create_one<CBarcodeFieldFormatI2of5>(out, 0x48, 0xE800024Du); }

// Unlike the fills that run wholly inside the guard, only the type checks are guarded here.
// Copying and placing come after it, so what they throw goes to the caller.
int fill_i2of5(CCtrlBarcodeBase& controller, CDrawBase* object, CBarcodeFieldFormatBase* field_format, int origin_x,
               int origin_y, int, int label_height, double zoom) {
    controller.above_label = 0;
    CBarcodeFieldFormatI2of5* f = nullptr;
    CBarcode_I2of5* o = nullptr;
    // f and o are declared outside so that they outlive the lambda. Once the guard returns true
    // both are non-null, and the code below dereferences them without another test.
    if (!CGlobal::guard(0x19A, [&] {
            f = dynamic_cast<CBarcodeFieldFormatI2of5*>(field_format);
            o = dynamic_cast<CBarcode_I2of5*>(object);
            if (!f) platform::throw_code(0xE40000CAu);
            if (!o) platform::throw_code(0xE40000CBu);
        }))
        return 1;
    fieldfill::copy_attributes(*o, *o, o->ratio, *f);
    f->option_flag_a = o->readable_option2;
    f->option_flag_b = o->readable_option1;
    // Only the value 1 counts as on; any other value is stored as "UnChecked".
    f->check_mode = o->check_digit_on == 1 ? "Checked" : "UnChecked";
    f->bearer_style = o->bearer_style;
    f->bearer_margin = o->bearer_margin;
    f->bearer_thickness = o->bearer_width;
    const auto p = fieldfill::placement(*o, origin_x, origin_y, label_height, zoom);
    return fieldfill::finish_linear(controller, *o, *f, p, ReadableRow::text_height, ReadableCentre::font_metrics);
}

// ---- MSI Plessey ---------------------------------------------------------------------------------

int create_msi(CDrawBase*, FieldFormats* out) { return create_one<CBarcodeFieldFormatMSI>(out, 0x6E, 0xE800029Eu); }

// Carries out the placing steps itself instead of calling finish_linear, because the readable
// centre must remain the one derived from the symbol. The order is place_symbol,
// centre_from_symbol, place_readable, append_sources.
int fill_msi(CCtrlBarcodeBase& controller, CDrawBase* object, CBarcodeFieldFormatBase* field_format, int origin_x,
             int origin_y, int, int label_height, double zoom) {
    controller.above_label = 0;
    CBarcodeFieldFormatMSI* f = nullptr;
    CBarcode_MSI* o = nullptr;
    if (!CGlobal::guard(0x1CE, [&] {
            f = dynamic_cast<CBarcodeFieldFormatMSI*>(field_format);
            o = dynamic_cast<CBarcode_MSI*>(object);
            if (!f) platform::throw_code(0xE4000123u);
            if (!o) platform::throw_code(0xE4000124u);
        }))
        return 1;
    fieldfill::copy_attributes(*o, *o, o->ratio, *f);
    f->option_flag_b = shown(*o);
    // The scheme is "0" when checking is off, otherwise the variant plus one: variant 0 gives "1"
    // and variant 3 gives "4". A variant outside 0 to 3 leaves the field as it was.
    if (o->msi_check_on == 0) f->check_scheme = "0";
    else if (o->msi_check_variant >= 0 && o->msi_check_variant <= 3)
        f->check_scheme = std::to_string(o->msi_check_variant + 1);
    const auto p = fieldfill::placement(*o, origin_x, origin_y, label_height, zoom);
    // When the symbol cannot be placed, above_label tells the controller so and the fill stops
    // before any readable text or source is handled.
    if (fieldfill::place_symbol(*o, *f, p, f->bar_height) != 0) {
        controller.above_label = 1;
        return 1;
    }
    // Has to run before the readable text is placed, since the centre it sets is what the block
    // below saves and puts back. With hidden text it is also the final centre.
    fieldfill::centre_from_symbol(*o, *f, p, f->bar_height);
    if (!o->readable_hidden) {
        // The position from the readable origin; the centre stays the symbol's.
        const int column = f->readable_center_column, row = f->readable_center_row;
        fieldfill::place_readable(controller, *o, *f, p, ReadableRow::text_height, ReadableCentre::font_metrics);
        // Undoes only the centre; the rest of what place_readable set is kept.
        f->readable_center_column = column, f->readable_center_row = row;
    }
    // Runs for hidden text too, but only once the symbol has been placed.
    fieldfill::append_sources(*o, *f);
    return 0;
}

// ---- Telepen -------------------------------------------------------------------------------------

int create_telepen(CDrawBase*, FieldFormats* out) {
    return create_one<CBarcodeFieldFormatTelepen>(out, 0x7B, 0xE80002ADu);
}

// Fills in two stages: the attributes common to all barcodes first, then the Telepen texts under
// the guard. Placing starts only when both casts have succeeded.
int fill_telepen(CCtrlBarcodeBase& controller, CDrawBase* object, CBarcodeFieldFormatBase* field_format, int origin_x,
                 int origin_y, int, int label_height, double zoom) {
    controller.above_label = 0;
    auto* f = dynamic_cast<CBarcodeFieldFormatTelepen*>(field_format);
    if (!f) return 1; // the builder hands it the field format it created
    // Needs only the base class, so a barcode of another type still has its common attributes
    // copied before the cast below turns it down with 1.
    if (auto* b = dynamic_cast<CBarcodeBase*>(object)) {
        fieldfill::copy_attributes(*b, *b, b->ratio, *f);
        f->option_flag_a = b->readable_option2;
        f->option_flag_b = shown(*b);
    }
    CBarcode_Telepen* o = nullptr;
    if (!CGlobal::guard(0x1E1, [&] {
            // Keeps the address of the cast object for use after the guard; a failed cast throws,
            // so the texts below are not written and the fill returns 1.
            o = &barcode_cast<CBarcode_Telepen>(object, 0xE4000139u);
            // Each text has just two possible values: '_' is kept as the start and 'z' as the
            // stop, and any other character becomes "0".
            f->start_text = o->start_char == '_' ? "_" : "0";
            f->stop_text = o->stop_char == 'z' ? "z" : "0";
            // Zero selects the character text, any other value "DIGIT".
            f->mode_text = o->numeric_mode == 0 ? "CHARACTOR" : "DIGIT";
            f->check_text = "1";
        }))
        return 1;
    const auto p = fieldfill::placement(*o, origin_x, origin_y, label_height, zoom);
    return fieldfill::finish_linear(controller, *o, *f, p, ReadableRow::text_height, ReadableCentre::font_metrics);
}

} // namespace zelmark::writers
