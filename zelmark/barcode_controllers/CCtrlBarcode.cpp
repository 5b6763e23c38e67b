/*
 * Routes a symbology's type number to the controller that handles it. The constructor fills
 * symbology_table with one entry per type from 0 to 23, each keyed by a one-character string, and
 * find_controller builds the same key to get the controller back. Of the other methods,
 * has_selection reads the selection, clear_selection and end_handle_drag pass to CCtrlDrawBase,
 * and the rest do nothing or return fixed neutral results, clearing their output first where they
 * set one.
 */
#include "zelmark/barcode_controllers/CCtrlBarcode.h"

#include "zelmark/editing/CCanvasView.h"
#include "zelmark/model/CZelmarkDoc.h"

namespace zelmark {

using platform::CDC;
using platform::CPoint;
using platform::CRect;

CCtrlBarcode::CCtrlBarcode() {
    kind_code = CDrawBase::kBarcode;
    // Holds a plain CCtrlDrawBase pointer, but find_controller casts the entry down to
    // CCtrlBarcodeBase unchecked, so every controller listed must derive from that class.
    struct Slot {
        int type;
        CCtrlDrawBase* controller;
    };
    // The table stores addresses, not copies, so the controllers must live as long as it does.
    // Each type may appear once, since the type alone makes the key.
    const Slot order[] = {
        {3, &code39},   {4, &code93},   {11, &i2of5},    {16, &pdf417},  {5, &code128},  {1, &codabar},
        {17, &qrcode},  {2, &code39_all_ascii}, {20, &upca}, {21, &upce}, {8, &ean13},   {7, &ean8},
        {9, &addon2},   {10, &addon5},  {15, &msi},      {23, &maxi},    {6, &datamatrix}, {22, &postnet},
        {18, &rm4scc},  {13, &kix4scc}, {19, &telepen},  {12, &jp4scc},  {0, &ap4scc},   {14, &microqr},
    };
    // The position is the place in the list and has nothing to do with the type: code39 has type 3
    // but goes in at position 0.
    int position = 0;
    for (const Slot& s : order)
        CCtrlNameAddressRef::set_entry_in(symbology_table, kTableEntries, position++, symbology_key(s.type),
                                          s.controller);
}

CCtrlBarcode::~CCtrlBarcode() = default;

// Type 0 gives a string of length one holding a zero character, not an empty string, so the key
// must stay a std::string and not pass through a C string.
std::string CCtrlBarcode::symbology_key(int type_index) {
    return std::string(1, static_cast<char>(type_index));
}

CCtrlBarcodeBase* CCtrlBarcode::find_controller(int type_index) const {
    // The key keeps only eight bits of the type. Without this check 259 would wrap to 3 and find
    // code39 instead of giving null.
    if (type_index < 0 || type_index > 255) return nullptr;
    return static_cast<CCtrlBarcodeBase*>(
        CCtrlNameAddressRef::find_by_key(symbology_table, kTableEntries, symbology_key(type_index)));
}

void CCtrlBarcode::on_create_button_down(CDC*, CCanvasView*, CPoint) {}
void CCtrlBarcode::on_create_button_up(CDC*, CCanvasView*, CPoint) {}
void CCtrlBarcode::move_selection(CDC*, int, int, double, int, int, CRect) {}
void CCtrlBarcode::resize_selection(CDC*, CPoint, double, int, CRect, CPoint) {}
void CCtrlBarcode::rotate_selection(CDC*, double, CPoint, double, int, int, CRect) {}
void CCtrlBarcode::clear_selection() { CCtrlDrawBase::clear_selection(); }
int CCtrlBarcode::has_selection() { return selection.empty() ? 0 : 1; }
int CCtrlBarcode::test_handles(int, int) { return -1; }
void CCtrlBarcode::grab_handle(CPoint, double) {}
int CCtrlBarcode::align_selection(CDrawBase*, int, double) { return 0; }
void CCtrlBarcode::paste_clipboard(CCommand*, int, int, double, CCanvasView*, CDC*) {}
void CCtrlBarcode::duplicate_selection(CCommand*, int, int, double, CCanvasView*, CDC*) {}
void CCtrlBarcode::select_in_rect(CCanvasView*, CRect) {}
void CCtrlBarcode::preview_drop(CDC*, CCanvasView*, CPoint) {}
void CCtrlBarcode::insert_at_point(CCanvasView*, CPoint) {}
int CCtrlBarcode::calc_label_position(CDrawBase*, CPoint) { return 1; }
void CCtrlBarcode::set_center(CDrawBase*, CPoint, CPoint) {}
int CCtrlBarcode::draw_object_preview(CDC*, CDrawBase*, CPoint, double, int) { return 0; }
int CCtrlBarcode::draw_object_print(CDC*, CDrawBase*, CPoint, double, int, zelfeed::CAllDataBase_SQLite*, CDC*) {
    return 0;
}
// The output is set to null as well as returning 0, so a caller's old pointer can't pass for a
// hit.
int CCtrlBarcode::find_object_at(CPoint, CDrawBase** out) {
    if (out) *out = nullptr;
    return 0;
}
void CCtrlBarcode::end_handle_drag() { CCtrlDrawBase::end_handle_drag(); }
void CCtrlBarcode::resize_rotated(CDC*, int, int, double, int, CRect) {}
void CCtrlBarcode::resize_upright(CDC*, int, int, double, int, CRect) {}
int CCtrlBarcode::update_dot_size(CCanvasView*) { return 0; }
void CCtrlBarcode::snap_to_dots(CBarcodeBase*) {}
void CCtrlBarcode::draw_barcode_object(CDC*, CCanvasView*, double, int, int, CRect, int, CDrawBase*) {}
void CCtrlBarcode::draw_barcodes_by_pass(CDC*, CCanvasView*, double, int, int, CRect, int) {}
void CCtrlBarcode::build_outline_region(platform::CRgn*, CBarcodeBase*, double) {}
void CCtrlBarcode::deselect_all_barcodes(CCanvasView*) {}
int CCtrlBarcode::get_barcode_selection_rect(CRect*, double, int) { return 0; }
int CCtrlBarcode::hit_test_object_handles(CDrawBase*, int, int, double) { return -1; }
// The assignment inside the conditional lets one expression fill the output, when there is one,
// and return the same default point.
CPoint CCtrlBarcode::get_first_rotation_centre(CPoint* out) { return out ? *out = CPoint() : CPoint(); }
void CCtrlBarcode::rotate_selection_minus_90(int, int) {}
void CCtrlBarcode::rotate_selection_180(int, int) {}
void CCtrlBarcode::rotate_selection_plus_90(int, int) {}
void CCtrlBarcode::origin_from_label_position(CDrawBase*) {}
void CCtrlBarcode::scale_point_by(CPoint*, float) {}
int CCtrlBarcode::change_symbology(CCanvasView*, int, int, int) { return 0; }
void CCtrlBarcode::init_barcode_defaults(CCanvasView*, int, CDrawBase*) {}
void CCtrlBarcode::apply_symbology_defaults(int, CDrawBase*, CDC*, int, int) {}
int CCtrlBarcode::is_2d_symbol(const CDrawBase*, int* out) {
    if (out) *out = 0;
    return 0;
}
// Returns 1 along with a count of 0, unlike is_2d_symbol, which returns 0; the count is in the
// output, not in the return value.
int CCtrlBarcode::count_linear_selected(int* out) {
    if (out) *out = 0;
    return 1;
}
int CCtrlBarcode::get_common_font_attributes(int*, int*, int*, int*, int*, std::string*) { return 0; }
void CCtrlBarcode::set_bold(int) {}
void CCtrlBarcode::set_italic(int) {}
void CCtrlBarcode::set_underline(int) {}
void CCtrlBarcode::set_reverse(int) {}
void CCtrlBarcode::set_face(CCanvasView*, const std::string&) {}
void CCtrlBarcode::set_size(CCanvasView*, const std::string&) {}
// As in count_linear_selected, the answer is the 0 put in the output, while the return value is 1
// even when no output is given.
int CCtrlBarcode::has_invalid_barcode(CCanvasView*, int* out) {
    if (out) *out = 0;
    return 1;
}
void CCtrlBarcode::draw_with_offsets(CCtrlBarcodeBase*, CDC*, CBarcodeBase*, double, CRect) {}

} // namespace zelmark
