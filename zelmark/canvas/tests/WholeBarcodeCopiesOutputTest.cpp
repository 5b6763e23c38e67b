// The barcode controller's paste, copy-drag, drops, position-page conversions, print output read
// back by ZXing, and the readable-text font commands of the text toolbar.
#include <gtest/gtest.h>

#include "BarcodeControllerFixture.h"
#include "tests/common/ControllerTestSupport.h"
#include "zelmark/barcode_controllers/CSymbologyControllers.h"
#include "zelmark/model/CFontPropertyData.h"
#include "zelmark/services/CBarcodeServices.h"

using namespace zelmark;
using bcfixture::Env;
using bcfixture::Label;
using platform::CPoint;
using platform::CRect;
using ZXing::BarcodeFormat;

namespace {

// Counts every pixel that isn't pure white, so grey pixels at smoothed edges count too. It relies
// on the image having been filled with white first.
int ink_of(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) != 0xFFFFFFFF;
    return n;
}

// Lends the label an image to draw on for as long as the object lives. It keeps a reference to the
// label, so the label has to outlive it.
struct Drawn {
    explicit Drawn(Label& l, int w = 1200, int h = 800) : label(l), image(w, h, QImage::Format_RGB32) {
        image.fill(0xFFFFFFFF);
        label.dc.DeleteDC();
        label.dc.AttachImage(&image);
    }
    // The body runs before the image member is destroyed, so the DC has let go of the pixels by
    // the time they are freed. The label is left with a compatible DC for further drawing.
    ~Drawn() {
        label.dc.DeleteDC();
        label.dc.CreateCompatibleDC(nullptr);
    }
    // The DC is detached while the pixels are read and attached again afterwards, so drawing can
    // go on and be counted once more on the same image.
    int ink() {
        label.dc.DeleteDC();
        const int n = ink_of(image);
        label.dc.AttachImage(&image);
        return n;
    }
    Label& label;
    QImage image;
};

// The drawn area with a light margin round it, read by ZXing.
std::string read_printed(const QImage& image, BarcodeFormat format, ctrltest::DecodeOptions options) {
    // The bounds start inside out, so the first dark pixel sets all four. If there is none, right
    // stays at -1, which is what the test below looks for.
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    // The same text that decode gives for an image without a symbol, so callers compare both cases
    // alike.
    if (right < 0) return "<none>";
    const int margin = 40;
    // The cut reaches 40 pixels past the symbol on each side. QImage::copy fills whatever lies
    // beyond the image with zero, which is black in 32-bit RGB, so a symbol has to be printed at
    // least that far from the canvas edge to keep its light margin.
    return ctrltest::decode(
        image.copy(left - margin, top - margin, right - left + 1 + 2 * margin, bottom - top + 1 + 2 * margin), format,
        options);
}

} // namespace

TEST(BarcodeCopies, PasteTwiceGivesFreshUnselectedDrawnBarcodes) {
    Env env;
    Label l(env);
    CBarcodeBase* a = l.click(5, CPoint(200, 200), "PASTE-A");
    CBarcodeBase* b = l.click(17, CPoint(600, 200), "PASTE-B");
    l.select(a);
    l.select(b);
    l.barcodes.copy_to_clipboard();
    l.barcodes.clear_selection();
    // Drops the entries made by the two clicks, so that the counts below cover the pastes alone.
    env.tree.calls.clear();
    Drawn drawn(l);
    // Both pastes write into this one step, which is why a single undo at the end takes back all
    // four barcodes.
    CCommand* step = l.undo().record();
    l.barcodes.paste_clipboard(step, 10, 10, 1.0, &l.view, &l.dc);
    l.barcodes.paste_clipboard(step, 20, 20, 1.0, &l.view, &l.dc);
    EXPECT_GT(drawn.ink(), 1000);
    const auto& list = l.doc.barcode_array.list;
    // Two originals and two copies from each of two pastes. The checks below start at index 2 to
    // pass over the originals.
    ASSERT_EQ(list.size(), 6u);
    std::vector<int> ids;
    for (std::size_t i = 2; i < 6; ++i) {
        auto* o = dynamic_cast<CBarcodeBase*>(list[i].get());
        EXPECT_EQ(o->selected, 0);
        EXPECT_EQ(o->name, "Barcode" + std::to_string(o->get_id()));
        // Each paste keeps the clipboard order, so the types alternate: indices 2 and 4 hold
        // copies of the first barcode, 3 and 5 copies of the second.
        EXPECT_EQ(o->type_index, i % 2 == 0 ? 5 : 17);
        EXPECT_EQ(std::count(env.tree.calls.begin(), env.tree.calls.end(), "add 5 " + o->name), 1);
        ids.push_back(o->get_id());
    }
    // unique removes only neighbouring duplicates, so the ids are sorted first. If it returns the
    // old end, no id occurred twice.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end());
    EXPECT_EQ(std::find(ids.begin(), ids.end(), a->get_id()), ids.end());
    EXPECT_EQ(list[2]->get_type(), CDrawBase::kBarcode);
    // Index 4 is the first barcode of the second paste: 200 + 20 = 220. The offset applies to the
    // copied place and doesn't add to the 10 of the paste before it, which would give 230.
    EXPECT_EQ(dynamic_cast<CBarcodeBase*>(list[4].get())->layout.origin.x, 220);
    EXPECT_EQ(step->after_objects.size(), 4u);
    // A paste has no earlier state to go back to, so the step holds a before entry marked deleted
    // for each new barcode. Undo then hides them.
    EXPECT_EQ(step->before_objects.size(), 4u);
    EXPECT_EQ(step->before_objects.front()->deleted, 1);
    EXPECT_EQ(l.barcodes.clipboard.size(), 2u);
    // Undone, the pastes are gone again.
    l.undo().undo(&l.dc, &l.view);
    // Undo marks the barcodes deleted and leaves them in the list, so the indices used above still
    // hold.
    for (std::size_t i = 2; i < 6; ++i) EXPECT_EQ(list[i]->deleted, 1);
}

