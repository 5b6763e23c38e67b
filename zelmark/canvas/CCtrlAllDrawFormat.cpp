// The text-format tool bar: the style the selected texts and linear barcodes share, and the
// style commands handed to the text controller and the barcode controller.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "zelmark/canvas/CCtrlAllDraw.h"
#include "zelmark/canvas/CanvasBarcodes.h"
#include "zelmark/editing/CCanvasView.h"
#include "zelmark/model/CZelmarkDoc.h"

namespace zelmark {

using platform::CDC;

// Merges the text controller's and the barcode controller's style into one set of values, feeds
// the tool bar from it and sends style changes back to both. get_common_font_attributes is the
// single source for the on_update methods, where -1 stands for no value and disables a control,
// and special values mark a mixed face or size. The toggle and apply methods hand the same value
// to both controllers, so that the next update reads one common style. The font list is cached by
// printer name in font_list_printer.
void CFontComboBox::set_dropped_width_of(const std::vector<std::string>& texts, CDC* dc) {
    // Stays -1 when there is no dc or no text, and that value is passed on as the width. Text is
    // measured in the font currently selected into the dc.
    int widest = -1;
    if (dc)
        for (const std::string& text : texts) widest = std::max(widest, dc->GetTextExtent(text).cx);
    set_dropped_width(widest);
}

// Reads both controllers, then decides by the number of selected linear barcodes and texts whose
// values count. Output pointers may be null, so a caller asks just for the attributes it needs.
int CCtrlAllDraw::get_common_font_attributes(int, int, int* weight, int* italic, int* underline, int* reverse,
                                             int* size, std::string* face) {
    const int nb = canvas_barcodes::count_linear_selected(barcode_controller.get());
    const int nt = static_cast<int>(text_controller.selection.size());
    int bw = -1, bi = -1, bu = -1, br = -1, bs = -1;
    std::string bf;
    canvas_barcodes::font_state(barcode_controller.get(), &bw, &bi, &bu, &br, &bs, &bf);
    int tw = -1, ti = -1, tu = -1, tr = -1, ts = -1;
    std::string tf;
    text_controller.get_selection_style(&tw, &ti, &tu, &tr, &ts, &tf);
    int w, i, u, r, s;
    std::string f;
    // With one kind absent, the other's values pass through untouched, including its own -1 or
    // mixed markers. This branch also covers an empty selection, where the text controller's
    // answer is used.
    if (nb == 0) {
        w = tw, i = ti, u = tu, r = tr, s = ts, f = tf;
    } else if (nt == 0) {
        w = bw, i = bi, u = bu, r = br, s = bs, f = bf;
    } else {
        // -1 gives way to the other side, and two real values that differ yield the smaller.
        // Weights 700 and 400 merge to 400, so a mix of bold and normal shows the bold button
        // unchecked rather than disabled.
        const auto merge = [](int a, int b) {
            if (a == b) return a;
            if (a == -1) return b;
            if (b == -1) return a;
            return a < b ? a : b;
        };
        w = merge(bw, tw), i = merge(bi, ti), u = merge(bu, tu), r = merge(br, tr);
        // Face and size have no useful minimum, so differing values become markers: ten F
        // characters for the face and 99999 for the size. on_update_font_size looks for the
        // latter.
        f = bf == tf ? bf : std::string("FFFFFFFFFF");
        s = bs == ts ? bs : 99999;
    }
    if (weight) *weight = w;
    if (italic) *italic = i;
    if (underline) *underline = u;
    if (reverse) *reverse = r;
    if (size) *size = s;
    if (face) *face = f;
    return 0;
}

// Maps -1 to a disabled control and 0 to 2 to an enabled one with that check state. Other values
// leave the control as it was.
int CCtrlAllDraw::set_cmdui_tristate(CCmdUI* ui, int state) {
    if (!ui) return 0;
    if (state == -1) {
        ui->Enable(0);
    } else if (state >= 0 && state <= 2) {
        ui->Enable(1);
        ui->SetCheck(state);
    }
    return 0;
}

int CCtrlAllDraw::on_update_bold(CCmdUI* ui, CDC*, CCanvasView*) {
    int w = -1;
    get_common_font_attributes(0, 0, &w, nullptr, nullptr, nullptr, nullptr, nullptr);
    // Just 700 and 400 count as on and off; another weight, such as 300, disables the button in
    // the same way as -1.
    return set_cmdui_tristate(ui, w == 700 ? 1 : w == 400 ? 0 : -1);
}

int CCtrlAllDraw::on_update_italic(CCmdUI* ui, CDC*, CCanvasView*) {
    int v = -1;
    get_common_font_attributes(0, 0, nullptr, &v, nullptr, nullptr, nullptr, nullptr);
    return set_cmdui_tristate(ui, v);
}

int CCtrlAllDraw::on_update_underline(CCmdUI* ui, CDC*, CCanvasView*) {
    int v = -1;
    get_common_font_attributes(0, 0, nullptr, nullptr, &v, nullptr, nullptr, nullptr);
    return set_cmdui_tristate(ui, v);
}

int CCtrlAllDraw::on_update_reverse(CCmdUI* ui, CDC*, CCanvasView*) {
    int v = -1;
    get_common_font_attributes(0, 0, nullptr, nullptr, nullptr, &v, nullptr, nullptr);
    return set_cmdui_tristate(ui, v);
}

// Strikeout shares the reverse attribute: this shows its state, and toggle_strikeout sets it
// through toggle_reverse.
int CCtrlAllDraw::on_update_strikeout(CCmdUI* ui, CDC* dc, CCanvasView* view) {
    return on_update_reverse(ui, dc, view);
}

int CCtrlAllDraw::on_update_font_face(CCmdUI*, CDC* dc, CCanvasView* view) {
    CFontComboBox* box = host_->font_face_box();
    CZelmarkDoc* doc = view ? view->GetDocument() : nullptr;
    if (!box) return 0;
    const std::string printer = doc ? doc->paper_format.printer.printer_name : std::string();
    // The list is refilled only when the document's printer name differs from the one it was last
    // built for, because this runs on each update of the tool bar. A changed font_list under the
    // same printer name does not trigger a refill.
    if (doc && printer != font_list_printer) {
        box->reset_content();
        std::vector<std::string> names;
        for (const auto& font : doc->font_list) {
            if (!font) continue;
            names.push_back(font->name);
            box->add_string(font->name);
        }
        box->set_dropped_width_of(names, dc);
        font_list_printer = printer;
    }
    std::string face;
    get_common_font_attributes(0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, &face);
    if (face.empty()) {
        box->set_cur_sel(-1);
        box->enable(0);
        return 0;
    }
    const int found = box->find_string(0, face);
    box->enable(1);
    // A box that has the focus keeps its selection, so an update does not overwrite what the user
    // is choosing.
    if (!box->has_focus()) box->set_cur_sel(found);
    return 0;
}

int CCtrlAllDraw::on_update_font_size(CCmdUI*, CDC*, CCanvasView* view) {
    CFontComboBox* box = host_->font_size_box();
    if (!box) return 0;
    int size = -1;
    std::string face;
    get_common_font_attributes(0, 0, nullptr, nullptr, nullptr, nullptr, &size, &face);
    if (size == -1) {
        box->set_cur_sel(-1);
        box->enable(0);
        return 0;
    }
    std::vector<std::string> sizes;
    find_font_sizes(view ? view->GetDocument() : nullptr, face, &sizes);
    // Refilling is limited to a real change: a different count, or a size the box does not yet
    // hold. The order of the entries is not compared.
    bool rebuild = box->get_count() != static_cast<int>(sizes.size());
    for (std::size_t k = 0; !rebuild && k < sizes.size(); ++k) rebuild = box->find_string_exact(0, sizes[k]) == -1;
    if (rebuild) {
        box->reset_content();
        for (const std::string& s : sizes) box->add_string(s);
    }
    const std::string text = std::to_string(size);
    const int found = box->find_string_exact(0, text);
    box->enable(1);
    if (!box->has_focus()) {
        // A size outside the list, such as 13, is written as plain text. The mixed marker 99999
        // contains "9999" and is kept out, so the number never appears in the box.
        if (found != -1) box->set_cur_sel(found);
        else if (text.find("9999") == std::string::npos) box->set_window_text(text);
    }
    return 0;
}

// Both controllers must get the value. If just the texts became bold, 700 would merge with the
// barcodes' 400 to 400 and the button would stay unchecked.
int CCtrlAllDraw::toggle_bold(CCanvasView* view, int on) {
    doc_of(view);
    text_controller.set_bold(on);
    canvas_barcodes::set_bold(barcode_controller.get(), on);
    return 0;
}

int CCtrlAllDraw::toggle_italic(CCanvasView* view, int on) {
    doc_of(view);
    text_controller.set_italic(on);
    canvas_barcodes::set_italic(barcode_controller.get(), on);
    return 0;
}

int CCtrlAllDraw::toggle_underline(CCanvasView* view, int on) {
    doc_of(view);
    text_controller.set_underline(on);
    canvas_barcodes::set_underline(barcode_controller.get(), on);
    return 0;
}

int CCtrlAllDraw::toggle_reverse(CCanvasView* view, int on) {
    doc_of(view);
    text_controller.set_reverse(on);
    canvas_barcodes::set_reverse(barcode_controller.get(), on);
    return 0;
}

int CCtrlAllDraw::toggle_strikeout(CCanvasView* view, int on) { return toggle_reverse(view, on); }

// Sets one face on both kinds, which ends a mixed state: once both report the same name, the merge
// returns it instead of the marker.
int CCtrlAllDraw::apply_font_face(CCanvasView* view, const std::string& face) {
    doc_of(view);
    text_controller.set_face(view, face);
    canvas_barcodes::set_face(barcode_controller.get(), view, face);
    return 0;
}

// The size travels as the text from the box, and both controllers receive the same string.
int CCtrlAllDraw::apply_font_size(CCanvasView* view, const std::string& size) {
    doc_of(view);
    text_controller.set_size(view, size);
    canvas_barcodes::set_size(barcode_controller.get(), view, size);
    return 0;
}

} // namespace zelmark
