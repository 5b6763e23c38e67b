#include "zelmark/editing/CCtrlRuler.h"

#include <cmath>

#include "zelmark/editing/CCanvasFrame.h"
#include "zelmark/editing/CCanvasView.h"
#include "zelmark/editing/CCtrlLabelFormat.h"
#include "zelmark/editing/LocalHelpers.h"
#include "zelmark/model/CZelmarkDoc.h"
#include "zelmark/model/ObjectUnits.h"

namespace zelmark {

namespace {

// The label's size in tenths of a millimetre; false without a document.
using editing_detail::label_tenths;

} // namespace

int CCtrlRuler::get_margin(CCanvasView* view, int* margin) {
    if (!view) return 1;
    *margin = CCtrlLabelFormat::margin_at(view->zoom);
    return 0;
}

int CCtrlRuler::calc_label_size_and_margin(CCanvasView* view, platform::CSize* label, int* margin) {
    platform::CSize m;
    if (CCtrlLabelFormat().get_label_extent(view, &m, label) != 0) return 1;
    *margin = m.cx;
    return 0;
}

int CCtrlRuler::calc_fit_zoom(CCanvasView* view, double* zoom) {
    int w = 0, h = 0;
    // A label without size fits at no zoom: nothing changes.
    if (!label_tenths(view, &w, &h) || w <= 0 || h <= 0) return 1;
    const platform::CRect client = view->get_client_rect();
    const double zy = std::abs(client.Height()) / static_cast<double>(h);
    const double zx = std::abs(client.Width()) / static_cast<double>(w);
    double z = zx < zy ? zx : zy;
    int result = 0;
    if (z < zoom_steps::table[0]) {
        z = zoom_steps::table[0];
        result = kClamped;
    } else if (z > zoom_steps::table[zoom_steps::kCount - 1]) {
        z = zoom_steps::table[zoom_steps::kCount - 1];
        result = kClamped;
    }
    *zoom = z;
    return result;
}

int CCtrlRuler::round_zoom(int, double* out, double zoom) {
    const auto tenths = static_cast<std::int8_t>(units::trunc(zoom * 10));
    *out = tenths * 0.1;
    if (*out < 0.1) *out = 0.1;
    return 0;
}

int CCtrlRuler::find_zoom_step(CCanvasView* view, std::int8_t* step) {
    const double z = view ? view->zoom : 0.0;
    double best = 100.0;
    int found = -1;
    for (int i = 0; i < zoom_steps::kCount; ++i) {
        const double d = std::fabs(z - zoom_steps::table[i]);
        if (d < best) {
            best = d;
            found = i;
        }
    }
    *step = static_cast<std::int8_t>(found);
    return found == -1 ? 1 : 0;
}

int CCtrlRuler::calc_centering_offsets(CCanvasView* view, int, double* x, double* y) {
    int w = 0, h = 0;
    label_tenths(view, &w, &h);
    const platform::CRect client = view->get_client_rect();
    *x = (std::abs(client.Width()) - w * view->zoom) / 2;
    *y = (std::abs(client.Height()) - h * view->zoom) / 2;
    return 0;
}

int CCtrlRuler::sync_scroll_position(CCanvasView* view) {
    int m = 0;
    int w = 0, h = 0;
    if (get_margin(view, &m) != 0 || !label_tenths(view, &w, &h)) return 1;
    double x = 0, y = 0;
    calc_centering_offsets(view, 0, &x, &y);
    view->set_scroll_position(units::trunc(m - x), units::trunc(m - y));
    return 0;
}

void CCtrlRuler::update_ruler(CCanvasView* view, int ruler, platform::CPoint scroll, platform::CPoint offset) {
    if (!view) return;
    CCanvasFrame* frame = nullptr;
    view->get_child_frame(&frame);
    if (!frame) return;
    const double z = view->zoom;
    if (z < 0.1) {
        view->rulers_shown = 0;
        frame->show_rulers(0);
    }
    frame->update_rulers(
        ruler_update{ruler, scroll, offset, platform::CPoint(view->canvas_size.cx, view->canvas_size.cy), z});
}

} // namespace zelmark
