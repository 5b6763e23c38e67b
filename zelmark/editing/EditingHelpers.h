#pragma once
// Small helpers the object controllers share.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/archive/Archive.h"
#include "platform/errors/ErrorCode.h"
#include "platform/gdi/CRect.h"
#include "zelmark/model/CDrawBase.h"

namespace zelmark::editing {

// `object` as a T; `code` is thrown for a null object or one of another class.
template <class T> T* checked(CDrawBase* object, std::uint32_t code) {
    if (!object || !object->IsKindOf(T::GetThisClass())) platform::throw_code(code);
    return static_cast<T*>(object);
}

// A rubber band of area under 9 is a click at its first corner.
inline bool is_click(const platform::CRect& r) {
    return static_cast<long long>(std::llabs(static_cast<long long>(r.left) - r.right)) *
               std::llabs(static_cast<long long>(r.top) - r.bottom) <
           9;
}

inline platform::CRect normalized(platform::CRect r) {
    r.NormalizeRect();
    return r;
}

// Whether `inner` lies strictly inside `outer` (touching an edge is outside).
inline bool strictly_inside(const platform::CRect& outer, const platform::CRect& inner) {
    return outer.left < inner.left && outer.top < inner.top && outer.right > inner.right && outer.bottom > inner.bottom;
}

// Calls `f` for each live object whose bounds (by `bounds(object, &rect)`) lie strictly inside the
// band. `take(object)` gives the object to test (null to pass it by) or throws.
template <class Take, class Bounds, class F>
void for_each_enclosed(const std::vector<CDrawBase*>& objects, platform::CRect band, Take&& take, Bounds&& bounds,
                       F&& f) {
    band.NormalizeRect();
    for (CDrawBase* o : objects) {
        CDrawBase* t = take(o);
        if (!t || t->deleted) continue;
        platform::CRect b;
        bounds(t, &b);
        if (strictly_inside(band, b)) f(t);
    }
}

// The signed distance from p to q along the direction t.
double project_on_axis(platform::CPoint p, platform::CPoint q, double t);
// p moved by d along the direction t, each coordinate truncated toward zero.
platform::CPoint move_along(platform::CPoint p, double d, double t);
// The point the fixed point F gets on the axis t through it toward M.
inline platform::CPoint onto_axis(platform::CPoint F, platform::CPoint M, double t) {
    return move_along(F, project_on_axis(F, M, t), t);
}
// The mouse point M snapped to the diagonal from the dragged corner P1 to the opposite corner P2.
platform::CPoint snap_to_diagonal(platform::CPoint P1, platform::CPoint P2, platform::CPoint M);
// Integer dot product of two vectors.
inline long long dot(platform::CPoint u, platform::CPoint v) {
    return static_cast<long long>(u.x) * v.x + static_cast<long long>(u.y) * v.y;
}

// The ring of a four-corner frame dragged by its handle `h` (0-7, even a corner, odd an edge),
// as the ellipse, rectangle and picture controllers move it: P holds the ring at the zoom.
void drag_frame_ring(platform::CPoint (&P)[4], const platform::CPoint (&O)[4], int h, double a, platform::CPoint M,
                     bool keep_proportions);

// The frame round the centre (cx, cy) from a height, width and angle, scaled by k: the corners
// top-left, top-right, bottom-right, bottom-left of the unrotated frame.
void frame_from_centre(platform::CPoint (&out)[4], int cx, int cy, double height, double width, double angle, double k);

// The position-page angle from the frame's first two corners and the object's angle.
double frame_page_angle(platform::CPoint c1, platform::CPoint c2, double a);

} // namespace zelmark::editing
