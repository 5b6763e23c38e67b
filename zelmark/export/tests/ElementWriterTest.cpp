// The element writers of the command XML from hand-made field formats: printer numbers by label
// direction, limits and blanks, bar widths in dots, barcode identifiers, readable settings, the
// BarcodeFont element and its numbering, text fonts, shapes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "zelmark/export/ElementWriters.h"
#include "zelmark/export/formats/CBarcodeFieldFormatCode128.h"
#include "zelmark/export/formats/CBarcodeFieldFormatEAN13.h"
#include "zelmark/export/formats/CBarcodeFieldFormatI2of5.h"
#include "zelmark/export/formats/CBarcodeFieldFormatPDF417.h"
#include "zelmark/export/formats/CBarcodeFieldFormatPostNet.h"
#include "zelmark/export/formats/CBarcodeFieldFormatQRcode.h"
#include "zelmark/export/formats/CEllipseFieldFormat.h"
#include "zelmark/export/formats/CLineFieldFormat.h"
#include "zelmark/export/formats/CRectangleFieldFormat.h"
#include "zelmark/export/formats/CTextFieldFormat.h"
#include "zelmark/export/formats/CXml.h"
#include "zelmark/export/tests/ExportTestSupport.h"

namespace zelmark {
namespace {

class Writers : public ::testing::Test {
protected:
    Writers() {
        exporttest::add_label_printer(env, "Label300", 300);
        exporttest::add_label_printer(env, "Label203", 203);
        exporttest::use_printer(board, "Label300", 100.0, 60.0);
        xml.createdoc();
        xml.addrootnode("ZelFormat", "");
        xml.addnode("ZelFormat", "StaticArray", "", "", "");
        xml.addnode("ZelFormat", "DynamicArray", "", "", "");
    }
    std::string text(const std::string& path) {
        std::string t;
        xml.getnodetext(path, t);
        return t;
    }
    bool has(const std::string& path) { return xml.findnode(path) == 0; }
    // The barcode's element as "RotationAngle|BarcodeType|Wide|Narrow|Height|Row|Column|Judge".
    std::string barcode(CBarcodeFieldFormatBase& f, int direction, int number = 1) {
        int counter = number;
        writers::write_barcode({board.view.GetDocument(), {}, {}}, direction, &counter, &f, &xml);
        const std::string d = "DynamicArray/Dynamic [@ID=" + std::to_string(number) + "]/Detail/";
        std::string s;
        for (const char* k : {"RotationAngle", "BarcodeType", "WideBarWidth", "NarrowBarWidth", "BarcodeHeight",
                              "RowAddress", "ColumnAddress", "HasJudgeDirection"})
            s += text(d + k) + (std::string(k) == "HasJudgeDirection" ? "" : "|");
        return s;
    }
    template <class F> std::unique_ptr<F> make(double row, double column) {
        auto f = std::make_unique<F>();
        f->row_mm = row, f->column_mm = column;
        f->narrow_bar_width = 0.375, f->wide_bar_width = 0.9375, f->dot_size = 0.125;
        f->bar_height = 15, f->readable_hidden = 1;
        f->label_size = platform::CSize(1000, 600);
        f->object_name = "B";
        f->barcode_type = f->type_index;
        return f;
    }
    canvastest::Environment env;
    canvastest::Board board{env};
    CXml xml;
};

TEST_F(Writers, BarcodePrinterNumbers) {
    auto f = make<CBarcodeFieldFormatCode128>(20, 10);
    EXPECT_EQ(barcode(*f, 1, 1), "1|e|7|3|059|0079|0039|0");
    auto g = make<CBarcodeFieldFormatCode128>(20, 10);
    EXPECT_EQ(barcode(*g, 2, 2), "2|e|7|3|059|0354|0079|1");
    auto big = make<CBarcodeFieldFormatCode128>(2540, 104.5);
    big->bar_height = 300;
    EXPECT_EQ(barcode(*big, 1, 3), "1|e|7|3|999|9999|0410|0");
    // An angle between quarter turns (a damaged label file) gets the nearest one.
    const std::pair<int, const char*> turns[] = {{0, "1"},  {90, "4"}, {180, "3"}, {270, "2"},
                                                 {45, "4"}, {44, "1"}, {-90, "2"}, {200, "3"}};
    int n = 10;
    for (auto [rotation, letter] : turns) {
        auto r = make<CBarcodeFieldFormatCode128>(20, 10);
        r->rotation = rotation;
        EXPECT_EQ(barcode(*r, 1, n++).substr(0, std::string(letter).size() + 1), std::string(letter) + "|");
    }
    auto turned = make<CBarcodeFieldFormatCode128>(20, 10);
    turned->rotation = 90;
    EXPECT_EQ(barcode(*turned, 2, 20).substr(0, 2), "1|");
    auto qr = make<CBarcodeFieldFormatQRcode>(20, 10);
    EXPECT_EQ(barcode(*qr, 1, 21).substr(0, 10), "1|W1D|3|3|"); // modules: both widths in dots
    auto pdf = make<CBarcodeFieldFormatPDF417>(20, 10);
    pdf->row_height_text = "02";
    EXPECT_EQ(barcode(*pdf, 1, 22), "1|z|3|6|010|0079|0039|0"); // rows twice the module high
    auto thin = make<CBarcodeFieldFormatCode128>(20, 10);
    thin->narrow_bar_width = 0, thin->wide_bar_width = 0;
    EXPECT_EQ(barcode(*thin, 1, 23).substr(0, 8), "1|e|1|1|");
}

TEST_F(Writers, OutOfRangeNumbersAreLimitedAndReported) {
    auto f = make<CBarcodeFieldFormatCode128>(-5, -2);
    f->narrow_bar_width = 4.0; // 32 dots
    f->object_name = "Wide one";
    EXPECT_EQ(barcode(*f, 1), "1|e|7|O|059|0000|0000|0");
    ASSERT_EQ(env.messages.messages.size(), 1u);
    EXPECT_NE(env.messages.messages[0].text.find("Wide one"), std::string::npos);
}

TEST_F(Writers, IdentifiersAndReadableSettings) {
    auto ean = make<CBarcodeFieldFormatEAN13>(20, 10);
    ean->readable_hidden = 0;
    int counter = 1;
    writers::write_barcode({board.view.GetDocument(), {}, {}}, 1, &counter, ean.get(), &xml);
    EXPECT_EQ(counter, 1); // the printer prints the EAN's digits: no BarcodeFont element
    EXPECT_EQ(text("DynamicArray/Dynamic [@ID=1]/Detail/BarcodeType"), "F");
    EXPECT_TRUE(has("DynamicArray/Dynamic [@ID=1]/Detail/IsReverse"));
    EXPECT_FALSE(has("DynamicArray/Dynamic [@ID=2]"));
    auto hidden = make<CBarcodeFieldFormatEAN13>(20, 10);
    counter = 3;
    writers::write_barcode({board.view.GetDocument(), {}, {}}, 1, &counter, hidden.get(), &xml);
    EXPECT_EQ(text("DynamicArray/Dynamic [@ID=3]/Detail/BarcodeType"), "f");
    EXPECT_FALSE(has("DynamicArray/Dynamic [@ID=3]/Detail/ReadablePosition"));

    for (auto [mode, letter] : {std::pair{"Checked", "j"}, {"UnChecked", "d"}}) {
        auto i25 = make<CBarcodeFieldFormatI2of5>(20, 10);
        i25->check_mode = mode;
        EXPECT_EQ(barcode(*i25, 1, 4).substr(2, 1), letter);
        xml.removenode("DynamicArray/Dynamic [@ID=4]");
    }
    auto postal = make<CBarcodeFieldFormatPostNet>(20, 10);
    EXPECT_EQ(barcode(*postal, 1, 5).substr(0, 3), "1||");

    auto c128 = make<CBarcodeFieldFormatCode128>(20, 10);
    c128->readable_hidden = 0, c128->readable_align = 3, c128->readable_as_text = 0;
    c128->data_source_texts = {"[ScreenData][QQ==]", "[Date][0;0,0,0]", "[Time][0;0,0,0,0]"};
    c128->sequence_texts = {"[0]", "[1]", "[2]"};
    counter = 6;
    writers::write_barcode({board.view.GetDocument(), {}, {}}, 1, &counter, c128.get(), &xml);
    const std::string d = "DynamicArray/Dynamic [@ID=6]/Detail/";
    EXPECT_FALSE(has(d + "ReadableAlign"));
    EXPECT_TRUE(has(d + "ReadableHOffset"));
    EXPECT_EQ(text(d + "PrintData/DataSource [@ID=2]/DataSource"), "[Time][0;0,0,0,0]");
    EXPECT_EQ(text(d + "PrintData/DataSource [@ID=1]/ExtraOption/SequenceSetup"), "[1]");
}

TEST_F(Writers, BarcodeFontFollowsItsBarcode) {
    auto f = make<CBarcodeFieldFormatCode128>(20, 10);
    f->readable_hidden = 0;
    f->readable_font_name = "Arial";
    f->readable_font_size = 12.0;
    f->readable_column_mm = 110, f->readable_center_column = 50;
    f->data_source_texts = {"[ScreenData][QQ==]", "[ScreenData][Qg==]"};
    f->sequence_texts = {"[0]", "[0]"};
    int counter = 5;
    writers::write_barcode({board.view.GetDocument(), {}, {}}, 1, &counter, f.get(), &xml);
    EXPECT_EQ(counter, 6); // the caller's next object is 7
    const std::string p = "DynamicArray/Dynamic [@ID=6]";
    EXPECT_EQ(text(p + "/Number") + text(p + "/Name") + text(p + "/Type"), "6BarcodeFontBarcodeFont");
    EXPECT_EQ(text(p + "/RelationBarcodeName"), text("DynamicArray/Dynamic [@ID=5]/Name"));
    EXPECT_EQ(text(p + "/Detail/FontName"), "QXJpYWw="); // no resident face: the face itself
    EXPECT_EQ(text(p + "/Detail/FontSize"), "12");
    EXPECT_EQ(text(p + "/Detail/Hexp") + text(p + "/Detail/PrintDataPrefix"), "");
    EXPECT_EQ(text(p + "/Detail/ReadableColumnAddress"), "0433");
    EXPECT_EQ(text(p + "/Detail/ReadableCenterColumnAddress"), "0197");
    EXPECT_EQ(text(p + "/Detail/RotationAngle"), "1*");
    EXPECT_TRUE(has(p + "/Detail/ReadableOrigMsg"));
    EXPECT_EQ(text(p + "/Detail/PrintData/DataSource [@ID=1]/DataSource"), "[ScreenData][Qg==]");
    // A variable barcode takes the nearest resident size whatever its face.
    auto v = make<CBarcodeFieldFormatCode128>(20, 10);
    v->readable_hidden = 0, v->readable_font_name = "Arial", v->readable_font_size = 12.7, v->is_variable = 1;
    counter = 8;
    writers::write_barcode({board.view.GetDocument(), {}, {}}, 1, &counter, v.get(), &xml);
    EXPECT_EQ(text("DynamicArray/Dynamic [@ID=9]/Detail/FontName"), "OQ==");
    EXPECT_EQ(text("DynamicArray/Dynamic [@ID=9]/Detail/FontSize"), "A12");
    EXPECT_EQ(text("DynamicArray/Dynamic [@ID=9]/Detail/PrintDataPrefix"), "");
}

TEST_F(Writers, TextFonts) {
    auto write = [&](CTextFieldFormat& f, int direction, int number) {
        int counter = number;
        writers::write_text({board.view.GetDocument(), {}, {}}, direction, &counter, &f, &xml);
        EXPECT_EQ(counter, number);
        return "DynamicArray/Dynamic [@ID=" + std::to_string(number) + "]/Detail/";
    };
    auto text_format = [] {
        auto f = std::make_unique<CTextFieldFormat>();
        f->font_name = "Zadorev CG Triumvirate", f->font_size = 12, f->label_size = platform::CSize(1000, 600);
        f->column_mm = 3, f->row_mm = 10;
        return f;
    };
    auto plain = text_format();
    std::string d = write(*plain, 1, 1);
    EXPECT_EQ(text(d + "RotationAngle") + text(d + "FontName") + text(d + "Hexp") + text(d + "Vexp") +
                  text(d + "FontSize") + text(d + "HasJudgeDirection"),
              "1*OQ==11A120");
    EXPECT_EQ(text(d + "ReadableColumnAddress") + text(d + "ReadableRowAddress"), "00120039");
    auto underlined = text_format();
    underlined->is_underline = 1;
    d = write(*underlined, 2, 2);
    EXPECT_EQ(text(d + "FontName"), "WmFkb3JldiBDRyBUcml1bXZpcmF0ZQ==");
    EXPECT_EQ(text(d + "FontSize") + text(d + "HasJudgeDirection") + text(d + "ReadableColumnAddress"), "1200012");
    auto turned = text_format();
    d = write(*turned, 2, 3);
    EXPECT_EQ(text(d + "RotationAngle") + text(d + "HasJudgeDirection"), "2*1");
    auto outline = text_format();
    outline->font_name = "DejaVu Sans";
    d = write(*outline, 1, 4);
    EXPECT_EQ(text(d + "RotationAngle") + text(d + "Hexp") + text(d + "FontSize") + text(d + "PrintDataPrefix"), "012");
    // The CJK face at 203 dpi.
    exporttest::use_printer(board, "Label203", 100.0, 60.0);
    auto cjk = text_format();
    cjk->font_name = "Zadorev Chinese GB", cjk->font_size = 10;
    d = write(*cjk, 1, 5);
    EXPECT_EQ(text(d + "FontName") + text(d + "PrintDataPrefix") + text(d + "FontSize"), "Gw==KC16000");
}

TEST_F(Writers, Shapes) {
    auto line = std::make_unique<CLineFieldFormat>();
    line->start_y1 = 12.7, line->start_x1 = 25.4;
    line->start_y2 = 12.7, line->start_x2 = -0.5;
    line->label_size = platform::CSize(1009, 600);
    int n = 2;
    writers::write_line({board.view.GetDocument(), {}, {}}, 1, &n, line.get(), &xml);
    const std::string d = "StaticArray/Static [@ID=2]/Detail/";
    EXPECT_EQ(text(d + "StartX1") + "|" + text(d + "StartY1") + "|" + text(d + "StartY2"), "0050|0100|-0001");
    n = 3;
    writers::write_line({board.view.GetDocument(), {}, {}}, 2, &n, line.get(), &xml);
    EXPECT_EQ(text("StaticArray/Static [@ID=3]/Detail/StartX1") + text("StaticArray/Static [@ID=3]/Detail/StartY1"),
              "02930050");

    auto rect = std::make_unique<CRectangleFieldFormat>();
    rect->start_column_mm = 110, rect->start_row_mm = 10, rect->h_width = 30, rect->v_width = 10;
    rect->line_width = 0.2, rect->label_size = platform::CSize(1000, 600);
    n = 4;
    writers::write_rectangle({board.view.GetDocument(), {}, {}}, 1, &n, rect.get(), &xml);
    const std::string r = "StaticArray/Static [@ID=4]/Detail/";
    EXPECT_EQ(text(r + "StartPointColumnAddress") + text(r + "LineWidth") + text(r + "HWidth") + text(r + "VWidth"),
              "0398001118039");
    n = 5;
    writers::write_rectangle({board.view.GetDocument(), {}, {}}, 2, &n, rect.get(), &xml);
    EXPECT_EQ(text("StaticArray/Static [@ID=5]/Detail/HWidth") + text("StaticArray/Static [@ID=5]/Detail/VWidth"),
              "039118");
    EXPECT_EQ(text("StaticArray/Static [@ID=5]/Name") + text("StaticArray/Static [@ID=5]/Type"), "RectangleRectangle");

    auto e = std::make_unique<CEllipseFieldFormat>();
    e->center_row_mm = 10, e->center_column_mm = 200, e->radius = 5;
    for (int direction : {1, 2}) {
        n = 5 + direction;
        writers::write_ellipse({board.view.GetDocument(), {}, {}}, direction, &n, e.get(), &xml);
        const std::string p = "StaticArray/Static [@ID=" + std::to_string(n) + "]/Detail/";
        EXPECT_EQ(text(p + "CenterPointRowAddress") + text(p + "CenterPointColumnAddress") + text(p + "Radius"),
                  "003903980020");
    }
}

} // namespace
} // namespace zelmark
