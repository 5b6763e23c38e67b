// The symbologies that lay out into values: the label renderer draws a barcode from the const
// object and a value, leaving the object as it was, and its drawing is the view's, whose drawing
// in place leaves the same value in the object (the linear symbologies' readable line and its
// measures with it).
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <sstream>

#include "platform/archive/Archive.h"
#include "tests/common/ControllerTestSupport.h"
#include "tests/common/LayoutDescription.h"
#include "zelmark/barcode/CBarcode_I2of5.h"
#include "zelmark/barcode/CBarcode_UPCA.h"
#include "zelmark/barcode_controllers/CSymbologyControllers.h"
#include "zelmark/model/CClassFactory.h"
#include "zelmark/model/CDrawContext.h"
#include "zelmark/model/Symbologies.h"
#include "zelmark/render/CBarcodePainter.h"
#include "zelmark/render/CLabelRender.h"

using namespace zelmark;
using ctrltest::Canvas;

namespace {

std::string stored_bytes(platform::CObject& o) {
    platform::CArchive ar(platform::CArchive::store);
    o.Serialize(ar);
    return ar.GetBuffer();
}

} // namespace

TEST(LayoutValues, TheRendererDrawsFromAValueAsTheViewDrawsInPlace) {
    struct Case {
        int type;
        std::string data;
        int valid;
        // The reader of the rendered symbol, for the symbologies it reads from a view drawing.
        std::optional<ZXing::BarcodeFormat> format = std::nullopt;
        ctrltest::DecodeOptions options = {};
        // Options of the symbology set on the new object.
        void (*setup)(CBarcodeBase&) = nullptr;
        // What the reader reads when it is not the data (check digits).
        std::string read = {};
    };

    // Each symbology with data it encodes and data it cannot (too long, or a MaxiCode field with a
    // double quote): the second draws the invalid mark over the symbol it had.
    const Case cases[] = {
        {symbology::kQrCode, "LAYOUT 42", 1},
        {symbology::kQrCode, std::string(8000, 'A'), 0},
        {symbology::kMicroQr, "12345", 1},
        {symbology::kMicroQr, std::string(200, 'A'), 0},
        {symbology::kDataMatrix, "LAYOUT 42", 1},
        {symbology::kDataMatrix, std::string(4000, 'A'), 0},
        {symbology::kPdf417, "LAYOUT 42", 1},
        {symbology::kPdf417, std::string(5000, '\x7f'), 0},
        {symbology::kMaxiCode, "123456789", 1},
        {symbology::kMaxiCode, "12\"34", 0},
        {symbology::kCode128, "LAYOUT 42", 1, ZXing::BarcodeFormat::Code128},
        {symbology::kCode93, "LAYOUT-42", 1, ZXing::BarcodeFormat::Code93},
        {symbology::kMSI, "123456", 1},
        {symbology::kCode39, "CODE39-12", 1, ZXing::BarcodeFormat::Code39},
        {symbology::kCode39Ascii, "Full ascii a+b!", 1, ZXing::BarcodeFormat::Code39, {true, false, false}},
        {symbology::kCodabar, "1234-56:78", 1, ZXing::BarcodeFormat::Codabar},
        {symbology::kTelepen, "12345", 1},
        {symbology::kPostNet, "12345", 1},
        {symbology::kRM4SCC, "LE28HS9Z", 1},
        {symbology::kKIX4SCC, "2500GG30250", 1},
        {symbology::kAP4SCC, "5912345678", 1},
        {symbology::kJP4SCC, "15400233-16-4-205", 1},
        {symbology::kI2of5, "12345670", 1, ZXing::BarcodeFormat::ITF},
        {symbology::kI2of5,
         "1234567895",
         1,
         ZXing::BarcodeFormat::ITF,
         {false, false, true},
         [](CBarcodeBase& b) {
             auto& o = static_cast<CBarcode_I2of5&>(b);
             o.check_digit_on = 1, o.readable_option1 = 1, o.bearer_style = CBarcode_I2of5::kBearerBars;
             o.bearer_width = 6, o.bearer_margin = 4;
             o.data_sources.set_value_at(0, "123456789");
         }},
        {symbology::kEAN13, "400638133393", 1, ZXing::BarcodeFormat::EAN13, {}, nullptr, "4006381333931"},
        {symbology::kEAN13,
         "40063813339352495",
         1,
         ZXing::BarcodeFormat::EAN13,
         {false, false, false, true},
         [](CBarcodeBase& b) { static_cast<CBarcode_UPCA&>(b).addon_kind = CBarcode_UPCA::kAddon5; },
         "4006381333931 52495"},
        // A 2-digit add-on beside the lengthened guards, the text above the bars, the check digit
        // hidden, turned.
        {symbology::kEAN13,
         "40063813339312",
         1,
         std::nullopt,
         {},
         [](CBarcodeBase& b) {
             auto& o = static_cast<CBarcode_UPCA&>(b);
             o.addon_kind = CBarcode_UPCA::kAddon2, o.addon_layout = 2;
             o.readable_position = CBarcodeBase::kAbove, o.readable_option1 = 1, o.rotation_degrees = 90;
         }},
        {symbology::kEAN8, "9638507", 1, ZXing::BarcodeFormat::EAN8, {}, nullptr, "96385074"},
        {symbology::kUPCA, "03600029145", 1, ZXing::BarcodeFormat::UPCA, {}, nullptr, "036000291452"},
        {symbology::kUPCA,
         "0360002914512",
         1,
         std::nullopt,
         {},
         [](CBarcodeBase& b) {
             auto& o = static_cast<CBarcode_UPCA&>(b);
             o.addon_kind = CBarcode_UPCA::kAddon2, o.addon_layout = 0, o.outer_digits_small = 1;
         }},
        {symbology::kUPCE, "0123456", 1, ZXing::BarcodeFormat::UPCE, {}, nullptr, "01234565"},
        {symbology::kAddon2, "12", 1},
        {symbology::kAddon5, "52495", 1},
    };
    // Every symbology draws from layout values alone.
    std::set<int> types;
    for (const Case& c : cases) types.insert(c.type);
    EXPECT_EQ(types.size(), static_cast<std::size_t>(symbology::kCount));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.data.substr(0, 12));
        std::unique_ptr<CCtrlBarcodeBase> controller = CSymbologyControllers::create(c.type);
        ASSERT_TRUE(controller);
        std::unique_ptr<CBarcodeBase> o = ctrltest::new_barcode(*controller, c.type, c.data);
        ASSERT_TRUE(o);
        if (c.setup) c.setup(*o);
        const std::string bytes = stored_bytes(*o);
        const std::string own = ctrltest::describe_layout(o->layout);

        Canvas rendered(700, 700);
        CLabelRender render(&CSymbologyControllers::drawer);
        EXPECT_EQ(render.render_object(CDrawContext::at(&rendered.dc, 1.0), *o, CLabelRender::Use::picture), 0);
        EXPECT_EQ(stored_bytes(*o), bytes);
        EXPECT_EQ(ctrltest::describe_layout(o->layout), own);

        // The value of a drawing from the object's own, as the renderer works it out.
        CBarcodeLayout value = o->layout;
        Canvas scratch(700, 700);
        CBarcodePainter measuring(&scratch.dc);
        controller->draw_laid_out_with(measuring, *o, value, 1.0);

        Canvas in_place(700, 700);
        controller->draw_barcode(&in_place.dc, o.get(), 1.0);
        EXPECT_TRUE(rendered.image == in_place.image);
        EXPECT_EQ(ctrltest::describe_layout(o->layout), ctrltest::describe_layout(value));
        EXPECT_EQ(value.valid, c.valid) << value.error_text;
        if (c.format) {
            EXPECT_EQ(ctrltest::decode(rendered.image, *c.format, c.options), c.read.empty() ? c.data : c.read);
        }
    }
}

