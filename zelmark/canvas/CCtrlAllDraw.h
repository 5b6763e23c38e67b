#pragma once
// The canvas controller of one editing view. It owns one controller per object kind and hands
// every painting, mouse, keyboard, edit, drag-and-drop, print and text-format request of the view
// to them in a fixed order; it touches label objects only to read their selection. It keeps three
// off-screen layers: the base layer (canvas, label and the objects that do not move), the
// selection layer (a picture of the selected objects) and the composition layer that goes to the
// screen, so a drag redraws only what moves.
//
// Points are view units: logical units of the view's client device context prepared for the
// scroll position, tenths of a millimetre times the zoom. The view maps its events to the calls
// below; everything runs headless on a CCanvasView without a window.
#include <memory>
#include <string>

#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPoint.h"
#include "platform/gdi/CRect.h"
#include "platform/gdi/CSize.h"
#include "zelmark/canvas/CCanvasHost.h"
#include "zelmark/editing/CCtrlDrawEllipse.h"
#include "zelmark/editing/CCtrlDrawImage.h"
#include "zelmark/editing/CCtrlDrawLine.h"
#include "zelmark/editing/CCtrlDrawRectangle.h"
#include "zelmark/editing/CCtrlDrawText.h"
#include "zelmark/editing/CCtrlLabelFormat.h"
#include "zelmark/editing/CCtrlNameAddressRef.h"
#include "zelmark/export/CCtrlDrawScan.h"
#include "zelmark/model/CObjectHolder.h"

namespace zelfeed {
class CAllDataBase_SQLite;
}

namespace zelmark {

class CCanvasView;
class CCommand;
class CCommandEditor;
class CCtrlBarcode;
class CLabelRender;
class CPrint_ControlInfo;
class CZelmarkDoc;

// One off-screen layer: a memory device context with its bitmap and the rectangle (view units)
// whose top-left corner its (0, 0) stands for.
struct CCanvasLayer {
    std::unique_ptr<platform::CBitmap> bitmap;
    std::unique_ptr<platform::CDC> dc;
    platform::CRect rect;
    void reset();
};

class CCtrlAllDraw : public CObjectHolder {
public:
    // canvas_mode.
    enum Mode {
        kSelect = 0,
        kRotate = 1,
        kDataEdit = 2,
        kMoving = 3,
        kRotating = 4,
        kBarcodeTool = 5,
        kShapeTool = 10,
        kShapeHandle = 20,
        kBarcodeHandleFirst = 31,
        kBarcodeHandleLast = 38,
        kPressAndHold = 44,
    };
    // Object kind bits of selections and hit tests.
    enum KindBit {
        kTwoDimensionalBit = 0x001, // some selected barcode is two-dimensional
        kLinearBit = 0x002,         // some selected barcode is linear or postal
        kBarcodeBit = 0x100,
        kLineBit = 0x200,
        kEllipseBit = 0x400,
        kRectangleBit = 0x800,
        kTextBit = 0x1000,
        kPictureBit = 0x2000,
    };
    static constexpr platform::COLORREF kCanvasGrey = 0x707070;

    CCtrlAllDraw();
    ~CCtrlAllDraw() override;
    CCtrlAllDraw(const CCtrlAllDraw&) = delete;
    CCtrlAllDraw& operator=(const CCtrlAllDraw&) = delete;

    // ---- Set-up --------------------------------------------------------------------------------
    // The window services (not owned); null restores the headless defaults.
    void set_host(CCanvasHost* host);
    CCanvasHost& host() { return *host_; }
    // The view the canvas draws and hit-tests its objects for (not owned): the edit mode their
    // marks and handles show, and where a handle's cursor goes; null: none (select mode).
    void set_view_services(CViewServices* view);
    // The component holder (a CComShapes of the component library unless another is set).
    void set_component_holder(std::unique_ptr<CComponentHolder> holder);
    CComponentHolder* get_component_holder() { return component_holder.get(); }
    // Takes the undo manager of the view's document.
    void attach_command_editor(CCanvasView* view);
    // Works on the document from now on: its holder, its one selection shared by every view.
    // Every call with a view attaches the view's document.
    void attach_document(CZelmarkDoc* doc);
    CZelmarkDoc* get_document() const { return document_; }
    // CObjectHolder: an object replaced (a barcode of another symbology), or the document's
    // objects or the document itself gone.
    void object_replaced(const CDrawBase* from, CDrawBase* to) override;
    void objects_released(CZelmarkDoc* doc, bool closing) override;
    CCommandEditor* get_command_editor() { return command_editor; }
    void set_mode(int mode) { canvas_mode = mode; }
    int get_mode() const { return canvas_mode; }
    // Stores the zoom and hands it to every controller; 0.
    int set_zoom(double zoom);
    int get_zoom(double* out) const;
    // The program-wide printer dot size (millimetres per dot) the 2-D barcode controllers step by.
    void set_printer_dot_size(float mm);
    static float get_printer_dot_size();

