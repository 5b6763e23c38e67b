// The controllers of the two-dimensional symbols: defaults of new objects, the module painter by
// rotation, zoom and printer dots, the MaxiCode hexagons and bullseye, the invalid mark, the
// corner handles and the resize by a corner in whole printer dots.
#include <gtest/gtest.h>

#include <ZXing/ReadBarcode.h>
#include <set>

#include "tests/common/ControllerTestSupport.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_CodePdf417.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_DataMatrix.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_Maxi.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_MicroQr.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_QrCode.h"
#include "zelmark/barcode_controllers/CTwoDimensionalSupport.h"
#include "zelmark/model/CDataSource_ScreenData.h"
#include "zelmark/services/CViewServices.h"

using namespace zelmark;
using ctrltest::Canvas;
using platform::CPoint;
using platform::CRect;

namespace {

// The dark pixels of an image.
std::set<std::pair<int, int>> dark_pixels(const Canvas& c) {
    // A set makes the comparison independent of the order of painting and of pixels painted twice.
    std::set<std::pair<int, int>> out;
    for (int y = 0; y < c.image.height(); ++y)
        for (int x = 0; x < c.image.width(); ++x)
            if (c.dark(x, y)) out.insert({x, y});
    return out;
}

// Right and bottom are exclusive, so {10, 20, 14, 24} stands for 4 x 4 pixels. An empty list gives
// an empty set, which is what the 45 degree case expects.
std::set<std::pair<int, int>> rect_pixels(std::initializer_list<CRect> rects) {
    std::set<std::pair<int, int>> out;
    for (const CRect& r : rects)
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) out.insert({x, y});
    return out;
}

// The modules are black and only the invalid mark is red, so one red pixel proves the mark. The
// limits leave room for shades that are not pure red.
bool has_red(const Canvas& c) {
    for (int y = 0; y < c.image.height(); ++y)
        for (int x = 0; x < c.image.width(); ++x) {
            const QRgb p = c.image.pixel(x, y);
            if (qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60) return true;
        }
    return false;
}

// Stands in for the view in the hit tests: mode is the edit mode the controller reads, and cursor
// keeps the last shape it asked for.
struct View : CViewServices {
    int mode = 0;
    HandleCursor cursor = HandleCursor::none;
    int edit_mode() override { return mode; }
    void set_cursor(HandleCursor c) override { cursor = c; }
};

} // namespace

TEST(TwoDimensionalControllers, DefaultsOfNewObjects) {
    CCtrlBarcode_QrCode qr_controller;
    CBarcode_QrCode qr;
    qr_controller.init_new_barcode(&qr, nullptr, 30, 40, 2.0);
    EXPECT_EQ(qr.narrow_width_mm, 0.38);
    // The numbers are those of the QR format bits, 0 for level M and 1 for level L, so the two new
    // objects differ in level although both fields are plain integers.
    EXPECT_EQ(qr.error_level, 0);
    EXPECT_EQ(qr.type_index, 17);
    // The layout's text and the data source are separate: until a drawing takes over the source, a
    // new object holds different samples in the two.
    EXPECT_EQ(qr.layout.data_text, "01234567");
    EXPECT_EQ(qr.data_sources.get_text(), "12345678");
    EXPECT_EQ(qr.layout.origin, CPoint(30, 40));
    EXPECT_EQ(qr.reference_scale, 2.0);
    EXPECT_EQ(qr.rotation_center_mode, 1);

    CCtrlBarcode_MicroQr micro_controller;
    CBarcode_MicroQrCode micro;
    micro_controller.init_new_barcode(&micro, nullptr, 0, 0, 1.0);
    EXPECT_EQ(micro.error_level, 1);
    EXPECT_EQ(micro.type_index, 14);
    // A new Micro QR object encodes the sample at level L, a QR object at level M.
    Canvas canvas(200, 200);
    micro_controller.draw_barcode(&canvas.dc, &micro, 1.0);
    EXPECT_EQ(micro.layout.valid, 1);
    // 13 modules is the Micro QR size M2, and the 21 below is QR version 1.
    EXPECT_EQ(micro.layout.columns, 13);
    qr_controller.draw_barcode(&canvas.dc, &qr, 1.0);
    EXPECT_EQ(qr.layout.columns, 21);

    CCtrlBarcode_DataMatrix dm_controller;
    CBarcode_DataMatrix dm;
    dm_controller.init_new_barcode(&dm, nullptr, 0, 0, 1.0);
    EXPECT_EQ(dm.narrow_width_mm, 0.86);
    EXPECT_EQ(dm.shape, CBarcode_DataMatrix::kAutoSquare);
    EXPECT_EQ(dm.readable_hidden, 1);
    EXPECT_EQ(dm.data_sources.get_text(), "12345678");

    CCtrlBarcode_CodePdf417 pdf_controller;
    CBarcode_Pdf417 pdf;
    pdf_controller.init_new_barcode(&pdf, nullptr, 0, 0, 1.0);
    EXPECT_EQ(pdf.columns(), 3);
    EXPECT_EQ(pdf.row_height, 3.0);
    EXPECT_EQ(pdf.security_level(), 1);
    EXPECT_EQ(pdf.auto_columns, 1);
    EXPECT_EQ(pdf.auto_level, 1);
    EXPECT_EQ(pdf.narrow_width_mm, 0.38);
    EXPECT_EQ(pdf.type_index, 16);

    CCtrlBarcode_Maxi maxi_controller;
    CBarcode_MaxiCode maxi;
    maxi_controller.init_new_barcode(&maxi, nullptr, 0, 0, 1.0);
    // get_text() joins the three sources in order without a separator, which is why the next line
    // expects one unbroken string.
    ASSERT_EQ(maxi.data_sources.get_count(), 3);
    EXPECT_EQ(maxi.data_sources.get_text(), "12345678United States012");

    // Another class is refused with the controller's code.
    testsupport::RecordingMessages messages;
    // The recorder is created just before this call, so the one message counted can only come from
    // it. The refusal arrives as a message and the call returns normally.
    qr_controller.init_new_barcode(&dm, nullptr, 0, 0, 1.0);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_NE(messages.messages[0].text.find("12E"), std::string::npos) << messages.messages[0].text;
}

