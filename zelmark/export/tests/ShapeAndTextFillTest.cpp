// Field formats of lines, rectangles and texts from their objects, and the export driver's state.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "zelmark/export/CCtrlDrawScan.h"
#include "zelmark/export/ElementWriters.h"
#include "zelmark/export/formats/CLineFieldFormat.h"
#include "zelmark/export/formats/CRectangleFieldFormat.h"
#include "zelmark/export/formats/CTextFieldFormat.h"
#include "zelmark/export/tests/ExportTestSupport.h"
#include "zelmark/model/CLine.h"
#include "zelmark/model/CRectangle.h"
#include "zelmark/model/CText.h"

namespace zelmark {
namespace {

// A line of width `w` mm between two points given in millimetres from the label's bottom-left
// corner, on a label 100 mm wide and 60 mm high at zoom 1 (its top-left corner at the origin).
std::unique_ptr<CLineFieldFormat> line_format(double x1, double y1, double x2, double y2, double w) {
    CLine line;
    line.reference_scale = 1.0;
    line.first_corner = platform::CPoint(static_cast<int>(x1 * 10), static_cast<int>((60 - y1) * 10));
    line.second_corner = platform::CPoint(static_cast<int>(x2 * 10), static_cast<int>((60 - y2) * 10));
    line.line_width = w;
    auto f = std::make_unique<CLineFieldFormat>();
    writers::fill_line_field_format(1.0, &line, f.get(), 0, 0, 1000, 600);
    return f;
}

TEST(ShapeFill, LineCornersGoRoundTheStroke) {
    const auto v_owned = line_format(20, 10, 20, 40, 1.0);
    const CLineFieldFormat& v = *v_owned;
    EXPECT_DOUBLE_EQ(v.start_x1, 19.5);
    EXPECT_DOUBLE_EQ(v.start_x2, 20.5);
    EXPECT_DOUBLE_EQ(v.end_x1, 20.5);
    EXPECT_DOUBLE_EQ(v.end_x2, 19.5);
    EXPECT_DOUBLE_EQ(v.start_y1, 10.0);
    EXPECT_DOUBLE_EQ(v.end_y1, 40.0);
    // Drawn the other way round, the same corners.
    const auto back_owned = line_format(40, 30, 10, 20, 2.0);
    const CLineFieldFormat& back = *back_owned;
    const auto forth_owned = line_format(10, 20, 40, 30, 2.0);
    const CLineFieldFormat& forth = *forth_owned;
    EXPECT_DOUBLE_EQ(back.start_x1, forth.start_x1);
    EXPECT_DOUBLE_EQ(back.end_y2, forth.end_y2);
    // Sloped and thick: the corners lie half the width off the ends, on the perpendicular.
    EXPECT_NEAR(std::hypot(forth.start_x1 - 10, forth.start_y1 - 20), 1.0, 1e-9);
    EXPECT_NEAR(std::hypot(forth.start_x2 - 10, forth.start_y2 - 20), 1.0, 1e-9);
    EXPECT_NEAR(forth.start_x1 + forth.start_x2, 20.0, 1e-9);
    // Sloped and thin: one corner at each end, on opposite sides of the centre line.
    const auto thin_owned = line_format(10, 20, 40, 30, 0.3);
    const CLineFieldFormat& thin = *thin_owned;
    EXPECT_EQ(thin.start_x1, thin.start_x2);
    EXPECT_EQ(thin.end_x1, thin.end_x2);
    EXPECT_LT((thin.start_x1 - 10) * (thin.end_x1 - 40), 0.0);
    // Beyond the right edge: it ends at the edge.
    const auto wide_owned = line_format(50, 20, 150, 20, 0.2);
    const CLineFieldFormat& wide = *wide_owned;
    EXPECT_DOUBLE_EQ(wide.end_x1, 100.0);
}

TEST(ShapeFill, RectanglesByTheirBox) {
    canvastest::Environment env;
    canvastest::Board board(env);
    exporttest::use_printer(board, "Office", 100.0, 60.0);
    board.make("rect", 2520, 2540, 2700, 2600); // upright, square corners
    auto* round = dynamic_cast<CRectangle*>(board.make("rect", 2600, 2700, 2700, 2800));
    round->corner_radius = 1.0;
    auto* high = dynamic_cast<CRectangle*>(board.make("rect", 2800, 2700, 2900, 2800));
    for (auto& c : high->corner) c.y -= 400; // wholly above the label
    board.paint();
    const exporttest::Exported out = exporttest::run_export(board, 1);
    ASSERT_EQ(board.doc.paper_format.static_field_formats.size(), 1u);
    const auto* f =
        dynamic_cast<const CRectangleFieldFormat*>(board.doc.paper_format.static_field_formats.list[0].get());
    ASSERT_TRUE(f);
    EXPECT_DOUBLE_EQ(f->start_column_mm, 2.0);
    EXPECT_DOUBLE_EQ(f->start_row_mm, 50.0);
    EXPECT_DOUBLE_EQ(f->h_width, 18.0);
    EXPECT_DOUBLE_EQ(f->v_width, 6.0);
    EXPECT_EQ(out.painted, 1); // the rounded one
    board.canvas.get_scan().clear_field_formats(board.view.GetDocument());
}

TEST(ShapeFill, TextOriginAndCentre) {
    CText text;
    text.reference_scale = 1.0;
    text.corners[0] = platform::CPoint(200, 75), text.corners[1] = platform::CPoint(400, 75);
    text.corners[2] = platform::CPoint(400, 125), text.corners[3] = platform::CPoint(200, 125);
    text.name = "Text1";
    CTextFieldFormat f;
    ASSERT_EQ(writers::fill_text_field_format(1.0, &text, &f, 0, 0, 0, 1000), 0);
    EXPECT_DOUBLE_EQ(f.column_mm, 20.0);
    EXPECT_DOUBLE_EQ(f.row_mm, 87.5);
    EXPECT_DOUBLE_EQ(f.center_column_mm, 30.0);
    EXPECT_DOUBLE_EQ(f.center_row_mm, 90.0);
    EXPECT_EQ(f.readable_orig_msg, "10");
    // A text whose bottom lies above the label's top edge is left out.
    for (auto& c : text.corners) c.y -= 200;
    CTextFieldFormat above;
    EXPECT_EQ(writers::fill_text_field_format(1.0, &text, &above, 0, 0, 0, 1000), 1);

    double out[2];
    int angle = 0;
    writers::text_printer_origin(1, 1000, 100, 200, out, -90, &angle);
    EXPECT_EQ(angle, 270);
    writers::text_printer_origin(2, 1000, 100, 200, out, 0, &angle);
    EXPECT_DOUBLE_EQ(out[0], 200.0);
    EXPECT_NEAR(out[1], 100 / 25.4 * 100 - 100, 1e-9);
    EXPECT_EQ(angle, 270);
}

TEST(ExportDriver, StateAndEmptyLabels) {
    CCtrlDrawScan scan;
    std::uint32_t pages = 7, kind = 7;
    CDrawBase* target = reinterpret_cast<CDrawBase*>(&scan);
    scan.get_property_pages(&pages);
    scan.get_property_target(&kind, &target);
    EXPECT_EQ(pages + kind, 0u);
    EXPECT_EQ(target, nullptr);
    int count = -1;
    EXPECT_EQ(scan.build_field_formats(nullptr, nullptr, 0, 0, 0, 0, 0, 0, 0, &count), 1); // not attached

    canvastest::Environment env;
    canvastest::Board board(env);
    const exporttest::Exported out = exporttest::run_export(board, 1);
    EXPECT_EQ(out.built + out.painted, 0);
    EXPECT_TRUE(board.doc.paper_format.static_field_formats.empty());
    EXPECT_EQ(board.canvas.get_scan().clear_field_formats(board.view.GetDocument()), 0);
    EXPECT_EQ(board.canvas.get_scan().clear_field_formats(board.view.GetDocument()), 0);
}

} // namespace
} // namespace zelmark
