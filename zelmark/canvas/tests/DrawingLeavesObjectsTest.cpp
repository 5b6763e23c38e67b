// Drawing reads the label's objects and writes only the device: the label file written after the
// label was painted at several zooms, with and without its selection, printed and exported is the
// file written before.
#include <gtest/gtest.h>

#include "zelmark/canvas/tests/CanvasTestSupport.h"
#include "zelmark/model/CPrint_ControlInfo.h"
#include "zelmark/model/CText.h"

using namespace zelmark;
using canvastest::Board;
using canvastest::Environment;

namespace {

// Where two label files first differ, for the failure message; empty when they are equal.
std::string first_difference(const std::string& a, const std::string& b) {
    if (a == b) return {};
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    return "at byte " + std::to_string(i) + " of " + std::to_string(a.size()) + "/" + std::to_string(b.size());
}

// Paints the board at each zoom with everything selected and nothing selected, then prints the
// label at 203 dpi and renders it for the picture export at 300 dpi.
void draw_every_way(Board& b) {
    for (double zoom : {1.0, 2.0, 0.5, 1.0}) {
        b.view.zoom = zoom;
        b.canvas.set_zoom(zoom);
        b.paint();
        b.canvas.select_all(&b.dc, &b.view);
        b.paint();
        b.canvas.deselect_all(&b.dc, &b.view);
    }
    b.view.zoom = 1.0;
    b.canvas.set_zoom(1.0);
    QImage page(900, 1300, QImage::Format_RGB32);
    page.fill(0xFFFFFFFF);
    platform::CDC dc;
    dc.AttachImage(&page, 203);
    CPrint_ControlInfo info;
    b.canvas.print_objects(&b.view, &dc, &info, 2500, 2500, 203, nullptr, nullptr);
    dc.DeleteDC();
    dc.AttachImage(&page, 300);
    b.canvas.render_all_objects(&b.view, &dc, 2500, 2500, 300);
    dc.DeleteDC();
}

} // namespace

TEST(DrawingLeavesObjects, SavedBytesOfShapesTextsAndPictures) {
    Environment env;
    Board b(env);
    ASSERT_NE(b.make("line", 2560, 2560, 2900, 2640), nullptr);
    ASSERT_NE(b.make("rect", 2960, 2560, 3200, 2700), nullptr);
    ASSERT_NE(b.make("ellipse", 2560, 2760, 2800, 2900), nullptr);
    auto* text = dynamic_cast<CText*>(b.make("text", 3000, 2800, 0, 0));
    ASSERT_NE(text, nullptr);
    ASSERT_NE(b.make("image", 2600, 3000, 0, 0), nullptr);
    // A text turned by a quarter: its escapement is written as drawing would make it.
    b.canvas.select_all(&b.dc, &b.view);
    b.canvas.rotate_right(&b.dc);
    b.canvas.deselect_all(&b.dc, &b.view);
    const std::string before = b.save();
    draw_every_way(b);
    EXPECT_EQ(first_difference(b.save(), before), "");
}

TEST(DrawingLeavesObjects, SavedBytesOfBarcodes) {
    Environment env;
    Board b(env);
    // Code 128, EAN-13, QR Code and POSTNET: linear, guarded, 2-D and postal drawing.
    ASSERT_NE(b.make_barcode(5, 2600, 2600, "DRAW128"), nullptr);
    ASSERT_NE(b.make_barcode(8, 2600, 3000, "590123412345"), nullptr);
    ASSERT_NE(b.make_barcode(17, 3200, 2600, "DRAWN QR"), nullptr);
    ASSERT_NE(b.make_barcode(22, 3200, 3200, "12345"), nullptr);
    b.paint();
    const std::string before = b.save();
    draw_every_way(b);
    EXPECT_EQ(first_difference(b.save(), before), "");
}
