#pragma once
// The controller of lines: drawn by dragging an inverted rubber band, moved, turned, resized by
// dragging an end point, selected by a click on the line or by a rubber band, pasted, dropped and
// drawn for preview and print. A line is its two end points (the object's first and second point).
#include "zelmark/editing/CCtrlDrawBase.h"

namespace zelmark {

class CLine;

class CCtrlDrawLine : public CCtrlDrawBase {
public:
    CCtrlDrawLine();
    ~CCtrlDrawLine() override;

    void on_create_button_down(platform::CDC* dc, CCanvasView* view, platform::CPoint point) override;
    // Creates the line from the anchor to the point; a click without movement creates nothing.
    void on_create_button_up(platform::CDC* dc, CCanvasView* view, platform::CPoint point) override;
    void on_create_mouse_move(platform::CDC* dc, CCanvasView* view, platform::CPoint point) override;
    void move_selection(platform::CDC* dc, int dx, int dy, double zoom, int final_flag, int draw_flag,
                        platform::CRect clip) override;
    // Moves the grabbed end point to the point.
    void resize_selection(platform::CDC* dc, platform::CPoint point, double zoom, int draw_flag, platform::CRect clip,
                          platform::CPoint offset) override;
    void rotate_selection(platform::CDC* dc, double angle, platform::CPoint centre, double zoom, int final_flag,
                          int draw_flag, platform::CRect clip) override;
    int get_selection_rect(platform::CRect* out, double zoom) override;
    // Grabs an end point of a selected line within 4 view units of the point.
    void grab_handle(platform::CPoint point, double zoom) override;
    int align_selection(CDrawBase* reference, int align_kind, double zoom) override;
    void paste_clipboard(CCommand* step, int dx, int dy, double zoom, CCanvasView* view, platform::CDC* dc) override;
    void duplicate_selection(CCommand* step, int dx, int dy, double zoom, CCanvasView* view,
                             platform::CDC* dc) override;
    void select_in_rect(CCanvasView* view, platform::CRect rect) override;
    // A horizontal line of the prototype's length centred on the point.
    void preview_drop(platform::CDC* dc, CCanvasView* view, platform::CPoint point) override;
    void insert_at_point(CCanvasView* view, platform::CPoint point) override;
    int calc_label_position(CDrawBase* object, platform::CPoint margin) override;
    int calc_label_position_end(CDrawBase* object, platform::CPoint margin) override;
    int calc_center(CDrawBase* object, platform::CPoint margin) override;
    void set_center(CDrawBase* object, platform::CPoint margin, platform::CPoint position) override;
    void set_start_from_label(CDrawBase* object, platform::CPoint margin, platform::CPoint position) override;
    void set_end_from_label(CDrawBase* object, platform::CPoint margin, platform::CPoint position) override;
    double get_angle(CDrawBase* object) override;
    int draw_object_preview(platform::CDC* dc, CDrawBase* object, platform::CPoint origin, double scale,
                            int dpi) override;
    // Lines marked not printed are left out.
    int draw_object_print(platform::CDC* dc, CDrawBase* object, platform::CPoint origin, double scale, int dpi,
                          const CLabelContext* label, platform::CDC* printer_dc) override;
    int find_object_at(platform::CPoint point, CDrawBase** out) override;
    // The line's box at the zoom, inflated by its pen width + 4.
    int object_bounds_query(platform::CRect* out, CDrawBase* object, double zoom) override;

    // The label position fields of the line into its first point (0xE4000181 for another class).
    void set_start_from_label_position(CDrawBase* line);
    // The document's prototype line; 1 when `out` is null.
    int get_prototype_line(CCanvasView* view, CLine** out);

    int line_flag = 1;
    int handle_id = 1; // 1 the first point, 2 the second point

private:
    // A horizontal line of the prototype's length centred on the point, at the controller's zoom.
    void lay_dropped(CLine& line, platform::CPoint point) const;
};

} // namespace zelmark
