// A label with every kind of object and all 24 symbologies, exported as command XML and printed
// through Printalk: every record is valid DPL, every barcode the printer prints itself carries the
// data the label shows, and the symbols sent in the label's image read back.
#include <gtest/gtest.h>

#include <QImage>
#include <ZXing/ReadBarcode.h>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "printalk/Printalk.h"
#include "tests/common/DplReader.h"
#include "tests/common/TestSupport.h"
#include "zelmark/barcode/CBarcodeBase.h"
#include "zelmark/export/CCtrlDrawScan.h"
#include "zelmark/export/tests/ExportTestSupport.h"
#include "zelmark/model/CText.h"

namespace zelmark {
namespace {

// The pixels of a one-bit PCX image.
QImage pcx_image(const std::string& pcx) {
    auto u16 = [&](std::size_t at) {
        return static_cast<int>(static_cast<unsigned char>(pcx[at]) | static_cast<unsigned char>(pcx[at + 1]) << 8);
    };
    const int w = u16(8) - u16(4) + 1, h = u16(10) - u16(6) + 1, bpl = u16(66);
    std::string raw;
    for (std::size_t at = 128; raw.size() < static_cast<std::size_t>(bpl * h) && at < pcx.size();) {
        const unsigned char c = static_cast<unsigned char>(pcx[at++]);
        if ((c & 0xC0) == 0xC0 && at < pcx.size()) raw.append(c & 0x3F, pcx[at++]);
        else raw.push_back(static_cast<char>(c));
    }
    raw.resize(static_cast<std::size_t>(bpl * h));
    QImage image(w, h, QImage::Format_Grayscale8);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.scanLine(y)[x] = static_cast<unsigned char>(raw[y * bpl + x / 8]) & (0x80 >> (x % 8)) ? 255 : 0;
    return image;
}

// Every text ZXing finds in the image among `formats`, sorted.
std::vector<std::string> read_all(const QImage& image, ZXing::BarcodeFormats formats) {
    ZXing::DecodeHints hints;
    hints.setFormats(formats);
    hints.setTryHarder(true);
    const ZXing::ImageView view(image.constBits(), image.width(), image.height(), ZXing::ImageFormat::Lum,
                                static_cast<int>(image.bytesPerLine()));
    std::vector<std::string> texts;
    for (const ZXing::Result& r : ZXing::ReadBarcodes(view, hints))
        if (r.isValid()) texts.push_back(r.text());
    std::sort(texts.begin(), texts.end());
    return texts;
}

struct Symbol {
    int type;         // the editor's type index
    std::string data; // what the label shows
};

TEST(ThroughPrintalk, EveryObjectAndSymbologyExportedAndPrinted) {
    canvastest::Environment env;
    exporttest::add_label_printer(env, "Label", 203);
    canvastest::Board board(env);
    exporttest::use_printer(board, "Label", 100.0, 380.0);
    board.make("line", 2520, 2510, 2900, 2510);
    board.make("rect", 2920, 2505, 3000, 2520);
    board.make("ellipse", 3020, 2505, 3100, 2520);
    board.make("image", 3300, 2505, 0, 0);
    auto* text = dynamic_cast<CText*>(board.make("text", 3150, 2505, 0, 0));
    text->data_sources.set_value_at(0, "Every object");
    const std::vector<Symbol> symbols = {
        {0, "96184209"},     {1, "1234"},         {2, "AB12"},          {3, "CODE39"},
        {4, "CODE 93"},      {5, "ZM-128 ok"},    {6, "ZM DM"},         {7, "1234567"},
        {8, "590123412345"}, {9, "590123412345"}, {10, "590123412345"}, {11, "1234567"},
        {12, "15400233"},    {13, "1231FZ13XHS"}, {14, "12345"},        {15, "80523"},
        {16, "PDF417 ok"},   {17, "Zelmark QR"},  {18, "SN34RD1A"},     {19, "Glyph"},
        {20, "03600029145"}, {21, "123456"},      {22, "12345"},        {23, "Zelmark MaxiCode"},
    };
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        // One symbol a row, 14 mm apart.
        const int y = 2540 + static_cast<int>(i) * 140;
        ASSERT_NE(board.make_barcode(symbols[i].type, 2700, y, symbols[i].data), nullptr) << symbols[i].type;
    }
    board.paint();
    const exporttest::Exported out = exporttest::run_export(board, 1);
    ASSERT_EQ(out.written, 0);
    CCtrlDrawScan& scan = board.canvas.get_scan();

    testsupport::TempDir dir;
    const std::string xml_path = scan.work_file(CCtrlDrawScan::kCommandXml).string();
    const std::string command_file = (dir / "command.zel").string(), folder = dir.str() + "/";
    printalk::PrintalkJob job;
    job.xml_path = xml_path.c_str();
    job.command_file = command_file.c_str();
    job.command_folder = folder.c_str();
    job.job_name = "Every object";
    job.printer_name = "Label";
    ASSERT_EQ(printalk::printalk(&job), printalk::kJobDone);
    scan.clear_field_formats(board.view.GetDocument());

    std::string bytes;
    for (const auto& j : env.printers.jobs) bytes += j.bytes;
    ASSERT_FALSE(bytes.empty());
    dpltest::Stream st;
    dpltest::read_more(st, bytes, {394, 1496});
    ASSERT_TRUE(st.ok()) << st.error_text();
    ASSERT_EQ(st.labels.size(), 1u);
    // The records of the symbols the printer prints itself, in the label's order: Codabar, Code 93,
    // Code 128, Data Matrix of a fixed square size, EAN-8, EAN-13, the two add-ons standing alone
    // (their first digits), Interleaved 2 of 5, PDF417 sized by Printalk, UPC-A and UPC-E.
    EXPECT_EQ(dpltest::record_data(st.labels[0], dpltest::RecordKind::Barcode),
              (std::vector<std::string>{"A1234A", "CODE 93", "BZM-128 ok", "2000012012ZM DM", "1234567", "590123412345",
                                        "59", "59012", "01234567", "F2031601PDF417 ok", "03600029145", "123456"}));
    // The readable lines Printalk prints for them (EAN and UPC print their own), and the text.
    EXPECT_EQ(dpltest::record_data(st.labels[0], dpltest::RecordKind::Text),
              (std::vector<std::string>{"1234", "CODE 93", "ZM-128 ok", "59", "59012", "01234567", "Every object"}));
    // The export paints the symbols no command prints into the label's bitmap, which the job
    // downloads; the matrix and Code 39 symbols in it read back.
    ASSERT_EQ(st.all_downloads.size(), 1u);
    const QImage image = pcx_image(st.all_downloads[0].bytes);
    if (const char* keep = std::getenv("ZELMARK_KEEP_LABEL_IMAGE")) image.save(keep);
    EXPECT_EQ(read_all(image,
                       ZXing::BarcodeFormat::QRCode | ZXing::BarcodeFormat::MicroQRCode | ZXing::BarcodeFormat::Code39),
              (std::vector<std::string>{"12345", "AB12", "CODE39", "Zelmark QR"}));

    for (const auto& m : env.messages.messages) ADD_FAILURE() << m.caption << ": " << m.text;
}

} // namespace
} // namespace zelmark
