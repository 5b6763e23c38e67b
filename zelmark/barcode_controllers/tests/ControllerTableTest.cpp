// The symbology controllers by type index, the defaults each gives a new object, the prototype
// barcode service and pasting.
#include <gtest/gtest.h>

#include "tests/common/ControllerTestSupport.h"
#include "zelmark/barcode/CBarcodeList.h"
#include "zelmark/barcode/CBarcode_Codabar.h"
#include "zelmark/barcode/CBarcode_Code128.h"
#include "zelmark/barcode/CBarcode_Code39.h"
#include "zelmark/barcode/CBarcode_MSI.h"
#include "zelmark/barcode/CBarcode_Telepen.h"
#include "zelmark/barcode_controllers/CSymbologyControllers.h"

using namespace zelmark;

TEST(SymbologyControllers, DefaultsOfNewObjectsByIndex) {
    CBarcodeList::register_classes();
    struct D {
        int type;
        double narrow_mm, ratio, height_mm;
        int position;
        char start, stop;
        std::string data, encodable, template_text;
    } cases[] = {
        {1, 0.0, 2.0, 4.0, 0, 0, 0, "12345678", "", "??????000111222333"},
        {2, 0.1, 2.0, 4.0, 1, '*', '*', "12345678", "12345678", "(?->?-]?-]?]-?000111222333"},
        {3, 0.1, 2.0, 4.0, 1, '*', '*', "12345678", "12345678", "(?->?-]?-]?]-?000111222333"},
        {4, 0.0, 1.0, 4.0, 0, 0, 0, "123456789", "", "??????000111222333"},
        {5, 0.0, 1.0, 4.0, 0, 0, 0, "12345", "", "(?)??~~123"},
        {11, 0.27, 2.0, 6.2, 1, 0, 0, "12345678", "12345678", "(?->?-]?-]?]-?000111222333"},
        {15, 0.1, 2.0, 4.0, 1, 0, 0, "1234", "1234", "(?->?-]?-]?]-?000111222333"},
        {19, 0.1, 3.0, 4.0, 1, '_', 'z', "abcdefg", "abcdefg", "(?->?-]?-]?]-?000111222333"},
    };
    for (const D& d : cases) {
        std::unique_ptr<CCtrlBarcodeBase> controller = CSymbologyControllers::create(d.type);
        ASSERT_TRUE(controller) << d.type;
        std::unique_ptr<CBarcodeBase> o(static_cast<CBarcodeBase*>(CBarcodeList::get(d.type)->cls->CreateObject()));
        controller->init_new_barcode(o.get(), nullptr, 30, 40, 2.0);
        EXPECT_EQ(o->type_index, d.type);
        EXPECT_DOUBLE_EQ(o->narrow_width_mm, d.narrow_mm) << d.type;
        EXPECT_DOUBLE_EQ(o->ratio, d.ratio) << d.type;
        EXPECT_DOUBLE_EQ(o->bar_height_mm, d.height_mm) << d.type;
        EXPECT_EQ(o->readable_position, d.position) << d.type;
        EXPECT_EQ(o->readable_align, CBarcodeBase::kAlignCentre) << d.type;
        EXPECT_EQ(o->start_char, d.start) << d.type;
        EXPECT_EQ(o->stop_char, d.stop) << d.type;
        EXPECT_EQ(o->layout.data_text, d.data) << d.type;
        EXPECT_EQ(o->layout.encodable_text, d.encodable) << d.type;
        EXPECT_EQ(o->readable_template, d.template_text) << d.type;
        EXPECT_EQ(o->template_on, 0);
        EXPECT_EQ(o->data_sources.get_text(), "12345678") << d.type;
        EXPECT_EQ(o->layout.origin, platform::CPoint(30, 40));
        EXPECT_EQ(o->reference_scale, 2.0);
        EXPECT_EQ(o->readable_font.size, 12);
    }
    auto code128 = CSymbologyControllers::create(5);
    CBarcode_Code128 c;
    code128->init_new_barcode(&c, nullptr, 0, 0, 1.0);
    EXPECT_EQ(c.code_set_mode, CBarcode_Code128::kAuto);
    CBarcode_MSI m;
    CSymbologyControllers::create(15)->init_new_barcode(&m, nullptr, 0, 0, 1.0);
    EXPECT_EQ(m.msi_check_on, 1);
    EXPECT_EQ(m.msi_check_variant, 0);
    CBarcode_Codabar cb;
    CSymbologyControllers::create(1)->init_new_barcode(&cb, nullptr, 0, 0, 1.0);
    EXPECT_EQ(cb.codabar_start, 'a');
    EXPECT_EQ(cb.codabar_stop, 'a');
    CBarcode_Telepen t;
    CSymbologyControllers::create(19)->init_new_barcode(&t, nullptr, 0, 0, 1.0);
    EXPECT_EQ(t.numeric_mode, 1);
    EXPECT_EQ(t.readable_font.face_name, "\xE5\xBE\xAE\xE8\xBD\xAF\xE9\x9B\x85\xE9\xBB\x91");

    EXPECT_FALSE(CSymbologyControllers::create(-1));
    EXPECT_FALSE(CSymbologyControllers::create(24));
}

TEST(SymbologyControllers, PrototypeServiceAndPaste) {
    testsupport::RecordingMessages messages;
    CBarcode_Code39 prototype;
    CBarcodeControllerServices services;
    services.init_prototype_barcode(prototype, 1.0, 0.125, 50);
    EXPECT_EQ(prototype.start_char, '*');
    EXPECT_DOUBLE_EQ(prototype.dot_size_mm, 0.125);
    EXPECT_DOUBLE_EQ(prototype.min_module_width_mm, 0.125);
    EXPECT_EQ(prototype.max_module_multiple, 50);

    // A paste puts the object at the zoom, moved, with the new id (the barcode controller records
    // it in the undo step).
    auto controller = CSymbologyControllers::create(3);
    prototype.reference_scale = 2.0;
    prototype.layout.origin.x = 100, prototype.layout.origin.y = 50;
    prototype.selected = 1;
    controller->place_pasted_object(&prototype, 7, 10, 20, 1.0);
    EXPECT_EQ(prototype.layout.origin.x, 60);
    EXPECT_EQ(prototype.layout.origin.y, 45);
    EXPECT_EQ(prototype.reference_scale, 1.0);
    EXPECT_EQ(prototype.id, 7);
    EXPECT_EQ(prototype.selected, 0);
    CBarcode_MSI other;
    controller->place_pasted_object(&other, 8, 0, 0, 1.0);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_NE(messages.messages[0].text.find("000000C3"), std::string::npos);
}
