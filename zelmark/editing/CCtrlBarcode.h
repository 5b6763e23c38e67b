#pragma once
// The canvas's controller of every barcode object (object kind 4). It owns one controller of each
// symbology and finds the one of an object by its symbology index; the
// symbology controllers draw, give defaults and resize, this class does what is the same for every
// symbology: creation at a click, the module width on whole printer dots, handle and outline hit
// tests, selection, move, resize, quarter-turn rotation, alignment, copies, drops, the position
// page's conversions, preview and print drawing, the readable-text font commands and the change of
// symbology of selected barcodes.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/CPoint.h"
#include "platform/gdi/CRect.h"
#include "zelmark/barcode_controllers/CCtrlBarcodeBase.h"
#include "zelmark/editing/CCtrlDrawBase.h"
#include "zelmark/model/CMark.h"

namespace platform {
class CRgn;
}
namespace zelmark {

class CCtrlBarcode : public CCtrlDrawBase {
public:
    // The dot size without a printer, millimetres.
    static constexpr double kDefaultDotMm = 0.125;
    // The largest narrow module width in printer dots.
    static constexpr int kMaxDots = 50;

    CCtrlBarcode();
    ~CCtrlBarcode() override;

    // ---- Operations of the controller base ---------------------------------------------------
    // A barcode of the view's current symbology at the point, drawn at once, not selected.
    void on_create_button_down(platform::CDC* dc, CCanvasView* view, platform::CPoint point) override;
    // Clears the selected flag of every barcode of the document.
    void on_create_button_up(platform::CDC* dc, CCanvasView* view, platform::CPoint point) override;
    void move_selection(platform::CDC* dc, int dx, int dy, double zoom, int final_flag, int draw_flag,
                        platform::CRect clip) override;
    // One step of a handle drag of the hit object (the active handle says which).
    void resize_selection(platform::CDC* dc, platform::CPoint point, double zoom, int draw_flag, platform::CRect clip,
                          platform::CPoint offset) override;
    // Quarter turns chosen by the drag angle (radians).
    void rotate_selection(platform::CDC* dc, double angle, platform::CPoint centre, double zoom, int final_flag,
                          int draw_flag, platform::CRect clip) override;
    void clear_selection() override;
    int has_selection() override;
    // The handle of a selected barcode under (x, y): 0x1f-0x26, 4 (rotate), -1 for none.
    int test_handles(int x, int y) override;
    // Hides the hit object for the drag (deleted and drag-hidden flags) and grabs it.
    void grab_handle(platform::CPoint point, double zoom) override;
    int align_selection(CDrawBase* reference, int align_kind, double zoom) override;
    void paste_clipboard(CCommand* step, int dx, int dy, double zoom, CCanvasView* view, platform::CDC* dc) override;
    void duplicate_selection(CCommand* step, int dx, int dy, double zoom, CCanvasView* view,
                             platform::CDC* dc) override;
    void select_in_rect(CCanvasView* view, platform::CRect rect) override;
    void preview_drop(platform::CDC* dc, CCanvasView* view, platform::CPoint point) override;
    void insert_at_point(CCanvasView* view, platform::CPoint point) override;
    int calc_label_position(CDrawBase* object, platform::CPoint margin) override;
    void set_center(CDrawBase* object, platform::CPoint margin, platform::CPoint position) override;
    int draw_object_preview(platform::CDC* dc, CDrawBase* object, platform::CPoint origin, double scale,
                            int dpi) override;
    int draw_object_print(platform::CDC* dc, CDrawBase* object, platform::CPoint origin, double scale, int dpi,
                          const CLabelContext* label, platform::CDC* printer_dc) override;
    // The first selected barcode whose outline contains the point: 1 and the object, else 0.
    int find_object_at(platform::CPoint point, CDrawBase** out) override;
    // Ends a handle drag: a barcode grabbed but never resized (a release before the drag began)
    // gets its flags and its selection back.
    void end_handle_drag() override;

    // ---- Resize steps --------------------------------------------------------------------------
    virtual void resize_rotated(platform::CDC* dc, int x, int y, double zoom, int offsets_flag,
                                platform::CRect offsets);
    virtual void resize_upright(platform::CDC* dc, int x, int y, double zoom, int offsets_flag,
                                platform::CRect offsets);

