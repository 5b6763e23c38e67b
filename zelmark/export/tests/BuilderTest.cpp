// The field-format builder on a whole label: every object kind and all 24 symbologies, built twice,
// the user's objects unchanged, and what the printer cannot print painted into the label bitmap.
#include <gtest/gtest.h>

#include <ZXing/BarcodeFormat.h>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/text/Text.h"
#include "zelmark/barcode/CBarcodeBase.h"
#include "zelmark/export/CCtrlDrawScan.h"
#include "zelmark/export/formats/CBarcodeFieldFormatBase.h"
#include "zelmark/export/formats/CTextFieldFormat.h"
#include "zelmark/export/tests/ExportTestSupport.h"
#include "zelmark/model/CDataSource_ScreenData.h"

namespace zelmark {
namespace {

// What the two lists hold, one line per field format.
std::string signature(const CPaperFormat& paper) {
    std::string s;
    for (const auto& f : paper.static_field_formats.list)
        s += "static " + std::to_string(f->object_kind) + " " + std::to_string(f->label_size.cx) + "\n";
    for (const auto& f : paper.dynamic_field_formats.list) {
        s += "dynamic " + std::to_string(f->object_kind);
        if (const auto* b = dynamic_cast<const CBarcodeFieldFormatBase*>(f.get()))
            s += " " + b->type_keyword + " " + b->object_name + " " + b->get_special() +
                 platform::text::format(" %.3f %.3f", b->column_mm, b->row_mm);
        if (const auto* t = dynamic_cast<const CTextFieldFormat*>(f.get()))
            s += " text " + t->name + platform::text::format(" %.3f %.3f", t->column_mm, t->row_mm);
        s += "\n";
    }
    return s;
}

TEST(Builder, EveryKindTwiceGivesTheSameListsAndLeavesTheObjects) {
    canvastest::Environment env;
    exporttest::add_label_printer(env, "Label", 203);
    canvastest::Board board(env);
    exporttest::use_printer(board, "Label", 100.0, 150.0);
    board.make("line", 2520, 2520, 2900, 2520);
    board.make("rect", 2520, 2540, 2700, 2600);
    board.make("ellipse", 2720, 2540, 2900, 2600);
    board.make("text", 2600, 2620, 0, 0);
    board.make("image", 3100, 2520, 0, 0);
    for (int s = 0; s < 24; ++s) board.make_barcode(s, 2520 + (s % 4) * 240, 2700 + (s / 4) * 130);
    board.paint();
    const std::string before = board.save();

    const exporttest::Exported first = exporttest::run_export(board, 1);
    const std::string lists = signature(board.doc.paper_format);
    const exporttest::Exported second = exporttest::run_export(board, 1);
    EXPECT_EQ(signature(board.doc.paper_format), lists);
    EXPECT_EQ(second.xml, first.xml);
    EXPECT_EQ(first.written, 0);

    // One line, one upright rectangle; ellipses and pictures go to the bitmap.
    EXPECT_EQ(board.doc.paper_format.static_field_formats.size(), 2u);
    // Each barcode once: the symbols the printer prints by command (the POSTNET family and the
    // starred Code 39s among those that are not) and no duplicates.
    std::vector<std::string> names;
    for (const auto& f : board.doc.paper_format.dynamic_field_formats.list)
        if (const auto* b = dynamic_cast<const CBarcodeFieldFormatBase*>(f.get())) names.push_back(b->object_name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << lists;
    EXPECT_GE(names.size(), 10u) << lists;
    EXPECT_EQ(lists.find("POSTNET"), std::string::npos);
    EXPECT_EQ(lists.find("CODE39"), std::string::npos);
    EXPECT_GT(first.painted, 0);
    board.canvas.get_scan().clear_field_formats(board.view.GetDocument());
    EXPECT_TRUE(board.doc.paper_format.dynamic_field_formats.empty());
    const std::string after = board.save();
    const auto at = std::mismatch(after.begin(), after.end(), before.begin(), before.end()).first - after.begin();
    EXPECT_TRUE(after == before) << "the saved label differs from byte " << at << ": "
                                 << ::testing::PrintToString(after.substr(at > 40 ? at - 40 : 0, 80)) << " was "
                                 << ::testing::PrintToString(before.substr(at > 40 ? at - 40 : 0, 80));
}

TEST(Builder, FixedBarcodesAndTheirReadableTextsArePaintedAtThePrintersResolution) {
    canvastest::Environment env;
    exporttest::add_label_printer(env, "Label", 203);
    canvastest::Board board(env);
    exporttest::use_printer(board, "Label", 100.0, 60.0);
    // A Code 39 with its stars cannot be a printer bar code: the whole symbol goes to the bitmap.
    auto* c39 = dynamic_cast<CBarcodeBase*>(board.make_barcode(3, 2600, 2600, "EXPORT39"));
    c39->narrow_width_mm = 3 * 25.4 / 203;
    c39->bar_height_mm = 10.0;
    c39->readable_hidden = 1;
    // A Code 128 whose readable font is no resident face: bars by command, its text in the bitmap.
    auto* c128 = dynamic_cast<CBarcodeBase*>(board.make_barcode(5, 2600, 2900, "Bars128"));
    c128->readable_hidden = 0;
    c128->readable_font.face_name = "DejaVu Sans";
    board.paint();
    const std::string before = board.save();

    const exporttest::Exported out = exporttest::run_export(board, 1);
    EXPECT_TRUE(board.save() == before); // painting into the bitmap leaves the objects alone
    EXPECT_EQ(out.bitmap.width(), 799);  // 100 mm at 203 dpi
    EXPECT_EQ(exporttest::decode(out.bitmap, static_cast<int>(ZXing::BarcodeFormat::Code39)), "EXPORT39");
    ASSERT_EQ(board.doc.paper_format.dynamic_field_formats.size(), 1u);
    const auto* f =
        dynamic_cast<const CBarcodeFieldFormatBase*>(board.doc.paper_format.dynamic_field_formats.list[0].get());
    ASSERT_TRUE(f);
    EXPECT_EQ(f->type_keyword, "CODE128");
    EXPECT_EQ(f->readable_as_text, 0);
    EXPECT_EQ(f->readable_hidden, 0);
    // Something of the readable text is dark below the Code 128's bars.
    int dark = 0;
    const int y0 = static_cast<int>((40.0 + c128->bar_height_mm) / 25.4 * 203);
    for (int y = y0; y < y0 + 60 && y < out.bitmap.height(); ++y)
        for (int x = 0; x < out.bitmap.width(); ++x) dark += (out.bitmap.pixel(x, y) & 0xFF) < 128;
    EXPECT_GT(dark, 0);
    // A variable barcode never has its readable text painted.
    c128->data_sources.sources.clear();
    EXPECT_EQ(exporttest::run_export(board, 1).painted, 1);
}

TEST(Builder, AWrongClassIsReportedAndTheOthersAreExported) {
    canvastest::Environment env;
    exporttest::add_label_printer(env, "Label", 203);
    canvastest::Board board(env);
    exporttest::use_printer(board, "Label", 100.0, 60.0);
    auto* wrong = dynamic_cast<CBarcodeBase*>(board.make_barcode(5, 2600, 2600, "A1"));
    wrong->type_index = 4; // a Code 128 object that claims to be Code 93
    board.make_barcode(5, 2600, 2800, "B2");
    auto* above = dynamic_cast<CBarcodeBase*>(board.make_barcode(5, 2600, 2800, "C3"));
    above->layout.origin.y = 2400;
    above->name = "HighBarcode";
    const exporttest::Exported out = exporttest::run_export(board, 1);
    EXPECT_EQ(out.built, 1);
    EXPECT_EQ(board.doc.paper_format.dynamic_field_formats.size(), 1u);
    bool warned = false;
    for (const auto& m : env.messages.messages) warned |= m.text.find("HighBarcode") != std::string::npos;
    EXPECT_TRUE(warned);
}

} // namespace
} // namespace zelmark
