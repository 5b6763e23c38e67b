// Names of every character set (a spreadsheet's UTF-8 export) read by the text-file reader into the
// cache and printed to the "PDF file" printer: the QR Code, Data Matrix, PDF417 and MaxiCode of each
// name say which set their bytes are and read back byte for byte from the rendered page:
// code-page-936 bytes behind ECI 29 for a name in GB 2312, UTF-8 under ECI 26 for any other, plain
// ASCII with no ECI, and in MaxiCode a name wholly in Latin-1 with none.
#include <gtest/gtest.h>

#include "platform/printing/DesktopPrinterBackend.h"
#include "platform/text/Text.h"
#include "tests/common/LiveTest.h"
#include "tests/common/PdfPages.h"
#include "tests/common/PrintTestSupport.h"
#include "tests/common/SymbolContent.h"
#include "zelmark/barcode/CBarcodeBase.h"
#include "zelmark/barcode/CBarcode_MaxiCode.h"
#include "zelmark/model/CDataSource_DataBase.h"

using namespace zelmark;

namespace {

// Prints one label a record of `csv` (a field "name"), 2 x 5 labels of 100 x 55 mm on A4, each with
// a QR Code, a Data Matrix and a PDF417 of the name across its top and a MaxiCode (mode 4) below,
// and reads every symbol back.
void print_and_read(const std::string& csv, const std::vector<testsupport::CharsetRow>& rows) {
    printtest::Environment env;
    printtest::Label label(env);
    label.layout(210, 297, 5, 2, 100, 55, 5, 10);
    label.add_csv_database(csv);
    struct Symbol {
        int symbology, x, y;
        ZXing::BarcodeFormat format;
    };
    const Symbol symbols[] = {{17, 2530, 2540, ZXing::BarcodeFormat::QRCode},
                              {6, 2880, 2540, ZXing::BarcodeFormat::DataMatrix},
                              {16, 3230, 2540, ZXing::BarcodeFormat::PDF417},
                              {23, 2530, 2770, ZXing::BarcodeFormat::MaxiCode}};
    for (const Symbol& s : symbols) {
        auto* b = dynamic_cast<CBarcodeBase*>(label.make_barcode(s.symbology, s.x, s.y, "x"));
        ASSERT_NE(b, nullptr) << s.symbology;
        if (auto* maxi = dynamic_cast<CBarcode_MaxiCode*>(b)) maxi->mode = "4";
        b->readable_hidden = 1;
        b->narrow_width_mm = (s.symbology == 16 ? 3 : 6) * 25.4 / 300;
        b->data_sources.remove_all();
        CDataSourceBase* field = nullptr;
        b->data_sources.insert_source(CDataSourceBase::kDataBase, -1, &field);
        field->set_value("Items_name");
    }
    CPrinter_setting& printer = label.doc.paper_format.printer;
    printer.printer_name = platform::DesktopPrinterBackend::kPdfPrinter;
    printer.LoadDriverDevMode();
    printer.resolution = 0;
    const std::string out = (label.dir / "names.pdf").string();
    label.host.files.push_back(out);
    ASSERT_EQ(label.job->PreparePrintData(), 0);
    ASSERT_EQ(label.job->record_count, static_cast<int>(rows.size()));
    ASSERT_TRUE(label.job->run_print(false));
    const std::vector<QImage> pages = testsupport::render_pages(out, 300);
    ASSERT_EQ(pages.size(), (rows.size() + 9) / 10);
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const QImage& page = pages[k / 10];
        const int column = static_cast<int>(k % 2), row = static_cast<int>(k % 10 / 2);
        const double cell_x = 5 + column * 100.0, cell_y = 10 + row * 55.0;
        for (int i = 0; i < 4; ++i) {
            const std::string what = "record " + std::to_string(k + 1) + " (" + rows[k].text + "), symbology " +
                                     std::to_string(symbols[i].symbology);
            // Each symbol alone, ZXing's Data Matrix detector in a part about its middle.
            const QRect part = i == 1   ? testsupport::cell_rect(cell_x + 33, cell_y - 1, 23, 23, 300)
                               : i == 3 ? testsupport::cell_rect(cell_x + 1, cell_y + 26, 33, 29, 300)
                                        : testsupport::cell_rect(cell_x + i * 35, cell_y, 30, 25, 300);
            const testsupport::SymbolContent r = testsupport::read_content(
                page.copy(part), symbols[i].format, symbols[i].format == ZXing::BarcodeFormat::MaxiCode);
            ASSERT_TRUE(r.ok) << what;
            // The MaxiCode message ends with EOT, its Latin-1 with no ECI.
            const bool maxi = symbols[i].format == ZXing::BarcodeFormat::MaxiCode;
            const testsupport::CharsetRow expected = maxi ? testsupport::maxicode_row(rows[k]) : rows[k];
            const std::string end = maxi ? "\x04" : "";
            EXPECT_EQ(r.eci, expected.eci) << what;
            EXPECT_EQ(r.bytes, testsupport::charset_bytes(expected) + end) << what;
            EXPECT_EQ(testsupport::content_text(r), rows[k].text + end) << what;
        }
    }
    EXPECT_TRUE(env.texts().empty()) << env.texts().front();
}

} // namespace

TEST(TextOutsideCodePage936, NamesOfEveryCharacterSetReadBackFromThePrintedPdf) {
    if (!testsupport::have_poppler())
        ZM_LIVE_UNAVAILABLE("pdfinfo and pdftoppm are not installed (package poppler-utils)");
    std::string csv = "id,name\n";
    for (std::size_t k = 0; k < testsupport::charset_rows().size(); ++k)
        csv += std::to_string(k + 1) + "," + testsupport::charset_rows()[k].text + "\n";
    print_and_read(csv, testsupport::charset_rows());
}

// A new user's names, found reading as other characters: accented Latin letters that code page 936
// holds, and one it lacks.
TEST(TextOutsideCodePage936, SpreadsheetOfAccentedNamesReadsBackFromThePrintedPdf) {
    if (!testsupport::have_poppler())
        ZM_LIVE_UNAVAILABLE("pdfinfo and pdftoppm are not installed (package poppler-utils)");
    print_and_read(testsupport::read_file(std::string(ZM_TEST_DATA "/qr-gbk-latin.csv")),
                   {{"Caf\u00e9 d\u00e9j\u00e0 vu", 29}, {"M\u00fcller", 29}, {"Zo\u00eb", 26}});
}
