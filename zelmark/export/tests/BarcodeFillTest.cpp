// Barcode field formats filled from barcode objects: positions at the four quarter turns and above
// the label, readable-text placement, EAN/UPC add-ons, postal and 2-D options, and objects left as
// they were.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "tests/common/CanvasTestSupport.h"
#include "zelmark/barcode/CBarcodeList.h"
#include "zelmark/barcode/CBarcode_AP4SCC.h"
#include "zelmark/barcode/CBarcode_Code128.h"
#include "zelmark/barcode/CBarcode_Code39.h"
#include "zelmark/barcode/CBarcode_DataMatrix.h"
#include "zelmark/barcode/CBarcode_EAN13.h"
#include "zelmark/barcode/CBarcode_EAN8.h"
#include "zelmark/barcode/CBarcode_EANUPC_5digit.h"
#include "zelmark/barcode/CBarcode_MSI.h"
#include "zelmark/barcode/CBarcode_MaxiCode.h"
#include "zelmark/barcode/CBarcode_MicroQrCode.h"
#include "zelmark/barcode/CBarcode_Pdf417.h"
#include "zelmark/barcode/CBarcode_UPCE.h"
#include "zelmark/barcode_controllers/CSymbologyControllers.h"
#include "zelmark/export/ElementWriters.h"
#include "zelmark/export/SymbologyWriters.h"
#include "zelmark/export/formats/CBarcodeFieldFormatBase.h"
#include "zelmark/export/formats/CBarcodeFieldFormatEANUPC2digit.h"
#include "zelmark/export/formats/CBarcodeFieldFormatEANUPC5digit.h"
#include "zelmark/model/CBarcodeArray.h"
#include "zelmark/model/CDataSource_ScreenData.h"

