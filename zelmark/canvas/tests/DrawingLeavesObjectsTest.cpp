// Drawing reads the label's objects and writes only the device: the label file written after the
// label was painted at several zooms, with and without its selection, printed and rendered for
// the picture export (which previews) is the file written before.
#include <gtest/gtest.h>

#include "zelmark/canvas/tests/CanvasTestSupport.h"
#include "zelmark/model/CPrint_ControlInfo.h"
#include "zelmark/model/CText.h"
#include "zelmark/model/Symbologies.h"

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

TEST(DrawingLeavesObjects, SavedBytesOfBarcodesOfALabelFile) {
    Environment env;
    const std::string path = (env.home / "barcodes.sav").string();
    {
        Board maker(env);
        // Linear, guarded, bearer-barred, 2-D, hexagonal and postal drawing.
        const struct {
            int symbology, x, y;
            const char* data;
        } made[] = {
            {symbology::kCode39, 2600, 2600, "DRAW39"},      {symbology::kCode128, 2600, 2800, "DRAW128"},
            {symbology::kEAN13, 2600, 3000, "590123412345"}, {symbology::kI2of5, 2600, 3200, "12345670"},
            {symbology::kQrCode, 3300, 2600, "DRAWN QR"},    {symbology::kDataMatrix, 3300, 2900, "DRAWN DM"},
            {symbology::kPdf417, 3300, 3200, "PDF 417"},     {symbology::kMaxiCode, 3800, 2600, "MAXI"},
            {symbology::kPostNet, 3800, 3200, "12345"},
        };
        for (const auto& m : made) ASSERT_NE(maker.make_barcode(m.symbology, m.x, m.y, m.data), nullptr) << m.symbology;
        maker.paint();
        ASSERT_TRUE(maker.doc.OnSaveDocument(path));
    }
    Board b(env);
    ASSERT_TRUE(b.doc.OnOpenDocument(path));
    ASSERT_EQ(b.doc.barcode_array.get_count(), 9);
    // Selecting a barcode records where a move of it starts, which the file holds: the label is
    // selected once before its bytes are taken.
    b.canvas.select_all(&b.dc, &b.view);
    b.canvas.deselect_all(&b.dc, &b.view);
    b.paint();
    const std::string before = b.save();
    draw_every_way(b);
    EXPECT_EQ(first_difference(b.save(), before), "");
    for (const auto& m : env.messages.messages) ADD_FAILURE() << m.caption << ": " << m.text;
}
