// Label extent and canvas margin, zoom steps, the fitted zoom, rounding, centring and the ruler
// records, on a real document's label setting.
#include <gtest/gtest.h>

#include "zelmark/editing/CCanvasFrame.h"
#include "zelmark/editing/CCtrlLabelFormat.h"
#include "zelmark/editing/CCtrlRuler.h"
#include "zelmark/editing/tests/EditingTestSupport.h"

using namespace zelmark;
using editingtest::Environment;
using editingtest::Label;
using platform::CPoint;
using platform::CRect;
using platform::CSize;

namespace {

struct RecordingFrame : CCanvasFrame {
    void show_rulers(int show) override { shows.push_back(show); }
    void update_rulers(ruler_update record) override { records.push_back(record); }
    std::vector<int> shows;
    std::vector<ruler_update> records;
};

class FramedView : public CCanvasView {
public:
    using CCanvasView::CCanvasView;
    int get_child_frame(CCanvasFrame** out) override {
        *out = frame;
        return 0;
    }
    CCanvasFrame* frame = nullptr;
};

struct ZoomFixture : ::testing::Test {
    Environment env;
    Label label{env};
    FramedView view{&label.doc};
    ZoomFixture() {
        label.doc.paper_format.label_setting.label_width = 100.0;
        label.doc.paper_format.label_setting.label_height = 50.0;
    }
};

} // namespace

TEST_F(ZoomFixture, ExtentAndMarginAtSeveralZooms) {
    struct Case {
        double zoom;
        CSize label, margin;
    } cases[] = {
        {1.0, {1000, 500}, {2500, 2500}}, {0.5, {500, 250}, {1250, 1250}},     {0.14, {140, 70}, {350, 350}},
        {0.25, {250, 125}, {625, 625}},   {4.0, {4000, 2000}, {10000, 10000}},
    };
    CCtrlLabelFormat format;
    for (const Case& c : cases) {
        view.zoom = c.zoom;
        CSize margin, size;
        EXPECT_EQ(format.get_label_extent(&view, &margin, &size), 0) << c.zoom;
        EXPECT_EQ(size, c.label) << c.zoom;
        EXPECT_EQ(margin, c.margin) << c.zoom;
        int m = 0;
        CSize s2;
        EXPECT_EQ(CCtrlRuler().calc_label_size_and_margin(&view, &s2, &m), 0);
        EXPECT_EQ(s2, c.label);
        EXPECT_EQ(m, c.margin.cx);
    }
    CSize margin, size;
    EXPECT_EQ(format.get_label_extent_at(&view, 3.0, &margin, &size), 0);
    EXPECT_EQ(size, CSize(3000, 1500));
    EXPECT_EQ(margin, CSize(2500, 2500)); // the margin at zoom 1 whatever the scale
    EXPECT_EQ(format.get_label_extent(nullptr, &margin, &size), 0x10);
    EXPECT_EQ(format.get_label_extent_at(nullptr, 1.0, &margin, &size), 0x10);
    CCanvasView no_document;
    EXPECT_EQ(format.get_label_extent(&no_document, &margin, &size), 1);
}

TEST_F(ZoomFixture, FittedZoomIsClampedToTheSteps) {
    CCtrlRuler ruler;
    struct Case {
        CRect client;
        double zoom;
        int result;
    } cases[] = {
        {{0, 0, 800, 600}, 0.8, 0},          // min(0.8, 1.2)
        {{0, 0, 100, 100}, 0.14, 0x10001},   // 0.1 clamped up
        {{0, 0, 20000, 5000}, 4.0, 0x10001}, // 10 clamped down
        {{0, 0, 2000, 1000}, 2.0, 0},        // equal: the vertical one
        {{800, 600, 0, 0}, 0.8, 0},          // sizes taken absolute
    };
    for (const Case& c : cases) {
        view.client_rect = c.client;
        double zoom = -1;
        EXPECT_EQ(ruler.calc_fit_zoom(&view, &zoom), c.result);
        EXPECT_DOUBLE_EQ(zoom, c.zoom);
    }
    // A label without size changes nothing.
    label.doc.paper_format.label_setting.label_height = 0.0;
    double zoom = 7.0;
    EXPECT_EQ(ruler.calc_fit_zoom(&view, &zoom), 1);
    EXPECT_EQ(zoom, 7.0);
}