// Unlike a paste, a copy drag moves the selection on to the copies. Three different symbologies
// are used so that a copy in the wrong position shows up by its type and its text.
TEST(BarcodeCopies, CopyDragLeavesTheCopiesSelectedInSnapshotOrder) {
    Env env;
    Label l(env);
    CBarcodeBase* originals[] = {l.click(3, CPoint(100, 100), "ONE"), l.click(6, CPoint(500, 100), "TWO"),
                                 l.click(8, CPoint(100, 600), "400638133393")};
    for (CBarcodeBase* o : originals) l.select(o);
    // The snapshot is taken before the duplication, and its order is the one in which the copies
    // must come out.
    l.barcodes.snapshot_selection();
    CCommand* step = l.undo().record();
    l.barcodes.duplicate_selection(step, 30, 40, 1.0, &l.view, &l.dc);
    ASSERT_EQ(l.barcodes.selection.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        auto* copy = dynamic_cast<CBarcodeBase*>(l.barcodes.selection[i]);
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, originals[i]);
        EXPECT_EQ(originals[i]->selected, 0);
        EXPECT_EQ(copy->selected, 1);
        EXPECT_EQ(copy->type_index, originals[i]->type_index);
        EXPECT_EQ(copy->data_sources.get_text(), originals[i]->data_sources.get_text());
        EXPECT_EQ(copy->layout.origin, CPoint(originals[i]->layout.origin.x + 30, originals[i]->layout.origin.y + 40));
        // The saved origin must match the live one, so that a move or a turn of the copy starts
        // from where it was dropped.
        EXPECT_EQ(copy->saved_origin, copy->layout.origin);
    }
    EXPECT_EQ(step->after_objects.size(), 3u);
}

TEST(BarcodeCopies, DropMakesOneBarcodeFromThePrototype) {
    Env env;
    CBarcodeControllerServices controllers;
    // The label is built on these controller services in place of the default ones. They are
    // declared before the label, so they are destroyed after it.
    Label l(env, {env.shell, env.editing, controllers, env.tree});
    auto* prototype = dynamic_cast<CBarcodeBase*>(l.doc.prototype_barcode.get());
    ASSERT_NE(prototype, nullptr);
    EXPECT_EQ(prototype->type_index, 3);
    EXPECT_EQ(prototype->data_sources.get_count(), 1);
    // A marker value on the prototype. Finding 7 on the dropped barcode later proves that it was
    // copied from the prototype and not made afresh.
    prototype->max_module_multiple = 7;
    {
        // The inner block ends the loan of the image, so the label has its own DC again before the
        // real drop.
        Drawn drawn(l);
        l.barcodes.preview_drop(&l.dc, &l.view, CPoint(300, 300));
        EXPECT_GT(drawn.ink(), 500);
    }
    // The preview painted something but must leave neither a barcode in the document nor a step to
    // undo.
    EXPECT_TRUE(l.doc.barcode_array.list.empty());
    EXPECT_FALSE(l.undo().can_undo());

    l.barcodes.set_zoom(2.0);
    l.barcodes.insert_at_point(&l.view, CPoint(500, 400));
    ASSERT_EQ(l.doc.barcode_array.list.size(), 1u);
    auto* o = dynamic_cast<CBarcodeBase*>(l.doc.barcode_array.list.front().get());
    EXPECT_EQ(o->type_index, 3);
    EXPECT_EQ(o->name, "Barcode" + std::to_string(o->get_id()));
    // The drop point is already in units of the current zoom, so it is stored as it comes,
    // together with the scale 2.0 that it belongs to.
    EXPECT_EQ(o->layout.origin, CPoint(500, 400));
    EXPECT_DOUBLE_EQ(o->reference_scale, 2.0);
    EXPECT_EQ(o->max_module_multiple, 7);
    EXPECT_DOUBLE_EQ(o->min_module_width_mm, prototype->min_module_width_mm);
    EXPECT_EQ(o->selected, 0);
    EXPECT_EQ(o->rotation_center_mode, 1);
    // Nothing was recorded by the test itself, so the drop makes its own undo step, holding the
    // one new barcode.
    ASSERT_EQ(l.undo().undo_list.size(), 1u);
    EXPECT_EQ(l.undo().undo_list.front()->after_objects.size(), 1u);
    EXPECT_EQ(env.tree.calls.back(), "add 5 " + o->name);
    l.undo().undo(&l.dc, &l.view);
    EXPECT_EQ(o->deleted, 1);
}