TEST(TwoDimensionalControllers, ExportAnswers) {
    struct Case {
        // The answer is 1 for the square symbols and 0 for the oblong ones. The two cases with
        // shape -1 differ in their size alone: there 16 x 16 gives 1 and 36 x 16 gives 0.
        int shape, columns, rows, answer;
    } cases[] = {{1, 10, 10, 1}, {0, 18, 8, 0}, {-1, 16, 16, 1}, {-1, 36, 16, 0}};
    CCtrlBarcode_DataMatrix controller;
    for (const Case& c : cases) {
        CBarcode_DataMatrix o;
        o.shape = c.shape, o.layout.columns = c.columns, o.layout.rows = c.rows;
        int answer = -1;
        controller.query_option(&answer, &o);
        EXPECT_EQ(answer, c.answer) << c.shape << " " << c.columns << "x" << c.rows;
    }
    // The variable is not reset between the two calls, but the expected values go from -1 to 0 to
    // 1, so a call that wrote nothing would still fail.
    int answer = -1;
    CBarcode_QrCode qr;
    CCtrlBarcode_QrCode().query_option(&answer, &qr);
    EXPECT_EQ(answer, 0);
    CBarcode_Pdf417 pdf;
    CCtrlBarcode_CodePdf417().query_option(&answer, &pdf);
    EXPECT_EQ(answer, 1);
}