TEST_F(ZoomFixture, NearestStepAndRounding) {
    CCtrlRuler ruler;
    struct Case {
        double zoom;
        int step;
    } cases[] = {
        {0.375, 1}, {3.0, 4}, {0.8, 3}, {0.14, 0}, {0.01, 0}, {4.0, 5}, {50.0, 5}, {0.6, 2},
    };
    for (const Case& c : cases) {
        view.zoom = c.zoom;
        std::int8_t step = 9;
        EXPECT_EQ(ruler.find_zoom_step(&view, &step), 0) << c.zoom;
        EXPECT_EQ(step, c.step) << c.zoom;
    }
    view.zoom = 200.0; // no step within 100
    std::int8_t step = 9;
    EXPECT_EQ(ruler.find_zoom_step(&view, &step), 1);
    EXPECT_EQ(step, -1);

    struct Round {
        double in, out;
    } rounds[] = {{0.37, 0.3}, {0.14, 0.1}, {0.05, 0.1}, {0.0, 0.1}, {2.56, 2.5}};
    for (const Round& r : rounds) {
        double out = 0;
        EXPECT_EQ(ruler.round_zoom(0, &out, r.in), 0);
        EXPECT_NEAR(out, r.out, 1e-12) << r.in;
    }
}

TEST_F(ZoomFixture, ScrollPositionCentresTheLabel) {
    CCtrlRuler ruler;
    view.zoom = 0.5;
    view.client_rect = CRect(0, 0, 800, 600);
    double x = 0, y = 0;
    ruler.calc_centering_offsets(&view, 0, &x, &y);
    EXPECT_DOUBLE_EQ(x, 150.0); // (800 - 500) / 2
    EXPECT_DOUBLE_EQ(y, 175.0); // (600 - 250) / 2
    EXPECT_EQ(ruler.sync_scroll_position(&view), 0);
    EXPECT_EQ(view.scroll_position, CPoint(1100, 1075)); // margin 1250 less the offsets
    // A label larger than the window: negative offsets.
    view.zoom = 2.0;
    ruler.sync_scroll_position(&view);
    EXPECT_EQ(view.scroll_position, CPoint(5000 + 600, 5000 + 200));
    EXPECT_EQ(ruler.sync_scroll_position(nullptr), 1);
}

TEST_F(ZoomFixture, RulerRecordsAndHidingBelowATenth) {
    CCtrlRuler ruler;
    ruler.update_ruler(&view, 2, {10, 20}, {0, 0}); // no child frame yet: nothing
    RecordingFrame frame;
    view.frame = &frame;
    view.zoom = 0.25;
    view.canvas_size = CSize(5000, 8000);
    ruler.update_ruler(&view, 2, {10, 20}, {0, 0});
    ruler.update_ruler(&view, 1, {10, 20}, {0, 0});
    ASSERT_EQ(frame.records.size(), 2u);
    EXPECT_EQ(frame.records[0].ruler, 2);
    EXPECT_EQ(frame.records[1].ruler, 1);
    EXPECT_EQ(frame.records[0].scroll, CPoint(10, 20));
    EXPECT_EQ(frame.records[0].canvas_size, CPoint(5000, 8000));
    EXPECT_EQ(frame.records[0].zoom, 0.25);
    EXPECT_TRUE(frame.shows.empty());
    EXPECT_EQ(view.rulers_shown, 1);
    view.zoom = 0.09;
    ruler.update_ruler(&view, 2, {0, 0}, {0, 0});
    EXPECT_EQ(frame.shows, std::vector<int>{0});
    EXPECT_EQ(view.rulers_shown, 0);
    EXPECT_EQ(frame.records.size(), 3u);
    int margin = 0;
    EXPECT_EQ(ruler.get_margin(&view, &margin), 0);
    EXPECT_EQ(margin, 225);
}