    // Tool commands: mode 10 with the tool name, or mode 5 (barcode tool).
    void use_line_tool();
    void use_ellipse_tool();
    void use_rect_tool();
    void use_text_tool();
    void use_image_tool();
    void use_barcode_tool();
    // The cursor of the tool in mode 10 and mode 5; nothing otherwise.
    void set_tool_cursor();

    // ---- Painting ------------------------------------------------------------------------------
    // Paints the whole client area; (x, y) the label origin, (cx, cy) the label size.
    void on_draw(platform::CDC* dc, CCanvasView* view, int x, int y, int cx, int cy);
    // Repaints the client area from the layers after a change of selection or content.
    void refresh_canvas(CCanvasView* view, platform::CDC* dc);
    // Draws the document's objects in paint order: pass 0 all, 1 selected, 2 unselected, 3 all
    // without marks, 4 marks of the selected only.
    void draw_objects(platform::CDC* dc, CCanvasView* view, int pass, int with_marks, platform::CRect clip);
    void draw_label_background(platform::CDC* dc, CCanvasView* view, int x, int y, int cx, int cy);
    void draw_print_background(platform::CDC* dc, CCanvasView* view, int x, int y, int cx, int cy);
    // (Re)creates a layer of the rectangle's size filled with `fill`; 1 for a negative size.
    int prepare_memory_dc(CCanvasLayer& layer, platform::CDC* dc, platform::CRect rect, platform::COLORREF fill);
    void draw_rotation_center(platform::CDC* dc, int relative, platform::CRect rect);
    void update_rotation_center(CCanvasView* view);

    // ---- Selection queries -----------------------------------------------------------------------
    int has_selection();
    int selection_count();
    // 1 with the object when exactly one object is selected.
    int get_single_selected(CDrawBase** out = nullptr);
    // The kind bits of the selection; 1 when nothing is selected.
    int get_selection_kinds(int* out);
    // The union of the selection rectangles inflated by 8.
    void get_selection_bounds(platform::CRect* out, int barcode_mode);
    int selection_fits_client();
    // Kind bits of the selected objects under the point; `out` gets one of them.
    int hit_test_objects(int x, int y, CDrawBase** out);
    // The handle code under the point (3, 4, 20, 31-38), -1 for none; sets the tool name.
    int hit_test_handles(int x, int y);
    int set_handle_cursor(int x, int y);
    int deselect_all(platform::CDC* dc, CCanvasView* view);
    // Copies the source onto the destination leaving `transparent` out.
    static void transparent_blit(platform::CDC* dst, int x, int y, int w, int h, platform::CDC* src, int sx, int sy,
                                 int sw, int sh, platform::COLORREF transparent);

    // ---- Mouse and keyboard --------------------------------------------------------------------
    void on_lbutton_down(platform::CDC* dc, CCanvasView* view, int x, int y);
    void on_mouse_move(platform::CDC* dc, CCanvasView* view, int x, int y);
    void on_lbutton_up(platform::CDC* dc, CCanvasView* view, int x, int y);
    void on_lbutton_dblclk(platform::CDC* dc, CCanvasView* view, int x, int y);
    void on_rbutton_down(platform::CDC* dc, CCanvasView* view, int x, int y);
    // Keeps the point for Paste at point and shows context menu 137 or 139.
    void on_rbutton_up(platform::CDC* dc, CCanvasView* view, int x, int y);
    // The context menu of the keys (the Menu key, Shift+F10): menu 139 of the selection, its
    // reference object (else its first object) the property target, or with nothing selected menu
    // 137; shown, and kept for Paste at point, at the middle of the selection's part in the window,
    // else of the window.
    void on_context_key(platform::CDC* dc, CCanvasView* view);
    // The arrow keys (0x25-0x28) move the selection by one view unit; no undo step.
    void on_key_down(platform::CDC* dc, CCanvasView* view, int key);
    // 1 while Ctrl is held.
    void set_ctrl_key(int held) { ctrl_held = held; }
    // The angle (radians) of a rotating drag about the centre c from the press point q to p; 0
    // when p or q is the centre.
    static double drag_angle(int cx, int cy, int px, int py, int qx, int qy);
    void enter_select_mode(platform::CDC* dc, CCanvasView* view);
    void enter_rotate_mode(platform::CDC* dc, CCanvasView* view);
    void enter_data_edit_mode(platform::CDC* dc, CCanvasView* view);