// One dark module of a 3 x 2 matrix, or two, painted at (10, 20) view units.
TEST(TwoDimensionalControllers, ModulePainterByRotationZoomAndDots) {
    // A module of 0.38 mm is 3.8 view units and rounds to 4 pixels, so the matrix covers 12 x 8.
    // At 90 degrees it is 8 wide and 12 tall, and module (0, 0) starts at y = 20 + 2 x 4 = 28. A
    // row_ratio of 0 means square modules and a dpi of 0 means the screen.
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> dark; // (row, column)
        double module_mm, zoom, row_ratio;
        // At 300 dpi the origin is 10 x 300 / 254 = 11.8 and 20 x 300 / 254 = 23.6, cut to (11,
        // 23), and the module is 4.49 dots, rounded to 4. Module (1, 1) therefore starts at (15,
        // 27).
        int rotation, dpi;
        std::initializer_list<CRect> pixels;
    } cases[] = {
        {"4 x 4 at 0", {{0, 0}}, 0.38, 1.0, 0, 0, 0, {{10, 20, 14, 24}}},
        {"90: bottom-left", {{0, 0}}, 0.38, 1.0, 0, 90, 0, {{10, 28, 14, 32}}},
        {"180: bottom-right", {{0, 0}}, 0.38, 1.0, 0, 180, 0, {{18, 24, 22, 28}}},
        {"270: top-right", {{0, 0}}, 0.38, 1.0, 0, 270, 0, {{14, 20, 18, 24}}},
        {"45: nothing", {{0, 0}}, 0.38, 1.0, 0, 45, 0, {}},
        {"0.95: pixels", {{0, 0}, {0, 2}, {1, 2}}, 0.38, 0.25, 0, 0, 0, {{2, 5, 3, 6}, {4, 5, 5, 6}, {4, 6, 5, 7}}},
        {"1.2 is 1", {{0, 1}, {1, 2}}, 0.12, 1.0, 0, 0, 0, {{11, 20, 12, 21}, {12, 21, 13, 22}}},
        {"1.6 is 2", {{1, 2}}, 0.16, 1.0, 0, 0, 0, {{14, 22, 16, 24}}},
        {"dots at 300 dpi", {{1, 1}}, 0.38, 1.0, 0, 0, 300, {{15, 27, 19, 31}}},
        {"rows 3 tall", {{1, 2}}, 0.38, 1.0, 3.0, 0, 0, {{18, 32, 22, 44}}},
        {"rows 3 tall at 90", {{0, 0}}, 0.38, 1.0, 3.0, 90, 0, {{10, 28, 22, 32}}},
        {"thin rows 3 tall", {{0, 0}, {1, 0}}, 0.38, 0.25, 3.0, 0, 0, {{2, 5, 3, 7}, {2, 7, 3, 9}}},
        {"thin rows at 90", {{0, 0}, {1, 0}}, 0.38, 0.25, 3.0, 90, 0, {{2, 7, 4, 8}, {4, 7, 6, 8}}},
        {"thin rows 1 tall", {{0, 0}, {1, 1}}, 0.38, 0.25, 1.0, 0, 0, {{2, 5, 3, 6}, {3, 6, 4, 7}}},
        // Runs of dark modules in a row are painted as one fill, with the pixels of their modules.
        {"a run of 3", {{0, 0}, {0, 1}, {0, 2}}, 0.38, 1.0, 0, 0, 0, {{10, 20, 22, 24}}},
        {"a run of 3 at 180", {{1, 0}, {1, 1}, {1, 2}}, 0.38, 1.0, 0, 180, 0, {{10, 20, 22, 24}}},
        {"a run of pixels", {{0, 0}, {0, 1}, {0, 2}}, 0.38, 0.25, 0, 0, 0, {{2, 5, 5, 6}}},
        {"a run of 1.6", {{1, 1}, {1, 2}}, 0.16, 1.0, 0, 0, 0, {{12, 22, 16, 24}}},
        {"a thin run 3 tall", {{0, 0}, {0, 1}, {0, 2}}, 0.38, 0.25, 3.0, 0, 0, {{2, 5, 5, 7}}},
        {"a thin run at 90", {{0, 0}, {0, 1}, {0, 2}}, 0.38, 0.25, 3.0, 90, 0, {{2, 5, 4, 8}}},
        {"a run of rows 3 tall", {{1, 0}, {1, 1}}, 0.38, 1.0, 3.0, 0, 0, {{10, 32, 18, 44}}},
        // Modules further apart than a pixel stay apart.
        {"sparse pixels", {{0, 0}, {0, 1}}, 0.16, 1.0, 0.4, 0, 0, {{10, 20, 11, 21}, {12, 20, 13, 21}}},
    };
    for (const Case& c : cases) {
        // The constructor takes columns before rows, while set() takes the row first.
        CModuleMatrix m(3, 2);
        for (auto [r, col] : c.dark) m.set(r, col, true);
        CCtrlBarcode_QrCode controller;
        CBarcode_QrCode o;
        o.reference_scale = 1.0;
        o.layout.origin.x = 10, o.layout.origin.y = 20;
        o.narrow_width_mm = c.module_mm;
        o.rotation_degrees = c.rotation;
        Canvas canvas(60, 60);
        // draw_matrix gets no device argument: it paints on the one this scope gives the
        // controller, so the scope must be open before the dots are switched on and stay open
        // until the painting is done.
        const CCtrlBarcodeBase::DeviceScope device6(controller, &canvas.dc);
        if (c.dpi) controller.begin_print_in_dots(c.dpi);
        CTwoDimensionalSupport::draw_matrix(controller, o, m, c.zoom, c.row_ratio, 0xE80002A7u);
        EXPECT_EQ(dark_pixels(canvas), rect_pixels(c.pixels)) << c.what;
        // Zoom and dots change the coordinates only for the painting; the stored origin must come
        // out as it went in.
        EXPECT_EQ(o.layout.origin, CPoint(10, 20)) << c.what;
    }
}