TEST(BarcodeCopies, PositionPageConversions) {
    Env env;
    Label l(env);
    CBarcodeBase* linear = l.click(5, CPoint(300, 500), "POS");
    CBarcodeBase* qr = l.click(17, CPoint(300, 500));
    // Drawing works out the symbol's size, which the expected origins below are built from.
    l.barcodes.draw_barcode_object(&l.dc, &l.view, 1.0, 0, 0, CRect(), 0, qr);
    l.barcodes.set_zoom(2.0);
    EXPECT_EQ(l.barcodes.calc_label_position(linear, CPoint(100, 100)), 0);
    // The origin is brought to zoom 2, the label's corner is subtracted and the result is brought
    // back to scale 1: (300 * 2 - 100) / 2 = 250 and (500 * 2 - 100) / 2 = 450.
    EXPECT_EQ(linear->second_reference_point, CPoint(250, 450));
    // The way back: (250 * 2 + 100) / 2 = 300 and (450 * 2 + 100) / 2 = 500, so the two
    // conversions undo each other.
    l.barcodes.set_center(linear, CPoint(100, 100), CPoint(250, 450));
    EXPECT_EQ(linear->layout.origin, CPoint(300, 500));
    EXPECT_EQ(l.barcodes.calc_label_position(nullptr, CPoint()), 1);

    // With a width of 0 the expected origins at 90 and 180 degrees would lose their shift, and the
    // loop could pass without showing anything.
    ASSERT_GT(qr->layout.measures.symbol_width, 0);
    for (int rotation : {0, 90, 180, 270}) {
        qr->rotation_degrees = linear->rotation_degrees = rotation;
        l.barcodes.set_center(qr, CPoint(100, 100), CPoint(250, 450));
        l.barcodes.set_center(linear, CPoint(100, 100), CPoint(250, 450));
        // The QR origin is the top left of the turned symbol, so it moves away from the given
        // point: up by the width at 90 degrees, left and up by width and height at 180, left by
        // the height at 270. The linear barcode keeps the point itself at every rotation.
        const CPoint expected =
            rotation == 90    ? CPoint(300, 500 - qr->layout.measures.symbol_width)
            : rotation == 180 ? CPoint(300 - qr->layout.measures.symbol_width, 500 - qr->layout.measures.bar_height)
            : rotation == 270 ? CPoint(300 - qr->layout.measures.bar_height, 500)
                              : CPoint(300, 500);
        EXPECT_EQ(qr->layout.origin, expected) << rotation;
        EXPECT_EQ(linear->layout.origin, CPoint(300, 500)) << rotation;
    }
}