    // ---- Edit commands -------------------------------------------------------------------------
    void delete_selection(CCanvasView* view);
    void select_all(platform::CDC* dc, CCanvasView* view);
    void copy();
    void cut(platform::CDC* dc, CCanvasView* view);
    int paste(platform::CDC* dc, CCanvasView* view);
    int paste_at_point(platform::CDC* dc, CCanvasView* view);
    // 1 when a step was undone (redone), else 0.
    int undo(platform::CDC* dc, CCanvasView* view);
    int redo(platform::CDC* dc, CCanvasView* view);
    void rotate_left(platform::CDC* dc);
    void rotate_right(platform::CDC* dc);
    void rotate_180(platform::CDC* dc);
    // 0 left, 1 right, 2 top, 3 bottom edges, 4 centres on a vertical, 5 on a horizontal line.
    void align_selection(int align_kind, CCanvasView* view);
    // 0 vertical, 1 horizontal.
    void center_in_area(int axis, CCanvasView* view);
    // 1 front, 0 back; exactly one object selected.
    void move_z_order(CCanvasView* view, int direction);
    // 1 the selected objects, 0 the template object of the pending request.
    void show_property_sheet(CCanvasView* view, int source);
    // Kind 0 barcode, 1 text, 2 line, 3 rectangle, 4 ellipse, 5 image; 0.
    int edit_template_properties(CCanvasView* view, int kind, int unused = 0);
    void page_setup(CCanvasView* view);
    void create_module(CCanvasView* view);
    // 1 clipboard filled, 2 can undo, 3 can redo, 4 a live object, 5 exactly one selected.
    int query_command_state(int kind, CCanvasView* view);
    int any_clipboard();
    void on_update_align_left(CCmdUI* ui);
    void on_update_align_right(CCmdUI* ui);
    void on_update_align_top(CCmdUI* ui);
    void on_update_align_bottom(CCmdUI* ui);
    void on_update_align_center_horz(CCmdUI* ui);
    void on_update_align_center_vert(CCmdUI* ui);
    void on_update_center_area_vert(CCmdUI* ui);
    void on_update_center_area_horz(CCmdUI* ui);
    void on_update_rotate_right(CCmdUI* ui);
    void on_update_rotate_left(CCmdUI* ui);
    void on_update_rotate_180(CCmdUI* ui);
    void on_update_cut_copy(CCmdUI* ui);
    void on_update_selection_any(CCmdUI* ui);
    // The document printer's name into status pane 0.
    void on_update_control_1729(CCmdUI* ui, platform::CDC* dc = nullptr, CCanvasView* view = nullptr);

    // ---- Drag and drop -------------------------------------------------------------------------
    // Points in device units of the view's client area; 1 when the name matches no controller.
    int drag_over_object_type(const std::string& type_name, CCanvasView* view, int x, int y, int prev_x = -1,
                              int prev_y = -1);
    int drop_object_type(const std::string& type_name, CCanvasView* view, int x, int y, int unused = 0);
    // `builtin` 1 for a built-in component, 0 for a component file; nonzero when loaded.
    int drag_enter_component(const std::string& name, platform::CDC* dc, CCanvasView* view, int builtin);
    int drag_over_component(platform::CDC* dc, CCanvasView* view, int x, int y);
    void drop_component(platform::CDC* dc, CCanvasView* view, int x, int y);
    void drag_leave_component();

