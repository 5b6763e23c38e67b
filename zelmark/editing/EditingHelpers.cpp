#include "zelmark/editing/EditingHelpers.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "zelmark/model/ObjectUnits.h"

namespace zelmark::editing {

using platform::CPoint;

double project_on_axis(CPoint p, CPoint q, double t) {
    return (static_cast<double>(q.x) - p.x) * std::cos(t) + (static_cast<double>(q.y) - p.y) * std::sin(t);
}

CPoint move_along(CPoint p, double d, double t) {
    return CPoint(units::trunc(p.x + d * std::cos(t)), units::trunc(p.y + d * std::sin(t)));
}

CPoint snap_to_diagonal(CPoint P1, CPoint P2, CPoint M) {
    const double k = P2.x == P1.x ? 1.0 : (static_cast<double>(P2.y) - P1.y) / (static_cast<double>(P2.x) - P1.x);
    // A frame without height has no diagonal to keep.
    if (k == 0.0) return M;
    const double e = (static_cast<double>(M.y) - P1.y) - (static_cast<double>(M.x) - P1.x) * k;
    if (e == 0.0) return M;
    if (e < 0) return CPoint(units::trunc(P1.x + (static_cast<double>(M.y) - P1.y) / k), M.y);
    return CPoint(M.x, units::trunc(P1.y + (static_cast<double>(M.x) - P1.x) * k));
}

void drag_frame_ring(CPoint (&P)[4], const CPoint (&O)[4], int h, double a, CPoint M, bool keep_proportions) {
    const double b = a + units::kHalfPiF;
    if (h % 2 == 0) {
        const int i = h / 2, prev = (i + 3) % 4, next = (i + 1) % 4;
        const CPoint Q = P[(i + 2) % 4];
        if (keep_proportions) M = snap_to_diagonal(O[i], O[(i + 2) % 4], M);
        P[i] = M;
        if (i == 0 || i == 2) {
            P[prev] = onto_axis(Q, M, a);
            P[next] = onto_axis(Q, M, b);
        } else {
            P[next] = onto_axis(Q, M, a);
            P[prev] = onto_axis(Q, M, b);
        }
        return;
    }
    switch (h / 2) {
    case 0:
        P[0] = onto_axis(P[3], M, b);
        P[1] = onto_axis(P[2], M, b);
        break;
    case 1:
        P[1] = onto_axis(P[0], M, a);
        P[2] = onto_axis(P[3], M, a);
        break;
    case 2:
        P[2] = onto_axis(P[1], M, b);
        P[3] = onto_axis(P[0], M, b);
        break;
    default:
        P[3] = onto_axis(P[2], M, a);
        P[0] = onto_axis(P[1], M, a);
        break;
    }
}

void frame_from_centre(CPoint (&out)[4], int cx, int cy, double height, double width, double angle, double k) {
    const double r = std::sqrt(height * height + width * width);
    const double phi = std::atan(height / width);
    const double d = r / 2;
    const double alpha = units::kHalfPiF - angle + phi, beta = angle + phi;
    auto at = [k](double x, double y) { return CPoint(units::trunc((x + 0.5) * k), units::trunc((y + 0.5) * k)); };
    out[0] = at(cx - d * std::sin(alpha), cy + d * std::cos(alpha));
    out[1] = at(cx + d * std::cos(beta), cy - d * std::sin(beta));
    out[2] = at(cx + d * std::sin(alpha), cy - d * std::cos(alpha));
    out[3] = at(cx - d * std::cos(beta), cy + d * std::sin(beta));
}

double frame_page_angle(CPoint c1, CPoint c2, double a) {
    const long long dx = std::llabs(static_cast<long long>(c1.x) - c2.x);
    const long long dy = std::llabs(static_cast<long long>(c1.y) - c2.y);
    if (dx < 2 && c1.y > c2.y) return units::kHalfPiF;
    if (c1.x > c2.x && dy < 2) return units::kPiF;
    if (dx < 2 && c1.y < c2.y) return 4.71238911151886;
    if (c1.x > c2.x && c1.y != c2.y) return units::kPiF - a;
    if (c1.x < c2.x && c1.y > c2.y) return -a;
    return 6.2831854820251465 - a;
}

} // namespace zelmark::editing
