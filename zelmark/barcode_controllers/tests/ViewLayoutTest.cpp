// A controller draws every object of its symbology in the view: each object ends with the layout
// and the picture it gets from a controller of its own, whatever the controller drew before (a
// failed encoding keeps the box of the object's own previous symbol, never the last object's).
#include <gtest/gtest.h>

#include "tests/common/ControllerTestSupport.h"
#include "tests/common/LayoutDescription.h"
#include "zelmark/barcode_controllers/CSymbologyControllers.h"
#include "zelmark/model/Symbologies.h"

using namespace zelmark;
using ctrltest::Canvas;

TEST(ViewLayouts, OneControllerDrawsEachObjectAsItsOwnWould) {
    struct Case {
        int type;
        std::string first;
        std::string second;
    };
    // A symbol, then another object of the symbology that encodes (smaller) or fails (a new
    // object then shows the invalid mark alone, over the box of the sample symbol or of none).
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
        std::unique_ptr<CBarcodeBase> first = ctrltest::new_barcode(*shared, c.type, c.first);
        std::unique_ptr<CBarcodeBase> second = ctrltest::new_barcode(*shared, c.type, c.second);
        std::unique_ptr<CBarcodeBase> alone = ctrltest::new_barcode(*own, c.type, c.second);
        ASSERT_TRUE(first && second && alone);

        Canvas first_drawn(700, 700), second_drawn(700, 700), alone_drawn(700, 700);
        shared->draw_barcode(&first_drawn.dc, first.get(), 1.0);
        shared->draw_barcode(&second_drawn.dc, second.get(), 1.0);
        own->draw_barcode(&alone_drawn.dc, alone.get(), 1.0);
        EXPECT_EQ(ctrltest::describe_layout(second->layout), ctrltest::describe_layout(alone->layout));
        EXPECT_TRUE(second_drawn.image == alone_drawn.image);

        // The first again, after the second: as it was.
        const std::string first_layout = ctrltest::describe_layout(first->layout);
        Canvas again(700, 700);
        shared->draw_barcode(&again.dc, first.get(), 1.0);
        EXPECT_EQ(ctrltest::describe_layout(first->layout), first_layout);
        EXPECT_TRUE(again.image == first_drawn.image);
    }
}
