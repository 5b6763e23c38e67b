#pragma once
// The controller of rectangles (with rounded corners): the ellipse controller's frame, handles,
// moves, turns and alignment, with its own rubber band (the prototype's pen and corners), click
// selection by the object's hit region, the label positions of its first and second points, and
// its own copies, drops and drawing.
#include "zelmark/editing/CCtrlDrawEllipse.h"

namespace zelmark {

class CRectangle;

class CCtrlDrawRectangle : public CCtrlDrawEllipse {
public:
    CCtrlDrawRectangle();
    ~CCtrlDrawRectangle() override;

    int get_selection_rect(platform::CRect* out, double zoom) override;
    void select_in_rect(CCanvasView* view, platform::CRect rect) override;
    int calc_label_position(CDrawBase* object, platform::CPoint margin) override;
    int calc_label_position_end(CDrawBase* object, platform::CPoint margin) override;
    int find_object_at(platform::CPoint point, CDrawBase** out) override;
    // The object's bounds at the zoom (the rectangle's own bounds slot).
    virtual int query_object_bounds(platform::CRect* out, CDrawBase* object, double zoom);

protected:
    const ShapeCodes& codes() const override;
    const CEllipse* prototype(CZelmarkDoc* doc) const override;
    std::unique_ptr<CEllipse> make_temporary() const override;
    void draw_band(platform::CDC* dc, const platform::CRect& r) override;
    void make_band_pen(platform::CDC* dc, CCanvasView* view, platform::CPen* pen) override;
    CEllipse* add_created(CCanvasView* view) override;
    void erase_created_band(platform::CDC* dc, CCanvasView* view, CEllipse* shape) override;

private:
    // The bounds a click tests: inflated by half the pen width + 10.
    platform::CRect click_bounds(CDrawBase* object);
    // The corner ellipse of the band, from the object that sets it.
    int band_corner_ = 0;
};

} // namespace zelmark