namespace zelmark {
namespace {

// Builds barcode objects by symbology number, passes them through the writer and controller of
// that symbology, and compares the field formats that result. make() places an object relative to
// the label origin, and fill() has the writer create the object's formats and then fills them one
// by one, with result 0 for filled and 1 for an object above the top edge. Controllers live as
// long as the fixture, so a test can read their state after a fill. At zoom 1 ten view units are
// one millimetre, and rows count upwards from the bottom of a 50 mm label.
constexpr int X0 = 2500, Y0 = 2500, H = 500; // the label origin and height at zoom 1

class BarcodeFill : public ::testing::Test {
protected:
    // The label file's barcode classes, which make() creates by name.
    BarcodeFill() { CBarcodeList::register_classes(); }
    // A barcode of the symbology at (dx, dy) from the label origin, reference scale 1.
    std::unique_ptr<CBarcodeBase> make(int type, int dx, int dy, int rotation = 0) {
        std::unique_ptr<CDrawBase> p = CBarcodeArray::create_registered(CBarcodeArray::class_name(type), 0xE8000001u);
        // Ownership passes from the base pointer to the barcode pointer here; the cast has to
        // succeed, because the next line already uses the result.
        auto o = std::unique_ptr<CBarcodeBase>(dynamic_cast<CBarcodeBase*>(p.release()));
        o->type_index = type;
        o->reference_scale = 1.0;
        o->layout.origin.x = X0 + dx;
        o->layout.origin.y = Y0 + dy;
        o->rotation_degrees = rotation;
        o->bar_height_mm = 4.0;
        // With the ratio below, the wide bar is 0.25 x 3 = 0.75 mm, the width the position test
        // expects.
        o->narrow_width_mm = 0.25;
        o->ratio = 3.0;
        // Readable text is off by default, so the tests that need it switch it on themselves.
        o->readable_hidden = 1;
        o->name = "Barcode" + std::to_string(type);
        return o;
    }
    // The field formats of an object, each filled; `results` receives the fill results.
    writers::FieldFormats fill(CBarcodeBase& o, std::vector<int>* results = nullptr, double zoom = 1.0, int origin = X0,
                               int height = H) {
        CCtrlBarcodeBase* c = controller(o.type_index);
        const writers::SymbologyWriter* w = writers::symbology_writer(o.type_index);
        writers::FieldFormats out;
        // create decides how many formats an object has, two for a main symbol with an add-on;
        // their values come from the fill step.
        w->create(&o, &out);
        for (auto& f : out) {
            // One origin serves as both x and y, which works only while X0 and Y0 are equal.
            const int r = w->fill(*c, &o, f.get(), origin, origin, 0, height, zoom);
            // Results are appended in format order, the main symbol first. A caller that reuses
            // its vector must clear it between fills.
            if (results) results->push_back(r);
        }
        return out;
    }
    // The symbology controllers the export fills through, one of each symbology.
    CCtrlBarcodeBase* controller(int type) {
        // The controller is made on first use and then kept, so above_label can still be read
        // after fill() returns. The symbology number is the index and must stay below kCount.
        auto& c = controllers[static_cast<std::size_t>(type)];
        if (!c) c = CSymbologyControllers::create(type);
        return c.get();
    }
    // Declared before the controllers, so the environment is built first and destroyed after them.
    canvastest::Environment env;
    std::array<std::unique_ptr<CCtrlBarcodeBase>, symbology::kCount> controllers;
};

TEST_F(BarcodeFill, LinearAndPostalPositionsAtEveryQuarterTurn) {
    // 100 view units right of and 200 below the origin, bar height 4 mm, label 50 mm high.
    const struct {
        // The origin lies 10 mm across and 20 mm down, which is row 30. The 4 mm bar height moves
        // the point down to row 26 unturned, right to column 14 at 90, up to row 34 at 180 and
        // left to column 6 at 270.
        int rotation;
        double column, row;
    } turns[] = {{0, 10.0, 26.0}, {90, 14.0, 30.0}, {180, 10.0, 34.0}, {270, 6.0, 30.0}};
    // Symbologies 6, 14 and 17 are absent because they are placed by their extent, which has a
    // test of its own.
    for (int type : {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 15, 18, 19, 22}) {
        for (const auto& t : turns) {
            auto o = make(type, 100, 200, t.rotation);
            std::vector<int> results;
            auto formats = fill(*o, &results);
            ASSERT_EQ(formats.size(), 1u) << type;
            EXPECT_EQ(results[0], 0) << type;
            EXPECT_DOUBLE_EQ(formats[0]->column_mm, t.column) << type << " at " << t.rotation;
            EXPECT_DOUBLE_EQ(formats[0]->row_mm, t.row) << type << " at " << t.rotation;
            EXPECT_EQ(formats[0]->object_kind, 4);
            EXPECT_EQ(formats[0]->barcode_type, type);
            EXPECT_DOUBLE_EQ(formats[0]->wide_bar_width, 0.75);
        }
        // At the top edge it is filled; one view unit above it is not.
        auto at_edge = make(type, 100, 0);
        std::vector<int> results;
        fill(*at_edge, &results);
        EXPECT_EQ(results[0], 0) << type;
        auto above = make(type, 100, -1);
        results.clear();
        fill(*above, &results);
        EXPECT_EQ(results[0], 1) << type;
        EXPECT_EQ(controller(type)->above_label, 1);
    }
}

TEST_F(BarcodeFill, MillimetresDoNotDependOnTheZoom) {
    auto o = make(3, 100, 200);
    // Zoom 2 doubles the origin and the label height, so a millimetre is 20 view units. The
    // object's x of 2600 becomes 5200, 200 units from the origin at 5000, which is again 10 mm.
    auto formats = fill(*o, nullptr, 2.0, 2 * X0, 2 * H);
    EXPECT_DOUBLE_EQ(formats[0]->column_mm, 10.0);
    EXPECT_DOUBLE_EQ(formats[0]->row_mm, 26.0);
}

TEST_F(BarcodeFill, ReadableTextByTheMembersRules) {
    for (int type : {4, 3, 2}) { // Code 93, Code 39, Code 39 full ASCII
        auto o = make(type, 100, 200);
        o->readable_hidden = 0;
        // The measures are set by hand to keep the sums traceable. The internal leading enters
        // none of the expected values.
        o->layout.measures.text_width = 80, o->layout.measures.text_height = 30, o->layout.measures.font_ascent = 24,
        o->layout.measures.font_internal_leading = 4;
        platform::CPoint origin;
        // The expected numbers start from the controller's own text origin, so this checks the
        // conversion to label millimetres and not where the controller puts the text.
        controller(type)->get_readable_text_origin(o.get(), &origin, 1.0);
        const int dx = origin.x - X0, dy = origin.y - Y0;
        // fill() returns a temporary vector, so the format is moved out before that vector is
        // destroyed.
        auto f = std::move(fill(*o)[0]);
        EXPECT_DOUBLE_EQ(f->readable_column_mm, dx / 10.0);
        // Half the text width of 80 is 40 units; the centre is cut to whole millimetres.
        EXPECT_EQ(f->readable_center_column, static_cast<int>((dx + 40) / 10.0));
        if (type == 3) { // the ascent in place of the text height
            // Using the ascent of 24 instead of the height of 30 puts the row 0.6 mm higher on the
            // label.
            EXPECT_DOUBLE_EQ(f->readable_row_mm, 50 - (dy + 24) / 10.0);
            EXPECT_EQ(f->readable_center_row, static_cast<int>(50 - (dy - 15 + 24) / 10.0));
        } else if (type == 2) { // the text height alone
            EXPECT_DOUBLE_EQ(f->readable_row_mm, 50 - (dy + 30) / 10.0);
            EXPECT_EQ(f->readable_center_row, static_cast<int>(50 - (dy + 15) / 10.0));
        } else {
            // Code 93 mixes both rules: its row uses the text height, its centre the ascent.
            EXPECT_DOUBLE_EQ(f->readable_row_mm, 50 - (dy + 30) / 10.0);
            EXPECT_EQ(f->readable_center_row, static_cast<int>(50 - (dy - 15 + 24) / 10.0));
        }
    }
    // A hidden readable text leaves the readable fields, except MSI's centre from the symbol.
    auto hidden = make(4, 100, 200);
    auto f = std::move(fill(*hidden)[0]);
    EXPECT_EQ(f->readable_column_mm, 0.0);
    EXPECT_EQ(f->readable_center_row, 0);
    auto msi = make(15, 100, 200);
    msi->layout.measures.text_width = 80, msi->layout.measures.text_height = 30;
    auto m = std::move(fill(*msi)[0]);
    EXPECT_EQ(m->readable_center_column, 14); // 10 + 4
    // The sum is 27.5, and the field keeps the whole part. The 1.5 is half of the 3 mm text
    // height.
    EXPECT_EQ(m->readable_center_row, 27);    // 50 - (4 + 20 - 1.5)
}

TEST_F(BarcodeFill, LinearOptionStrings) {
    auto c39 = make(3, 0, 0);
    c39->start_char = 0, c39->stop_char = '*';
    dynamic_cast<CBarcode_Code39&>(*c39).check_mode = 0;
    c39->readable_option2 = 1;
    // These two are the object's only data sources, and each gives one entry in data_source_texts.
    c39->data_sources.sources.push_back(std::make_unique<CDataSource_ScreenData>());
    c39->data_sources.sources.push_back(std::make_unique<CDataSource_ScreenData>());
    EXPECT_EQ(fill(*c39)[0]->get_special(), "S*10U");
    EXPECT_EQ(fill(*c39)[0]->data_source_texts.size(), 2u);
    auto c128 = make(5, 0, 0);
    dynamic_cast<CBarcode_Code128&>(*c128).code_set_mode = 4;
    EXPECT_EQ(fill(*c128)[0]->get_special(), "AUTOSETA");
    // A mode without an option text leaves the string empty, and the fill goes on.
    dynamic_cast<CBarcode_Code128&>(*c128).code_set_mode = 7;
    EXPECT_EQ(fill(*c128)[0]->get_special(), "");
    auto msi = make(15, 0, 0);
    dynamic_cast<CBarcode_MSI&>(*msi).msi_check_on = 0;
    dynamic_cast<CBarcode_MSI&>(*msi).msi_check_variant = 2;
    EXPECT_EQ(fill(*msi)[0]->get_special(), "01");
    // The hide flag itself for Codabar, Interleaved 2 of 5 and the postal codes; its inverse elsewhere.
    for (int type : {1, 11, 22, 4}) {
        auto o = make(type, 0, 0);
        o->readable_option1 = 1;
        EXPECT_EQ(fill(*o)[0]->option_flag_b, type == 4 ? 0 : 1) << type;
    }
    auto ap = make(0, 0, 0);
    dynamic_cast<CBarcode_AP4SCC&>(*ap).format = 3;
    dynamic_cast<CBarcode_AP4SCC&>(*ap).corner_lock = 1;
    EXPECT_EQ(fill(*ap)[0]->get_special(), "01REPLYPAY");
}

TEST_F(BarcodeFill, EanAddOnsFollowTheirMainSymbol) {
    // Only modes 1 and 2 bring an add-on; mode 3 behaves like 0, with one format and no option
    // text.
    for (int mode : {0, 1, 2, 3}) {
        auto o = make(8, 100, 200);
        auto& ean = dynamic_cast<CBarcode_EAN13&>(*o);
        ean.addon_kind = mode;
        auto formats = fill(*o);
        // The conditional operator binds more loosely than ||, so both comparisons together choose
        // between 2 and 1.
        ASSERT_EQ(formats.size(), mode == 1 || mode == 2 ? 2u : 1u) << mode;
        EXPECT_EQ(formats[0]->get_special(), mode == 1 ? "BIT2" : mode == 2 ? "BIT5" : "") << mode;
    }
    // The add-on goes seven narrow modules beyond its own place: 3.0 view units give 2.1 mm.
    auto o = make(8, 100, 200);
    auto& ean = dynamic_cast<CBarcode_EAN13&>(*o);
    ean.addon_kind = 2;
    ean.addon5 = std::make_unique<CBarcode_EANUPC_5digit>();
    ean.addon5->reference_scale = 1.0;
    ean.addon5->layout.origin.x = X0 + 400, ean.addon5->layout.origin.y = Y0 + 200;
    ean.addon5->layout.measures.narrow_width = 3.0;
    ean.addon5->name = "Addon";
    // This ratio differs on purpose from the main symbol's 3.0, so the wide bar check below can
    // tell which of the two was used.
    ean.addon5->ratio = 2.0;
    auto formats = fill(*o);
    ASSERT_EQ(formats.size(), 2u);
    auto* add = dynamic_cast<CBarcodeFieldFormatEANUPC5digit*>(formats[1].get());
    ASSERT_TRUE(add);
    // 40 mm is the add-on's own offset of 400 units. The shift is 7 x 3.0 = 21 units, or 2.1 mm.
    EXPECT_NEAR(add->column_mm, 40.0 + 2.1, 1e-9);
    EXPECT_EQ(add->object_name, "Addon");
    EXPECT_EQ(add->main_object_name, o->name);
    EXPECT_DOUBLE_EQ(add->wide_bar_width, add->narrow_bar_width * 3.0); // the main symbol's ratio
    // Under an EAN-8 the add-on keeps its own place.
    auto e8 = make(7, 100, 200);
    auto& ean8 = dynamic_cast<CBarcode_EAN8&>(*e8);
    ean8.addon_kind = 1;
    ean8.addon2 = std::make_unique<CBarcode_EANUPC_2digit>();
    ean8.addon2->reference_scale = 1.0;
    ean8.addon2->layout.origin.x = X0 + 400, ean8.addon2->layout.origin.y = Y0 + 200;
    // The same narrow width as under EAN-13, so a shift applied here by mistake would show as 42.1
    // instead of 40.
    ean8.addon2->layout.measures.narrow_width = 3.0;
    auto f8 = fill(*e8);
    ASSERT_EQ(f8.size(), 2u);
    EXPECT_DOUBLE_EQ(f8[1]->column_mm, 40.0);
    // An add-on above the top edge is dropped; the main symbol stays.
    ean8.addon2->layout.origin.y = Y0 - 5;
    std::vector<int> results;
    fill(*e8, &results);
    // fill() still returns both formats; the 1 is the only sign that the add-on is not to be used.
    EXPECT_EQ(results, (std::vector<int>{0, 1}));
    // A stand-alone add-on names no main symbol.
    auto alone = make(9, 0, 0);
    EXPECT_EQ(dynamic_cast<CBarcodeFieldFormatEANUPC2digit&>(*fill(*alone)[0]).main_object_name, "");
}

TEST_F(BarcodeFill, UpcOptionTexts) {
    auto a = make(20, 100, 200);
    dynamic_cast<CBarcode_UPCA&>(*a).addon_kind = 2;
    dynamic_cast<CBarcode_UPCA&>(*a).addon5 = std::make_unique<CBarcode_EANUPC_5digit>();
    auto fa = fill(*a);
    ASSERT_EQ(fa.size(), 2u);
    EXPECT_EQ(fa[0]->get_special(), "BIT5");
    EXPECT_EQ(dynamic_cast<CBarcodeFieldFormatEANUPC5digit&>(*fa[1]).main_object_name, a->name);
    auto e = make(21, 100, 200);
    auto& upce = dynamic_cast<CBarcode_UPCE&>(*e);
    upce.number_system = 1, upce.addon_kind = 1, upce.long_data_form = 1;
    // The text is the number system 1, then BIT2 for the two-digit add-on, then BIT11UCC for the
    // long data form. Below, with all three at 0, the add-on part disappears and the form becomes
    // BIT6UCC.
    EXPECT_EQ(fill(*e)[0]->get_special(), "1BIT2BIT11UCC");
    upce.number_system = 0, upce.addon_kind = 0, upce.long_data_form = 0;
    EXPECT_EQ(fill(*e)[0]->get_special(), "0BIT6UCC");
}

TEST_F(BarcodeFill, TwoDimensionalSymbolsArePlacedByTheirExtent) {
    // 10 x 10 modules of 0.5 mm: 50 view units and 5 mm at zoom 1.
    const struct {
        // The symbol covers the same 5 mm square at every turn, columns 10 to 15 and rows 25 to
        // 30. The turn only picks the corner that is reported: lower left, lower right, upper
        // right, then upper left.
        int rotation;
        double column, row;
    } turns[] = {{0, 10.0, 25.0}, {90, 15.0, 25.0}, {180, 15.0, 30.0}, {270, 10.0, 30.0}};
    for (int type : {6, 17, 14}) {
        for (const auto& t : turns) {
            auto o = make(type, 100, 200, t.rotation);
            o->narrow_width_mm = 0.5;
            // Only the cast that matches the object's class applies. The module counts are set by
            // hand, so the extent does not depend on any data.
            if (auto* dm = dynamic_cast<CBarcode_DataMatrix*>(o.get())) dm->layout.rows = dm->layout.columns = 10;
            if (auto* qr = dynamic_cast<CBarcode_QrCode*>(o.get())) qr->layout.columns = 10;
            auto f = std::move(fill(*o)[0]);
            // For these symbols the field holds the extent, 10 x 0.5 mm, and not the object's bar
            // height of 4 mm.
            EXPECT_DOUBLE_EQ(f->bar_height, 5.0) << type;
            EXPECT_DOUBLE_EQ(f->column_mm, t.column) << type << " at " << t.rotation;
            EXPECT_DOUBLE_EQ(f->row_mm, t.row) << type << " at " << t.rotation;
            EXPECT_EQ(f->readable_hidden, 1);
        }
        // A turned symbol is refused by the same top edge rule as an upright one.
        auto above = make(type, 100, -1, 90);
        std::vector<int> results;
        fill(*above, &results);
        EXPECT_EQ(results[0], 1) << type;
    }
}

TEST_F(BarcodeFill, TwoDimensionalOptionsLeaveTheObjectsAlone) {
    auto p = make(16, 0, 0);
    auto& pdf = dynamic_cast<CBarcode_Pdf417&>(*p);
    pdf.truncated = 0, pdf.security_level() = 2, pdf.row_height = 2.9, pdf.layout.pdf417.rows = 10, pdf.columns() = 4;
    p->readable_hidden = 0;
    // Taken before the fill, because hiding the text for the format must not reach the object that
    // is still on the label.
    const std::string readable_before = p->get_readable_text();
    auto fp = std::move(fill(*p)[0]);
    // After the F, the security level and the row height, 2.9 cut to 2, give 202; then come 10
    // rows and 04 for the columns, written twice.
    EXPECT_EQ(fp->get_special(), "F202100404"); // the column count twice
    EXPECT_EQ(fp->readable_hidden, 1);
    EXPECT_EQ(p->readable_hidden, 0);
    EXPECT_EQ(p->get_readable_text(), readable_before);

    auto dm = make(6, 0, 0);
    dynamic_cast<CBarcode_DataMatrix&>(*dm).layout.rows = 12;
    dynamic_cast<CBarcode_DataMatrix&>(*dm).layout.columns = 26;
    dynamic_cast<CBarcode_DataMatrix&>(*dm).shape = 5;
    // The columns come before the rows, each in three digits: 26 is 026 and 12 is 012. Shape 1
    // below writes AUTOSQ in place of both numbers.
    EXPECT_EQ(fill(*dm)[0]->get_special(), "2000026012");
    dynamic_cast<CBarcode_DataMatrix&>(*dm).shape = 1;
    EXPECT_EQ(fill(*dm)[0]->get_special(), "2000AUTOSQ");

    auto qr = make(17, 0, 0);
    qr->readable_font.underline = 1;
    dynamic_cast<CBarcode_QrCode&>(*qr).error_level = 3;
    auto fq = std::move(fill(*qr)[0]);
    EXPECT_EQ(fq->get_special(), "2Q0A");
    // The same underline flag of 1 becomes -1 for a QR Code but stays 1 for a Micro QR Code, so
    // the two cannot share one rule.
    EXPECT_EQ(fq->is_underline, -1);
    auto micro = make(14, 0, 0);
    micro->readable_font.underline = 1;
    EXPECT_EQ(fill(*micro)[0]->is_underline, 1);

    auto m = make(23, 0, 0);
    m->layout.data_text = "user data";
    auto fm = std::move(fill(*m)[0]);
    // Both sizes are fixed for this symbology: the object's 4 mm height and its 0.75 mm wide bar
    // from make() have no effect.
    EXPECT_DOUBLE_EQ(fm->bar_height, 26.5);
    EXPECT_DOUBLE_EQ(fm->wide_bar_width, 0.5);
    // The format's data opens with the ISO/IEC 15434 message header, while the object keeps its
    // plain text.
    EXPECT_EQ(fm->data_text.substr(0, 3), "[)>");
    EXPECT_EQ(m->layout.data_text, "user data");
    EXPECT_EQ(fm->get_special(), "2");
}

TEST_F(BarcodeFill, PrinterOriginsByDirection) {
    double out[2];
    int angle = 0;
    // Direction 1 passes the position and the angle through unchanged.
    writers::text_printer_origin(1, 1015, 100, 200, out, 90, &angle);
    EXPECT_EQ(out[0], 100.0);
    EXPECT_EQ(angle, 90);
    writers::text_printer_origin(2, 1015, 100, 200, out, 90, &angle);
    EXPECT_DOUBLE_EQ(out[0], 200.0);
    // The 1015 enters as 101, its last digit dropped. 101 mm is about 397.64 hundredths of an
    // inch, and taking off the x of 100 leaves 297.64; the y of 200 has become the first
    // coordinate.
    EXPECT_NEAR(out[1], 101 / 25.4 * 100 - 100, 1e-9);
    EXPECT_EQ(angle, 0);
    // Each angle goes back by 90 degrees and wraps below zero, so 0 becomes 270.
    for (auto [in, turned] : {std::pair{0, 270}, {180, 90}, {270, 180}}) {
        writers::text_printer_origin(3, 1000, 0, 0, out, in, &angle);
        EXPECT_EQ(angle, turned);
    }
}

} // namespace
} // namespace zelmark
