// Barcodes of records a symbology cannot carry, printed to the "PDF file" printer from a CSV
// database: every label prints; a refused value is its invalid mark alone and the job's end names
// such labels with the reason; an empty value draws nothing, in every symbology, and is no refusal.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <filesystem>

#include "platform/printing/DesktopPrinterBackend.h"
#include "tests/common/LiveTest.h"
#include "tests/common/PdfPages.h"
#include "tests/common/PrintTestSupport.h"
#include "zelmark/barcode/CBarcodeBase.h"
#include "zelmark/barcode/CBarcode_MaxiCode.h"
#include "zelmark/model/CDataSource_DataBase.h"
#include "zelmark/model/Symbologies.h"

using namespace zelmark;

namespace {

// A barcode of `symbology` at (x, y) view units bound to the field `field` of the database.
CBarcodeBase* bound_barcode(printtest::Label& label, int symbology, int x, int y, const std::string& field) {
    auto* b = dynamic_cast<CBarcodeBase*>(label.make_barcode(symbology, x, y, "x"));
    if (!b) return nullptr;
    if (auto* maxi = dynamic_cast<CBarcode_MaxiCode*>(b)) maxi->mode = "4";
    b->data_sources.remove_all();
    CDataSourceBase* source = nullptr;
    b->data_sources.insert_source(CDataSourceBase::kDataBase, -1, &source);
    source->set_value(field);
    return b;
}

// Prints the label, one label a record, to the "PDF file" printer; the PDF's path, or "" when
// nothing was printed.
std::string print(printtest::Label& label) {
    CPrinter_setting& printer = label.doc.paper_format.printer;
    printer.printer_name = platform::DesktopPrinterBackend::kPdfPrinter;
    printer.LoadDriverDevMode();
    printer.resolution = 0;
    const std::string pdf = (label.dir / "labels.pdf").string();
    label.host.files.push_back(pdf);
    EXPECT_EQ(label.job->PreparePrintData(), 0);
    const bool printed = label.job->run_print(false);
    EXPECT_EQ(std::filesystem::exists(pdf), printed);
    return printed ? pdf : std::string();
}

// The dark part of an image with a quiet zone of `margin` pixels.
QImage dark_part(const QImage& image, int margin) {
    int x0 = image.width(), y0 = image.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    if (x1 < 0) return image;
    return image.copy(QRect(QPoint(x0 - margin, y0 - margin), QPoint(x1 + margin, y1 + margin)));
}

bool blank(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) return false;
    return true;
}

// 2 x 5 cells of 100 x 55 mm on A4 from (5, 10) mm: the part of page `page` label k takes.
QRect cell(int k, int dpi) {
    const int column = k % 2, row = k % 10 / 2;
    return testsupport::cell_rect(5 + column * 100.0, 10 + row * 55.0, 100, 55, dpi);
}

} // namespace

