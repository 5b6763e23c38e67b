#pragma once
// The controller of ellipses, and the pattern of the shape controllers: creation by dragging an
// inverted rubber band, resizing a rotated four-corner frame by its corner and edge handles (with
// proportional snapping and turning over), moving, rotating, selection by a click on the outline or
// by a rubber band, paste and copy-drag, drop and insertion at a point, alignment, the position
// page's services and drawing for preview and print. The rectangle controller derives from it.
//
// The frame's ring order is corner 1, corner 2, corner 4, corner 3 (top-left, top-right,
// bottom-right, bottom-left unrotated); handles 0-7 go round it, even ones the corners.
#include "zelmark/editing/CCtrlDrawBase.h"
#include "zelmark/editing/EditingHelpers.h"

namespace platform {
class CPen;
}

namespace zelmark {

class CEllipse;

class CCtrlDrawEllipse : public CCtrlDrawBase {
public:
    CCtrlDrawEllipse();
    ~CCtrlDrawEllipse() override;

    void on_create_button_down(platform::CDC* dc, CCanvasView* view, platform::CPoint point) override;
    void on_create_button_up(platform::CDC* dc, CCanvasView* view, platform::CPoint point) override;
    void on_create_mouse_move(platform::CDC* dc, CCanvasView* view, platform::CPoint point) override;
    void move_selection(platform::CDC* dc, int dx, int dy, double zoom, int final_flag, int draw_flag,
                        platform::CRect clip) override;
    void resize_selection(platform::CDC* dc, platform::CPoint point, double zoom, int draw_flag, platform::CRect clip,
                          platform::CPoint offset) override;
    void rotate_selection(platform::CDC* dc, double angle, platform::CPoint centre, double zoom, int final_flag,
                          int draw_flag, platform::CRect clip) override;
    int get_selection_rect(platform::CRect* out, double zoom) override;
    void grab_handle(platform::CPoint point, double zoom) override;
    int align_selection(CDrawBase* reference, int align_kind, double zoom) override;
    void paste_clipboard(CCommand* step, int dx, int dy, double zoom, CCanvasView* view, platform::CDC* dc) override;
    void duplicate_selection(CCommand* step, int dx, int dy, double zoom, CCanvasView* view,
                             platform::CDC* dc) override;
    void select_in_rect(CCanvasView* view, platform::CRect rect) override;
    // A square frame of half side (110 x zoom) / 4 round the point.
    void preview_drop(platform::CDC* dc, CCanvasView* view, platform::CPoint point) override;
    void insert_at_point(CCanvasView* view, platform::CPoint point) override;
    int calc_center(CDrawBase* object, platform::CPoint margin) override;
    void set_center(CDrawBase* object, platform::CPoint margin, platform::CPoint position) override;
    void track_rotation(CDrawBase* object, double height, double width, double angle) override;
    double get_angle(CDrawBase* object) override;
    int draw_object_preview(platform::CDC* dc, CDrawBase* object, platform::CPoint origin, double scale,
                            int dpi) override;
    int draw_object_print(platform::CDC* dc, CDrawBase* object, platform::CPoint origin, double scale, int dpi,
                          const CLabelContext* label, platform::CDC* printer_dc) override;
    int find_object_at(platform::CPoint point, CDrawBase** out) override;
    int object_bounds_query(platform::CRect* out, CDrawBase* object, double zoom) override;

    // The normalised rectangle of the anchor and the last point.
    platform::CRect get_drag_rect() const;
    static double project_on_axis(platform::CPoint p, platform::CPoint q, double t);
    static platform::CPoint snap_to_diagonal(platform::CPoint p1, platform::CPoint p2, platform::CPoint m);

    int handle_index = 0;

protected:
    // What a shape controller's copies and drops vary by.
    struct ShapeCodes {
        const platform::CRuntimeClass* cls; // the object class checked
        const char* word;                   // the kind word of new names
        std::uint32_t create_location;
        std::uint32_t paste_location, paste_source, paste_new;
        std::uint32_t duplicate_location, duplicate_source, duplicate_new;
        std::uint32_t drop_location, drop_alloc;
        std::uint32_t insert_location, insert_new;
        std::uint32_t centre_location, centre_code;
        std::uint32_t set_centre_location, set_centre_code;
        std::uint32_t track_location, track_code;
        std::uint32_t preview_location, preview_code;
        std::uint32_t print_location, print_code;
        std::uint32_t selection_rect_location, selection_rect_code;
    };
    virtual const ShapeCodes& codes() const;
    // The document's prototype object of the kind.
    virtual const CEllipse* prototype(CZelmarkDoc* doc) const;
    // A new temporary object of the kind for a drop preview.
    virtual std::unique_ptr<CEllipse> make_temporary() const;
    // The outline test of a click, with the object's working values refreshed at the zoom.
    static int outline_hit(CEllipse* shape, platform::CPoint point, double zoom);

    // Draws the rubber band of the drag rectangle once (inverting): the ellipse's own figure.
    virtual void draw_band(platform::CDC* dc, const platform::CRect& r);
    // The rubber band's pen (a solid black pen 2 units wide for the ellipse).
    virtual void make_band_pen(platform::CDC* dc, CCanvasView* view, platform::CPen* pen);
    // A new object of the kind in the view's document, copying the prototype; checked.
    virtual CEllipse* add_created(CCanvasView* view);
    // Erases the last band after creation.
    virtual void erase_created_band(platform::CDC* dc, CCanvasView* view, CEllipse* shape);

    void copy_into_document(CCommand* step, int dx, int dy, double zoom, CCanvasView* view, platform::CDC* dc,
                            bool duplicate);
    // The square frame of a drop at the controller's zoom.
    void lay_dropped(CEllipse& shape, platform::CPoint point) const;
    // Rubber-band selection of whole objects of the kind (bounds by `bounds`).
    template <class Bounds>
    void select_inside(const std::vector<CDrawBase*>& objects, platform::CRect rect, Bounds&& bounds) {
        editing::for_each_enclosed(
            objects, rect, [](CDrawBase* o) { return o; }, bounds, [this](CDrawBase* o) { set_object_selected(o, 1); });
    }
};

} // namespace zelmark