TEST(TwoDimensionalControllers, DrawingLeavesTheObjectWhereItWas) {
    testsupport::RecordingMessages messages;
    CCtrlBarcode_QrCode controller;
    auto o = ctrltest::new_object<CBarcode_QrCode>(controller, "12345678", 30, 40);
    // The origin is held at the reference scale: (30, 40) at scale 2 is (15, 20) when drawn at
    // zoom 1.
    o->reference_scale = 2.0;
    Canvas canvas(200, 200);
    controller.draw_barcode(&canvas.dc, o.get(), 1.0);
    EXPECT_EQ(o->layout.origin, CPoint(30, 40));
    EXPECT_EQ(o->reference_scale, 2.0);
    // Drawn at (15, 20): 21 modules of 4 pixels.
    EXPECT_TRUE(canvas.dark(15, 20));
    // The top row of a QR symbol is dark at both ends because of its finders. With 21 x 4 = 84
    // pixels the last dark column is 15 + 83, and 15 + 84 is already outside.
    EXPECT_TRUE(canvas.dark(15 + 83, 20));
    EXPECT_FALSE(canvas.dark(15 + 84, 20));
    EXPECT_EQ(o->pixel_size(), 84);
    // The corner is one past the last pixel: 15 + 84 = 99 and 20 + 84 = 104.
    EXPECT_EQ(o->corners()[2], CPoint(99, 104));

    // Deleted: nothing at all.
    Canvas empty(200, 200);
    // A new canvas is needed here, since the first one still shows the symbol.
    o->deleted = 1;
    controller.draw_barcode(&empty.dc, o.get(), 1.0);
    EXPECT_TRUE(dark_pixels(empty).empty());
    for (const auto& m : messages.messages) ADD_FAILURE() << m.text;
}

TEST(TwoDimensionalControllers, InvalidMarkOverWhatCannotBeEncoded) {
    testsupport::RecordingMessages messages;
    // QR: nothing of the matrix, the mark over a box of 10 when none was ever measured.
    CCtrlBarcode_QrCode qr_controller;
    // 3000 bytes fit no QR symbol at any level: the largest version holds 2953 bytes, and that at
    // level L.
    auto qr = ctrltest::new_object<CBarcode_QrCode>(qr_controller, std::string(3000, '~'), 100, 100);
    qr->error_level = 2;
    Canvas canvas(300, 300);
    qr_controller.draw_barcode(&canvas.dc, qr.get(), 1.0);
    EXPECT_EQ(qr->layout.valid, 0);
    EXPECT_EQ(qr->pixel_size(), 10);
    // The box of 10 at (100, 100) has its middle at 105. The mark reaches 22 to each side of it,
    // from 83 to 127, so the loop below accepts 83 up to but not including 128.
    EXPECT_TRUE(has_red(canvas));
    // Only the mark: a square of 2 x 22 (the bounds are 22 wide) about the box's middle.
    for (auto [x, y] : dark_pixels(canvas)) EXPECT_TRUE(x >= 83 && x < 128 && y >= 83 && y < 128) << x << "," << y;
    EXPECT_TRUE(canvas.dark(83, 83));

    // Data Matrix: the box of the sample symbol, and nothing of its modules: a reader would take
    // them for the data.
    CCtrlBarcode_DataMatrix dm_controller;
    auto dm = ctrltest::new_object<CBarcode_DataMatrix>(dm_controller, "does not fit", 20, 20);
    // A 10 x 10 Data Matrix holds three data codewords, too few for twelve characters, and the
    // fixed shape keeps the encoder from choosing a larger size.
    dm->shape = CBarcode_DataMatrix::kFixed, dm->layout.fixed_columns = dm->layout.fixed_rows = 10;
    Canvas dm_canvas(300, 300);
    dm_controller.draw_barcode(&dm_canvas.dc, dm.get(), 1.0);
    EXPECT_EQ(dm->layout.valid, 0);
    EXPECT_EQ(dm->layout.columns, 10);
    // A module of 0.86 mm is 9 pixels, so ten of them end at 20 + 89. The bottom-left module
    // belongs to the solid finder and would be dark in a valid symbol.
    EXPECT_FALSE(dm_canvas.dark(20, 20 + 89)); // where the finder's corner would be
    EXPECT_TRUE(has_red(dm_canvas));

    // MaxiCode that never encoded: no points, only the mark.
    CCtrlBarcode_Maxi maxi_controller;
    CBarcode_MaxiCode maxi;
    maxi_controller.init_new_barcode(&maxi, nullptr, 0, 0, 1.0);
    maxi.mode = "3";
    // Emptying the second source is what makes the encoding fail. The object was never drawn
    // before, so no points from an earlier symbol can remain.
    maxi.data_sources.set_value_at(1, "");
    Canvas maxi_canvas(300, 300);
    maxi_controller.draw_barcode(&maxi_canvas.dc, &maxi, 1.0);
    EXPECT_EQ(maxi.layout.maxi.point_count, 0);
    EXPECT_EQ(maxi.layout.error_text, "No formation title");
    EXPECT_TRUE(has_red(maxi_canvas));
    // Data that cannot be encoded shows in the mark, in the valid flag and in the error text, but
    // must not raise a message.
    for (const auto& m : messages.messages) ADD_FAILURE() << m.text;
}