// The repro's shop list: a QR Code and a Data Matrix of the name, which record 2 lacks, and a
// Code 128 of the record's code. Every label prints, record 2's with no symbol of the name and no
// message (before, the job ended at label 2 with "No data").
TEST(RefusedBarcode, AnEmptyNamePrintsEveryLabelAndNoSymbolOfIt) {
    if (!testsupport::have_poppler())
        ZM_LIVE_UNAVAILABLE("pdfinfo and pdftoppm are not installed (package poppler-utils)");
    printtest::Environment env;
    printtest::Label label(env);
    label.layout(210, 297, 5, 2, 100, 55, 5, 10);
    label.add_csv_database(testsupport::read_file(std::string(ZM_TEST_DATA "/empty-name-in-qr.csv")));
    for (auto [symbology, x] : {std::pair{symbology::kQrCode, 2530}, {symbology::kDataMatrix, 2880}}) {
        CBarcodeBase* b = bound_barcode(label, symbology, x, 2540, "Items_name");
        ASSERT_NE(b, nullptr);
        b->narrow_width_mm = 6 * 25.4 / 300;
    }
    ASSERT_NE(bound_barcode(label, symbology::kCode128, 2530, 2800, "Items_code"), nullptr);
    const std::string pdf = print(label);
    ASSERT_FALSE(pdf.empty());
    EXPECT_TRUE(env.texts().empty()) << env.texts().front();
    const QImage page = testsupport::render_page(pdf, 1, 300);
    ASSERT_FALSE(page.isNull());
    const char* names[] = {"Alpha", "", "Gamma"};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE("record " + std::to_string(k + 1));
        const QRect c = cell(k, 300);
        // Each symbol alone, ZXing's Data Matrix detector in a part about its middle.
        const int column = k % 2, row = k / 2;
        const double x = 5 + column * 100.0, y = 10 + row * 55.0;
        const QRect qr = testsupport::cell_rect(x, y, 33, 25, 300),
                    dm = testsupport::cell_rect(x + 33, y - 1, 23, 23, 300);
        EXPECT_EQ(testsupport::read_symbol(page.copy(qr), ZXing::BarcodeFormat::QRCode), names[k]);
        EXPECT_EQ(testsupport::read_symbol(dark_part(page.copy(dm), 24), ZXing::BarcodeFormat::DataMatrix), names[k]);
        if (k == 1) {
            EXPECT_TRUE(blank(page.copy(qr.united(dm)))) << "no mark for an empty value";
        }
        EXPECT_EQ(testsupport::read_symbol(page.copy(c), ZXing::BarcodeFormat::Code128),
                  "00000" + std::to_string(k + 1));
    }
    std::vector<std::string> words;
    for (const testsupport::PdfWord& w : testsupport::pdf_words(pdf)) words.push_back(w.text);
    std::sort(words.begin(), words.end());
    EXPECT_EQ(words, (std::vector<std::string>{"000001", "000002", "000003"}));
}

// An empty value draws nothing in every symbology, and is named by no message; the record after
// it draws every symbol.
TEST(RefusedBarcode, AnEmptyValueDrawsNothingInEverySymbology) {
    if (!testsupport::have_poppler())
        ZM_LIVE_UNAVAILABLE("pdfinfo and pdftoppm are not installed (package poppler-utils)");
    const char* data[symbology::kCount] = {"3945678901", "A12345B",  "Draw+39",      "DRAW39",  "DRAW93",  "Draw128",
                                           "DRAWN DM",   "9638507",  "590123412345", "12",      "52495",   "12345670",
                                           "15400233",   "2500GG30", "MQR1",         "123456",  "PDF 417", "DRAWN QR",
                                           "LU17 8RT",   "Telepen",  "03600029145",  "0123456", "12345",   "123456789"};
    std::string header = "Code", empty = "T1", taken = "T2";
    for (int t = 0; t < symbology::kCount; ++t) {
        header += ",D" + std::to_string(t);
        empty += ",";
        taken += std::string(",") + data[t];
    }
    printtest::Environment env;
    printtest::Label label(env);
    // One label of 200 x 270 mm a page, a symbology in each of 4 x 6 parts of 50 x 45 mm.
    label.layout(210, 297, 1, 1, 200, 270, 5, 10);
    label.add_csv_database(header + "\n" + empty + "\n" + taken + "\n");
    for (int t = 0; t < symbology::kCount; ++t)
        ASSERT_NE(bound_barcode(label, t, 2520 + t % 4 * 500, 2560 + t / 4 * 450, "Items_D" + std::to_string(t)),
                  nullptr)
            << t;
    const std::string pdf = print(label);
    ASSERT_FALSE(pdf.empty());
    EXPECT_TRUE(env.texts().empty()) << env.texts().front();
    const std::vector<QImage> pages = testsupport::render_pages(pdf, 100);
    ASSERT_EQ(pages.size(), 2u);
    for (int t = 0; t < symbology::kCount; ++t) {
        const int column = t % 4, row = t / 4;
        const QRect part = testsupport::cell_rect(5 + column * 50.0, 10 + row * 45.0, 50, 45, 100);
        EXPECT_TRUE(blank(pages[0].copy(part))) << symbology::name(t) << " of an empty value";
        EXPECT_FALSE(blank(pages[1].copy(part))) << symbology::name(t) << " of " << data[t];
    }
}

