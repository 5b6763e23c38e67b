#pragma once
// The controller of pictures: places the default picture at a click, loads picture files, and
// moves, resizes (never turned over, never below 10 x 10 view units), rotates, selects, copies,
// aligns and draws pictures. Its frame is the picture's corner array in ring order (top-left,
// top-right, bottom-right, bottom-left unrotated), handled as the ellipse controller handles its
// frame.
#include <string>

#include "zelmark/editing/CCtrlDrawBase.h"

namespace zelmark {

class CImage;

class CCtrlDrawImage : public CCtrlDrawBase {
public:
    // The program's bitmap resource of the default picture.
    static constexpr int kDefaultPicture = 203;
    // The smallest edge of a resized picture, view units.
    static constexpr int kMinimumEdge = 10;

    CCtrlDrawImage();
    ~CCtrlDrawImage() override;

    // Places the default picture with its first corner at the point (every click one more).
    void on_create_button_down(platform::CDC* dc, CCanvasView* view, platform::CPoint point) override;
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

    // Loads a picture file into the object (its format by the path's last three characters).
    // 1 loaded; 0 for an empty path or a file that does not decode (after the message).
    int load_image_file(CDrawBase* picture, const std::string& path);
    // Makes the bitmap the object's original picture: one pixel becomes one view unit at zoom 1.
    void set_picture_from_bitmap(CDrawBase* picture, const platform::CBitmap* bitmap);
    static double project_on_axis(platform::CPoint p, platform::CPoint q, double t);
    static platform::CPoint snap_to_diagonal(platform::CPoint p1, platform::CPoint p2, platform::CPoint m);

    int handle_index = 0;

private:
    // The default picture at the point, at the controller's zoom.
    void place_default(CImage& picture, platform::CPoint point);
    void copy_into_document(CCommand* step, int dx, int dy, double zoom, CCanvasView* view, platform::CDC* dc,
                            bool duplicate);
};

} // namespace zelmark
