// Geometry of the label objects: units, rotation, Bezier ellipses and foci, hit bands, handles.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "platform/gdi/CRgn.h"
#include "zelmark/model/CDataSource_Label.h"
#include "zelmark/model/CEllipse.h"
#include "zelmark/model/CLine.h"
#include "zelmark/model/CRectangle.h"
#include "zelmark/model/CText.h"
#include "zelmark/model/tests/ModelTestSupport.h"
#include "zelmark/services/CViewServices.h"

using namespace zelmark;
using platform::CPoint;

namespace {

// The view's edit mode and the cursors the hit tests ask for.
struct TestView : CViewServices {
    // What edit_mode() hands to the hit tests. With 0 a hit on a corner or line end gives the
    // resize code 20, and with 1 or 2 the tests below expect the rotation code 4 there.
    int mode = 0;
    int flag = 1;
    // Keeps the last cursor asked for, also across a later miss, so a test has to read it right
    // after the hit it belongs to.
    HandleCursor cursor = HandleCursor::none;
    int edit_mode() override { return mode; }
    int second_flag() override { return flag; }
    void set_cursor(HandleCursor c) override { cursor = c; }
};

// gtest builds a new fixture for each test, so a mode or cursor set in one test does not reach the
// next.
class Geometry : public ::testing::Test {
protected:
    TestView view;
};

// Corners go row by row: 0 top left, 1 top right, 2 bottom left, 3 bottom right. The reference
// scale of 1.0 makes the stored coordinates equal those at zoom 1.0.
template <class T> void set_box(T& o, CPoint c1, CPoint c2, CPoint c3, CPoint c4) {
    o.corner[0] = c1, o.corner[1] = c2, o.corner[2] = c3, o.corner[3] = c4;
    o.reference_scale = 1.0;
}

// Text corners run round the box instead: 2 is bottom right and 3 bottom left. Passing them in the
// row order of set_box would cross the sides.
void set_text_box(CText& t, CPoint c0, CPoint c1, CPoint c2, CPoint c3) {
    const CPoint c[4] = {c0, c1, c2, c3};
    t.set_corners(c);
    t.reference_scale = 1.0;
}

} // namespace

TEST_F(Geometry, NewObjectHasTheBaseDefaults) {
    CDrawBase o;
    EXPECT_EQ(o.color, 0u);
    EXPECT_EQ(o.background_color, 0xFFFFFFu);
    EXPECT_EQ(o.line_width, 0.2);
    EXPECT_EQ(o.pen_style, 0x12200);
    EXPECT_EQ(std::make_tuple(o.outline, o.fill, o.rotation_center_mode, o.printable, o.preview, o.record_version),
              std::make_tuple(1, 0, 1, 1, 1, 1u));
}

TEST_F(Geometry, ScaleAndRotatePoints) {
    CPoint out;
    // The centre comes first, then the point. Since y grows downwards, a positive angle turns
    // clockwise on screen: (10, 0) goes to (0, 10).
    CDrawBase::rotate_point(&out, 0, 0, 10, 0, M_PI / 2);
    EXPECT_EQ(out, CPoint(0, 10));
    CDrawBase o;
    // Coordinates are stored for the zoom in reference_scale, so scaling multiplies by zoom /
    // reference_scale: 2/2 leaves 101 as it is, 1/2 makes 50.5 of it.
    o.reference_scale = 2.0;
    o.scale_point(&out, 101, -7, 2.0);
    EXPECT_EQ(out, CPoint(101, -7));
    o.scale_point(&out, 101, -7, 1.0);
    EXPECT_EQ(out, CPoint(50, -3)); // truncated toward zero
    // A reference scale of 0 (a damaged file) gives no undefined conversion.
    o.reference_scale = 0.0;
    // Dividing by the zero scale makes 0 a NaN and 5 an infinity, and casting either to int is
    // undefined in C++. The expected results are 0 for the NaN and INT_MAX for the infinity.
    o.scale_point(&out, 0, 5, 1.0);
    EXPECT_EQ(out, CPoint(0, INT_MAX));
}

