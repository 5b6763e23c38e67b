// The line writer: line field formats and the "Line" element of the command XML.
#include <cmath>
#include <memory>
#include <utility>

#include "platform/errors/Allocate.h"
#include "platform/text/Text.h"
#include "zelmark/export/ElementWriters.h"
#include "zelmark/export/formats/CLineFieldFormat.h"
#include "zelmark/export/formats/CXml.h"
#include "zelmark/export/formats/CommandXmlFrame.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CLine.h"
#include "zelmark/model/CZelmarkDoc.h"
#include "zelmark/model/ObjectUnits.h"

namespace zelmark::writers {

using platform::CPoint;

// Turns the document's printable lines into field formats and later writes such a format as a
// "Line" element made of four corner points. build_lines appends one format per line and has
// fill_line_field_format work out the corners in millimetres, with perpendicular_points doing the
// slanted case. write_line then needs those corners and the label_size.cx stored by build_lines;
// it turns each corner through line_printer_origin and writes hundredths of an inch. build_lines
// paints nothing, so picture_count stays 0, and a failure inside its guard gives 1.
int build_lines(const WriterContext& w, int origin_x, int origin_y, int, int, int extent, int label_height,
                int* picture_count) {
    if (picture_count) *picture_count = 0;
    CZelmarkDoc* doc = w.doc;
    if (!doc) return 0;
    const bool done = CGlobal::guard(0x21A, [&] {
        for (const auto& line : doc->line_array.list) {
            if (!line || line->deleted || !line->printable) continue;
            auto owned = platform::allocate<CLineFieldFormat>(0xE80002BFu);
            // Taken before the move, because `owned` gives the format up to the list on the next
            // line.
            CLineFieldFormat* f = owned.get();
            doc->paper_format.static_field_formats.add(std::move(owned));
            doc->paper_format.label_setting.get_width(&f->label_size.cx);
            doc->paper_format.label_setting.get_height(&f->label_size.cy);
            f->set_object_kind(CDrawBase::kLine);
            fill_line_field_format(w.draw.scale, line.get(), f, origin_x, origin_y, extent, label_height);
        }
    });
    return done ? 0 : 1;
}

// Intersects the line r = p*c + q with the circle of radius h around (c0, r0) by solving a
// quadratic in the column; point 1 gets the smaller column. With p 0.75, q 0, centre (0, 0) and h
// 5, b is 0, c is -16 and root is 8, giving (-4, -3) and (4, 3).
void perpendicular_points(double p, double q, double c0, double r0, double h, double* c1, double* r1, double* c2,
                          double* r2) {
    const double b = 2 * (p * q - r0 * p - c0) / (p * p + 1);
    const double c = (q * q - 2 * q * r0 + r0 * r0 - h * h + c0 * c0) / (p * p + 1);
    // Rounding can push the discriminant just below zero when h is tiny; the clamp keeps sqrt from
    // returning NaN.
    const double root = std::sqrt(std::max(0.0, b * b - 4 * c));
    *c1 = (-b - root) / 2;
    *c2 = (-b + root) / 2;
    *r1 = p * *c1 + q;
    *r2 = p * *c2 + q;
}

int fill_line_field_format(double zoom, CLine* line, CLineFieldFormat* f, int left, int top, int width, int height) {
    CPoint s, e;
    line->scale_point(&s, line->first_corner.x, line->first_corner.y, zoom);
    line->scale_point(&e, line->second_corner.x, line->second_corner.y, zoom);
    // s has to be the left end, since only s.x is held to the left edge and only e.x to the right
    // one.
    if (s.x > e.x) std::swap(s, e);
    // Summed in 64 bits so that edge plus size cannot overflow int.
    const long long right = static_cast<long long>(left) + width, bottom = static_cast<long long>(top) + height;
    if (s.x < left) s.x = left;
    if (e.x > right) e.x = static_cast<int>(right);
    for (CPoint* p : {&s, &e}) {
        if (p->y < top) p->y = top;
        if (p->y > bottom) p->y = static_cast<int>(bottom);
    }
    // Whole millimetres from the label's left edge and up from its bottom edge.
    auto column = [&](int x) {
        return static_cast<double>(units::trunc(((static_cast<long long>(x) - left) / 10) / zoom));
    };
    // Flips the axis: with height 1000, zoom 2 and y 300 below top, 50 - 15 gives row 35.
    auto row = [&](int y) {
        return static_cast<double>(
            units::trunc((height / 10) / zoom - ((static_cast<long long>(y) - top) / 10) / zoom));
    };
    const double sc = column(s.x), sr = row(s.y), ec = column(e.x), er = row(e.y);
    const double h = line->line_width / 2;
    // Upright and zero-length lines go first, as the slope below would divide by zero. The corners
    // run round the outline: column 20 and width 2 give columns 19, 21, 21, 19.
    if (sc == ec) {
        f->start_x1 = sc - h, f->start_y1 = sr, f->start_x2 = sc + h, f->start_y2 = sr;
        f->end_x1 = ec + h, f->end_y1 = er, f->end_x2 = ec - h, f->end_y2 = er;
    } else if (sr == er) {
        // A level line has slope 0 and so no finite perpendicular slope; the half width is applied
        // to the rows alone.
        f->start_x1 = sc, f->start_y1 = sr - h, f->start_x2 = sc, f->start_y2 = sr + h;
        f->end_x1 = ec, f->end_y1 = er + h, f->end_x2 = ec, f->end_y2 = er - h;
    } else {
        const double k = (er - sr) / (ec - sc);
        const double p = -1 / k;
        double c1, r1, c2, r2;
        perpendicular_points(p, sr - p * sc, sc, sr, h, &c1, &r1, &c2, &r2);
        f->start_x1 = c1, f->start_y1 = r1;
        // Widths up to 0.5 repeat the first corner, which leaves one distinct point at each end.
        if (line->line_width <= 0.5) f->start_x2 = c1, f->start_y2 = r1;
        else f->start_x2 = c2, f->start_y2 = r2;
        perpendicular_points(p, er - p * ec, ec, er, h, &c1, &r1, &c2, &r2);
        // Larger column first, the reverse of the start, so the four corners keep going round the
        // outline.
        f->end_x1 = c2, f->end_y1 = r2;
        if (line->line_width <= 0.5) f->end_x2 = c2, f->end_y2 = r2;
        else f->end_x2 = c1, f->end_y2 = r1;
    }
    return 0;
}

// Takes a column `a` and a row `b` in inches. Direction 1 passes them through; any other value
// swaps them and measures the column back from the label width.
int line_printer_origin(int label_direction, int label_width, double a, double b, double* out, int angle,
                        int* out_angle) {
    if (label_direction == 1) {
        out[0] = a, out[1] = b;
    } else {
        out[0] = b;
        // label_width / 10 is an integer division, so 1016 counts as 101 mm before the change to
        // inches.
        out[1] = (label_width / 10) / units::kMmPerInch - a;
    }
    if (out_angle) *out_angle = (angle + 360) % 360;
    return 0;
}

int write_line(const WriterContext&, int label_direction, int* counter, platform::CObject* field_format, CXml* xml) {
    auto* f = dynamic_cast<CLineFieldFormat*>(field_format);
    if (!f || !xml || !counter) return 0;
    const std::string p = write_shape_frame(*xml, *counter, "Line");
    const std::pair<double, double> corners[] = {
        {f->start_x1, f->start_y1}, {f->start_x2, f->start_y2}, {f->end_x1, f->end_y1}, {f->end_x2, f->end_y2}};
    const char* names[][2] = {{"StartX1", "StartY1"}, {"StartX2", "StartY2"}, {"EndX1", "EndY1"}, {"EndX2", "EndY2"}};
    for (int i = 0; i < 4; ++i) {
        double turned[2];
        int angle = 0;
        line_printer_origin(label_direction, f->label_size.cx, corners[i].first / units::kMmPerInch,
                            corners[i].second / units::kMmPerInch, turned, 0, &angle);
        // For direction 1 turned[1] is the row and turned[0] the column, so the X nodes carry rows
        // and the Y nodes columns. The format pads to four digits: 1.25 inches becomes 0125.
        xml->addnode(p + "/Detail", names[i][0], platform::text::format("%.4d", units::trunc(turned[1] * 100)), "", "");
        xml->addnode(p + "/Detail", names[i][1], platform::text::format("%.4d", units::trunc(turned[0] * 100)), "", "");
    }
    return 0;
}

} // namespace zelmark::writers