TEST(TwoDimensionalControllers, MaxiCodeHexagonsBullseyeAndTurn) {
    Canvas canvas(200, 200);
    CCtrlBarcode_Maxi::draw_hexagon(&canvas.dc, 10, 10, 1.0);
    auto pixels = dark_pixels(canvas);
    // The start values lie outside the canvas, so the first pixel replaces all four. The box that
    // results is inclusive, unlike the ones in rect_pixels: 10 to 17 and 10 to 18 is 8 x 9 pixels.
    int left = 999, top = 999, right = -1, bottom = -1;
    for (auto [x, y] : pixels)
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    EXPECT_EQ(CRect(left, top, right, bottom), CRect(10, 10, 17, 18));

    Canvas eye(200, 200);
    CCtrlBarcode_Maxi::draw_bullseye(&eye.dc, 100, 100, 1.0);
    // The rings lie about a point 4 right of and 5 below the position passed in, which is about
    // half of the 8 x 9 hexagon measured above.
    const CPoint c(104, 105);
    EXPECT_FALSE(eye.dark(c.x, c.y));
    // These are radii on the three rings; the loop after it probes the white gaps between them and
    // the white outside the last.
    for (int r : {9, 23, 36}) {
        EXPECT_TRUE(eye.dark(c.x + r, c.y)) << r;
        EXPECT_TRUE(eye.dark(c.x, c.y - r)) << r;
    }
    for (int r : {16, 30, 43}) EXPECT_FALSE(eye.dark(c.x + r, c.y)) << r;
    // A pen of 6.
    EXPECT_TRUE(eye.dark(c.x + 23 - 2, c.y));
    EXPECT_FALSE(eye.dark(c.x + 23 - 5, c.y));
    EXPECT_FALSE(eye.dark(c.x + 23 + 5, c.y));

    // At 90 a point right of the centre is drawn above it, at 270 below.
    CCtrlBarcode_Maxi controller;
    // (155, 145) turned to (145, 135) or (145, 155), then 0.88 view units a unit.
    for (auto [rotation, expected] : {std::pair{90, CPoint(127, 118)}, std::pair{270, CPoint(127, 136)}}) {
        CBarcode_MaxiCode o;
        o.reference_scale = 1.0;
        o.rotation_degrees = rotation;
        // The points turn about (145, 145), halfway between the two results given above. Scaled by
        // 0.88, 145 gives 127, 135 gives 118 and 155 gives 136, each cut to whole pixels.
        o.layout.maxi.xs = {155, 0}, o.layout.maxi.ys = {145, 0}, o.layout.maxi.point_count = 2;
        Canvas turned(300, 300);
        const CCtrlBarcodeBase::DeviceScope device7(controller, &turned.dc);
        controller.draw_hexagons(&o, 1.0);
        // The offset of 3 and 4 probes the inside of the 8 x 9 hexagon, since the position itself
        // is only the corner of its box.
        EXPECT_TRUE(turned.dark(expected.x + 3, expected.y + 4)) << rotation;
        EXPECT_FALSE(turned.dark(136 + 3, 127 + 4)) << rotation; // where it stands upright
    }
}