TEST_F(Geometry, BaseRecordKeepsEverySavedFieldBitForBit) {
    CLine a;
    // The colours, flags, pen style and line width differ from the CDrawBase defaults checked
    // above, so a field dropped from the record would come back as its default and fail the
    // comparison.
    a.color = 0x010203, a.background_color = 0x040506, a.device_pen_width = 7, a.pen_style = 0x10000, a.kind = 0;
    // 0.1 + 0.2 is not the double nearest to 0.3, and -1.0 / 3 has no finite binary form, so a
    // detour through float or rounded text would change their bits.
    a.first_corner = {-1, 2}, a.second_corner = {3, -4}, a.reference_scale = 0.1 + 0.2, a.id = 9;
    a.angle = -1.0 / 3, a.deleted = 1, a.rotation_degrees = 270, a.name = "名前", a.property_text = "p";
    a.line_width = 0.35, a.fill = 1, a.outline = 0, a.rotation_center_mode = 4, a.rotation_center = {5, 6};
    a.rotation_handle_flag = 0, a.second_reference_point = {7, 8}, a.preview = 0, a.printable = 0, a.selected = 1;
    modeltest::DocumentEnvironment env;
    CDataSourceBase* time_source = nullptr;
    a.data_sources.insert_source(CDataSourceBase::kTime, -1, &time_source);
    platform::CArchive out(platform::CArchive::store);
    out.WriteObject(&a);
    platform::CArchive in(out.GetBuffer(), "x");
    // ReadObject is given the base class and creates the class named in the archive. The cast
    // holds because a CLine was written, and the unique_ptr takes over the new object.
    std::unique_ptr<CLine> b(static_cast<CLine*>(in.ReadObject(RUNTIME_CLASS(CDrawBase))));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(a.reference_scale), std::bit_cast<std::uint64_t>(b->reference_scale));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(a.angle), std::bit_cast<std::uint64_t>(b->angle));
    EXPECT_EQ(std::make_tuple(b->color, b->background_color, b->device_pen_width, b->pen_style, b->id, b->deleted,
                              b->rotation_degrees, b->name, b->property_text, b->line_width, b->fill, b->outline),
              std::make_tuple(a.color, a.background_color, a.device_pen_width, a.pen_style, a.id, a.deleted,
                              a.rotation_degrees, a.name, a.property_text, a.line_width, a.fill, a.outline));
    EXPECT_EQ(std::make_tuple(b->first_corner, b->second_corner, b->rotation_center_mode, b->rotation_center,
                              b->rotation_handle_flag, b->second_reference_point, b->preview, b->printable),
              std::make_tuple(a.first_corner, a.second_corner, a.rotation_center_mode, a.rotation_center,
                              a.rotation_handle_flag, a.second_reference_point, a.preview, a.printable));
    // The line was written with selected = 1, so 0 here shows that the selection does not travel
    // with the record.
    EXPECT_EQ(b->selected, 0);
    ASSERT_EQ(b->data_sources.get_count(), 1);
    EXPECT_EQ(b->data_sources.sources[0]->get_kind(), CDataSourceBase::kTime);
}

TEST_F(Geometry, VariableContentFollowsLabelSourcesToTheirEnd) {
    CText db_text, middle, last, ring_a, ring_b;
    // A new text already holds a source, which has to go first so that the database source is the
    // sole one deciding the result.
    db_text.data_sources.remove_all();
    CDataSourceBase* s = nullptr;
    db_text.data_sources.insert_source(CDataSourceBase::kDataBase, -1, &s);
    // Makes the target's content the single source of t. The cast is valid because insert_source
    // was asked for kind kLabel.
    auto follow = [](CText& t, CText& target) {
        t.data_sources.remove_all();
        CDataSourceBase* src = nullptr;
        t.data_sources.insert_source(CDataSourceBase::kLabel, -1, &src);
        static_cast<CDataSource_Label*>(src)->set_source_object(&target);
    };
    follow(middle, db_text);
    follow(last, middle);
    // Each of the two texts has the other as its sole source, so following them never reaches a
    // source with content of its own.
    follow(ring_a, ring_b);
    follow(ring_b, ring_a);
    // Starts at a value that is neither answer, so a call that writes nothing fails the check.
    int v = -1;
    last.is_variable(&v);
    EXPECT_EQ(v, 1);
    // v still holds 1 from the call before, so the 0 below must have been written by this one.
    ring_a.is_variable(&v); // a ring of followed objects ends instead of recursing forever
    EXPECT_EQ(v, 0);
    CText counted;
    counted.is_variable(&v);
    EXPECT_EQ(v, 0);
    // The source a new text starts with counts as fixed content until its counter is switched on.
    counted.data_sources.sources[0]->sequence().counter_on = 1;
    counted.is_variable(&v);
    EXPECT_EQ(v, 1);
}

