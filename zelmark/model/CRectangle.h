#pragma once
// The rectangle of a label, optionally with rounded corners: the ellipse's box, handles, rotation
// centre, bounds and record, with its own drawing, border hit test and region.
#include "zelmark/model/CEllipse.h"

namespace zelmark {

class CRectangle : public CEllipse {
    DECLARE_SERIAL(CRectangle)
public:
    CRectangle();
    ~CRectangle() override;

    void Serialize(platform::CArchive& ar) override;
    void draw(const CDrawContext& ctx) const override;
    void draw_at(const CDrawContext& ctx) const override;
    int hit_test_handle(platform::CPoint point, double zoom, int* position, CViewServices& view) override;
    void copy_from(const CDrawBase* source) override;
    // The border band (the whole outer shape when filled).
    std::unique_ptr<platform::CRgn> create_region(double zoom) override;
    void draw_print(const CDrawContext& ctx) const override;

    // 1 when the point lies on the border band (or inside the filled rectangle).
    int hit_test_outline(platform::CPoint point, double zoom);
    // The rounded outline as lines and arcs through corners 1, 2, 4, 3 in device units.
    void build_rounded_path(platform::CDC* dc, const platform::CPoint* corners, int radius) const;
    static void rotate_point(platform::CPoint* out, int cx, int cy, int x, int y, double angle) {
        CDrawBase::rotate_point(out, cx, cy, x, y, angle);
    }
    // 1 with the axis-aligned box of a sharp, unrotated rectangle: its width and height at `zoom`
    // and the point (least x, greatest y) in object units; else 0.
    int get_axis_box(int unused1, int unused2, platform::CPoint* point, int* width, int* height, double zoom) const;

    std::uint32_t rectangle_version = 1;
    double corner_radius = 0.0; // millimetres

private:
    // Fill and outline through the six points (corners 1, 2, 4, 3, 1, 2) in device units.
    void paint(platform::CDC* dc, const platform::CPoint (&six)[6], double radius, int pen_width) const;
    // The box at the context's zoom and origin, in view units or dots.
    void paint_at(const CDrawContext& ctx) const;
    // The outer and inner quadrilaterals of the border band at `zoom`.
    void border_band(double zoom, platform::CPoint (&outer)[4], platform::CPoint (&inner)[4]);
};

class CRectangleArray : public CObjectArray<CRectangle> {
public:
    CRectangle* create_rectangle() { return create<CRectangle>(0xE800054Du); }
};

} // namespace zelmark
