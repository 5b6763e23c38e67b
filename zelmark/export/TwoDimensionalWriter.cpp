// Field formats of PDF417, Data Matrix, QR Code, Micro QR Code and MaxiCode: the symbol height from
// the symbol itself, placement of turned symbols by their extent, the option texts the printer
// needs to encode the symbol, and no readable line. The objects themselves are not changed.
#include <memory>

#include "platform/errors/Allocate.h"
#include "platform/text/Text.h"
#include "zelmark/barcode/CBarcode_DataMatrix.h"
#include "zelmark/barcode/CBarcode_MaxiCode.h"
#include "zelmark/barcode/CBarcode_MicroQrCode.h"
#include "zelmark/barcode/CBarcode_Pdf417.h"
#include "zelmark/barcode_controllers/CCtrlBarcodeBase.h"
#include "zelmark/export/BarcodeFieldFill.h"
#include "zelmark/export/SymbologyWriters.h"
#include "zelmark/export/formats/CBarcodeFieldFormatDataMatrix.h"
#include "zelmark/export/formats/CBarcodeFieldFormatMaxiCode.h"
#include "zelmark/export/formats/CBarcodeFieldFormatMicroQRcode.h"
#include "zelmark/export/formats/CBarcodeFieldFormatPDF417.h"
#include "zelmark/export/formats/CBarcodeFieldFormatQRcode.h"
#include "zelmark/model/CGlobal.h"