// Printing converts the positions to dots: the hexagons, rings and pen are scaled with them.
TEST(TwoDimensionalControllers, MaxiCodePrintedAtAnyResolution) {
    testsupport::RecordingMessages messages;
    CCtrlBarcode_Maxi controller;
    CBarcode_MaxiCode o;
    controller.init_new_barcode(&o, nullptr, 20, 20, 1.0);
    // 840 is the numeric ISO country code of the United States; it replaces the country name a new
    // object starts with.
    o.data_sources.set_value_at(1, "840");
    for (int dpi : {203, 300, 600}) {
        Canvas preview(900, 900), print(900, 900);
        controller.draw_object_preview(&preview.dc, &o, {0, 0}, 1.0, dpi);
        controller.draw_object_print(&print.dc, &o, {0, 0}, 1.0, dpi, nullptr, nullptr);
        // Doubles, because a division of the integer counts would cut the ratio to 0 or 1.
        const double a = static_cast<double>(dark_pixels(preview).size());
        const double b = static_cast<double>(dark_pixels(print).size());
        // Preview and print must cover nearly the same number of pixels at each resolution. If the
        // hexagons or the pen stayed at their screen size while the positions grew, the ratio
        // would move well away from 1.
        EXPECT_NEAR(b / a, 1.0, 0.03) << dpi;
        // The reader takes one brightness byte per pixel and only looks at this buffer, so the
        // image has to outlive the call. The bytes per line are passed along because QImage pads
        // its rows.
        const QImage gray = print.image.convertToFormat(QImage::Format_Grayscale8);
        ZXing::DecodeHints hints;
        hints.setFormats(ZXing::BarcodeFormat::MaxiCode);
        // Tells the reader that the image holds nothing but one upright symbol, which is true of
        // this canvas.
        hints.setIsPure(true);
        const ZXing::Result r = ZXing::ReadBarcode({gray.constBits(), gray.width(), gray.height(),
                                                    ZXing::ImageFormat::Lum, static_cast<int>(gray.bytesPerLine())},
                                                   hints);
        EXPECT_TRUE(r.isValid()) << dpi;
    }
    for (const auto& m : messages.messages) ADD_FAILURE() << m.text;
}

TEST(TwoDimensionalControllers, CornerHandles) {
    View view;
    CCtrlBarcode_QrCode controller;
    CBarcode_QrCode o;
    o.reference_scale = 1.0;
    o.layout.origin.x = o.layout.origin.y = 100;
    // pixel_size() returns a reference, so the side can be set without a drawing; the corners are
    // then at 100 and 184.
    o.pixel_size() = 84;
    struct Case {
        int mode, x, y, hit;
        HandleCursor cursor;
    } cases[] = {
        {0, 100, 100, 0x1f, HandleCursor::size_nwse}, {0, 96, 96, 0x1f, HandleCursor::size_nwse},
        {0, 104, 100, -1, HandleCursor::none},        {0, 100, 104, -1, HandleCursor::none},
        {0, 103, 187, 0x21, HandleCursor::size_nesw}, {0, 184, 184, 0x23, HandleCursor::size_nwse},
        {0, 187, 96, 0x25, HandleCursor::size_nesw},  {0, 142, 100, -1, HandleCursor::none},
        {1, 100, 100, 4, HandleCursor::none},         {2, 184, 184, 4, HandleCursor::none},
    };
    // The catch area of a corner reaches from 4 before it to 3 after it on each axis: 96 hits the
    // corner at 100 and 104 does not, and 187 still hits the one at 184. In the edit modes 1 and 2
    // a corner answers 4, for a rotation, and asks for no cursor.
    for (const Case& c : cases) {
        view.mode = c.mode;
        view.cursor = HandleCursor::none;
        EXPECT_EQ(controller.hit_test_corners(&o, c.x, c.y, 1.0, view), c.hit)
            << c.x << "," << c.y << " mode " << c.mode;
        EXPECT_EQ(view.cursor, c.cursor) << c.x << "," << c.y;
    }
    // Turned a quarter the codes keep to the screen's corners.
    o.rotation_degrees = 90;
    // Back to mode 0, as the last case left a mode in which every corner answers 4.
    view.mode = 0;
    EXPECT_EQ(controller.hit_test_corners(&o, 100, 100, 1.0, view), 0x1f);
    // MaxiCode is never resized: a corner only starts a rotation.
    CCtrlBarcode_Maxi maxi_controller;
    CBarcode_MaxiCode maxi;
    maxi.reference_scale = 1.0;
    view.cursor = HandleCursor::none;
    EXPECT_EQ(maxi_controller.hit_test_corners(&maxi, 0, 0, 1.0, view), -1);
    EXPECT_EQ(maxi_controller.hit_test_corners(&maxi, 264, 264, 1.0, view), -1);
    EXPECT_EQ(view.cursor, HandleCursor::none);
    view.mode = 1;
    // The same point that was refused in mode 0 now answers, so (264, 264) really is a corner and
    // the -1 above was no miss.
    EXPECT_EQ(maxi_controller.hit_test_corners(&maxi, 264, 264, 1.0, view), 4);
}

namespace {

// The marks of an object laid out at zoom 1, as the barcode controller copies them at a grab.
CMark grab(CBarcodeBase& o) {
    // The marks are worked out from the current measures, so they must be refreshed before they
    // are copied. The result is a copy and keeps the state at the grab while the resize changes
    // the object.
    o.update_handles(1.0, 0);
    return o.marks();
}

} // namespace