    // ---- Print, preview and picture export ---------------------------------------------------------
    // All of them draw through the label renderer (CLabelRender), which reads the label's objects
    // and writes only the device.
    // Every live object of the label, kind by kind (barcodes under texts under shapes under
    // pictures), into a device of `dpi` at zoom 1, the origin (view units at zoom 1) taken off.
    // 0, or the number of objects whose drawing failed (each reported).
    int render_all_objects(CCanvasView* view, platform::CDC* dc, int origin_x, int origin_y, int dpi);
    // One label cell of a print job, every object in paint order, with the data of the label whose
    // print-control list is `info` and whose record `db` is positioned on. `render` is the job's
    // renderer, which lays out the barcodes once for all its labels (null: one for this label).
    // 0, or the number of objects whose drawing failed (each reported).
    int print_objects(CCanvasView* view, platform::CDC* dc, const CPrint_ControlInfo* info, int origin_x, int origin_y,
                      int dpi, zelfeed::CAllDataBase_SQLite* db, platform::CDC* printer_dc,
                      CLabelRender* render = nullptr);
    // The end of a preview: the labels composed their texts from the label being drawn and left
    // nothing in the objects, so nothing is to be put back.
    void end_print_preview(CCanvasView* view, const CPrint_ControlInfo& info);
    // 0; `out` 1 when a live object takes a database field.
    int uses_database_fields(CCanvasView* view, int* out);
    // The picture export: every live object at the document printer's resolution into a white
    // bitmap of the label's size in dots, saved as a BMP file at `path`. 0, or 1 after the failure
    // was reported through the message sink.
    int export_picture(CCanvasView* view, const std::string& path);

    // ---- Text-format tool bar ------------------------------------------------------------------
    int get_common_font_attributes(int unused1, int unused2, int* weight, int* italic, int* underline, int* reverse,
                                   int* size, std::string* face);
    // -1 disabled, 0 / 1 / 2 enabled with that check state.
    int set_cmdui_tristate(CCmdUI* ui, int state);
    int on_update_bold(CCmdUI* ui, platform::CDC* dc = nullptr, CCanvasView* view = nullptr);
    int on_update_italic(CCmdUI* ui, platform::CDC* dc = nullptr, CCanvasView* view = nullptr);
    int on_update_underline(CCmdUI* ui, platform::CDC* dc = nullptr, CCanvasView* view = nullptr);
    // The fourth button (32970) prints white characters on black.
    int on_update_reverse(CCmdUI* ui, platform::CDC* dc = nullptr, CCanvasView* view = nullptr);
    int on_update_strikeout(CCmdUI* ui, platform::CDC* dc = nullptr, CCanvasView* view = nullptr);
    int on_update_font_face(CCmdUI* ui, platform::CDC* dc, CCanvasView* view);
    int on_update_font_size(CCmdUI* ui, platform::CDC* dc, CCanvasView* view);
    int toggle_bold(CCanvasView* view, int on);
    int toggle_italic(CCanvasView* view, int on);
    int toggle_underline(CCanvasView* view, int on);
    int toggle_reverse(CCanvasView* view, int on);
    int toggle_strikeout(CCanvasView* view, int on);
    int apply_font_face(CCanvasView* view, const std::string& face);
    int apply_font_size(CCanvasView* view, const std::string& size);

    // ---- Controllers -----------------------------------------------------------------------------
    CCtrlNameAddressRef* get_controller_table() { return &table; }
    // The controller of a kind code 0-5; null for another.
    CCtrlDrawBase* get_controller(int kind) { return table.get_by_index(kind); }
    CCtrlDrawBase* get_barcode_controller();
    CCtrlDrawText& get_text_controller() { return text_controller; }
    // The property-request state the export driver keeps.
    CPropertyRequest get_property_request() const {
        return {scan.property_request, static_cast<int>(scan.property_pages), static_cast<int>(scan.target_kind),
                scan.target_object};
    }
    // The export driver: property-request state and the printer-command export.
    CCtrlDrawScan& get_scan() { return scan; }
    // Attaches the export driver to the canvas's zoom and its barcode controller's symbology
    // controllers.
    int attach_export();
    CDrawBase* get_reference_object() const { return reference_object; }
    platform::CPoint get_rotation_center() const { return rotation_center; }