// Each symbology ZXing reads, created by a click and printed in printer dots through the barcode
// controller, reads back; the print record is set only during the drawing.
TEST(BarcodeOutput, PrintedSymbolsReadBack) {
    // Where the symbology adds digits, expected differs from data. For 400638133393 the weighted
    // sum is 20 + 3 * 23 = 89, so the check digit is 1. UPC-E comes back with both its leading 0
    // and its check digit.
    struct Case {
        int type;
        std::string data;
        BarcodeFormat format;
        std::string expected;
        ctrltest::DecodeOptions options = {};
    } cases[] = {
        {3, "CODE39 PRINT", BarcodeFormat::Code39, "CODE39 PRINT"},
        {2, "Full ascii!", BarcodeFormat::Code39, "Full ascii!", {true, false, false}},
        {4, "CODE93", BarcodeFormat::Code93, "CODE93"},
        {5, "Code 128 print", BarcodeFormat::Code128, "Code 128 print"},
        {1, "123456", BarcodeFormat::Codabar, "123456"},
        {11, "12345678", BarcodeFormat::ITF, "12345678"},
        {8, "400638133393", BarcodeFormat::EAN13, "4006381333931"},
        {7, "9638507", BarcodeFormat::EAN8, "96385074"},
        {20, "03600029145", BarcodeFormat::UPCA, "036000291452"},
        {21, "123456", BarcodeFormat::UPCE, "01234565"},
        {17, "QR printed", BarcodeFormat::QRCode, "QR printed"},
        {14, "MICRO1", BarcodeFormat::MicroQRCode, "MICRO1"},
        {6, "Data Matrix printed", BarcodeFormat::DataMatrix, "Data Matrix printed"},
        {16, "PDF417 printed", BarcodeFormat::PDF417, "PDF417 printed"},
    };
    for (int dpi : {203, 300}) {
        Env env(dpi);
        Label l(env);
        for (const Case& c : cases) {
            for (int rotation : {0, 90}) {
                // The barcode lies at 3000 and is printed with an origin of 2500, so it starts 500
                // units into the canvas on both axes.
                CBarcodeBase* o = l.click(c.type, CPoint(3000, 3000), c.data);
                ASSERT_NE(o, nullptr) << c.type;
                o->rotation_degrees = rotation;
                // The symbol near the middle, where the 2-D readers start looking.
                const int side = 2 * (500 * dpi / 254) + 300;
                ctrltest::Canvas canvas(side, side);
                const CLabelContext label{nullptr, &l.doc.database_set};
                // The answer 0 means that the drawing succeeded. Each rotation gets a fresh
                // barcode and a fresh canvas, so no symbol is read over the remains of another.
                EXPECT_EQ(l.barcodes.draw_object_print(&canvas.dc, o, CPoint(2500, 2500), 1.0, dpi, &label, nullptr),
                          0);
                const double dots = o->narrow_width_mm / (25.4 / dpi);
                EXPECT_NEAR(dots, std::round(dots), 0.01) << c.type; // thousandths of a millimetre
                EXPECT_EQ(read_printed(canvas.image, c.format, c.options), c.expected)
                    << "type " << c.type << " at " << dpi << " dpi, rotation " << rotation;
                // Every barcode of this loop is created at the same point, so the finished one is
                // marked deleted before the next is clicked there.
                o->set_deleted(1);
            }
        }
        for (const auto& m : env.messages.messages) ADD_FAILURE() << m.text;
    }
    // A barcode that is not printed draws nothing.
    Env env;
    Label l(env);
    CBarcodeBase* o = l.click(5, CPoint(2700, 2700), "NOT PRINTED");
    o->printable = 0;
    ctrltest::Canvas canvas(400, 400);
    const CLabelContext label{nullptr, &l.doc.database_set};
    l.barcodes.draw_object_print(&canvas.dc, o, CPoint(2500, 2500), 1.0, 203, &label, nullptr);
    EXPECT_EQ(ctrltest::decode(canvas.image, BarcodeFormat::Code128), "<none>");
    // Preview goes through the symbology controller too.
    o->printable = 1;
    ctrltest::Canvas preview(1400, 400);
    // The same barcode and origin as in the print that drew nothing. Only printable has changed,
    // so the text read back shows that the flag alone had held it back.
    EXPECT_EQ(l.barcodes.draw_object_preview(&preview.dc, o, CPoint(2500, 2500), 1.0, 203), 0);
    EXPECT_EQ(ctrltest::decode(preview.image, BarcodeFormat::Code128), "NOT PRINTED");
    int invalid = -1;
    // The return value isn't the verdict: it is 1 although no barcode is invalid. The answer comes
    // through the pointer, and invalid starts at -1 to show that it was written.
    EXPECT_EQ(l.barcodes.has_invalid_barcode(&l.view, &invalid), 1);
    EXPECT_EQ(invalid, 0);
    o->layout.valid = 0;
    l.barcodes.has_invalid_barcode(&l.view, &invalid);
    EXPECT_EQ(invalid, 1);
}