TEST(TwoDimensionalControllers, ResizeByCornersInWholeDots) {
    testsupport::RecordingMessages messages;
    // The printer dot is static and shared by all controllers. It is set back to this value at the
    // end so that later tests do not inherit 300 dpi.
    CTwoDimensionalSupport::set_printer_dot_mm(0.125);
    CCtrlBarcode_QrCode controller;
    Canvas canvas(600, 600);
    // 21 modules of 0.5 mm: a side of 105 at zoom 1, top-left corner (100, 100).
    auto fresh = [&] {
        auto o = ctrltest::new_object<CBarcode_QrCode>(controller, "12345678", 100, 100);
        o->narrow_width_mm = 0.5;
        o->min_module_width_mm = 0.125;
        controller.draw_barcode(&canvas.dc, o.get(), 1.0);
        EXPECT_EQ(o->pixel_size(), 105);
        return o;
    };
    // Top-left works like the first case: the distances from (205, 205) are 165 and 135, so k =
    // (135 / 105 - 1) x 4 = 1.14, one dot. The module of 0.625 mm is then 6 pixels and the side 21
    // x 6 = 126. Bottom-left has 180, k = 2.86, three dots, and a side of 21 x 9 = 189. Shrinking
    // has 25, k = -3.05, which leaves one dot. The 5000 stops at 50 x 0.125 = 6.25 mm.
    struct Case {
        const char* what;
        int hit, x, y, preview;
        double width;
        CPoint origin;
    } cases[] = {
        // The shorter distance from the fixed corner, 126: k = (126 / 105 - 1) x 4 = 0.8, one dot.
        {"bottom-right", 0x23, 226, 240, 0, 0.625, {100, 100}},
        {"a preview puts it back", 0x23, 226, 240, 1, 0.5, {100, 100}},
        {"top-left, bottom-right fixed", 0x1f, 40, 70, 0, 0.625, {205 - 126, 205 - 126}},
        {"a little is nothing", 0x1f, 90, 95, 0, 0.5, {100, 100}},
        {"bottom-left, top-right fixed", 0x21, 25, 400, 0, 0.875, {205 - 189, 100}},
        {"top-right shrinking", 0x25, 130, 180, 0, 0.125, {100, 205 - 21}},
        {"at most 50 dots", 0x23, 5000, 5000, 0, 6.25, {100, 100}},
    };
    for (const Case& c : cases) {
        auto o = fresh();
        const CMark start = grab(*o);
        // Both flags are set beforehand to show that the resize clears them, for a preview as well
        // as for the final step.
        o->deleted = o->controller_hidden = 1;
        controller.resize_by_handle(c.hit, o.get(), start, &canvas.dc, c.x, c.y, 1.0, c.preview, CRect());
        EXPECT_DOUBLE_EQ(o->narrow_width_mm, c.width) << c.what;
        EXPECT_EQ(o->layout.origin, c.origin) << c.what;
        EXPECT_EQ(o->deleted, 0);
        EXPECT_EQ(o->controller_hidden, 0);
        // Turned symbols resize the same way.
        auto turned = fresh();
        // The rotation is set after the drawing, so the marks have to be taken again from the
        // turned object. Only the width is compared here, not the origin.
        turned->rotation_degrees = 90;
        const CMark turned_start = grab(*turned);
        controller.resize_by_handle_rotated(c.hit, turned.get(), turned_start, &canvas.dc, c.x, c.y, 1.0, c.preview,
                                            CRect());
        EXPECT_DOUBLE_EQ(turned->narrow_width_mm, c.width) << c.what << " turned";
    }

    // Without a printer resolution the dot is 0.125 mm.
    CTwoDimensionalSupport::set_printer_resolution(0);
    // A resolution of 0 would give no usable dot size, hence the fallback; the resize after it
    // steps by this dot once more, from 0.5 to 0.625.
    EXPECT_EQ(CTwoDimensionalSupport::printer_dot_mm(), 0.125);
    auto o = fresh();
    controller.resize_by_handle(0x23, o.get(), grab(*o), &canvas.dc, 226, 240, 1.0, 0, CRect());
    EXPECT_DOUBLE_EQ(o->narrow_width_mm, 0.625);
    CTwoDimensionalSupport::set_printer_resolution(300);
    // An inch of 25.4 mm over 300 dots. The dot is compared as a float, so the check allows for
    // float rounding.
    EXPECT_FLOAT_EQ(CTwoDimensionalSupport::printer_dot_mm(), 25.4f / 300);
    CTwoDimensionalSupport::set_printer_dot_mm(0.125);
    for (const auto& m : messages.messages) ADD_FAILURE() << m.text;
}