    // ---- What the view reads and writes --------------------------------------------------------
    int canvas_mode = kSelect;
    std::string tool_name;
    // The label as last drawn, in view coordinates.
    platform::CRect label_rect() const {
        return platform::CRect(label_origin.x, label_origin.y, label_origin.x + label_size.cx,
                               label_origin.y + label_size.cy);
    }
    platform::CRect drawing_rect; // the label rectangle an off-screen pass covers

private:
    // The controllers in the order of an operation, named by letter: l line, e ellipse,
    // r rectangle, t text, b barcode, p picture ("lretbp" is the table order).
    template <class F> void each(const char* order, F&& f) {
        for (const char* c = order; *c; ++c)
            if (CCtrlDrawBase* ctl = by_letter(*c)) f(*ctl);
    }
    CCtrlDrawBase* by_letter(char c);
    // The view's document, attached.
    CZelmarkDoc* doc_of(CCanvasView* view);
    CCommand* start_step();
    void rebuild_base(CCanvasView* view, platform::CDC* dc, int pass, int with_marks);
    void copy_to_screen(platform::CDC* dc, CCanvasLayer& layer);
    void forget_reference();
    CDrawBase* live_reference();
    CDrawBase* resolve_live(CDrawBase* object, int kind, int id);
    void set_reference(CDrawBase* object);
    void draw_marks_of(platform::CDC* dc, CDrawBase* object, platform::CRect clip);
    void resolve_client_rect(CCanvasView* view);
    // Context menu 139 when a property request stands, else 137, at `at` (view units; null: at
    // the cursor).
    void show_context_menu(CCanvasView* view, const platform::CPoint* at);
    void start_move(platform::CDC* dc, CCanvasView* view);
    void release_mode(platform::CDC* dc, CCanvasView* view, int x, int y);
    void end_handle_drags();
    void rotate_fixed(platform::CDC* dc, double angle);
    platform::CPoint component_offset();
    void set_property_target(int kind_bits, CDrawBase* object);
    int paste_at(platform::CDC* dc, CCanvasView* view, int dx, int dy);
    int undo_or_redo(platform::CDC* dc, CCanvasView* view, bool forward);
    static int kind_bit_of(const CDrawBase* object);
    static int kind_bit_for_code(int code);
    CDrawBase* live_property_target();
    int view_edit_mode(CCanvasView* view) const;
    bool threshold_passed(int x, int y) const;

    CCanvasHost default_host_;
    CCanvasHost* host_ = &default_host_;
    CViewServices* view_services_ = nullptr;
    CViewServices& view_services() const { return view_services_ ? *view_services_ : CViewServices::none(); }

    CCtrlLabelFormat label_format;
    CCtrlDrawScan scan;
    platform::CPoint label_origin;
    platform::CSize label_size;
    CCanvasLayer selection_layer;
    CCanvasLayer base_layer;
    CCanvasLayer composition_layer;
    platform::COLORREF layer_fill = 0xFFFFFF;
    CCtrlDrawLine line_controller;
    CCtrlDrawEllipse ellipse_controller;
    CCtrlDrawRectangle rectangle_controller;
    CCtrlDrawImage picture_controller;
    CCtrlDrawText text_controller;
    std::unique_ptr<CCtrlDrawBase> barcode_controller;
    CCtrlDrawBase* current_controller = nullptr;
    CCommandEditor* command_editor = nullptr;
    CCommand* current_step = nullptr;
    CCtrlNameAddressRef table;
    platform::CPoint press_point{-1000000, -1000000};
    platform::CPoint last_point{-1000000, -1000000};
    platform::CPoint rotation_center;
    platform::CPoint copy_origin;
    double copy_zoom = 1.0;
    int rubber_band_count = 0;
    int paste_offset_x = 0;
    int paste_offset_y = 0;
    int base_dirty = 1;
    int copy_drag = 0;
    int button_down = 0;
    int ctrl_held = 0;
    int move_pending = 0;
    int resize_pending = 0;
    int rotate_pending = 0;
    int move_started_ = 0;
    int press_recorded = 0;
    CDrawBase* object_before_create = nullptr;
    int rotate_started = 0;
    int resize_started = 0;
    int dragged_outside = 0;
    platform::CRect selection_bounds;
    std::unique_ptr<CComponentHolder> component_holder;
    platform::CRect client_rect;
    CDrawBase* reference_object = nullptr;
    int reference_kind = -1;
    int reference_id = 0;
    int property_target_kind = -1; // kind code and id the property target is looked up by again
    int property_target_id = 0;
    CZelmarkDoc* document_ = nullptr; // the document of the last view seen
    double zoom = 1.0;
    int clipboard_filled = 0;
    std::string font_list_printer;
};

} // namespace zelmark
