#pragma once
// The straight line of a label: a segment between the base's two corners, drawn with the
// object's colour and line width.
#include <vector>

#include "zelmark/model/CDrawBase.h"
#include "zelmark/model/CObjectArray.h"

namespace zelmark {

class CLine : public CDrawBase {
    DECLARE_SERIAL(CLine)
public:
    CLine();
    ~CLine() override;

    void Serialize(platform::CArchive& ar) override;
    using CDrawBase::draw_marks;
    void draw(const CDrawContext& ctx) const override;
    void draw_at(const CDrawContext& ctx) const override;
    void draw_marks(const CDrawContext& ctx) const override;
    // The angle from the ends (between -pi/2 and +pi/2), stored in the base.
    double get_angle() override;
    // 20 (an end in select mode), 4 (an end in rotate or data-edit mode) or -1.
    int hit_test_handle(platform::CPoint point, double zoom, int* position, CViewServices& view) override;
    void copy_from(const CDrawBase* source) override;
    // The region of the hit band; null after a failure (shown in the error box).
    std::unique_ptr<platform::CRgn> create_region(double zoom) override;
    void set_rotation_center(int mode, int x, int y) override;
    void get_bounds(platform::CRect* out, double zoom, int unused) override;
    // Printing, preview and export: the context gives the label cell's origin and the resolution.
    virtual void draw_print(const CDrawContext& ctx) const;
    // Fills the outline points with the 8 points of the hit band at `zoom` (its half width the
    // pen's at that zoom, and 5).
    virtual void build_outline(double zoom);

    static double distance(double x1, double y1, double x2, double y2);

    std::uint32_t line_version = 1;
    float length = 0.0f; // millimetres, as the property page and the prototype set it
    // The hit band: not saved, not copied.
    std::vector<platform::CPoint>& outline_points() const { return work_as<Work>().outline_points; }

protected:
    struct Work : CDrawBase::Work {
        std::vector<platform::CPoint> outline_points;
    };
    std::unique_ptr<CDrawBase::Work> make_work() const override { return std::make_unique<Work>(); }

private:
    void draw_segment(platform::CDC* dc, platform::CPoint a, platform::CPoint b, int pen_width) const;
};

class CLineArray : public CObjectArray<CLine> {
public:
    // A new line appended to the list (0xE8000432 when it cannot be made).
    CLine* create_line() { return create<CLine>(0xE8000432u); }
};

} // namespace zelmark