namespace zelmark::writers {

namespace fmt = platform::text;

namespace {

// Appends one format and never a second, as these symbols have no add-on. The allocation comes
// before the push, so if it throws, the list is unchanged and the result is 1.
template <class F> int create_2d(FieldFormats* out, std::uint32_t location, std::uint32_t code) {
    return CGlobal::guard(location, [&] { out->push_back(platform::allocate<F>(code)); }) ? 0 : 1;
}

// What a 2-D field format takes of the object: identity, font, module widths, sources' owner.
void copy_2d(const CBarcodeBase& o, CBarcodeFieldFormatBase& f, bool readable_flags) {
    f.object_name = o.name;
    f.rotation = o.rotation_degrees;
    f.barcode_type = o.type_index;
    f.data_text = o.layout.data_text;
    f.narrow_bar_width = o.narrow_width_mm;
    // Set for every symbol, whatever the object's own setting is.
    f.readable_hidden = 1;
    f.readable_font_size = o.readable_font.size;
    f.readable_font_width = o.readable_font.char_width;
    f.readable_font_name = o.readable_font.face_name;
    // The character set is carried in the font's `spare` member.
    f.readable_font_charset = o.readable_font.spare;
    f.readable_font_weight = o.readable_font.bold;
    f.dot_size = o.dot_size_mm;
    // A borrowed pointer, not a copy: the barcode object has to outlive the field format.
    f.data_sources = &o.data_sources;
    // fill_qr passes false, which leaves the three flags as the format was constructed.
    if (readable_flags) {
        f.is_underline = o.readable_font.underline;
        f.is_reverse = o.readable_font.white_on_black;
        f.is_strikeout = o.readable_font.strike_out;
    }
    f.set_object_kind(CDrawBase::kBarcode);
}

// The symbol's column and row for height h (mm) and extent (w, v) in view units at the zoom: 0,
// or 1 when the symbol begins above the label's top edge.
int place_2d(CCtrlBarcodeBase& ctl, const CBarcodeBase& o, CBarcodeFieldFormatBase& f, const fieldfill::Placement& p,
             double h, double w, double v) {
    const int r = o.rotation_degrees;
    // Another angle leaves the column and row untouched and still counts as success.
    if (r != 0 && r != 90 && r != 180 && r != 270) return 0;
    const double x = o.layout.origin.x * p.k - p.origin_x, y = o.layout.origin.y * p.k - p.origin_y;
    // A negative y means above the label. The controller is told, which lets the caller tell this
    // case from an error, as both return 1.
    if (y < 0) {
        ctl.above_label = 1;
        return 1;
    }
    const double hm = p.label_mm();
    // `w` and `v` are the width and height of the unturned symbol, so at 90 degrees the width runs
    // down the label. With hm = 50 and, in millimetres, x = 10, y = 5, w = 20 and v = h = 8,
    // column and row are 10 and 37 at 0 degrees, 18 and 25 at 90, 30 and 45 at 180, 10 and 45 at
    // 270.
    switch (r) {
    case 0: f.column_mm = p.mm(x), f.row_mm = hm - (p.mm(y) + h); break;
    case 90: f.column_mm = p.mm(x) + h, f.row_mm = hm - p.mm(y + w); break;
    case 180: f.column_mm = p.mm(x + w), f.row_mm = hm - p.mm(y + v) + h; break;
    default: f.column_mm = p.mm(x + v) - h, f.row_mm = hm - p.mm(y); break;
    }
    return 0;
}

// The pixel size a symbol would have at the zoom, without changing its stored extent.
template <class Symbol> void pixel_size_at(Symbol& o, double zoom, int* w, int* h) {
    // Measuring at the export zoom can overwrite these two members, which belong to the extent the
    // object was last measured for, so they are saved before the call and put back after it.
    const int keep_width = o.layout.measures.symbol_width, keep_height = o.layout.measures.bar_height;
    o.get_pixel_size(zoom, w, h);
    o.layout.measures.symbol_width = keep_width, o.layout.measures.bar_height = keep_height;
}

// The QR form of pixel_size_at: one side is enough because the symbol is square, and the callers
// pass it as both width and height.
int qr_side_at(CBarcode_QrCode& o, double zoom) {
    const int keep_width = o.layout.measures.symbol_width, keep_height = o.layout.measures.bar_height;
    const int side = o.get_pixel_size(zoom);
    o.layout.measures.symbol_width = keep_width, o.layout.measures.bar_height = keep_height;
    return side;
}

// The letters stand in the order of the two-bit level indicators of the QR format information: 0
// is M, 1 is L, 2 is H, 3 is Q. Another level gives a null character.
char ecc_letter(int level) {
    static const char kLetters[] = {'M', 'L', 'H', 'Q'};
    return level >= 0 && level <= 3 ? kLetters[level] : 0;
}

// Shared by QR and Micro QR; the error level is the one option taken from the object.
template <class Format> void qr_options(Format& f, int level) {
    f.qr_model_char = '2';
    f.qr_mask_char = '0';
    f.qr_ecc_char = ecc_letter(level);
    f.qr_mode_char = 'A';
}

} // namespace

// ---- PDF417 --------------------------------------------------------------------------------------

int create_pdf417(CDrawBase*, FieldFormats* out) {
    return create_2d<CBarcodeFieldFormatPDF417>(out, 0x5F, 0xE8000288u);
}

// `above_label` is cleared first, so that after a result of 1 it tells a symbol above the label
// from a failure. An object of the wrong type is caught by the guard; a wrong field format returns
// 1 without a throw.
int fill_pdf417(CCtrlBarcodeBase& controller, CDrawBase* object, CBarcodeFieldFormatBase* field_format, int origin_x,
                int origin_y, int, int label_height, double zoom) {
    controller.above_label = 0;
    CBarcode_Pdf417* o = nullptr;
    auto* f = dynamic_cast<CBarcodeFieldFormatPDF417*>(field_format);
    if (!CGlobal::guard(0x1B9, [&] { o = &barcode_cast<CBarcode_Pdf417>(object, 0xE40000FBu); }) || !f) return 1;
    const auto p = fieldfill::placement(*o, origin_x, origin_y, label_height, zoom);
    int w = 0, v = 0;
    pixel_size_at(*o, p.zoom, &w, &v);
    copy_2d(*o, *f, true);
    f->wide_bar_width = 2 * o->narrow_width_mm;
    // There are zoom * 10 view units to a millimetre: 160 units at zoom 2 are 8 mm. The height
    // covers the whole symbol, not one row.
    f->bar_height = v / (p.zoom * 10);
    f->truncate_text = o->truncated == 1 ? "T" : "F";
    // The precision pads with zeros: a row count of 5 is written "05". The cast drops a row
    // height's fraction, so 3.7 becomes "03".
    f->security_level_text = fmt::format("%.1d", o->security_level());
    f->row_height_text = fmt::format("%.2d", static_cast<int>(o->row_height));
    f->rows_text = fmt::format("%.2d", o->layout.pdf417.rows);
    f->columns_text = fmt::format("%.2d", o->columns());
    f->data_columns_text = f->columns_text;
    // The height has to be set before this call, which places the symbol by it. The sources are
    // added afterwards, so a symbol above the label gathers none.
    if (place_2d(controller, *o, *f, p, f->bar_height, w, v) != 0) return 1;
    fieldfill::append_sources(*o, *f);
    return 0;
}

// ---- Data Matrix ---------------------------------------------------------------------------------

int create_data_matrix(CDrawBase*, FieldFormats* out) {
    return create_2d<CBarcodeFieldFormatDataMatrix>(out, 0x62, 0xE800028Cu);
}

// Both type checks run inside the guard here, so a wrong field format is raised as an error as
// well.
int fill_data_matrix(CCtrlBarcodeBase& controller, CDrawBase* object, CBarcodeFieldFormatBase* field_format,
                     int origin_x, int origin_y, int, int label_height, double zoom) {
    controller.above_label = 0;
    CBarcode_DataMatrix* o = nullptr;
    CBarcodeFieldFormatDataMatrix* f = nullptr;
    if (!CGlobal::guard(0x1C6, [&] {
            o = &barcode_cast<CBarcode_DataMatrix>(object, 0xE4000107u);
            f = dynamic_cast<CBarcodeFieldFormatDataMatrix*>(field_format);
            if (!f) platform::throw_code(0xE4000108u);
        }))
        return 1;
    const auto p = fieldfill::placement(*o, origin_x, origin_y, label_height, zoom);
    int w = 0, v = 0;
    pixel_size_at(*o, p.zoom, &w, &v);
    copy_2d(*o, *f, true);
    f->wide_bar_width = 2 * o->narrow_width_mm;
    // Comes from the row count and not from pixels, so it is free of view rounding: 20 rows of 0.5
    // mm give 10 mm. The pixel extent still goes to place_2d, which needs it for turned symbols.
    f->bar_height = o->layout.rows * o->narrow_width_mm;
    f->rows_text = fmt::format("%.3d", o->layout.rows);
    f->columns_text = fmt::format("%.3d", o->layout.columns);
    // Shape 1 sets the square flag and shape 0 the rectangle flag; with any other shape both stay
    // 0.
    f->auto_square = o->shape == 1 ? 1 : 0;
    f->auto_rectangle = o->shape == 0 ? 1 : 0;
    if (place_2d(controller, *o, *f, p, f->bar_height, w, v) != 0) return 1;
    fieldfill::append_sources(*o, *f);
    return 0;
}

// ---- QR Code and Micro QR Code -------------------------------------------------------------------

int create_qr(CDrawBase*, FieldFormats* out) { return create_2d<CBarcodeFieldFormatQRcode>(out, 0x77, 0xE80002A9u); }

// Follows the same steps as the Data Matrix fill, but with a single measured side.
int fill_qr(CCtrlBarcodeBase& controller, CDrawBase* object, CBarcodeFieldFormatBase* field_format, int origin_x,
            int origin_y, int, int label_height, double zoom) {
    controller.above_label = 0;
    CBarcode_QrCode* o = nullptr;
    CBarcodeFieldFormatQRcode* f = nullptr;
    if (!CGlobal::guard(0x1DC, [&] {
            o = &barcode_cast<CBarcode_QrCode>(object, 0xE4000133u);
            f = dynamic_cast<CBarcodeFieldFormatQRcode*>(field_format);
            if (!f) platform::throw_code(0xE4000134u);
        }))
        return 1;
    const auto p = fieldfill::placement(*o, origin_x, origin_y, label_height, zoom);
    const int side = qr_side_at(*o, p.zoom);
    copy_2d(*o, *f, false);
    // The wide width equals the narrow one here, where PDF417, Data Matrix and MaxiCode take twice
    // the narrow width.
    f->wide_bar_width = o->narrow_width_mm;
    // The height is the measured side turned into millimetres, so it belongs to the zoom of the
    // placement.
    f->bar_height = p.mm(side);
    qr_options(*f, o->error_level);
    if (place_2d(controller, *o, *f, p, f->bar_height, side, side) != 0) return 1;
    fieldfill::append_sources(*o, *f);
    return 0;
}

int create_micro_qr(CDrawBase*, FieldFormats* out) {
    return create_2d<CBarcodeFieldFormatMicroQRcode>(out, 0x72, 0xE80002A4u);
}

// The object is handled through CBarcode_QrCode, which lets it share qr_side_at and qr_options
// with the QR fill. A wrong object or field format returns 1 with no throw.
int fill_micro_qr(CCtrlBarcodeBase& controller, CDrawBase* object, CBarcodeFieldFormatBase* field_format, int origin_x,
                  int origin_y, int, int label_height, double zoom) {
    controller.above_label = 0;
    auto* o = dynamic_cast<CBarcode_QrCode*>(object);
    auto* f = dynamic_cast<CBarcodeFieldFormatMicroQRcode*>(field_format);
    if (!o || !f) return 1;
    const auto p = fieldfill::placement(*o, origin_x, origin_y, label_height, zoom);
    const int side = qr_side_at(*o, p.zoom);
    copy_2d(*o, *f, true);
    f->wide_bar_width = o->narrow_width_mm;
    f->bar_height = p.mm(side);
    qr_options(*f, o->error_level);
    if (place_2d(controller, *o, *f, p, f->bar_height, side, side) != 0) return 1;
    fieldfill::append_sources(*o, *f);
    return 0;
}

// ---- MaxiCode ------------------------------------------------------------------------------------

int create_maxi(CDrawBase*, FieldFormats* out) {
    return create_2d<CBarcodeFieldFormatMaxiCode>(out, 0x70, 0xE80002A2u);
}

// Differs from the other fills in placing the symbol with fieldfill::place_symbol instead of
// place_2d. Its height is fixed, so nothing is measured at the zoom and the object's stored extent
// needs no saving.
int fill_maxi(CCtrlBarcodeBase& controller, CDrawBase* object, CBarcodeFieldFormatBase* field_format, int origin_x,
              int origin_y, int, int label_height, double zoom) {
    controller.above_label = 0;
    auto* o = dynamic_cast<CBarcode_MaxiCode*>(object);
    auto* f = dynamic_cast<CBarcodeFieldFormatMaxiCode*>(field_format);
    if (!o || !f) return 1;
    copy_2d(*o, *f, true);
    // Has to follow copy_2d, which puts the layout's text in the same member; the other way round
    // the structured message would be lost.
    f->data_text = o->build_structured_message();
    f->wide_bar_width = 2 * o->narrow_width_mm;
    f->bar_height = 26.5; // the fixed MaxiCode symbol
    f->readable_position = o->readable_position;
    f->readable_align = o->readable_align;
    f->mode_text = o->mode;
    const auto p = fieldfill::placement(*o, origin_x, origin_y, label_height, zoom);
    // place_symbol is not given the controller, so the flag is set here.
    if (fieldfill::place_symbol(*o, *f, p, f->bar_height) != 0) {
        controller.above_label = 1;
        return 1;
    }
    if (!o->readable_hidden)
        fieldfill::place_readable(controller, *o, *f, p, fieldfill::ReadableRow::text_height,
                                  fieldfill::ReadableCentre::font_metrics);
    fieldfill::append_sources(*o, *f);
    return 0;
}

} // namespace zelmark::writers