TEST(LayoutValues, PrintingLeavesTheObjectAndKeepsOneValueEachDrawing) {
    // A symbol printed at 300 dpi twice through one renderer and once through the controller's
    // print drawing: the same dots each time, the object untouched.
    struct Case {
        int type;
        ZXing::BarcodeFormat format;
        std::string data;
        // What the reader reads when it is not the data, and the object's add-on.
        std::string read = {};
        int addon = CBarcode_UPCA::kNoAddon;
    };
    const Case cases[] = {
        {symbology::kQrCode, ZXing::BarcodeFormat::QRCode, "PRINTED"},
        {symbology::kCode128, ZXing::BarcodeFormat::Code128, "PRINTED"},
        {symbology::kI2of5, ZXing::BarcodeFormat::ITF, "30012345"},
        {symbology::kEAN13, ZXing::BarcodeFormat::EAN13, "4006381333931"},
        {symbology::kEAN13, ZXing::BarcodeFormat::EAN13, "40063813339352495", "4006381333931 52495",
         CBarcode_UPCA::kAddon5},
        {symbology::kEAN8, ZXing::BarcodeFormat::EAN8, "96385074"},
        {symbology::kUPCA, ZXing::BarcodeFormat::UPCA, "036000291452"},
        {symbology::kUPCE, ZXing::BarcodeFormat::UPCE, "01234565"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        std::unique_ptr<CCtrlBarcodeBase> controller = CSymbologyControllers::create(c.type);
        std::unique_ptr<CBarcodeBase> o = ctrltest::new_barcode(*controller, c.type, c.data);
        if (c.addon != CBarcode_UPCA::kNoAddon) static_cast<CBarcode_UPCA&>(*o).addon_kind = c.addon;
        o->selected = 1;
        const std::string bytes = stored_bytes(*o);
        CLabelRender render(&CSymbologyControllers::drawer);
        Canvas first(800, 400), second(800, 400), direct(800, 400);
        const platform::CPoint origin(20, 10);
        EXPECT_EQ(render.render_object(CDrawContext::device(&first.dc, 1.0, origin, 300), *o, CLabelRender::Use::print),
                  0);
        EXPECT_EQ(
            render.render_object(CDrawContext::device(&second.dc, 1.0, origin, 300), *o, CLabelRender::Use::print), 0);
        EXPECT_EQ(controller->draw_object_print(&direct.dc, o.get(), origin, 1.0, 300, nullptr, nullptr), 0);
        EXPECT_TRUE(first.image == second.image);
        EXPECT_TRUE(first.image == direct.image);
        EXPECT_EQ(stored_bytes(*o), bytes);
        EXPECT_EQ(o->selected, 1);
        // Something was printed, and no handle marks with it.
        EXPECT_EQ(ctrltest::decode(first.image, c.format, {false, false, false, c.addon != CBarcode_UPCA::kNoAddon}),
                  c.read.empty() ? c.data : c.read);
    }
}

TEST(LayoutValues, APrintStartsFromWhatACopyOfTheObjectCarries) {
    // A symbol the view laid out, whose data then cannot be encoded, prints its invalid mark as one
    // never laid out does: the view's module sizes and box stay the view's.
    std::unique_ptr<CCtrlBarcodeBase> controller = CSymbologyControllers::create(symbology::kQrCode);
    std::unique_ptr<CBarcodeBase> viewed = ctrltest::new_barcode(*controller, symbology::kQrCode, "VIEWED");
    Canvas view(400, 400);
    controller->draw_barcode(&view.dc, viewed.get(), 2.0);
    ASSERT_GT(viewed->layout.measures.extra[0], 10);
    const std::string too_long(8000, 'A');
    viewed->data_sources.set_value_at(0, too_long);
    std::unique_ptr<CBarcodeBase> fresh = ctrltest::new_barcode(*controller, symbology::kQrCode, too_long);
    Canvas a(400, 400), b(400, 400);
    CLabelRender render(&CSymbologyControllers::drawer);
    EXPECT_EQ(render.render_object(CDrawContext::device(&a.dc, 1.0, {}, 300), *viewed, CLabelRender::Use::print), 0);
    EXPECT_EQ(render.render_object(CDrawContext::device(&b.dc, 1.0, {}, 300), *fresh, CLabelRender::Use::print), 0);
    EXPECT_TRUE(a.image == b.image);
}
