// Drawing reads the label's objects and writes only the device: the label file written after the
// label was painted at several zooms, with and without its selection, printed and rendered for
// the picture export (which previews) is the file written before.
#include <gtest/gtest.h>

#include "tests/common/CanvasTestSupport.h"
#include "zelmark/barcode/CBarcodeBase.h"
#include "zelmark/barcode/CBarcode_UPCA.h"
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

// Paints the board at `zoom` with nothing selected, everything selected and nothing again.
void paint_at(Board& b, double zoom) {
    b.view.zoom = zoom;
    b.canvas.set_zoom(zoom);
    b.paint();
    b.canvas.select_all(&b.dc, &b.view);
    b.paint();
    b.canvas.deselect_all(&b.dc, &b.view);
    b.paint();
}

// The stored record of one object.
std::string object_bytes(CDrawBase& o) {
    platform::CArchive ar(platform::CArchive::store);
    o.Serialize(ar);
    return ar.GetBuffer();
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

// Every symbology with its readable text shown and moved off the bars, painted at 2 and at 0.5
// (selected and not) and saved there without a painting at 1 in between: the stored measures are
// those of the objects' own scale, not the zoom's.
TEST(DrawingLeavesObjects, SavedBytesOfBarcodesPaintedAtAnotherZoom) {
    Environment env;
    Board b(env);
    const struct {
        int symbology;
        const char* data;
    } made[] = {
        {symbology::kAP4SCC, "3945678901"},   {symbology::kCodabar, "A12345B"},  {symbology::kCode39Ascii, "Draw+39"},
        {symbology::kCode39, "DRAW39"},       {symbology::kCode93, "DRAW93"},    {symbology::kCode128, "Draw128"},
        {symbology::kDataMatrix, "DRAWN DM"}, {symbology::kEAN8, "9638507"},     {symbology::kEAN13, "590123412345"},
        {symbology::kAddon2, "12"},           {symbology::kAddon5, "52495"},     {symbology::kI2of5, "12345670"},
        {symbology::kJP4SCC, "15400233"},     {symbology::kKIX4SCC, "2500GG30"}, {symbology::kMicroQr, "MQR1"},
        {symbology::kMSI, "123456"},          {symbology::kPdf417, "PDF 417"},   {symbology::kQrCode, "DRAWN QR"},
        {symbology::kRM4SCC, "LU17 8RT"},     {symbology::kTelepen, "Telepen"},  {symbology::kUPCA, "03600029145"},
        {symbology::kUPCE, "0123456"},        {symbology::kPostNet, "12345"},    {symbology::kMaxiCode, "MAXI"},
    };
    std::vector<CBarcodeBase*> barcodes;
    for (std::size_t i = 0; i < std::size(made); ++i) {
        const int x = 2600 + static_cast<int>(i % 4) * 700, y = 2600 + static_cast<int>(i / 4) * 450;
        auto* o = dynamic_cast<CBarcodeBase*>(b.make_barcode(made[i].symbology, x, y, made[i].data));
        ASSERT_NE(o, nullptr) << made[i].symbology;
        o->readable_hidden = 0;
        o->readable_h_offset_mm = 0.7, o->readable_v_offset_mm = 1.3;
        // The add-ons, members of their main symbol, are laid out with it.
        if (auto* upc = dynamic_cast<CBarcode_UPCA*>(o))
            upc->addon_kind = made[i].symbology == symbology::kUPCA ? CBarcode_UPCA::kAddon2 : CBarcode_UPCA::kAddon5;
        barcodes.push_back(o);
    }
    paint_at(b, 1.0);
    for (double zoom : {2.0, 0.5}) {
        std::vector<std::string> before;
        for (auto* o : barcodes) before.push_back(object_bytes(*o));
        const std::string label = b.save();
        paint_at(b, zoom);
        for (std::size_t i = 0; i < barcodes.size(); ++i)
            EXPECT_EQ(first_difference(object_bytes(*barcodes[i]), before[i]), "")
                << "symbology " << barcodes[i]->type_index << " at zoom " << zoom;
        EXPECT_EQ(first_difference(b.save(), label), "") << "at zoom " << zoom;
    }
    for (const auto& m : env.messages.messages) ADD_FAILURE() << m.caption << ": " << m.text;
}
