// Field formats of EAN-13, EAN-8, UPC-A, UPC-E and the 2- and 5-digit add-ons. A symbol with an
// add-on gives two field formats, the main symbol's and the add-on's, which names its main symbol.
#include <memory>

#include "platform/errors/Allocate.h"
#include "zelmark/barcode/CBarcode_EAN8.h"
#include "zelmark/barcode/CBarcode_EANUPC_5digit.h"
#include "zelmark/barcode/CBarcode_UPCE.h"
#include "zelmark/barcode_controllers/CCtrlBarcodeBase.h"
#include "zelmark/export/BarcodeFieldFill.h"
#include "zelmark/export/SymbologyWriters.h"
#include "zelmark/export/formats/CBarcodeFieldFormatEAN8.h"
#include "zelmark/export/formats/CBarcodeFieldFormatEANUPC2digit.h"
#include "zelmark/export/formats/CBarcodeFieldFormatEANUPC5digit.h"
#include "zelmark/export/formats/CBarcodeFieldFormatUPCA.h"
#include "zelmark/export/formats/CBarcodeFieldFormatUPCE.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/ObjectUnits.h"

namespace zelmark::writers {

using fieldfill::ReadableCentre;
using fieldfill::ReadableRow;

namespace {

// The main symbol's field format M, then the add-on's by the add-on mode; each allocation shown
// with its own code. A main format made before a failed add-on stays.
template <class M>
int create_with_addon(const CBarcode_UPCA& o, FieldFormats* out, std::uint32_t location, std::uint32_t main_code,
                      std::uint32_t code2, std::uint32_t code5) {
    // Field formats are appended in a fixed order, main symbol first and add-on second. With
    // addon_kind 2 a successful run leaves M and then the 5-digit format in `out`; any kind other
    // than 1 or 2 adds just M. The choice rests on addon_kind alone, while the fill functions look
    // at the addon2 and addon5 pointers, so the kind and the pointers must agree or the later fill
    // fails.
    return CGlobal::guard(location,
                          [&] {
                              out->push_back(platform::allocate<M>(main_code));
                              if (o.addon_kind == 1)
                                  out->push_back(platform::allocate<CBarcodeFieldFormatEANUPC2digit>(code2));
                              else if (o.addon_kind == 2)
                                  out->push_back(platform::allocate<CBarcodeFieldFormatEANUPC5digit>(code5));
                          })
               ? 0
               : 1;
}

// An unknown kind gives an empty string rather than null, so the result can be assigned or
// concatenated without a check.
const char* addon_keyword(int addon_kind) { return addon_kind == 1 ? "BIT2" : addon_kind == 2 ? "BIT5" : ""; }

// The main name into an add-on's field format.
void name_main(CBarcodeFieldFormatBase& f, const std::string& name) {
    // A format that is not an add-on is left as it is, since the cast then gives null.
    if (auto* a = dynamic_cast<CBarcodeFieldFormatEANUPCAddon*>(&f)) a->main_object_name = name;
}

// The EAN frame on `source` with the scale, ratio and readable-font flags of `main`; an add-on
// moved by `gap` modules away from its main symbol.
int fill_ean(CCtrlBarcodeBase& ctl, CBarcode_UPCA& main, CBarcodeBase& source, CBarcodeFieldFormatBase& f, int origin_x,
             int origin_y, int label_height, double zoom, bool gap, bool main_font_width) {
    // `source` may be `main` itself or its add-on. The ratio comes from `main` in both cases, so
    // an add-on follows its main symbol.
    fieldfill::copy_attributes(source, main, main.ratio, f);
    f.option_flag_a = source.readable_option2;
    f.option_flag_b = shown(source);
    if (main_font_width) f.readable_font_width = main.readable_font.char_width;
    // The placement is worked out from `main` even for an add-on, so both symbols are converted
    // with the same scale and label edges.
    const auto p = fieldfill::placement(main, origin_x, origin_y, label_height, zoom);
    // A failed placement ends the fill before the readable text and the data sources are added.
    // The flag on the controller tells the caller why 1 came back.
    if (fieldfill::place_symbol(source, f, p, f.bar_height) != 0) {
        ctl.above_label = 1;
        return 1;
    }
    if (gap) {
        // Seven narrow modules, brought to the zoom by k and then to millimetres. With a narrow
        // width of 3, k = 1 and zoom 1 this is 3 * 7 / 10 = 2.1 mm.
        const double g = source.layout.measures.narrow_width * 7.0 * p.k / 10 / p.zoom;
        // The gap follows the reading direction, so the axis and the sign change with the
        // rotation: at 0 the add-on moves to a higher column, at 90 to a lower row. An angle that
        // is not one of the four gets no gap.
        switch (source.rotation_degrees) {
        case 0: f.column_mm += g; break;
        case 90: f.row_mm -= g; break;
        case 180: f.column_mm -= g; break;
        case 270: f.row_mm += g; break;
        default: break;
        }
    }
    if (!source.readable_hidden)
        fieldfill::place_readable(ctl, source, f, p, ReadableRow::text_height, ReadableCentre::font_metrics);
    fieldfill::append_sources(source, f);
    return 0;
}

// UPC-A and UPC-E: `upce` chooses the extension rule and the correction of the symbol itself.
int fill_upc(CCtrlBarcodeBase& ctl, CBarcode_UPCA& main, CBarcodeBase& data, CBarcodeFieldFormatBase& f, int left,
             int top, int label_height, double z, bool upce, bool addon) {
    fieldfill::copy_attributes(data, main, main.ratio, f);
    // Layout coordinates are held at the main symbol's reference scale, while `left`, `top` and
    // `label_height` are at zoom z; k brings the first to the second. A reference scale of zero or
    // less leaves them unscaled, which also avoids dividing by zero.
    const double k = main.reference_scale > 0 ? z / main.reference_scale : 1.0;
    // Dividing by 10 and by z gives millimetres independent of the zoom. An origin of 400 at
    // reference scale 2 with z = 1 gives 400 * 0.5 = 200; less a left edge of 100 that is 100 / 10
    // = 10 mm. At z = 2 the left edge is 200, and (400 - 200) / 10 / 2 is again 10 mm.
    const double x = (data.layout.origin.x * k - left) / 10 / z, y = (data.layout.origin.y * k - top) / 10 / z;
    const double hm = label_height / z / 10, h = data.bar_height_mm;
    // UPC-E takes one and a half times the guard extension from the layout, which needs k and z;
    // UPC-A uses a value already in millimetres, which must not be scaled again.
    const double g = upce ? 1.5 * data.layout.measures.guard_extension * k / 10 / z : data.guard_extension_mm;
    // Only the top edge is tested, and an origin exactly on it passes. This has to come before the
    // rotation test, so a symbol above the label is refused at any angle.
    if (data.layout.origin.y * k - top < 0) {
        ctl.above_label = 1;
        return 1;
    }
    const int r = data.rotation_degrees;
    // At any other angle the format keeps whatever position it had, gets its data sources and
    // counts as filled. This also means that the `default` cases below stand for 270 alone.
    if (r != 0 && r != 90 && r != 180 && r != 270) {
        fieldfill::append_sources(data, f);
        return 0;
    }
    // Rows are counted up from the label's bottom edge, hence the subtraction from hm. At 0
    // degrees with hm = 100, y = 20, h = 15 and g = 2 the row is 100 - 37 = 63 mm. At 90 and 270
    // the bar height runs along the columns, so h and g move there.
    switch (r) {
    case 0: f.column_mm = x, f.row_mm = hm - (y + h + g); break;
    case 90: f.column_mm = x + h + g, f.row_mm = hm - y; break;
    case 180: f.column_mm = x, f.row_mm = hm - y + h + g; break;
    default: f.column_mm = x - h - g, f.row_mm = hm - y; break;
    }
    const double a = data.layout.measures.narrow_width * 7 * k / 10 / z; // seven modules: the add-on's gap
    const double e = main.layout.measures.guard_extension * k / 10 / z;
    // At most one of the two is true: a UPC-A add-on moves by the gap, a UPC-E main symbol by the
    // guard extension. A UPC-A main symbol and a UPC-E add-on stay where the switch put them.
    const bool shift_addon = addon && !upce, shift_symbol = upce && !addon;
    if (shift_addon) {
        if (r == 0) f.column_mm += a;
        if (r == 90) f.row_mm -= a;
        if (r == 180) f.column_mm -= a;
        if (r == 270) f.row_mm += a;
    } else if (shift_symbol) {
        // This comes on top of the 1.5 extensions already in g, so a UPC-E main symbol ends 2.5
        // guard extensions beyond its bar height, in the direction that g already took for the
        // rotation.
        if (r == 0) f.row_mm -= e;
        if (r == 90) f.column_mm += e;
        if (r == 180) f.row_mm += e;
        if (r == 270) f.column_mm -= e;
    }
    if (!data.readable_hidden) {
        platform::CPoint o;
        // The text origin is asked for at zoom z, so px and py are compared with `left` and `top`
        // directly, without k.
        ctl.get_readable_text_origin(&data, &o, z);
        const long long px = o.x, py = o.y, t = data.layout.measures.text_height;
        // The extents used for the centre are taken from `main` even when `data` is its add-on;
        // only t, used for the text's own row or column, comes from `data`. All are integers, so a
        // half drops the odd unit: W = 45 gives W / 2 = 22.
        const long long W = main.layout.measures.text_width, Ht = main.layout.measures.text_height,
                        A = main.layout.measures.font_ascent, I = main.layout.measures.font_internal_leading;
        auto mm = [&](long long v) { return v / 10.0 / z; };
        switch (r) {
        case 0:
            f.readable_column_mm = mm(px - left);
            // The text height is added because the row belongs to the lower edge of the text,
            // counted from the label's bottom. With hm = 100, py - top = 300, t = 30 and z = 1 the
            // row is 100 - 33 = 67 mm.
            f.readable_row_mm = hm - mm(py - top + t);
            f.readable_center_column = units::trunc(mm(px + W / 2 - left));
            f.readable_center_row = units::trunc(hm - mm(py - Ht / 2 - top + A));
            break;
        case 90:
            // At a quarter turn the text height lies along the columns and the width along the
            // rows, so t, Ht and W change axes compared with 0 degrees.
            f.readable_column_mm = mm(px - left + t);
            f.readable_row_mm = hm - mm(py - top);
            f.readable_center_column = units::trunc(mm(px - Ht / 2 - left + A - I));
            f.readable_center_row = units::trunc(hm - mm(py - W / 2 - top));
            break;
        case 180:
            f.readable_column_mm = mm(px - left);
            f.readable_row_mm = hm - mm(py - top - t);
            f.readable_center_column = units::trunc(mm(px - W / 2 - left));
            f.readable_center_row = units::trunc(hm - mm(py + Ht / 2 - top - A + I));
            break;
        default:
            f.readable_column_mm = mm(px - left - t);
            f.readable_row_mm = hm - mm(py - top);
            f.readable_center_column = units::trunc(mm(px + Ht / 2 - left - A + I));
            f.readable_center_row = units::trunc(hm - mm(py + W / 2 - top));
            break;
        }
        // The readable text has to move by the same gap as the add-on's bars above, or it would no
        // longer sit with them. The centre has already been through units::trunc and goes through
        // it again after the move, while the plain position keeps its fraction. The comma joins
        // both assignments under one `if`.
        if (shift_addon) {
            if (r == 0)
                f.readable_column_mm += a, f.readable_center_column = units::trunc(f.readable_center_column + a);
            if (r == 90) f.readable_row_mm -= a, f.readable_center_row = units::trunc(f.readable_center_row - a);
            if (r == 180)
                f.readable_column_mm -= a, f.readable_center_column = units::trunc(f.readable_center_column - a);
            if (r == 270) f.readable_row_mm += a, f.readable_center_row = units::trunc(f.readable_center_row + a);
        }
    }
    fieldfill::append_sources(data, f);
    return 0;
}

// The add-on object of the field format's class, or `code` thrown.
CBarcodeBase& addon_of(CBarcode_UPCA& o, const CBarcodeFieldFormatBase& f, std::uint32_t code2, std::uint32_t code5) {
    // Any type index other than the 2-digit one is taken as 5-digit, so callers test the format's
    // class first. The function throws when the add-on is absent and must therefore run inside a
    // guard. The reference points into an object still owned by `o`.
    if (f.type_index == CBarcodeFieldFormatEANUPC2digit::kTypeIndex) {
        if (!o.addon2) platform::throw_code(code2);
        return *o.addon2;
    }
    if (!o.addon5) platform::throw_code(code5);
    return *o.addon5;
}

} // namespace

// ---- EAN-13 and EAN-8 ------------------------------------------------------------------------------

int create_ean13(CDrawBase* object, FieldFormats* out) {
    CBarcode_EAN13* o = nullptr;
    // The cast has its own guard, so an object of the wrong class returns 1 before anything is
    // added to `out`.
    if (!CGlobal::guard(0x1CA, [&] { o = &barcode_cast<CBarcode_EAN13>(object, 0xE400010Cu); })) return 1;
    return create_with_addon<CBarcodeFieldFormatEAN13>(*o, out, 0x64, 0xE800028Fu, 0xE8000290u, 0xE8000291u);
}

int fill_ean13(CCtrlBarcodeBase& controller, CDrawBase* object, CBarcodeFieldFormatBase* f, int origin_x, int origin_y,
               int, int label_height, double zoom) {
    // Cleared on every call, before any early return, so a caller that gets 1 can tell a symbol
    // above the label (flag 1) from the other failures (flag 0).
    controller.above_label = 0;
    auto* o = dynamic_cast<CBarcode_UPCA*>(object);
    if (!o || !f) return 1;
    CBarcodeBase* source = o;
    if (f->type_index == CBarcodeFieldFormatEAN13::kTypeIndex) {
        if (auto* main = dynamic_cast<CBarcodeFieldFormatEAN13*>(f)) main->addon_kind = addon_keyword(o->addon_kind);
    } else {
        // The two add-ons are of different classes, and the conditional operator needs a common
        // type, hence the casts to the base. A null pointer stays null through the cast and is
        // caught by the next test.
        source = f->type_index == CBarcodeFieldFormatEANUPC2digit::kTypeIndex
                     ? static_cast<CBarcodeBase*>(o->addon2.get())
                     : static_cast<CBarcodeBase*>(o->addon5.get());
        if (!source) return 1;
        name_main(*f, o->name);
    }
    // The gap is asked for whenever the format is not the main symbol's own.
    return fill_ean(controller, *o, *source, *f, origin_x, origin_y, label_height, zoom,
                    f->type_index != CBarcodeFieldFormatEAN13::kTypeIndex, false);
}

int create_ean8(CDrawBase* object, FieldFormats* out) {
    auto* o = dynamic_cast<CBarcode_UPCA*>(object);
    if (!o) return 1;
    return create_with_addon<CBarcodeFieldFormatEAN8>(*o, out, 0x66, 0xE8000294u, 0xE8000295u, 0xE8000296u);
}

int fill_ean8(CCtrlBarcodeBase& controller, CDrawBase* object, CBarcodeFieldFormatBase* f, int origin_x, int origin_y,
              int, int label_height, double zoom) {
    controller.above_label = 0;
    CBarcode_UPCA* o = nullptr;
    CBarcodeBase* source = nullptr;
    // The casts, the class tests and the add-on lookup all run in one guard. Each branch sets both
    // `o` and `source` or throws, so the two can be dereferenced once the guard has succeeded.
    if (!CGlobal::guard(0x1CD, [&] {
            if (f->type_index == CBarcodeFieldFormatEAN8::kTypeIndex) {
                o = &barcode_cast<CBarcode_EAN8>(object, 0xE400010Fu);
                if (auto* main = dynamic_cast<CBarcodeFieldFormatEAN13*>(f))
                    main->addon_kind = addon_keyword(o->addon_kind);
                source = o;
            } else if (f->type_index == CBarcodeFieldFormatEANUPC2digit::kTypeIndex) {
                o = &barcode_cast<CBarcode_UPCA>(object, 0xE4000110u);
                // The type index chose this branch, but the format's class is checked as well, and
                // a mismatch has its own code.
                if (!dynamic_cast<CBarcodeFieldFormatEANUPC2digit*>(f)) platform::throw_code(0xE4000111u);
                source = &addon_of(*o, *f, 0xE4000110u, 0xE4000112u);
                name_main(*f, o->name);
            } else {
                o = &barcode_cast<CBarcode_UPCA>(object, 0xE4000112u);
                if (!dynamic_cast<CBarcodeFieldFormatEANUPC5digit*>(f)) platform::throw_code(0xE4000113u);
                source = &addon_of(*o, *f, 0xE4000110u, 0xE4000112u);
                name_main(*f, o->name);
            }
        }))
        return 1;
    // The final `true` takes the readable character width from the main symbol's font, also for an
    // add-on; the EAN-13 path passes false.
    return fill_ean(controller, *o, *source, *f, origin_x, origin_y, label_height, zoom, false, true);
}

// ---- The add-ons on their own ----------------------------------------------------------------------

int create_addon2(CDrawBase*, FieldFormats* out) {
    // The object is not looked at, so this step cannot fail on its class; only making the format
    // can.
    return CGlobal::guard(0x68,
                          [&] { out->push_back(platform::allocate<CBarcodeFieldFormatEANUPC2digit>(0xE8000298u)); })
               ? 0
               : 1;
}

int create_addon5(CDrawBase*, FieldFormats* out) {
    return CGlobal::guard(0x6A,
                          [&] { out->push_back(platform::allocate<CBarcodeFieldFormatEANUPC5digit>(0xE800029Au)); })
               ? 0
               : 1;
}

int fill_addon2(CCtrlBarcodeBase& controller, CDrawBase* object, CBarcodeFieldFormatBase* f, int origin_x, int origin_y,
                int, int label_height, double zoom) {
    controller.above_label = 0;
    auto* o = dynamic_cast<CBarcodeBase*>(object);
    if (!o || !f) return 1;
    // Here the add-on is the object itself rather than part of a main symbol, so it serves as both
    // source and main: its own ratio, scale and placement are used, and no main name is set.
    fieldfill::copy_attributes(*o, *o, o->ratio, *f);
    f->option_flag_a = o->readable_option2;
    f->option_flag_b = shown(*o);
    const auto p = fieldfill::placement(*o, origin_x, origin_y, label_height, zoom);
    return fieldfill::finish_linear(controller, *o, *f, p, ReadableRow::text_height, ReadableCentre::font_metrics);
}

// ---- UPC-A and UPC-E -----------------------------------------------------------------------------

int create_upca(CDrawBase* object, FieldFormats* out) {
    CBarcode_UPCA* o = nullptr;
    if (!CGlobal::guard(0x1E7, [&] { o = &barcode_cast<CBarcode_UPCA>(object, 0xE4000141u); })) return 1;
    return create_with_addon<CBarcodeFieldFormatUPCA>(*o, out, 0x1E7, 0xE80002B1u, 0xE80002B2u, 0xE80002B3u);
}

int fill_upca(CCtrlBarcodeBase& controller, CDrawBase* object, CBarcodeFieldFormatBase* f, int origin_x, int origin_y,
              int, int label_height, double zoom) {
    controller.above_label = 0;
    CBarcode_UPCA* o = nullptr;
    CBarcodeBase* data = nullptr;
    // Same scheme as fill_ean8: on success both `o` and `data` are set, and on a throw the
    // function returns 1 before any geometry is written.
    if (!CGlobal::guard(0x1E6, [&] {
            if (f->type_index == CBarcodeFieldFormatUPCA::kTypeIndex) {
                o = &barcode_cast<CBarcode_UPCA>(object, 0xE400013Du);
                if (auto* u = dynamic_cast<CBarcodeFieldFormatUPCA*>(f)) u->variant_text = addon_keyword(o->addon_kind);
                data = o;
            } else if (f->type_index == CBarcodeFieldFormatEANUPC2digit::kTypeIndex) {
                o = &barcode_cast<CBarcode_UPCA>(object, 0xE400013Du);
                if (!dynamic_cast<CBarcodeFieldFormatEANUPC2digit*>(f)) platform::throw_code(0xE400013Eu);
                data = &addon_of(*o, *f, 0xE400013Du, 0xE400013Fu);
                name_main(*f, o->name);
            } else {
                o = &barcode_cast<CBarcode_UPCA>(object, 0xE400013Fu);
                if (!dynamic_cast<CBarcodeFieldFormatEANUPC5digit*>(f)) platform::throw_code(0xE4000140u);
                data = &addon_of(*o, *f, 0xE400013Du, 0xE400013Fu);
                name_main(*f, o->name);
            }
        }))
        return 1;
    // With `upce` false the guard extension is the one in millimetres, and the last argument turns
    // on the seven-module shift for an add-on.
    return fill_upc(controller, *o, *data, *f, origin_x, origin_y, label_height, zoom, false,
                    f->type_index != CBarcodeFieldFormatUPCA::kTypeIndex);
}

int create_upce(CDrawBase* object, FieldFormats* out) {
    CBarcode_UPCE* o = nullptr;
    if (!CGlobal::guard(0x1EB, [&] { o = &barcode_cast<CBarcode_UPCE>(object, 0xE4000149u); })) return 1;
    return create_with_addon<CBarcodeFieldFormatUPCE>(*o, out, 0x1EB, 0xE80002B6u, 0xE80002B7u, 0xE80002B8u);
}

int fill_upce(CCtrlBarcodeBase& controller, CDrawBase* object, CBarcodeFieldFormatBase* f, int origin_x, int origin_y,
              int, int label_height, double zoom) {
    controller.above_label = 0;
    CBarcode_UPCE* o = nullptr;
    CBarcodeBase* data = nullptr;
    if (!CGlobal::guard(0x1EA, [&] {
            if (f->type_index == CBarcodeFieldFormatUPCE::kTypeIndex) {
                o = &barcode_cast<CBarcode_UPCE>(object, 0xE4000144u);
                // The text is number system, add-on keyword and data form in that order. Number
                // system 1 with a 5-digit add-on and the short form gives "1BIT5BIT6UCC"; system 0
                // without an add-on in the long form gives "0BIT11UCC". Any number system other
                // than 1 is written as "0". The first part must be a std::string, as two character
                // pointers cannot be added.
                if (auto* u = dynamic_cast<CBarcodeFieldFormatUPCE*>(f))
                    u->variant_text = std::string(o->number_system == 1 ? "1" : "0") + addon_keyword(o->addon_kind) +
                                      (o->long_data_form == 1 ? "BIT11UCC" : "BIT6UCC");
                data = o;
            } else if (f->type_index == CBarcodeFieldFormatEANUPC2digit::kTypeIndex) {
                // The add-on branches also require a UPC-E object here, whereas fill_upca accepts
                // any CBarcode_UPCA.
                o = &barcode_cast<CBarcode_UPCE>(object, 0xE4000145u);
                if (!dynamic_cast<CBarcodeFieldFormatEANUPC2digit*>(f)) platform::throw_code(0xE4000146u);
                data = &addon_of(*o, *f, 0xE4000145u, 0xE4000147u);
                name_main(*f, o->name);
            } else {
                o = &barcode_cast<CBarcode_UPCE>(object, 0xE4000147u);
                if (!dynamic_cast<CBarcodeFieldFormatEANUPC5digit*>(f)) platform::throw_code(0xE4000148u);
                data = &addon_of(*o, *f, 0xE4000145u, 0xE4000147u);
                name_main(*f, o->name);
            }
        }))
        return 1;
    // With `upce` true the main symbol gets the extra guard extension.
    return fill_upc(controller, *o, *data, *f, origin_x, origin_y, label_height, zoom, true,
                    f->type_index != CBarcodeFieldFormatUPCE::kTypeIndex);
}

} // namespace zelmark::writers