// A refused value prints its invalid mark, never a symbol, and every label prints: the job's end
// names the refused labels by number, the lowest ten and the count, with the lowest label of each
// reason, also where the labels are numbered down the columns and the page is walked along its rows
// (which named them "labels 1, 6, 2, 7, 3, 4").
TEST(RefusedBarcode, EveryLabelPrintsAndTheJobsEndNamesTheRefusedOnes) {
    if (!testsupport::have_poppler())
        ZM_LIVE_UNAVAILABLE("pdfinfo and pdftoppm are not installed (package poppler-utils)");
    struct RefusedCase {
        const char* what;
        int symbology;
        std::string csv;
        std::string message;
        std::vector<std::string> read; // what each label's symbol reads
        int direction = 0;             // the labels numbered along the rows (0) or down the columns (1)
    };
    std::string many = "Code,Data\n";
    std::string seven = many;
    for (int k = 1; k <= 13; ++k) {
        many += "T" + std::to_string(k) + "," + (k == 5 ? "OK" : std::string(40, '7')) + "\n";
        if (k == 7) seven = many;
    }
    const RefusedCase cases[] = {
        // A MaxiCode field a double quote would break, between records that are taken.
        {"MaxiCode",
         symbology::kMaxiCode,
         "Code,Data\nT1,WORLD\nT2,\"say \"\"hi\"\"\"\nT3,HELLO\n",
         "Label 2 has a barcode that cannot be encoded.\nLabel 2: the MaxiCode cannot be encoded.\n"
         "A MaxiCode field holds a double quote or a line break",
         {"WORLD\x04", "", "HELLO\x04"}},
        // 100,000 characters for a Micro QR Code, which holds 35 digits at most: refused before
        // the encoder spends seconds and gigabytes on them.
        {"Micro QR Code 100,000",
         symbology::kMicroQr,
         "Code,Data\nT1," + std::string(100000, 'A') + "\n",
         "Label 1 has a barcode that cannot be encoded.\nLabel 1: the Micro QR Code cannot be encoded.\n"
         "The data is too long for the symbol",
         {""}},
        // More labels than the message names.
        {"Micro QR Code, 12 of 13",
         symbology::kMicroQr,
         many,
         "12 labels have a barcode that cannot be encoded: labels 1, 2, 3, 4, 6, 7, 8, 9, 10, 11 and 2 more.\n"
         "Label 1: the Micro QR Code cannot be encoded.\nThe data is too long for the symbol",
         {}},
        {"Micro QR Code, 6 of 7 numbered down the columns",
         symbology::kMicroQr,
         seven,
         "6 labels have a barcode that cannot be encoded: labels 1, 2, 3, 4, 6, 7.\n"
         "Label 1: the Micro QR Code cannot be encoded.\nThe data is too long for the symbol",
         {},
         1},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.what);
        printtest::Environment env;
        printtest::Label label(env);
        label.layout(210, 297, 5, 2, 100, 55, 5, 10);
        label.doc.paper_format.direction = c.direction;
        label.add_csv_database(c.csv);
        ASSERT_NE(bound_barcode(label, c.symbology, 2600, 2600, "Items_Data"), nullptr);
        const std::string pdf = print(label);
        ASSERT_FALSE(pdf.empty());
        EXPECT_EQ(env.texts(), std::vector<std::string>{c.message});
        if (c.read.empty()) continue;
        const QImage page = testsupport::render_page(pdf, 1, 300);
        const ZXing::BarcodeFormat format =
            c.symbology == symbology::kMaxiCode ? ZXing::BarcodeFormat::MaxiCode : ZXing::BarcodeFormat::MicroQRCode;
        for (std::size_t k = 0; k < c.read.size(); ++k) {
            const QImage part = page.copy(cell(static_cast<int>(k), 300));
            if (c.read[k].empty()) {
                EXPECT_FALSE(blank(part)) << "label " << k + 1 << ": no invalid mark";
                continue;
            }
            // MaxiCode is read as the symbol alone, up to its edges.
            EXPECT_EQ(testsupport::read_symbol(dark_part(part, 0), format, {}, {.pure = true}), c.read[k])
                << "label " << k + 1;
        }
    }
}