TEST(TwoDimensionalControllers, DataMatrixAndPdf417ResizeAlongOneAxis) {
    testsupport::RecordingMessages messages;
    CTwoDimensionalSupport::set_printer_dot_mm(0.125);
    Canvas canvas(900, 900);
    CCtrlBarcode_DataMatrix dm_controller;
    // The rotation is set before the drawing here. The width checked is still 50 because 10 x 10
    // modules are square.
    auto dm = [&](int rotation) {
        auto o = ctrltest::new_object<CBarcode_DataMatrix>(dm_controller, "123456", 100, 100);
        o->narrow_width_mm = 0.5; // 10 x 10 modules: 50 pixels
        o->min_module_width_mm = 0.125;
        o->rotation_degrees = rotation;
        dm_controller.draw_barcode(&canvas.dc, o.get(), 1.0);
        EXPECT_EQ(o->pixel_width(), 50);
        return o;
    };
    // Only the distance along the symbol's own width counts. From the fixed corner at 100, a drag
    // to 200 is 100 / 50 = 2, so k = (2 - 1) x 4 = 4 dots and the width goes from 0.5 to 1.0. A
    // drag to 150 is the present width and changes nothing.
    struct Case {
        int rotation, x, y;
        double width;
    } cases[] = {
        {0, 150, 400, 0.5},  // straight down: the height of the drag does not count
        {0, 200, 150, 1.0},  // twice as wide: twice the module width
        {90, 150, 200, 1.0}, // turned: straight down counts
        {90, 400, 150, 0.5}, // and sideways does not
    };
    for (const Case& c : cases) {
        auto o = dm(c.rotation);
        const CMark start = grab(*o);
        if (c.rotation == 0)
            dm_controller.resize_by_handle(0x23, o.get(), start, &canvas.dc, c.x, c.y, 1.0, 0, CRect());
        else dm_controller.resize_by_handle_rotated(0x23, o.get(), start, &canvas.dc, c.x, c.y, 1.0, 0, CRect());
        EXPECT_DOUBLE_EQ(o->narrow_width_mm, c.width) << c.rotation << " to " << c.x << "," << c.y;
    }

    // PDF417's bottom-left handle: upright the top-right corner stays and the width steps by a
    // dot; turned a quarter the top-left corner stays and it steps by 0.02 mm.
    CCtrlBarcode_CodePdf417 pdf_controller;
    for (int rotation : {0, 90}) {
        auto o = ctrltest::new_object<CBarcode_Pdf417>(pdf_controller, "12345678", 100, 100);
        o->narrow_width_mm = 0.5;
        o->min_module_width_mm = 0.125;
        o->rotation_degrees = rotation;
        pdf_controller.draw_barcode(&canvas.dc, o.get(), 1.0);
        // The size has to be read before the resize, as it defines the drag: one fifth beyond the
        // present width.
        const int w = o->pixel_width(), h = o->pixel_height();
        const CMark start = grab(*o);
        const CPoint tl = start.points[CBarcodeBase::mark_index(1)], tr = start.points[CBarcodeBase::mark_index(3)];
        if (rotation == 0) {
            // The pointer goes to the left of the fixed right edge by w plus a fifth, and y stays
            // at the present lower edge. The k of about 0.8 rounds up to one whole dot.
            pdf_controller.resize_by_handle(0x21, o.get(), start, &canvas.dc, tr.x - w - w / 5, tr.y + h, 1.0, 0,
                                            CRect());
            EXPECT_DOUBLE_EQ(o->narrow_width_mm, 0.5 + 0.125); // k = 0.2 x 4 = 0.8
            // The symbol grew to the left, so its origin moved while its right edge stayed.
            EXPECT_EQ(o->layout.origin.x + o->pixel_width(), tr.x);
            EXPECT_EQ(o->layout.origin.y, tr.y);
        } else {
            // Turned a quarter, the symbol's width runs down the screen, so the fifth is added to
            // y.
            pdf_controller.resize_by_handle_rotated(0x21, o.get(), start, &canvas.dc, tl.x, tl.y + w + w / 5, 1.0, 0,
                                                    CRect());
            // Here the step is 0.02 mm: 0.5 / 0.02 = 25 steps, and a fifth more is 5 of them,
            // giving 0.6 mm.
            EXPECT_DOUBLE_EQ(o->narrow_width_mm, 0.5 + 5 * 0.02); // k = 0.2 x 25
            EXPECT_EQ(o->layout.origin, tl);
        }
    }
    for (const auto& m : messages.messages) ADD_FAILURE() << m.text;
}