// Ids 2 to 9 go clockwise round a box from its top-left corner. Opposite handles are four apart
// and share a cursor, such as 2 and 6. Ids without a handle, here 0 and 11, give none.
TEST_F(Geometry, HandleCursors) {
    const std::pair<int, HandleCursor> table[] = {
        {0, HandleCursor::none},      {1, HandleCursor::size_all},  {2, HandleCursor::size_nwse},
        {3, HandleCursor::size_ns},   {4, HandleCursor::size_nesw}, {5, HandleCursor::size_we},
        {6, HandleCursor::size_nwse}, {7, HandleCursor::size_ns},   {8, HandleCursor::size_nesw},
        {9, HandleCursor::size_we},   {10, HandleCursor::rotate},   {11, HandleCursor::none}};
    for (auto [id, cursor] : table) EXPECT_EQ(CMark::get_handle_cursor(id), cursor) << id;
}

TEST_F(Geometry, LinePenWidthAngleAndBand) {
    CLine line;
    line.reference_scale = 1.0;
    line.line_width = 0.2;
    line.first_corner = {100, 100};
    line.second_corner = {300, 100};
    line.device_pen_width = 7;
    // Drawing takes its pen from the line width and leaves the stored pen width alone.
    line.outline = 0;
    // There is no device context here, so these two calls check what drawing does to the line's
    // fields and not its pixels.
    line.draw_at(CDrawContext::at(nullptr, 1.0));
    line.draw_print(CDrawContext::device(nullptr, 1.0, {}, 300));
    EXPECT_EQ(line.device_pen_width, 7);
    // On screen 1 mm is 10 units at zoom 1, so 0.25 mm gives 2.5, truncated to 2. The printer
    // result below is also 2 but comes from the dpi: 0.25 * 300 / 25.4.
    EXPECT_EQ(CDrawContext::at(nullptr, 1.0).pen_width(0.25), 2);
    EXPECT_EQ(CDrawContext::device(nullptr, 1.0, {}, 300).pen_width(0.25), 2); // 2.95 truncated
    line.build_outline(1.0);
    // Points 0 to 3 surround one end of the line and 4 to 7 the other. The loop below indexes all
    // eight, so a wrong count has to stop the test here.
    ASSERT_EQ(line.outline_points().size(), 8u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_GE(line.outline_points()[i].x, 94);
        EXPECT_LE(line.outline_points()[i].x, 100);
        EXPECT_GE(line.outline_points()[4 + i].x, 299);
        EXPECT_LE(line.outline_points()[4 + i].x, 306);
    }
    // The region is much wider than the 2 unit pen, so that a thin line can be hit with the mouse:
    // 5 units to either side are inside, 8 are outside.
    auto rgn = line.create_region(1.0);
    ASSERT_TRUE(rgn);
    EXPECT_TRUE(rgn->PtInRegion(200, 95));
    EXPECT_TRUE(rgn->PtInRegion(200, 105));
    EXPECT_FALSE(rgn->PtInRegion(200, 108));

    CLine vertical;
    vertical.reference_scale = 1.0;
    vertical.first_corner = {50, 200};
    vertical.second_corner = {50, 100};
    // Both ends have x 50, so a slope dy/dx would divide by zero. The line runs upwards, from y
    // 200 to y 100, and its angle is positive.
    EXPECT_DOUBLE_EQ(vertical.get_angle(), M_PI / 2);
    vertical.build_outline(1.0);
    EXPECT_LE(std::abs(vertical.outline_points()[0].y - 100), 5); // the band starts at the upper end
}

