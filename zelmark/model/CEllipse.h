#pragma once
// The ellipse of a label: the ellipse inscribed in a box of four corners that can be turned by any
// angle, drawn as four cubic Bezier segments. Corners 1 to 4 are top-left, top-right,
// bottom-left and bottom-right before rotation. Also the base of the rectangle.
#include "zelmark/model/CDrawBase.h"
#include "zelmark/model/CObjectArray.h"

namespace zelmark {

class CEllipse : public CDrawBase {
    DECLARE_SERIAL(CEllipse)
public:
    CEllipse();
    ~CEllipse() override;

    void Serialize(platform::CArchive& ar) override;
    using CDrawBase::draw_marks;
    void draw(const CDrawContext& ctx) const override;
    void draw_at(const CDrawContext& ctx) const override;
    void draw_marks(const CDrawContext& ctx) const override;
    void draw_marks_at(const CDrawContext& ctx) const override;
    int hit_test_handle(platform::CPoint point, double zoom, int* position, CViewServices& view) override;
    void copy_from(const CDrawBase* source) override;
    // The region of the whole turned box.
    std::unique_ptr<platform::CRgn> create_region(double zoom) override;
    void set_rotation_center(int mode, int x, int y) override;
    void get_bounds(platform::CRect* out, double zoom, int unused) override;
    // Printing, preview and export: the context gives the label cell's origin and the resolution.
    virtual void draw_print(const CDrawContext& ctx) const;
    // The angle from corners 1 and 2, stored and returned.
    virtual double update_angle();

    // 1 when the point lies on the ellipse's line (or inside a filled ellipse), from the foci of
    // the last drawing.
    int hit_test_outline(platform::CPoint point, double zoom);
    // The curve's 13 points at `zoom`; keeps the middle point, width and height as working values.
    void build_bezier(platform::CPoint (&points)[13], double zoom) const;
    // The same points and middle point, nothing kept.
    void bezier_points(platform::CPoint (&points)[13], double zoom, platform::CPoint* middle) const;
    void compute_foci(platform::CPoint* focus1, platform::CPoint* focus2) const;
    // The rotation centre of mode 1-9 (the stored one for another mode), in object units.
    platform::CPoint centre_of_mode(int mode) const;
    double get_scaled_width(double zoom) const;
    double get_scaled_height(double zoom) const;
    platform::CPoint get_corner1() const { return corner[0]; }
    platform::CPoint get_corner2() const { return corner[1]; }
    platform::CPoint get_corner3() const { return corner[2]; }
    platform::CPoint get_corner4() const { return corner[3]; }
    // Returns 0 and leaves its outputs.
    int get_print_origin(int* x, int* y, double zoom) const {
        (void)x, (void)y, (void)zoom;
        return 0;
    }

    std::uint32_t ellipse_version = 1;
    int circle = 0;             // edge-middle handles inactive; not saved
    platform::CPoint corner[4]; // corners 1 to 4

    // Working values of the last drawing in the view, a cache of its layout that hit tests and the
    // property pages read: not saved, not copied.
    double& width_cache() const { return work_as<Work>().width_cache; }
    double& height_cache() const { return work_as<Work>().height_cache; }
    platform::CPoint& focus1() const { return work_as<Work>().focus1; }
    platform::CPoint& focus2() const { return work_as<Work>().focus2; }

protected:
    struct Work : CDrawBase::Work {
        double width_cache = 0.0;
        double height_cache = 0.0;
        platform::CPoint focus1, focus2;
    };
    std::unique_ptr<CDrawBase::Work> make_work() const override { return std::make_unique<Work>(); }

    // The eight handle positions at `zoom`, clockwise from corner 1.
    void handle_positions(platform::CPoint (&pos)[8], double zoom) const;
    // Steps 1 to 3 of the handle hit test: the middle point, the cursor turn, the rotation-centre
    // handle. Returns true with `result` set when the rotation centre was hit.
    int cursor_turn(const platform::CPoint (&pos)[8], double zoom, platform::CPoint p, bool* centre_hit,
                    CViewServices& view);
    // The handle hit test of the box; `circle_rule`: the circle flag makes the edge middles
    // inactive; `rotate_cursor`: a corner hit in rotate mode sets the rotate cursor.
    int hit_box_handles(platform::CPoint p, double zoom, int* position, bool circle_rule, bool rotate_cursor,
                        CViewServices& view);
    // The box with the handles of the view (steps of the ellipse's handle drawing).
    void draw_box_marks(const CDrawContext& ctx, bool in_view, bool circle_rule) const;
    // Bezier points and foci; then each of the 13 points mapped by `map`.
    template <class Map> void bezier_at(platform::CPoint (&pts)[13], double zoom, Map&& map) const;
    void paint_fill(platform::CDC* dc, const platform::CPoint (&pts)[13]) const;
    void paint_outline(platform::CDC* dc, const platform::CPoint (&pts)[13], int pen_width) const;
};

class CEllipseArray : public CObjectArray<CEllipse> {
public:
    CEllipse* create_ellipse() { return create<CEllipse>(0xE80003DAu); }
    int reserved = 1;
};

} // namespace zelmark
