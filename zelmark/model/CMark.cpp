#include "zelmark/model/CMark.h"

#include <new>
#include <vector>

#include "platform/errors/Allocate.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"

namespace zelmark {

using platform::CBrush;
using platform::CDC;
using platform::CPen;

namespace {

constexpr platform::COLORREF kWhite = 0xFFFFFF;

// Selects a one-pixel black pen, the brush and copy mode; puts the old ones back on destruction.
class HandleTools {
public:
    HandleTools(CDC* dc, platform::COLORREF fill) : dc_(dc), pen_(platform::PS_SOLID, 1, 0) {
        brush_.CreateSolidBrush(fill);
        old_pen_ = dc_->SelectObject(&pen_);
        old_brush_ = dc_->SelectObject(&brush_);
        old_rop_ = dc_->SetROP2(platform::R2_COPYPEN);
    }
    ~HandleTools() {
        dc_->SetROP2(old_rop_);
        dc_->SelectObject(old_brush_);
        dc_->SelectObject(old_pen_);
    }
    HandleTools(const HandleTools&) = delete;
    HandleTools& operator=(const HandleTools&) = delete;

    void cross(int x, int y, int reach) {
        dc_->MoveTo(x - reach, y);
        dc_->LineTo(x + reach, y);
        dc_->MoveTo(x, y - reach);
        dc_->LineTo(x, y + reach);
    }

private:
    CDC* dc_;
    CPen pen_;
    CBrush brush_;
    CPen* old_pen_ = nullptr;
    CBrush* old_brush_ = nullptr;
    int old_rop_ = platform::R2_COPYPEN;
};

} // namespace

HandleCursor CMark::get_handle_cursor(int id) {
    switch (id) {
    case 1: return HandleCursor::size_all;
    case 2:
    case 6: return HandleCursor::size_nwse;
    case 3:
    case 7: return HandleCursor::size_ns;
    case 4:
    case 8: return HandleCursor::size_nesw;
    case 5:
    case 9: return HandleCursor::size_we;
    case 10: return HandleCursor::rotate;
    default: return HandleCursor::none;
    }
}

void CMark::draw_square_mark(CDC* dc, int x, int y, int style, int color_flag) {
    if (!dc || style < 0 || style > 3) return;
    const platform::COLORREF fill = (style == 1 || style == 3) ? kWhite : handle_color(color_flag);
    HandleTools tools(dc, fill);
    if (style >= 2) tools.cross(x, y, 6);
    dc->Rectangle(x - 4, y - 4, x + 4, y + 4);
}

void CMark::draw_round_mark(CDC* dc, int x, int y, int style, int color_flag) {
    if (!dc || style < 0 || style > 4) return;
    const platform::COLORREF fill = style == 1 ? kWhite : handle_color(color_flag);
    {
        HandleTools tools(dc, fill);
        if (style == 2 || style == 4) tools.cross(x, y, 7);
        dc->Ellipse(x - 5, y - 5, x + 5, y + 5);
    }
    if (style >= 3) {
        HandleTools dot(dc, 0);
        dc->Ellipse(x - 2, y - 2, x + 2, y + 2);
    }
}

void CMark::draw_outline(CDC* dc, const platform::CPoint* points, int count, int color_flag) {
    if (!dc || !points || count <= 0) return;
    const auto copy =
        platform::on_bad_alloc(0xE8000437u, [&] { return std::vector<platform::CPoint>(points, points + count); });
    CPen pen(platform::PS_DOT, 0, handle_color(color_flag));
    CPen* old_pen = dc->SelectObject(&pen);
    const int old_rop = dc->SetROP2(platform::R2_COPYPEN);
    dc->Polyline(copy.data(), count);
    dc->SetROP2(old_rop);
    dc->SelectObject(old_pen);
}

} // namespace zelmark