TEST_F(Geometry, LineHandlesAndRotationCentre) {
    CLine line;
    line.reference_scale = 1.0;
    line.first_corner = {100, 100};
    line.second_corner = {300, 100};
    int untouched = 77;
    // A handle reaches from 4 before its point to 3 after it, the same 8 x 8 square the mark is
    // drawn in. So 96 hits the end at 100 and 104 misses. A line leaves the position argument
    // unwritten.
    EXPECT_EQ(line.hit_test_handle({96, 100}, 1.0, &untouched, view), 20);
    EXPECT_EQ(view.cursor, HandleCursor::size_all);
    EXPECT_EQ(untouched, 77);
    EXPECT_EQ(line.hit_test_handle({104, 100}, 1.0, nullptr, view), -1);
    EXPECT_EQ(line.hit_test_handle({300, 96}, 1.0, nullptr, view), 20);
    view.mode = 1;
    EXPECT_EQ(line.hit_test_handle({300, 100}, 1.0, nullptr, view), 4);
    // Mode 0 takes the given point as the centre. Mode 5 below ignores the point and takes the
    // middle, (100 + 300) / 2 = 200.
    line.set_rotation_center(0, 7, 9);
    EXPECT_EQ(line.rotation_center, CPoint(7, 9));
    line.set_rotation_center(5, 0, 0);
    EXPECT_EQ(line.rotation_center, CPoint(200, 100));
    EXPECT_EQ(line.rotation_center_mode, 1); // a line does not store the mode
}

TEST_F(Geometry, ObjectNumbersSkipTakenIds) {
    CLineArray lines;
    lines.create_line()->id = 1;
    lines.create_line()->id = 2;
    EXPECT_EQ(lines.next_free_number(), 3);
    // No line with id 3 was created in between: the array remembers the numbers it has handed out
    // as well as skipping ids in use.
    EXPECT_EQ(lines.next_free_number(), 4);
    CTextArray texts;
    EXPECT_EQ(texts.next_free_number(), 1);
    EXPECT_EQ(texts.next_free_number(), 2);
    // 1 and 2 are handed out and 3 is now taken by an object, so the next number is 4.
    texts.create_text()->id = 3;
    EXPECT_EQ(texts.next_free_number(), 4);
}

TEST_F(Geometry, EllipseBezierPointsAndFoci) {
    CEllipse e;
    set_box(e, {0, 0}, {200, 0}, {0, 100}, {200, 100});
    // Four cubic curves sharing their end points need 3 * 4 + 1 = 13 points, the last equal to the
    // first. They start at the middle of the left side and pass over the top. Control points lie
    // about 0.5523 of a half axis from the middle of a side: 50 - 27.6 = 22.4, truncated to 22.
    CPoint pts[13];
    e.build_bezier(pts, 1.0);
    const CPoint expected[13] = {{0, 50},   {0, 22},    {44, 0},    {100, 0},  {155, 0}, {200, 22}, {200, 50},
                                 {200, 77}, {155, 100}, {100, 100}, {44, 100}, {0, 77},  {0, 50}};
    for (int i = 0; i < 13; ++i) EXPECT_EQ(pts[i], expected[i]) << i;
    CPoint f1, f2;
    // With half axes 100 and 50 the foci lie sqrt(100² - 50²) = 86.6 from the centre, at x 13.4
    // and 186.6 before truncation.
    e.compute_foci(&f1, &f2);
    EXPECT_EQ(f1, CPoint(13, 50));
    EXPECT_EQ(f2, CPoint(186, 50));
    e.focus1() = f1, e.focus2() = f2;
    // On the curve the distances to the two foci add up to the long axis, 200. The point (100, 0)
    // gives about 199.8 with the truncated foci, the centre 173, which is well inside.
    EXPECT_EQ(e.hit_test_outline({100, 0}, 1.0), 1);
    EXPECT_EQ(e.hit_test_outline({100, 50}, 1.0), 0);
    EXPECT_EQ(e.hit_test_outline({250, 50}, 1.0), 0); // outside the bounds
    e.fill = 1;
    EXPECT_EQ(e.hit_test_outline({100, 50}, 1.0), 1);
}

