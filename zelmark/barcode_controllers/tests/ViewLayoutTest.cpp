// A controller draws every object of its symbology in the view through the one value it lays out
// in: each object ends with the layout and the picture it gets from a controller of its own,
// whatever the controller drew before (a failed encoding keeps the object's own previous symbol,
// never the last object's).
#include <gtest/gtest.h>

#include <sstream>

#include "tests/common/ControllerTestSupport.h"
#include "zelmark/barcode_controllers/CSymbologyControllers.h"
#include "zelmark/model/CClassFactory.h"
#include "zelmark/model/Symbologies.h"

using namespace zelmark;
using ctrltest::Canvas;

namespace {

std::string describe_value(const CBarcodeLayout& l) {
    std::ostringstream out;
    const CBarcodeMeasures& m = l.measures;
    out << l.data_text << '|' << l.encodable_text << '|' << l.valid << '|' << l.error_text << '|' << l.origin.x << ','
        << l.origin.y << '|' << m.symbol_width << 'x' << m.bar_height << ' ' << m.narrow_width << ' ' << m.text_width
        << ' ' << m.rotation_center.x << ',' << m.rotation_center.y << ' ' << m.extra[0] << ',' << m.extra[1] << '|'
        << l.columns << 'x' << l.rows << ' ' << l.fixed_columns << 'x' << l.fixed_rows << '|';
    for (int r = 0; r < l.matrix.rows(); ++r)
        for (int c = 0; c < l.matrix.columns(); ++c) out << int(l.matrix.at(r, c));
    for (const platform::CPoint& p : l.box_corners) out << ' ' << p.x << ',' << p.y;
    out << "|pdf417";
    for (int w : l.pdf417.codewords) out << ' ' << w;
    out << ' ' << l.pdf417.rows << ' ' << l.pdf417.columns << ' ' << l.pdf417.security_level << ' '
        << l.pdf417.total_codewords << "|code128 " << l.code128.code_sets << ' ' << l.code128.symbol_chars << "|maxi "
        << l.maxi.postal_code << ',' << l.maxi.country_code << ',' << l.maxi.service_class << ','
        << l.maxi.secondary_message << ' ' << l.maxi.point_count;
    for (std::size_t i = 0; i < l.maxi.xs.size() && i < l.maxi.ys.size(); ++i)
        out << ' ' << l.maxi.xs[i] << ',' << l.maxi.ys[i];
    return out.str();
}

std::unique_ptr<CBarcodeBase> new_object(CCtrlBarcodeBase& controller, int type, const std::string& data) {
    std::unique_ptr<CDrawBase> made = CClassFactory().create_object(CDrawBase::kBarcode, type);
    if (!dynamic_cast<CBarcodeBase*>(made.get())) return nullptr;
    std::unique_ptr<CBarcodeBase> o(static_cast<CBarcodeBase*>(made.release()));
    o->dot_size_mm = 0.125;
    controller.init_new_barcode(o.get(), nullptr, 40, 30, 1.0);
    o->data_sources.set_value_at(0, data);
    return o;
}

} // namespace

TEST(ViewLayouts, OneControllerDrawsEachObjectAsItsOwnWould) {
    struct Case {
        int type;
        std::string first;
        std::string second;
    };
    // A symbol, then another object of the symbology that encodes (smaller) or fails (a new
    // object then shows the sample symbol, or no symbol, under the invalid mark).
    const Case cases[] = {
        {symbology::kQrCode, std::string(300, 'Q'), std::string(8000, 'A')},
        {symbology::kQrCode, std::string(300, 'Q'), "QR"},
        {symbology::kMicroQr, "12345", std::string(200, 'A')},
        {symbology::kDataMatrix, std::string(200, 'D'), std::string(4000, 'A')},
        {symbology::kDataMatrix, std::string(200, 'D'), "DM"},
        {symbology::kPdf417, std::string(400, '7'), std::string(5000, '\x7f')},
        {symbology::kPdf417, std::string(400, '7'), "P"},
        {symbology::kMaxiCode, "123456789", "12\"34"},
        {symbology::kMaxiCode, "123456789", "98765"},
        {symbology::kCode128, "Code 128 0123456789", "C1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.second.substr(0, 12));
        std::unique_ptr<CCtrlBarcodeBase> shared = CSymbologyControllers::create(c.type);
        std::unique_ptr<CCtrlBarcodeBase> own = CSymbologyControllers::create(c.type);
        ASSERT_TRUE(shared && own);
        std::unique_ptr<CBarcodeBase> first = new_object(*shared, c.type, c.first);
        std::unique_ptr<CBarcodeBase> second = new_object(*shared, c.type, c.second);
        std::unique_ptr<CBarcodeBase> alone = new_object(*own, c.type, c.second);
        ASSERT_TRUE(first && second && alone);

        Canvas first_drawn(700, 700), second_drawn(700, 700), alone_drawn(700, 700);
        shared->draw_barcode(&first_drawn.dc, first.get(), 1.0);
        shared->draw_barcode(&second_drawn.dc, second.get(), 1.0);
        own->draw_barcode(&alone_drawn.dc, alone.get(), 1.0);
        EXPECT_EQ(describe_value(second->layout()), describe_value(alone->layout()));
        EXPECT_TRUE(second_drawn.image == alone_drawn.image);

        // The first again, after the second: as it was.
        const std::string first_layout = describe_value(first->layout());
        Canvas again(700, 700);
        shared->draw_barcode(&again.dc, first.get(), 1.0);
        EXPECT_EQ(describe_value(first->layout()), first_layout);
        EXPECT_TRUE(again.image == first_drawn.image);
    }
}

TEST(ViewLayouts, AValueTakesAnObjectsLayoutWhateverItHeld) {
    // A value holding every member of another layout, then assigned an object's: the object's
    // layout, as a new value takes it.
    const int types[] = {symbology::kQrCode,   symbology::kDataMatrix, symbology::kPdf417,
                         symbology::kMaxiCode, symbology::kCode128,    symbology::kCodabar};
    CBarcodeLayout held;
    held.data_text = held.encodable_text = held.error_text = "held";
    held.valid = 0;
    held.origin = platform::CPoint(7, 8);
    held.measures.symbol_width = held.measures.extra[0] = held.measures.extra[1] = 9;
    for (platform::CPoint& p : held.box_corners) p = platform::CPoint(3, 4);
    held.matrix.reset(5, 5);
    held.matrix.set(1, 1, true);
    held.columns = held.rows = held.fixed_columns = held.fixed_rows = 5;
    held.pdf417 = {{1, 2, 3}, 4, 5, 6, 7};
    held.code128 = {"held", 8};
    held.maxi = {"1", "2", "3", "4", {5, 6}, {7, 8}, 2};
    for (int type : types) {
        SCOPED_TRACE(type);
        std::unique_ptr<CCtrlBarcodeBase> controller = CSymbologyControllers::create(type);
        ASSERT_TRUE(controller);
        std::unique_ptr<CBarcodeBase> o = new_object(*controller, type, "12345");
        ASSERT_TRUE(o);
        Canvas canvas(400, 400);
        controller->draw_barcode(&canvas.dc, o.get(), 1.0);
        CBarcodeLayout value = held;
        o->layout_into(value);
        EXPECT_EQ(describe_value(value), describe_value(o->layout()));
        value = held;
        value.reset();
        EXPECT_EQ(describe_value(value), describe_value(CBarcodeLayout()));
    }
}
