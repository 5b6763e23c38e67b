/*
 * Flattens a computed barcode layout into one line of text, so that two layouts can be compared as
 * strings, and creates barcodes to compute such layouts from. new_barcode takes an object from the
 * class factory, lets the controller set its defaults and then stores the data. describe_layout
 * only reads the layout, so a call leaves it unchanged.
 */
#pragma once
// A barcode layout value as text, for tests that compare layouts, and a new barcode to lay out.
#include <memory>
#include <sstream>
#include <string>

#include "zelmark/barcode/CBarcodeBase.h"
#include "zelmark/barcode/CBarcodeLayout.h"
#include "zelmark/barcode_controllers/CCtrlBarcodeBase.h"
#include "zelmark/model/CClassFactory.h"

namespace ctrltest {

// What a drawing reads of a layout: every member.
inline std::string describe_layout(const zelmark::CBarcodeLayout& l) {
    // The stream keeps its default precision of six significant digits, so floating-point values
    // that differ only beyond that give the same text: 12.34567 and 12.34568 both print as
    // 12.3457.
    std::ostringstream out;
    const zelmark::CBarcodeMeasures& m = l.measures;
    out << "data " << l.data_text << " encodable " << l.encodable_text << " valid " << l.valid << " error "
        << l.error_text << " origin " << l.origin.x << ',' << l.origin.y << " size " << m.symbol_width << 'x'
        << m.bar_height << " narrow " << m.narrow_width << " wide " << m.wide_width << " readable "
        << m.readable_h_offset << ',' << m.readable_v_offset << " text " << m.text_width << 'x' << m.text_height
        << " font " << m.font_height << ',' << m.font_ascent << ',' << m.font_descent << ',' << m.font_internal_leading
        << ',' << m.font_external_leading << " guard " << m.guard_extension << " extra " << m.extra[0] << ','
        << m.extra[1] << " code128 " << l.code128.code_sets << ' ' << l.code128.symbol_chars << " modules " << l.columns
        << 'x' << l.rows << '/' << l.matrix.columns() << 'x' << l.matrix.rows() << " dark";
    // Cells follow row by row without separators. The column and row counts printed before them
    // keep a 2 x 3 matrix distinct from a 3 x 2 one with the same cells.
    for (int r = 0; r < l.matrix.rows(); ++r)
        for (int c = 0; c < l.matrix.columns(); ++c) out << int(l.matrix.at(r, c));
    out << " corners";
    for (const platform::CPoint& p : l.box_corners) out << ' ' << p.x << ',' << p.y;
    out << " pdf417";
    for (int w : l.pdf417.codewords) out << ' ' << w;
    out << ' ' << l.pdf417.rows << ' ' << l.pdf417.columns << ' ' << l.pdf417.security_level << ' '
        << l.pdf417.total_codewords << " maxi " << l.maxi.postal_code << '|' << l.maxi.country_code << '|'
        << l.maxi.service_class << '|' << l.maxi.secondary_message << ' ' << l.maxi.point_count;
    for (int x : l.maxi.xs) out << ' ' << x;
    for (int y : l.maxi.ys) out << ' ' << y;
    const platform::CRect& f = l.i2of5.bearer_frame;
    out << " bearer " << f.left << ',' << f.top << ',' << f.right << ',' << f.bottom;
    const zelmark::CBarcodeLayout::EanUpc& e = l.eanupc;
    out << " addon " << e.addon_digits << ' ' << e.addon_origin.x << ',' << e.addon_origin.y << ' '
        << e.addon_symbol_width << 'x' << e.addon_bar_height << " text " << e.addon_text_width << 'x'
        << e.addon_text_height;
    return out.str();
}

// A new barcode of `type` with the controller's defaults at (40, 30), holding `data`.
inline std::unique_ptr<zelmark::CBarcodeBase> new_barcode(zelmark::CCtrlBarcodeBase& controller, int type,
                                                          const std::string& data) {
    std::unique_ptr<zelmark::CDrawBase> made =
        zelmark::CClassFactory().create_object(zelmark::CDrawBase::kBarcode, type);
    // The type is checked while made still owns the object, so a null or an object of another
    // class returns null and nothing leaks. Only after that does release hand the ownership over.
    if (!dynamic_cast<zelmark::CBarcodeBase*>(made.get())) return nullptr;
    std::unique_ptr<zelmark::CBarcodeBase> o(static_cast<zelmark::CBarcodeBase*>(made.release()));
    // A printer of 8 dots a millimetre: a linear symbol's module is two of them.
    o->dot_size_mm = 0.125;
    // The dot size is set before this call so that the controller's defaults can be worked out
    // from it.
    controller.init_new_barcode(o.get(), nullptr, 40, 30, 1.0);
    // The data comes last and replaces whatever value the first data source has after the
    // controller's setup.
    o->data_sources.set_value_at(0, data);
    return o;
}

} // namespace ctrltest