TEST_F(Geometry, FlatEllipseIsHitAsALine) {
    CEllipse e;
    // Corners 0 and 1 coincide, as do 2 and 3, so the box has no width and its top edge no
    // direction. A point 4 units beside it still hits, 8 units misses.
    set_box(e, {100, 100}, {100, 100}, {100, 300}, {100, 300});
    EXPECT_EQ(e.hit_test_outline({104, 200}, 1.0), 1);
    EXPECT_EQ(e.hit_test_outline({108, 200}, 1.0), 0);
}

TEST_F(Geometry, BoxHandlesTurnTheirCursorsAndHonourTheCircleFlag) {
    CEllipse e;
    set_box(e, {0, 0}, {200, 0}, {0, 100}, {200, 100});
    // Clockwise from corner 0: even indexes are corners, odd ones middles of sides. Position 4 is
    // therefore corner 3 of the box.
    const CPoint positions[8] = {{0, 0}, {100, 0}, {200, 0}, {200, 50}, {200, 100}, {100, 100}, {0, 100}, {0, 50}};
    for (int i = 0; i < 8; ++i) {
        int pos = -1;
        // The offset (-4, 3) is the far edge of the handle square on both axes; (4, 0) below is
        // the first point past it.
        EXPECT_EQ(e.hit_test_handle(positions[i] + CPoint(-4, 3), 1.0, &pos, view), 20) << i;
        EXPECT_EQ(pos, i);
        EXPECT_EQ(view.cursor, CMark::get_handle_cursor(2 + i)) << i;
    }
    EXPECT_EQ(e.hit_test_handle({4, 0}, 1.0, nullptr, view), -1);
    e.circle = 1;
    // Moves the rotation centre out of the way, since in rotation mode it is a target of its own
    // with code 3.
    e.rotation_center = {1000, 1000};
    // A circle gives up the handles in the middle of its sides, which would stretch it along one
    // axis. Its corners still answer, as the check in mode 1 shows.
    EXPECT_EQ(e.hit_test_handle({100, 0}, 1.0, nullptr, view), -1);
    view.mode = 1;
    EXPECT_EQ(e.hit_test_handle({100, 0}, 1.0, nullptr, view), -1);
    EXPECT_EQ(e.hit_test_handle({0, 0}, 1.0, nullptr, view), 4);
    e.set_rotation_center(5, 0, 0);
    // Mode 5 has put the centre at (100, 50), so this point falls within its handle.
    EXPECT_EQ(e.hit_test_handle({101, 49}, 1.0, nullptr, view), 3);
    // A rectangle ignores the circle flag and sets the rotate cursor on a corner.
    CRectangle r;
    set_box(r, {0, 0}, {200, 0}, {0, 100}, {200, 100});
    r.circle = 1;
    EXPECT_EQ(r.hit_test_handle({200, 100}, 1.0, nullptr, view), 4);
    EXPECT_EQ(view.cursor, HandleCursor::rotate);
    // The view is still in mode 1, yet a side handle of the rectangle gives the resize code; its
    // corner above gave the rotation code.
    EXPECT_EQ(r.hit_test_handle({100, 0}, 1.0, nullptr, view), 20);
}

TEST_F(Geometry, RotationCentreModesReadLikeAKeypad) {
    CEllipse e;
    set_box(e, {0, 0}, {200, 0}, {0, 100}, {200, 100});
    // Mode m stands for column (m - 1) % 3 and row (m - 1) / 3, counted from the top left. Mode 6
    // is column 2, row 1: (200, 50).
    const std::pair<int, CPoint> ellipse_modes[] = {{1, {0, 0}},   {2, {100, 0}},   {3, {200, 0}},
                                                    {4, {0, 50}},  {5, {100, 50}},  {6, {200, 50}},
                                                    {7, {0, 100}}, {8, {100, 100}}, {9, {200, 100}}};
    for (auto [mode, p] : ellipse_modes) {
        e.set_rotation_center(mode, 0, 0);
        EXPECT_EQ(e.rotation_center, p) << mode;
    }
    e.set_rotation_center(0, 7, 9);
    EXPECT_EQ(e.rotation_center, CPoint(7, 9));
    // A mode outside 0 to 9 leaves the centre where it was but is stored all the same.
    e.set_rotation_center(12, 1, 1);
    EXPECT_EQ(e.rotation_center, CPoint(7, 9));
    EXPECT_EQ(e.rotation_center_mode, 12);
    CText t;
    set_text_box(t, {0, 0}, {200, 0}, {200, 100}, {0, 100});
    t.set_rotation_center(5, 0, 0);
    EXPECT_EQ(t.rotation_center, CPoint(100, 50));
    // Mode 9 is the bottom right for a text too, although that is corner 2 here and corner 3 in an
    // ellipse.
    t.set_rotation_center(9, 0, 0);
    EXPECT_EQ(t.rotation_center, CPoint(200, 100));
}