    // ---- Barcode operations --------------------------------------------------------------------
    // The symbology controller of an index; null without one.
    CCtrlBarcodeBase* find_controller(int type_index) const override;
    // The printer dot size from the view's document (0.125 mm without a printer).
    int update_dot_size(CCanvasView* view);
    // The narrow module width on the nearest whole number of printer dots, 1 to 50, ties to the
    // smaller.
    void snap_to_dots(CBarcodeBase* object);
    // One barcode through its symbology controller, re-snapped first when the printer changed;
    // `offsets` are the mark offsets of the draw (ignored when `offsets_flag` is 0).
    void draw_barcode_object(platform::CDC* dc, CCanvasView* view, double zoom, int pass, int offsets_flag,
                             platform::CRect offsets, int mark_mode, CDrawBase* object);
    // Pass 0 every barcode (snapped when the dot size changed), 1 every barcode, 2 the selected, 3
    // those not selected (each snapped).
    void draw_barcodes_by_pass(platform::CDC* dc, CCanvasView* view, double zoom, int pass, int offsets_flag,
                               platform::CRect offsets, int mark_mode);
    // The polygon of the object's marks 1, 2, 3, 6, 9, 8, 7, 4.
    void build_outline_region(platform::CRgn* region, CBarcodeBase* object, double zoom);
    void deselect_all_barcodes(CCanvasView* view);
    // The union of the selected barcodes' bounds: 1, or 0 when nothing is selected.
    int get_barcode_selection_rect(platform::CRect* out, double zoom, int scale_flag);
    // The handle of one barcode under (x, y): 0x1f-0x26, 4, -1.
    int hit_test_object_handles(CDrawBase* object, int x, int y, double zoom);
    platform::CPoint get_first_rotation_centre(platform::CPoint* out);
    void rotate_selection_minus_90(int cx, int cy);
    void rotate_selection_180(int cx, int cy);
    void rotate_selection_plus_90(int cx, int cy);
    void origin_from_label_position(CDrawBase* object);
    static void scale_point_by(platform::CPoint* point, float factor);

    // ---- Symbology change and defaults ------------------------------------------------------
    // Replaces each selected barcode of another symbology by one of symbology `type`: same id,
    // name, place and data sources, selected. 0, or 1 after an error.
    int change_symbology(CCanvasView* view, int type, int unused1 = 0, int unused2 = 0);
    // The defaults of the object's own symbology at its origin.
    void init_barcode_defaults(CCanvasView* view, int type, CDrawBase* object);
    void apply_symbology_defaults(int unused, CDrawBase* object, platform::CDC* dc, int x, int y);

    // ---- Readable-text fonts -----------------------------------------------------------------
    static int is_2d_symbol(const CDrawBase* object, int* out);
    int count_linear_selected(int* out);
    int get_common_font_attributes(int* weight, int* italic, int* underline, int* reverse, int* size,
                                   std::string* face);
    void set_bold(int on);
    void set_italic(int on);
    void set_underline(int on);
    void set_reverse(int on);
    void set_face(CCanvasView* view, const std::string& face);
    void set_size(CCanvasView* view, const std::string& size_text);
    // The flag 1 when a barcode of the document cannot be encoded; returns 1.
    int has_invalid_barcode(CCanvasView* view, int* out);

    // ---- State ---------------------------------------------------------------------------------
    CBarcodeBase* hit_object = nullptr;

    // The symbology controllers by type index.
    std::array<std::unique_ptr<CCtrlBarcodeBase>, symbology::kCount> controllers;
    double printer_dot_size = kDefaultDotMm; // millimetres
    int mark_mode = 0;
    CMark handle_snapshot;
    int active_handle = 0;
    platform::CPoint defaults_point;
    int rotation_in_progress = 0;
    // Told of each barcode that a change of symbology replaces, before the old object is freed
    // (the canvas keeps its reference object by it).
    std::function<void(CDrawBase* old_object, CDrawBase* replacement)> on_object_replaced;

private:
    // Shared by paste and copy-drag: a new barcode copying `source`, given an id and name and placed by
    // its symbology controller.
    CBarcodeBase* paste_one(const CDrawBase* source, CCommand* step, int dx, int dy, double zoom, CCanvasView* view,
                            std::uint32_t class_code, std::uint32_t placed_code);
    // Draws the object through its controller with the mark offsets set around the draw.
    void draw_with_offsets(CCtrlBarcodeBase* controller, platform::CDC* dc, CBarcodeBase* object, double zoom,
                           platform::CRect offsets);
};

} // namespace zelmark