// The commands act on the linear barcodes of the selection and pass over the QR symbol, which
// stays selected throughout to show that it neither changes nor affects the common state.
TEST(BarcodeFonts, CommonStateAndCommands) {
    Env env;
    Label l(env);
    // Adds one face to the document's font list. set_face and set_size take the device flag, the
    // charset and the sizes from there, so the faces must be listed before any command runs.
    auto family = [&](const std::string& name, std::vector<int> sizes, int device, int charset) {
        auto f = std::make_unique<CFontPropertyData>();
        f->name = name;
        f->sizes = std::move(sizes);
        f->device = device;
        f->scripts = {"Western"};
        f->charsets = {charset};
        l.doc.font_list.push_back(std::move(f));
    };
    family("Sans", {10, 12}, 0, 0);
    family("Printer Face", {}, 1, 134);
    CBarcodeBase* bold = l.click(5, CPoint(100, 100), "A");
    CBarcodeBase* plain = l.click(8, CPoint(100, 500), "400638133393");
    CBarcodeBase* qr = l.click(17, CPoint(600, 100));
    for (CBarcodeBase* o : {bold, plain}) o->readable_font.face_name = "Sans", o->readable_font.size = 10;
    bold->readable_font.bold = 1;
    int w, i, u, r, s;
    std::string face;
    // Reads the whole state into the same locals again. It has to be called after every command,
    // or the checks would see the values from before it.
    auto state = [&] { l.barcodes.get_common_font_attributes(&w, &i, &u, &r, &s, &face); };

    l.select(qr);
    state();
    // With just a QR symbol selected there is no readable font to report, so every number is -1
    // and the face is empty.
    EXPECT_EQ(std::vector<int>({w, i, u, r, s}), std::vector<int>({-1, -1, -1, -1, -1}));
    EXPECT_EQ(face, "");
    int count = -1;
    EXPECT_EQ(l.barcodes.count_linear_selected(&count), 0);
    EXPECT_EQ(count, 0);

    l.select(bold);
    l.select(plain);
    state();
    // One of the two linear barcodes is bold and the other isn't, and the mixture is reported as
    // the normal weight 400. Once both are bold it becomes 700.
    EXPECT_EQ(w, 400);
    EXPECT_EQ(face, "Sans");
    EXPECT_EQ(s, 10);
    l.barcodes.count_linear_selected(&count);
    EXPECT_EQ(count, 2);
    l.barcodes.set_bold(1);
    state();
    EXPECT_EQ(w, 700);
    EXPECT_EQ(qr->readable_font.bold, 0); // 2-D symbols keep their font

    plain->readable_font.size = 12;
    plain->readable_font.face_name = "Other";
    state();
    // Special values stand for a selection that doesn't agree: "FFFFFF" for the face and 999999
    // for the size. They differ from the empty face and the -1 that mean no font at all.
    EXPECT_EQ(face, "FFFFFF");
    EXPECT_EQ(s, 999999);

    // A printer-resident face clears the styles of the linear barcodes; bold then passes it over.
    l.barcodes.set_italic(1);
    // Bold and italic are both on at this point, so the zeros checked below can come only from the
    // change of face.
    l.barcodes.set_face(&l.view, "Printer Face");
    EXPECT_EQ(bold->readable_font.face_name, "Printer Face");
    EXPECT_EQ(bold->readable_font.device_font, 1);
    EXPECT_EQ(bold->readable_font.bold, 0);
    EXPECT_EQ(bold->readable_font.italic, 0);
    // The charset given for the listed face, 134, ends up in this field.
    EXPECT_EQ(bold->readable_font.spare, 134);
    EXPECT_NE(qr->readable_font.face_name, "Printer Face");
    l.barcodes.set_bold(1);
    l.barcodes.set_reverse(1);
    l.barcodes.set_underline(1);
    EXPECT_EQ(bold->readable_font.bold, 0);
    EXPECT_EQ(bold->readable_font.white_on_black, 0);
    state();
    // The same answer as for the QR symbol alone: barcodes with a printer-resident face are left
    // out of the common state.
    EXPECT_EQ(w, -1); // no barcode with a screen face left
    l.barcodes.set_face(&l.view, "Sans");
    EXPECT_EQ(bold->readable_font.device_font, 0);
    l.barcodes.set_underline(1);
    // With a screen face back in place the style commands work again. The same call had been
    // passed over while the printer face was set.
    EXPECT_EQ(plain->readable_font.underline, 1);

    // Sizes: the nearest listed size, the earlier of two equally near ones.
    l.barcodes.set_size(&l.view, "11");
    // 11 is one away from both 10 and 12, and the earlier entry in the list wins.
    EXPECT_EQ(bold->readable_font.size, 10);
    l.barcodes.set_size(&l.view, "13");
    // 13 lies past the end of the list, so the nearest entry is the last one, 12.
    EXPECT_EQ(bold->readable_font.size, 12);
    EXPECT_EQ(plain->readable_font.size, 12);
}