TEST_F(Geometry, RectangleAxisBoxAndBorderBand) {
    CRectangle r;
    set_box(r, {100, 200}, {300, 200}, {100, 250}, {300, 250});
    CPoint p;
    int w = 0, h = 0;
    // Returns 1 for a box with sharp corners and sides parallel to the axes, and gives its size
    // and bottom-left corner, here corner 2.
    EXPECT_EQ(r.get_axis_box(0, 0, &p, &w, &h, 1.0), 1);
    EXPECT_EQ(std::make_tuple(w, h, p), std::make_tuple(200, 50, CPoint(100, 250)));
    r.corner_radius = 0.5;
    EXPECT_EQ(r.get_axis_box(0, 0, &p, &w, &h, 1.0), 0);
    r.corner_radius = 0;
    CRectangle turned;
    // A 200 x 100 box turned by 30 degrees: 200 * cos 30 = 173 and 200 * sin 30 = 100 give corner
    // 1.
    set_box(turned, {0, 0}, {173, 100}, {-50, 86}, {123, 186});
    EXPECT_EQ(turned.get_axis_box(0, 0, &p, &w, &h, 1.0), 0);

    set_box(r, {100, 100}, {300, 100}, {100, 200}, {300, 200});
    r.device_pen_width = 2;
    EXPECT_EQ(r.hit_test_outline({100, 150}, 1.0), 1);
    EXPECT_EQ(r.hit_test_outline({200, 100}, 1.0), 1);
    // Without a fill the inside is no hit, just the band along the border; with the fill set below
    // the same point counts.
    EXPECT_EQ(r.hit_test_outline({200, 150}, 1.0), 0);
    EXPECT_EQ(r.hit_test_outline({200, 60}, 1.0), 0);
    r.fill = 1;
    EXPECT_EQ(r.hit_test_outline({200, 150}, 1.0), 1);
    auto rgn = r.create_region(1.0);
    ASSERT_TRUE(rgn);
    EXPECT_TRUE(rgn->PtInRegion(200, 150));
}

TEST_F(Geometry, TextCornersFromAnchorExtentAndAngle) {
    CText t;
    set_text_box(t, {0, 0}, {10, 0}, {10, 10}, {0, 10});
    // The anchor is the middle of the top edge: 500 - 400 / 2 = 300 is the left side, and the text
    // reaches down to 300 + 100. The small box set before is too far from this for the rule on
    // nearby corners to apply.
    t.anchor() = {500, 300};
    t.extent() = {400, 100};
    t.update_corners(1.0);
    CPoint c[4];
    t.get_corners(c);
    EXPECT_EQ(c[0], CPoint(300, 300));
    EXPECT_EQ(c[1], CPoint(700, 300));
    EXPECT_EQ(c[2], CPoint(700, 400));
    EXPECT_EQ(c[3], CPoint(300, 400));
    // A new corner 0 within 1 of the stored one keeps the stored coordinate.
    set_text_box(t, {301, 300}, {701, 300}, {701, 400}, {301, 400});
    // The computed corner 0 is again (300, 300), one unit from the stored 301. Keeping 301 stops
    // rounding from shifting a text that has not moved.
    t.extent() = {400, 100};
    t.update_corners(1.0);
    t.get_corners(c);
    EXPECT_EQ(c[0], CPoint(301, 300));
    EXPECT_EQ(c[1], CPoint(701, 300));
    // At another zoom the corners go back to the reference scale.
    set_text_box(t, {0, 0}, {10, 0}, {10, 10}, {0, 10});
    // Anchor and extent are in pixels of zoom 2: the left side is 1000 - 800 / 2 = 600, stored as
    // 600 / 2 = 300.
    t.anchor() = {1000, 600};
    t.extent() = {800, 200};
    t.update_corners(2.0);
    t.get_corners(c);
    EXPECT_EQ(c[0], CPoint(300, 300));
    EXPECT_EQ(c[2], CPoint(700, 400));
}

