// The command XML of a label with every kind of object and all 24 symbologies, byte for byte
// against the files the element writers gave when they were checked: fixed barcodes (those the
// printer cannot print go into the label picture), and every barcode counted so that each
// symbology's field format is written, as designed and turned a quarter.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "tests/common/TestSupport.h"
#include "zelmark/barcode/CBarcodeBase.h"
#include "zelmark/export/CCtrlDrawScan.h"
#include "zelmark/export/tests/ExportTestSupport.h"
#include "zelmark/model/CDataSourceBase.h"
#include "zelmark/model/CText.h"

namespace zelmark {
namespace {

TEST(WriterGolden, EveryKindAndSymbology) {
    const std::vector<std::pair<int, std::string>> symbols = {
        {0, "96184209"},     {1, "1234"},         {2, "AB12"},          {3, "CODE39"},
        {4, "CODE 93"},      {5, "ZM-128 ok"},    {6, "ZM DM"},         {7, "1234567"},
        {8, "590123412345"}, {9, "590123412345"}, {10, "590123412345"}, {11, "1234567"},
        {12, "15400233"},    {13, "1231FZ13XHS"}, {14, "12345"},        {15, "80523"},
        {16, "PDF417 ok"},   {17, "Zelmark QR"},  {18, "SN34RD1A"},     {19, "Glyph"},
        {20, "03600029145"}, {21, "123456"},      {22, "12345"},        {23, "Zelmark MaxiCode"},
    };
    for (const auto& [direction, counted_barcodes] : {std::pair{1, false}, {1, true}, {2, true}}) {
        const std::string name =
            "golden_every_kind_direction" + std::to_string(direction) + (counted_barcodes ? "_counted" : "") + ".xml";
        SCOPED_TRACE(name);
        canvastest::Environment env;
        exporttest::add_label_printer(env, "Label", 203);
        canvastest::Board board(env);
        exporttest::use_printer(board, "Label", 100.0, 380.0);
        board.make("line", 2520, 2510, 2900, 2510);
        board.make("line", 2520, 2515, 2900, 2600);
        board.make("rect", 2920, 2505, 3000, 2520);
        board.make("ellipse", 3020, 2505, 3100, 2520);
        board.make("image", 3300, 2505, 0, 0);
        auto* text = dynamic_cast<CText*>(board.make("text", 3150, 2505, 0, 0));
        ASSERT_NE(text, nullptr);
        text->data_sources.set_value_at(0, "Every object");
        // A counter makes it a printer text.
        auto* counted = dynamic_cast<CText*>(board.make("text", 3150, 2600, 0, 0));
        ASSERT_NE(counted, nullptr);
        counted->data_sources.sources.front()->sequence().counter_on = 1;
        for (std::size_t i = 0; i < symbols.size(); ++i) {
            const int y = 2540 + static_cast<int>(i) * 140;
            auto* barcode =
                dynamic_cast<CBarcodeBase*>(board.make_barcode(symbols[i].first, 2700, y, symbols[i].second));
            ASSERT_NE(barcode, nullptr) << symbols[i].first;
            if (counted_barcodes) barcode->data_sources.sources.front()->sequence().counter_on = 1;
        }
        board.paint();
        CCtrlDrawScan& scan = board.canvas.get_scan();
        exporttest::run_export(board, direction);
        // Without the label bitmap, whose pixels are the fonts' own.
        ASSERT_EQ(scan.write_command_xml(board.view.GetDocument(), direction, 0), 0);
        const std::string xml = testsupport::read_file(scan.work_file(CCtrlDrawScan::kCommandXml));
        const std::string golden = std::string(ZM_TEST_DATA) + "/" + name;
        if (std::getenv("ZELMARK_UPDATE_GOLDEN")) testsupport::write_file(golden, xml);
        EXPECT_EQ(xml, testsupport::read_file(golden));
        scan.clear_field_formats(board.view.GetDocument());
    }
}

} // namespace
} // namespace zelmark
