// Names with characters outside code page 936 (a spreadsheet's UTF-8 export) read by the text-file
// reader into the cache and printed to the "PDF file" printer: the QR Code, Data Matrix and PDF417
// of each name read back whole (UTF-8 under ECI 26), and a name wholly in code page 936 keeps its
// code-page-936 bytes without an ECI.
#include <gtest/gtest.h>

#include <ZXing/ReadBarcode.h>

#include "platform/printing/DesktopPrinterBackend.h"
#include "platform/text/Text.h"
#include "tests/common/LiveTest.h"
#include "tests/common/PdfPages.h"
#include "tests/common/PrintTestSupport.h"
#include "zelmark/barcode/CBarcodeBase.h"
#include "zelmark/model/CDataSource_DataBase.h"

using namespace zelmark;

namespace {

// The names of qr-utf8.csv, found printing "?" for the letters outside code page 936.
const char* const kCsv = "id,name,city,code,price,date\n"
                         "1,Zo\u00eb \u00c5ngstr\u00f6m,Paris,00007,1.75,10/01/2026\n"
                         "2,\u5317\u4eac Store,\u5317\u4eac,00014,3.00,19/01/2026\n"
                         "3,Rocket \U0001F680 Launch,Oslo,00021,4.25,28/01/2026\n"
                         "4,\u00d8resund,Bonn,00028,5.50,06/02/2026\n";
const std::string kNames[] = {"Zo\u00eb \u00c5ngstr\u00f6m", "\u5317\u4eac Store", "Rocket \U0001F680 Launch",
                              "\u00d8resund"};

struct Read {
    bool ok = false, eci = false;
    std::string text, bytes;
};

Read read(const QImage& gray, ZXing::BarcodeFormat format, const QRect& part) {
    const QImage image = gray.copy(part).convertToFormat(QImage::Format_Grayscale8);
    ZXing::DecodeHints hints;
    hints.setFormats(format);
    hints.setTryHarder(true);
    const ZXing::ImageView view(image.constBits(), image.width(), image.height(), ZXing::ImageFormat::Lum,
                                static_cast<int>(image.bytesPerLine()));
    const ZXing::Result r = ZXing::ReadBarcode(view, hints);
    Read out;
    out.ok = r.isValid();
    out.eci = r.hasECI();
    out.text = r.text();
    out.bytes.assign(r.bytes().begin(), r.bytes().end());
    return out;
}

} // namespace

TEST(TextOutsideCodePage936, NamesOfASpreadsheetReadBackWholeFromThePrintedPdf) {
    if (!testsupport::have_poppler())
        ZM_LIVE_UNAVAILABLE("pdfinfo and pdftoppm are not installed (package poppler-utils)");
    printtest::Environment env;
    printtest::Label label(env);
    // 2 x 5 labels of 100 x 55 mm on A4: the four records on the first four.
    label.layout(210, 297, 5, 2, 100, 55, 5, 10);
    label.add_csv_database(kCsv);
    struct Symbol {
        int symbology, x;
        ZXing::BarcodeFormat format;
    };
    const Symbol symbols[] = {{17, 2530, ZXing::BarcodeFormat::QRCode},
                              {6, 2880, ZXing::BarcodeFormat::DataMatrix},
                              {16, 3230, ZXing::BarcodeFormat::PDF417}};
    for (const Symbol& s : symbols) {
        auto* b = dynamic_cast<CBarcodeBase*>(label.make_barcode(s.symbology, s.x, 2540, "x"));
        ASSERT_NE(b, nullptr) << s.symbology;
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
    ASSERT_EQ(label.job->record_count, 4);
    ASSERT_TRUE(label.job->run_print(false));
    const QImage page = testsupport::render_page(out, 1, 300);
    ASSERT_FALSE(page.isNull());
    for (int k = 0; k < 4; ++k) {
        const double cell_x = 5 + (k % 2) * 100, cell_y = 10 + (k / 2) * 55;
        bool whole = true;
        const std::string cp936 = platform::text::utf8_to_cp936(kNames[k], &whole);
        for (int i = 0; i < 3; ++i) {
            // Each symbol alone, ZXing's Data Matrix detector in a part about its middle.
            const QRect part = i == 1 ? testsupport::cell_rect(cell_x + 35, cell_y, 20, 17, 300)
                                      : testsupport::cell_rect(cell_x + i * 35, cell_y, 35, 40, 300);
            const Read r = read(page, symbols[i].format, part);
            ASSERT_TRUE(r.ok) << "record " << k + 1 << ", symbology " << symbols[i].symbology;
            EXPECT_EQ(r.eci, !whole) << "record " << k + 1 << ", symbology " << symbols[i].symbology;
            if (whole) EXPECT_EQ(r.bytes, cp936) << "record " << k + 1 << ", symbology " << symbols[i].symbology;
            else EXPECT_EQ(r.text, kNames[k]) << "record " << k + 1 << ", symbology " << symbols[i].symbology;
        }
    }
    EXPECT_TRUE(env.texts().empty()) << env.texts().front();
}
