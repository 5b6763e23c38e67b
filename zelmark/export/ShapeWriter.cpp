// The shape writers: rectangle and ellipse field formats, pictures of the shapes the printer
// cannot draw, and the "Rectangle" and "Ellipse" elements of the command XML.
#include <memory>
#include <utility>

#include "platform/errors/Allocate.h"
#include "zelmark/export/ElementWriters.h"
#include "zelmark/export/formats/CEllipseFieldFormat.h"
#include "zelmark/export/formats/CRectangleFieldFormat.h"
#include "zelmark/export/formats/CXml.h"
#include "zelmark/export/formats/CommandXmlFrame.h"
#include "zelmark/export/formats/FieldFormatText.h"
#include "zelmark/model/CEllipse.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CRectangle.h"
#include "zelmark/model/CZelmarkDoc.h"
#include "zelmark/model/ObjectUnits.h"

namespace zelmark::writers {

using platform::CPoint;

namespace {

// Hundredths of an inch, rounded, at most `limit`.
int hundredths_at_most(double mm, int limit) { return std::min(mm_to_hundredths(mm), limit); }

} // namespace

// ---- Ellipses ------------------------------------------------------------------------------------

int build_ellipses(const WriterContext& w, int origin_x, int origin_y, int offset_x, int offset_y, int extent,
                   int label_height, int* picture_count) {
    // Sends each printable ellipse one of two ways: into the label picture when get_print_origin
    // returns 0, otherwise into a new field format. Both kinds can occur in one document.
    const double zoom = w.draw.scale;
    platform::CDC* dc = w.draw.dc;
    const int dpi = w.draw.dpi;
    if (picture_count) *picture_count = 0;
    CZelmarkDoc* doc = w.doc;
    if (!doc) return 0;
    const bool done = CGlobal::guard(0x202, [&] {
        for (const auto& e : doc->ellipse_array.list) {
            if (!e || e->deleted || !e->printable) continue;
            int cx = 0, cy = 0;
            if (e->get_print_origin(&cx, &cy, zoom) == 0) {
                paint_for_export(dc, e.get(), CPoint(offset_x, offset_y), dpi);
                // A flag, not a tally: it tells that at least one ellipse went into the picture.
                if (picture_count) *picture_count = 1;
                continue;
            }
            auto owned = platform::allocate<CEllipseFieldFormat>(0xE80002BAu);
            // The raw pointer is taken first because the list owns the format after the move; the
            // calls below go on filling it there.
            CEllipseFieldFormat* f = owned.get();
            doc->paper_format.static_field_formats.add(std::move(owned));
            doc->paper_format.label_setting.get_width(&f->label_size.cx);
            doc->paper_format.label_setting.get_height(&f->label_size.cy);
            f->set_object_kind(CDrawBase::kEllipse);
            fill_ellipse_field_format(e.get(), f, origin_x, origin_y, extent, label_height, zoom, dpi);
        }
    });
    return done ? 0 : 1;
}

// Converts the centre to millimetres, columns from the left edge and rows up from the bottom,
// without cutting to whole numbers as the line writer does.
int fill_ellipse_field_format(CEllipse* ellipse, CEllipseFieldFormat* f, int left, int top, int, int height, double z,
                              int) {
    int cx = 0, cy = 0;
    ellipse->get_print_origin(&cx, &cy, z);
    // Brings coordinates held at the ellipse's reference scale to the current zoom.
    const double k = z / ellipse->reference_scale;
    // With cx 500, reference scale 1, z 2 and left 0, the scaled 1000 becomes 100 and then 50 mm.
    f->center_column_mm = (cx * k - left) / 10 / z;
    // The label height minus the distance from the top: height 2000, cy 300, z 2, reference scale
    // 1 and top 0 give 100 - 30 = 70 mm.
    f->center_row_mm = height / z / 10 - (cy * k - top) / 10 / z;
    f->radius = 0.0; // the ellipse's printer test gives no radius
    return 0;
}

// A null argument or a format of another type writes nothing and still returns 0. The label
// direction is ignored, so the centre is written unturned.
int write_ellipse(const WriterContext&, int, int* counter, platform::CObject* field_format, CXml* xml) {
    auto* f = dynamic_cast<CEllipseFieldFormat*>(field_format);
    if (!f || !xml || !counter) return 0;
    const std::string p = write_shape_frame(*xml, *counter, "Ellipse") + "/Detail";
    xml->addnode(p, "CenterPointRowAddress", four_digits(hundredths_at_most(f->center_row_mm, 9999)), "", "");
    // Columns and radius stop at 398 and rows at 9999: a centre at 127 mm is 500 hundredths and is
    // written as 398.
    xml->addnode(p, "CenterPointColumnAddress", four_digits(hundredths_at_most(f->center_column_mm, 398)), "", "");
    xml->addnode(p, "Radius", four_digits(hundredths_at_most(f->radius, 398)), "", "");
    return 0;
}

// ---- Rectangles ----------------------------------------------------------------------------------

int build_rectangles(const WriterContext& w, int origin_x, int origin_y, int offset_x, int offset_y, int extent,
                     int label_height, int* picture_count) {
    // Read before the loop, where the local `w` for the box width hides the context of the same
    // name.
    const double zoom = w.draw.scale;
    platform::CDC* dc = w.draw.dc;
    const int dpi = w.draw.dpi;
    if (picture_count) *picture_count = 0;
    CZelmarkDoc* doc = w.doc;
    if (!doc) return 0;
    int result = 0;
    if (!CGlobal::guard(0x8A, [&] {
            for (const auto& r : doc->rectangle_array.list) {
                if (!r || r->deleted || !r->printable) continue;
                CPoint corner;
                int w = 0, h = 0;
                // A zero return means the rectangle goes into the label picture instead of getting
                // a field format.
                if (r->get_axis_box(0, 0, &corner, &w, &h, zoom) == 0) {
                    paint_for_export(dc, r.get(), CPoint(offset_x, offset_y), dpi);
                    if (picture_count) *picture_count = 1;
                    continue;
                }
                // Kept in a local owner until the fill has succeeded; a rectangle that is left out
                // is freed by the `continue` and does not reach the list.
                auto f = platform::allocate<CRectangleFieldFormat>(0xE80002C2u);
                result =
                    fill_rectangle_field_format(r.get(), f.get(), origin_x, origin_y, extent, label_height, zoom, dpi);
                if (result != 0) continue; // wholly above the label: left out
                // write_rectangle needs this width later to turn the start point.
                doc->paper_format.label_setting.get_width(&f->label_size.cx);
                doc->paper_format.label_setting.get_height(&f->label_size.cy);
                f->set_object_kind(CDrawBase::kRectangle);
                doc->paper_format.static_field_formats.add(std::move(f));
            }
        }))
        return 1;
    return result;
}

// Gives the start corner, size and line width in millimetres, or 1 for a rectangle that is to be
// left out.
int fill_rectangle_field_format(CRectangle* r, CRectangleFieldFormat* f, int left, int top, int, int height, double z,
                                int) {
    CPoint corner;
    int w = 0, h = 0;
    r->get_axis_box(0, 0, &corner, &w, &h, z);
    const double k = z / r->reference_scale;
    // Tested before the first assignment, so a corner above `top` leaves the format unfilled.
    if (corner.y * k - top < 0) return 1;
    f->start_column_mm = (corner.x * k - left) / 10 / z;
    // Rows count up from the bottom: height 2000, corner.y 300, top 100, z 2 and reference scale 1
    // give 100 - 25 = 75 mm.
    f->start_row_mm = height / z / 10 - (corner.y * k - top) / 10 / z;
    f->h_width = w / 10.0 / z;
    f->v_width = h / 10.0 / z;
    f->line_width = r->line_width;
    return 0;
}

// Works in hundredths of an inch, where line_printer_origin works in inches, so the two cannot be
// exchanged. Any direction but 1 swaps the axes and adds a quarter turn to the angle.
int rectangle_printer_origin(int label_direction, int label_width, double a, double b, double* out, int angle,
                             int* out_angle, const CRectangleFieldFormat* f) {
    if (label_direction == 1) {
        out[0] = a, out[1] = b;
        if (out_angle) *out_angle = (angle + 360) % 360;
        return 0;
    }
    // A null format counts as zero width.
    const double w = f ? f->h_width * 100 / units::kMmPerInch : 0.0;
    out[0] = b;
    // The turned start lies at the rectangle's far side, so its own width comes off as well: label
    // width 1270, column 100 and h_width 25.4 mm give 500 - 100 - 100 = 300.
    out[1] = (label_width / 10) / units::kMmPerInch * 100 - a - w;
    // 450 is a full turn plus 90 degrees, so angle 0 becomes 90 and small negative angles stay in
    // range.
    if (out_angle) *out_angle = (angle + 450) % 360;
    return 0;
}

int write_rectangle(const WriterContext&, int label_direction, int* counter, platform::CObject* field_format,
                    CXml* xml) {
    auto* f = dynamic_cast<CRectangleFieldFormat*>(field_format);
    if (!f || !xml || !counter) return 0;
    const std::string p = write_shape_frame(*xml, *counter, "Rectangle") + "/Detail";
    // The limits apply to the unturned position; the turned values are not limited again.
    const int row = hundredths_at_most(f->start_row_mm, 9999);
    const int column = hundredths_at_most(f->start_column_mm, 398);
    double turned[2];
    int angle = 0;
    rectangle_printer_origin(label_direction, f->label_size.cx, column, row, turned, 0, &angle, f);
    int hsize = hundredths_at_most(f->h_width, 999), vsize = hundredths_at_most(f->v_width, 999);
    // After a quarter turn the width runs along the other axis, so the sizes change places. Both
    // have the same limit, so swapping after limiting is harmless.
    if (label_direction != 1) std::swap(hsize, vsize);
    xml->addnode(p, "StartPointRowAddress", four_digits(units::trunc(turned[1])), "", "");
    xml->addnode(p, "StartPointColumnAddress", four_digits(units::trunc(turned[0])), "", "");
    // Sizes are written with three digits, which is why their limit is 999 and not the 9999 used
    // for rows.
    xml->addnode(p, "LineWidth", three_digits(hundredths_at_most(f->line_width, 999)), "", "");
    xml->addnode(p, "HWidth", three_digits(hsize), "", "");
    xml->addnode(p, "VWidth", three_digits(vsize), "", "");
    return 0;
}

} // namespace zelmark::writers