// Escapement counts tenths of a degree counter-clockwise, while a positive angle of the object
// turns clockwise, hence the minus signs: 0.2 rad is 11.46 degrees and gives -114.
TEST_F(Geometry, TextEscapementFromAngleAndCorners) {
    struct Case {
        CPoint c0, c1, c2, c3;
        double angle;
        // The last two cases share corners and angle and differ in this flag alone: without it a
        // left edge of height 1 counts as flat and gives a quarter turn, with it the text is
        // upside down.
        int strict_flat, expected;
    } cases[] = {
        {{0, 0}, {100, 0}, {100, 50}, {0, 50}, M_PI / 4, 0, -449},      // single-precision pi
        {{100, 0}, {100, 100}, {50, 100}, {50, 0}, 0.3, 0, -900},       // quarter turn clockwise
        {{100, 100}, {100, 0}, {150, 0}, {150, 100}, 0.3, 0, 900},      // counter-clockwise
        {{100, 100}, {0, 80}, {5, 30}, {105, 50}, 0.2, 0, -114 - 1800}, // upside down
        {{100, 50}, {0, 40}, {0, 40}, {100, 49}, 0.2, 0, 900},          // flat: |y0 - y3| <= 2
        {{100, 50}, {0, 60}, {0, 40}, {100, 49}, 0.2, 0, -900},         // nearly flat left edge
        {{100, 50}, {0, 60}, {0, 40}, {100, 49}, 0.2, 1, -114 - 1800},  // the drawing at a zoom
    };
    for (const auto& c : cases) {
        CText t;
        set_text_box(t, c.c0, c.c1, c.c2, c.c3);
        t.angle = c.angle;
        // For quarter turns the corners decide and the angle is ignored: corner 1 below corner 0
        // gives -900, above it 900.
        EXPECT_EQ(t.corrected_escapement(c.strict_flat != 0), c.expected) << c.angle << " " << c.c0.x;
    }
}

TEST_F(Geometry, TextFontSizesAngleAndHandles) {
    CText t;
    EXPECT_EQ(t.zoom_height(1.0), 42);
    EXPECT_EQ(t.font.lfWeight, 400);
    EXPECT_STREQ(t.font.lfFaceName, "Zadorev CG Triumvirate");
    set_text_box(t, {0, 0}, {200, 0}, {200, 100}, {0, 100});
    EXPECT_EQ(t.update_angle(), 0.0);
    EXPECT_DOUBLE_EQ(t.get_scaled_width(1.0), 200.0);
    const CPoint positions[8] = {{0, 0}, {100, 0}, {200, 0}, {200, 50}, {200, 100}, {100, 100}, {0, 100}, {0, 50}};
    for (int i = 0; i < 8; ++i) {
        int pos = -1;
        EXPECT_EQ(t.hit_test_handle(positions[i], 1.0, &pos, view), 20) << i;
        EXPECT_EQ(view.cursor, CMark::get_handle_cursor(2 + i)) << i;
    }
    // A device font takes away the side handles, as the circle flag does for an ellipse.
    t.font_info.device_font = 1;
    EXPECT_EQ(t.hit_test_handle({100, 0}, 1.0, nullptr, view), -1);
    view.mode = 2;
    EXPECT_EQ(t.hit_test_handle({200, 100}, 1.0, nullptr, view), 4);
    // Quarter turn: corners 0 and 1 on one vertical.
    set_text_box(t, {100, 0}, {100, 200}, {0, 200}, {0, 0});
    // Corner 1 lies straight below corner 0, which gives minus a quarter turn. Comparing as float
    // leaves room for an angle computed with single precision.
    EXPECT_FLOAT_EQ(static_cast<float>(t.update_angle()), static_cast<float>(-M_PI / 2));
}
