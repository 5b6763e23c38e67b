// The edit commands of the canvas controller: delete, select all, copy, cut, paste, undo, redo,
// fixed rotations, alignment, centring, z-order, the context menu, the property sheet, page setup,
// components and the command states.
#include <algorithm>
#include <cmath>

#include <QMenu>

#include "platform/resources/MenuBuilder.h"
#include "platform/ui/MessageSink.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/barcode/CBarcodeBase.h"
#include "zelmark/canvas/CCtrlAllDraw.h"
#include "zelmark/canvas/CanvasBarcodes.h"
#include "zelmark/editing/CCanvasView.h"
#include "zelmark/editing/CCommand.h"
#include "zelmark/editing/CCommandEditor.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CZelmarkDoc.h"
#include "zelmark/model/ObjectUnits.h"
#include "zelmark/resources/ZelmarkResources.h"

namespace zelmark {

using platform::CDC;
using platform::CPoint;
using platform::CRect;
using platform::CSize;

namespace {

// The single-precision quarter and half turns.
constexpr double kHalfPi = 1.5707963705062866;
// Exactly twice kHalfPi, so two quarter turns add up to the same angle as one half turn.
constexpr double kPi = 3.1415927410125732;

} // namespace

// Gives only the kind bit, never kLinearBit or kTwoDimensionalBit, so the result fits a property
// target but not a page mask. Null and unknown types give 0.
int CCtrlAllDraw::kind_bit_of(const CDrawBase* object) {
    if (!object) return 0;
    switch (object->get_type()) {
    case CDrawBase::kLine: return kLineBit;
    case CDrawBase::kRectangle: return kRectangleBit;
    case CDrawBase::kEllipse: return kEllipseBit;
    case CDrawBase::kText: return kTextBit;
    case CDrawBase::kBarcode: return kBarcodeBit;
    case CDrawBase::kImage: return kPictureBit;
    default: return 0;
    }
}

// Notes the type and id next to the pointer while the object is at hand. live_property_target
// needs them to look the object up again once the pointer is no longer in the document's list.
void CCtrlAllDraw::set_property_target(int kind_bits, CDrawBase* object) {
    scan.target_kind = kind_bits;
    scan.target_object = object;
    property_target_kind = object ? object->get_type() : -1;
    property_target_id = object ? object->get_id() : 0;
}

// The property target as a live object; a template object is taken as it is.
CDrawBase* CCtrlAllDraw::live_property_target() {
    // Until t is found in a list it is only compared, never dereferenced, because it may point to
    // an object that is gone. With no document attached there is nothing to check against and the
    // pointer is returned as stored.
    CDrawBase* t = scan.target_object;
    if (!t || !document_) return t;
    const auto& all = document_->all_objects;
    if (std::find(all.begin(), all.end(), t) != all.end()) return t;
    const CDrawBase* templates[] = {document_->prototype_line.get(),      document_->prototype_ellipse.get(),
                                    document_->prototype_rectangle.get(), document_->prototype_text.get(),
                                    document_->prototype_image.get(),     document_->prototype_barcode.get()};
    // Templates are not looked for in all_objects but compared one by one here; without this step
    // a template target would go on to the lookup by kind and id.
    for (const CDrawBase* p : templates)
        if (p == t) return t;
    // The result is stored back, so the next call starts from the object found here instead of the
    // stale pointer.
    scan.target_object = resolve_live(t, property_target_kind, property_target_id);
    return scan.target_object;
}

// Rebuilds the base layer first, while the doomed objects are still selected, then records and
// deletes them. The selection is what every step below works on, so it is cleared last.
void CCtrlAllDraw::delete_selection(CCanvasView* view) {
    if (!has_selection()) return;
    resolve_client_rect(view);
    base_dirty = 1;
    std::unique_ptr<CDC> dc = view ? view->get_client_dc() : nullptr;
    if (dc) {
        prepare_memory_dc(base_layer, dc.get(), client_rect, kCanvasGrey);
        if (base_layer.dc) {
            draw_label_background(base_layer.dc.get(), view, label_origin.x, label_origin.y, label_size.cx,
                                  label_size.cy);
            // Pass 2 leaves the selected objects out, so the layer already shows the label as it
            // will look after the deletion.
            draw_objects(base_layer.dc.get(), view, 2, 1, client_rect);
        }
    }
    CCommand* step = start_step();
    // The step takes the selected objects twice, with 0 before the change and 1 after it, and undo
    // and redo rely on that pair. Clearing the selection before the second copy would leave it
    // nothing to record.
    each("lertbp", [&](CCtrlDrawBase& c) { c.copy_selection_to_step(step, 0); });
    each("lertpb", [&](CCtrlDrawBase& c) { c.delete_selection(); });
    each("lertbp", [&](CCtrlDrawBase& c) { c.copy_selection_to_step(step, 1); });
    each("lertbp", [&](CCtrlDrawBase& c) { c.clear_selection(); });
    forget_reference();
}

void CCtrlAllDraw::select_all(CDC* dc, CCanvasView* view) {
    deselect_all(dc, view);
    const CRect everything(0, 0, 100000, 100000);
    each("lertbp", [&](CCtrlDrawBase& c) { c.select_in_rect(view, everything); });
    refresh_canvas(view, dc);
}

// Besides filling the controllers' clipboards, keeps the middle of the selection and the zoom it
// was measured at, which paste_at_point needs. Bounds of 100 to 300 across and 50 to 150 down give
// the origin (200, 100). With nothing selected the earlier clipboard stays.
void CCtrlAllDraw::copy() {
    if (!has_selection()) return;
    each("lertpb", [](CCtrlDrawBase& c) { c.copy_to_clipboard(); });
    CRect b;
    get_selection_bounds(&b, 0);
    copy_origin = CPoint((b.left + b.right) / 2, (b.top + b.bottom) / 2);
    copy_zoom = zoom;
    clipboard_filled = 1;
}

void CCtrlAllDraw::cut(CDC*, CCanvasView* view) {
    // copy takes no view, so the view's document has to be attached before it looks at the
    // selection.
    doc_of(view);
    copy();
    base_dirty = 1;
    delete_selection(view);
}

// The offset adds up over successive pastes, so copies step away from each other instead of
// covering one another: starting from 0, the first is shifted by 10 view units, the second by 20.
int CCtrlAllDraw::paste(CDC* dc, CCanvasView* view) {
    paste_offset_x += 10;
    paste_offset_y += 10;
    return paste_at(dc, view, paste_offset_x, paste_offset_y);
}

// Moves the copied selection's middle to the last press point. The origin was stored in view units
// of the zoom at copy time, so it is rescaled first: an origin x of 200 copied at zoom 1 becomes
// 400 at zoom 2, and a press at 500 gives a shift of 100. A stored zoom of 0 counts as no change,
// which avoids dividing by it.
int CCtrlAllDraw::paste_at_point(CDC* dc, CCanvasView* view) {
    const double k = copy_zoom != 0.0 ? zoom / copy_zoom : 1.0;
    const CPoint p(units::trunc(copy_origin.x * k + 0.5), units::trunc(copy_origin.y * k + 0.5));
    return paste_at(dc, view, press_point.x - p.x, press_point.y - p.y);
}

// Drops the old selection and redraws before it looks at the clipboard, so a paste with nothing to
// insert still deselects and returns 0. The undo step is opened only after that check, which keeps
// empty steps out of the history.
int CCtrlAllDraw::paste_at(CDC* dc, CCanvasView* view, int dx, int dy) {
    resolve_client_rect(view);
    if (has_selection()) {
        each("lertpb", [](CCtrlDrawBase& c) { c.clear_selection(); });
        forget_reference();
        rebuild_base(view, dc, 0, 1);
        copy_to_screen(dc, base_layer);
    }
    if (!any_clipboard()) return 0;
    base_dirty = 1;
    CCommand* step = start_step();
    each("lertpb", [&](CCtrlDrawBase& c) { c.paste_clipboard(step, dx, dy, zoom, view, dc); });
    return 1;
}

int CCtrlAllDraw::undo(CDC* dc, CCanvasView* view) { return undo_or_redo(dc, view, false); }

int CCtrlAllDraw::redo(CDC* dc, CCanvasView* view) { return undo_or_redo(dc, view, true); }

// When the command editor has nothing to undo or redo, this returns 0 and leaves selection and
// layers alone. After a real step the reference and every controller's selection are dropped,
// since the step may have changed the objects they name, and the base layer is rebuilt with all
// objects.
int CCtrlAllDraw::undo_or_redo(CDC* dc, CCanvasView* view, bool forward) {
    if (!command_editor) return 0;
    resolve_client_rect(view);
    if (!(forward ? command_editor->redo(dc, view) : command_editor->undo(dc, view))) return 0;
    forget_reference();
    each("lertbp", [](CCtrlDrawBase& c) { c.clear_selection(); });
    rebuild_base(view, dc, 0, 1);
    copy_to_screen(dc, base_layer);
    return 1;
}

void CCtrlAllDraw::rotate_fixed(CDC* dc, double angle) {
    CRect b;
    get_selection_bounds(&b, 0);
    // The centre is fixed once, before any controller turns its objects, so objects of different
    // kinds turn about the same point and keep their places relative to each other.
    rotation_center = CPoint((b.left + b.right) / 2, (b.top + b.bottom) / 2);
    CCommand* step = start_step();
    each("lretbp", [&](CCtrlDrawBase& c) { c.copy_selection_to_step(step, 0); });
    each("lretbp", [&](CCtrlDrawBase& c) { c.rotate_selection(dc, angle, rotation_center, zoom, 1, 0, CRect()); });
    each("lretbp", [&](CCtrlDrawBase& c) { c.copy_selection_to_step(step, 1); });
}

// A positive angle turns left, a negative one right.
void CCtrlAllDraw::rotate_left(CDC* dc) { rotate_fixed(dc, kHalfPi); }
void CCtrlAllDraw::rotate_right(CDC* dc) { rotate_fixed(dc, -kHalfPi); }
void CCtrlAllDraw::rotate_180(CDC* dc) { rotate_fixed(dc, kPi); }

// Aligns the selection to the live reference object and does nothing without one. Each controller
// reports whether it moved anything; the answers are combined with |= so that every controller is
// still called after the first has moved something.
void CCtrlAllDraw::align_selection(int align_kind, CCanvasView* view) {
    resolve_client_rect(view);
    CDrawBase* reference = live_reference();
    if (!reference) return;
    CCommand* step = start_step();
    int moved = 0;
    each("lretbp", [&](CCtrlDrawBase& c) {
        c.copy_selection_to_step(step, 0);
        moved |= c.align_selection(reference, align_kind, zoom);
        c.copy_selection_to_step(step, 1);
    });
    if (moved) host_->invalidate(view);
    else if (command_editor && step) command_editor->drop_last_step();
}

// Shifts the whole selection by one common distance, so its objects keep their arrangement. On the
// horizontal axis, a margin of 20 and a label width of 400 put the middle at 220; a selection
// centred at 150 moves by 70. The other axis stays at 0.
void CCtrlAllDraw::center_in_area(int axis, CCanvasView* view) {
    if (!has_selection()) return;
    resolve_client_rect(view);
    std::unique_ptr<CDC> dc = view ? view->get_client_dc() : nullptr;
    CRect b;
    get_selection_bounds(&b, 0);
    const CPoint c((b.left + b.right) / 2, (b.top + b.bottom) / 2);
    CSize margin, label;
    if (label_format.get_label_extent(view, &margin, &label) != 0) return;
    const CPoint middle(margin.cx + label.cx / 2, margin.cy + label.cy / 2);
    const int dx = axis == 1 ? middle.x - c.x : 0;
    const int dy = axis == 0 ? middle.y - c.y : 0;
    // Leaving before start_step keeps an already centred selection from adding an empty undo step.
    if (dx == 0 && dy == 0) return;
    CCommand* step = start_step();
    each("lretbp", [&](CCtrlDrawBase& ctl) {
        ctl.copy_selection_to_step(step, 0);
        ctl.move_selection(dc.get(), dx, dy, zoom, 1, 0, CRect());
        ctl.copy_selection_to_step(step, 1);
    });
    host_->invalidate(view);
}

// The position in all_objects is the stacking order: the last entry is the front, the first the
// back. Erasing removes only the pointer from the list and the object itself lives on, so it must
// go back in at once. No undo step is opened here.
void CCtrlAllDraw::move_z_order(CCanvasView* view, int direction) {
    CDrawBase* object = nullptr;
    CZelmarkDoc* doc = doc_of(view);
    if (!doc || get_single_selected(&object) != 1 || !object) return;
    auto& all = doc->all_objects;
    auto it = std::find(all.begin(), all.end(), object);
    if (it == all.end()) return;
    all.erase(it);
    if (direction == 1) all.push_back(object);
    else all.insert(all.begin(), object);
    host_->invalidate(view);
}

void CCtrlAllDraw::on_rbutton_up(CDC* dc, CCanvasView* view, int x, int y) {
    resolve_client_rect(view);
    press_point = CPoint(x, y);
    CDrawBase* hit_object = nullptr;
    const int bits = hit_test_objects(x, y, &hit_object);
    int kinds = 0;
    const int none = get_selection_kinds(&kinds);
    // A click that misses the selected objects counts like an empty selection: it deselects and
    // clears the request, which later picks menu 137. A hit makes the object under the point the
    // target, while the pages come from the kinds of the whole selection.
    if (none || !bits) {
        deselect_all(dc, view);
        base_dirty = 0;
        scan.property_request = 0;
    } else {
        scan.property_request = 1;
        scan.property_pages = kinds;
        set_property_target(bits, hit_object);
    }
    ctrl_held = 0;
    show_context_menu(view, nullptr);
}

void CCtrlAllDraw::on_context_key(CDC* dc, CCanvasView* view) {
    resolve_client_rect(view);
    int kinds = 0;
    CDrawBase* target = live_reference();
    if (!target)
        each("lretbp", [&](CCtrlDrawBase& c) {
            // The test of target keeps the first object found; without it, each later controller
            // with a selection would replace it.
            if (!target && !c.selection.empty()) target = c.selection.front();
        });
    if (get_selection_kinds(&kinds) || !target) {
        deselect_all(dc, view);
        base_dirty = 0;
        scan.property_request = 0;
        press_point = client_rect.CenterPoint();
    } else {
        scan.property_request = 1;
        scan.property_pages = kinds;
        set_property_target(kind_bit_of(target), target);
        // The middle of the selection's part in the window.
        CRect bounds;
        get_selection_bounds(&bounds, 0);
        CRect shown;
        // Keeps the menu inside the window when the selection is partly scrolled out. With a
        // selection from 0 to 100 and a window from 50 to 450, the shown part is 50 to 100 and the
        // menu opens at 75. With no overlap the window's middle is used.
        press_point = shown.IntersectRect(bounds, client_rect) ? shown.CenterPoint() : client_rect.CenterPoint();
    }
    ctrl_held = 0;
    show_context_menu(view, &press_point);
}

// Works out the disabled commands first, then builds and translates the menu. The host receives
// both the menu and the list of disabled ids; if the menu cannot be built, the submenu is null and
// the ids are still passed.
void CCtrlAllDraw::show_context_menu(CCanvasView* view, const CPoint* at) {
    const int menu_id = scan.property_request ? 139 : 137;
    std::vector<int> grayed;
    if (menu_id == 137) {
        if (query_command_state(4, view) != 1) grayed.push_back(32778);
        if (query_command_state(1, view) != 1) grayed.push_back(32776);
    } else {
        if (query_command_state(1, view) != 1) grayed.push_back(32776);
        if (query_command_state(5, view) != 1) {
            grayed.push_back(32803);
            grayed.push_back(32804);
        }
    }
    QMenu bar;
    QMenu* submenu = nullptr;
    if (platform::resources::MenuBuilder::build(&bar, zelmark_resources(), platform::resources::ResId(menu_id))) {
        zelfeed::CLanguage::TranslateMenu(&bar, static_cast<std::uint32_t>(menu_id));
        for (int id : grayed)
            if (QAction* a = platform::resources::find_command(&bar, static_cast<std::uint32_t>(id)))
                a->setEnabled(false);
        // The resource is a menu bar, and the part to pop up is its first entry that has a
        // submenu. The bar is local to this method, so the submenu is meant for use during the
        // host call only.
        for (QAction* a : bar.actions()) {
            if (a->menu()) {
                submenu = a->menu();
                break;
            }
        }
    }
    host_->show_context_menu(view, menu_id, submenu, grayed, at);
}

// Turns the stored request into a list of pages chosen by the bits of its page mask, then hands
// the sheet to the host. A mask of 0x102, a linear barcode, with no reference object gives pages
// 11, 10, 9, 1, 6 and 4, in that order.
void CCtrlAllDraw::show_property_sheet(CCanvasView* view, int source) {
    ctrl_held = 0;
    resolve_client_rect(view);
    CPropertySheetRequest sheet;
    sheet.caption = zelfeed::CLanguage::TranslateTab_s("Property");
    sheet.undo_manager = command_editor;
    sheet.table = &table;
    sheet.view = view;
    sheet.source = source;
    sheet.request = get_property_request();
    // The copied request may hold a stale pointer, so the target is replaced by the one checked
    // against the document.
    sheet.request.target = live_property_target();
    // Lets the sheet report that it put another object in place of the target, so the canvas
    // follows the new one. A report about an object that is no longer the target is ignored. The
    // callback holds this canvas, which must outlive the sheet.
    sheet.replace_target = [this](CDrawBase* old_object, CDrawBase* replacement) {
        if (scan.target_object == old_object) set_property_target(scan.target_kind, replacement);
    };
    const int mask = scan.property_pages;
    int dpi = 0;
    if (CZelmarkDoc* doc = doc_of(view)) doc->paper_format.printer.GetPrinterResolution(&dpi);
    // Without a document or a known printer resolution, dpi stays 0 and a dot of 0.125 mm, eight
    // dots per millimetre, is assumed.
    sheet.dot_mm = dpi != 0 ? units::dot_mm(dpi) : 0.125;

    std::vector<CCtrlDrawBase*> selected_kinds;
    each("lretbp", [&](CCtrlDrawBase& c) {
        if (mask & kind_bit_for_code(c.kind_code)) selected_kinds.push_back(&c);
    });
    CDrawBase* reference = live_reference();
    // The reference object decides about page 1: a line or picture as reference hides it even when
    // barcodes or texts are selected too.
    const bool data_pages =
        !reference || reference->get_type() == CDrawBase::kBarcode || reference->get_type() == CDrawBase::kText;
    auto add = [&](int kind, CCtrlDrawBase* controller, std::vector<CCtrlDrawBase*> controllers = {}) {
        CPropertyPageSpec page;
        page.page_kind = kind;
        page.controller = controller;
        page.controllers = std::move(controllers);
        sheet.pages.push_back(std::move(page));
    };
    if (mask & kBarcodeBit) add(11, barcode_controller.get());
    if ((mask & kBarcodeBit) && (mask & kLinearBit)) add(10, barcode_controller.get());
    if (mask & (kBarcodeBit | kTextBit)) {
        std::vector<CCtrlDrawBase*> font;
        if (mask & kBarcodeBit) font.push_back(barcode_controller.get());
        if (mask & kTextBit) font.push_back(&text_controller);
        // Barcodes that are only two-dimensional have neither bit, so they skip page 9 but can
        // still get page 1.
        if (mask & (kLinearBit | kTextBit)) add(9, nullptr, font);
        if (data_pages) add(1, barcode_controller.get(), font);
    }
    if (mask & kLineBit) add(7, &line_controller);
    if (mask & kEllipseBit) add(2, &ellipse_controller);
    if (mask & kRectangleBit) add(5, &rectangle_controller);
    if (mask & kPictureBit) add(8, &picture_controller);
    if (mask) {
        add(6, nullptr, selected_kinds);
        add(4, nullptr, selected_kinds);
    }
    if (label_format.get_label_extent(view, &sheet.margin, &sheet.label) != 0) return;
    host_->run_property_sheet(sheet);
}

// The same mapping as kind_bit_of, for a controller's kind code where there is no object to ask. A
// new kind has to be added to both.
int CCtrlAllDraw::kind_bit_for_code(int code) {
    switch (code) {
    case CDrawBase::kLine: return kLineBit;
    case CDrawBase::kRectangle: return kRectangleBit;
    case CDrawBase::kEllipse: return kEllipseBit;
    case CDrawBase::kText: return kTextBit;
    case CDrawBase::kBarcode: return kBarcodeBit;
    case CDrawBase::kImage: return kPictureBit;
    default: return 0;
    }
}

// Only stores the request for a template object and opens nothing; show_property_sheet reads it
// afterwards. An unknown kind leaves the earlier request as it was.
int CCtrlAllDraw::edit_template_properties(CCanvasView* view, int kind, int) {
    CZelmarkDoc* doc = doc_of(view);
    if (!doc) return 0;
    CDrawBase* templates[] = {doc->prototype_barcode.get(),   doc->prototype_text.get(),    doc->prototype_line.get(),
                              doc->prototype_rectangle.get(), doc->prototype_ellipse.get(), doc->prototype_image.get()};
    // These two tables and the template list above share one index, so their order must stay the
    // same. They differ only for barcodes, whose page mask 0x102 adds kLinearBit to get the linear
    // pages, while the target kind is the plain 0x100.
    static const int masks[] = {0x102, 0x1000, 0x200, 0x800, 0x400, 0x2000};
    static const int targets[] = {0x100, 0x1000, 0x200, 0x800, 0x400, 0x2000};
    if (kind < 0 || kind > 5) return 0;
    scan.property_request = 1;
    scan.property_pages = masks[kind];
    scan.target_kind = targets[kind];
    scan.target_object = templates[kind];
    property_target_kind = templates[kind] ? templates[kind]->get_type() : -1;
    property_target_id = templates[kind] ? templates[kind]->get_id() : 0;
    return 0;
}

void CCtrlAllDraw::page_setup(CCanvasView* view) {
    CZelmarkDoc* doc = doc_of(view);
    // An empty devmode means the document holds no printer settings for the dialog to work on, so
    // a message is shown instead.
    if (doc && doc->paper_format.printer.devmode.size() > 0) {
        host_->run_page_setup(view);
        return;
    }
    platform::message_box("No Printer information", "Error", platform::MB_OK);
}

void CCtrlAllDraw::create_module(CCanvasView* view) {
    if (!component_holder) return;
    const std::string path = host_->create_component_file();
    component_holder->set_zoom(zoom);
    CRect b;
    if (has_selection()) get_selection_bounds(&b, 0);
    // The component's origin is the middle of the selection at the current zoom, which is why the
    // holder gets the zoom as well.
    component_holder->set_origin(CPoint((b.left + b.right) / 2, (b.top + b.bottom) / 2));
    std::vector<CDrawBase*> selected;
    if (CZelmarkDoc* doc = doc_of(view))
        for (CDrawBase* o : doc->all_objects)
            if (o && o->selected && !o->deleted) selected.push_back(o);
    if (!component_holder->SaveComShapes(path, selected))
        platform::message_box(zelfeed::CLanguage::TranslateTab_s("The component could not be saved."), {},
                              platform::MB_OK | platform::MB_ICONERROR);
}

// Without a document or a command editor every query answers 0, the clipboard one included.
int CCtrlAllDraw::query_command_state(int kind, CCanvasView* view) {
    CZelmarkDoc* doc = doc_of(view);
    if (!doc || !command_editor) return 0;
    switch (kind) {
    case 1: return clipboard_filled;
    case 2: return command_editor->can_undo();
    case 3: return command_editor->can_redo();
    case 4:
        for (CDrawBase* o : doc->all_objects)
            if (o && !o->deleted) return 1;
        return 0;
    case 5: return selection_count() == 1 ? 1 : 0;
    default: return 0;
    }
}

// Asks the controllers themselves; paste_at relies on this answer, while query_command_state reads
// the clipboard_filled flag set by copy.
int CCtrlAllDraw::any_clipboard() {
    int any = 0;
    each("lertpb", [&](CCtrlDrawBase& c) { any |= c.clipboard_has_objects(); });
    return any ? 1 : 0;
}

namespace {
void enable_when(CCmdUI* ui, bool on) {
    if (ui) ui->Enable(on ? 1 : 0);
}
} // namespace

// Alignment needs two objects: the reference and at least one other to move. The commands from
// centring onwards need only one.
void CCtrlAllDraw::on_update_align_left(CCmdUI* ui) { enable_when(ui, selection_count() >= 2); }
void CCtrlAllDraw::on_update_align_right(CCmdUI* ui) { enable_when(ui, selection_count() >= 2); }
void CCtrlAllDraw::on_update_align_top(CCmdUI* ui) { enable_when(ui, selection_count() >= 2); }
void CCtrlAllDraw::on_update_align_bottom(CCmdUI* ui) { enable_when(ui, selection_count() >= 2); }
void CCtrlAllDraw::on_update_align_center_horz(CCmdUI* ui) { enable_when(ui, selection_count() >= 2); }
void CCtrlAllDraw::on_update_align_center_vert(CCmdUI* ui) { enable_when(ui, selection_count() >= 2); }
void CCtrlAllDraw::on_update_center_area_vert(CCmdUI* ui) { enable_when(ui, selection_count() >= 1); }
void CCtrlAllDraw::on_update_center_area_horz(CCmdUI* ui) { enable_when(ui, selection_count() >= 1); }
void CCtrlAllDraw::on_update_rotate_right(CCmdUI* ui) { enable_when(ui, selection_count() >= 1); }
void CCtrlAllDraw::on_update_rotate_left(CCmdUI* ui) { enable_when(ui, selection_count() >= 1); }
void CCtrlAllDraw::on_update_rotate_180(CCmdUI* ui) { enable_when(ui, selection_count() >= 1); }
void CCtrlAllDraw::on_update_cut_copy(CCmdUI* ui) { enable_when(ui, selection_count() >= 1); }
void CCtrlAllDraw::on_update_selection_any(CCmdUI* ui) { enable_when(ui, selection_count() >= 1); }

void CCtrlAllDraw::on_update_control_1729(CCmdUI* ui, CDC*, CCanvasView* view) {
    CZelmarkDoc* doc = doc_of(view ? view : nullptr);
    // Without a view, the document attached last supplies the printer name. With no document at
    // all the pane gets an empty text. The pane is set even when ui is null.
    if (!doc) doc = document_;
    host_->set_status_text(0, doc ? doc->paper_format.printer.printer_name : std::string());
    if (ui) ui->Enable(1);
}

} // namespace zelmark
