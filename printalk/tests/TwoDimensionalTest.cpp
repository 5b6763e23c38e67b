// Two-dimensional and postal printer barcodes: record or bitmap, PDF417 sizing, Data Matrix sizes,
// Australia Post printer data.
#include <gtest/gtest.h>

#include "platform/text/Text.h"
#include "printalk/CBarcode_AP4SCC.h"
#include "printalk/CBarcode_Code128.h"
#include "printalk/CBarcode_DataMatrix.h"
#include "printalk/CBarcode_KIX4SCC.h"
#include "printalk/CBarcode_Maxi.h"
#include "printalk/CBarcode_MicroQrCode.h"
#include "printalk/CBarcode_PDF417.h"
#include "printalk/CBarcode_PostNet.h"
#include "printalk/CCom.h"
#include "printalk/tests/PrintalkTestSupport.h"
#include "tests/common/GlyphcastTestSupport.h"
#include "tests/common/SymbolContent.h"
#include "tests/common/TestSupport.h"
#include "zelmark/barcode/encoders/CDataMatrixEncoder.h"

namespace {

using namespace printalk;
using Codewords = std::vector<std::int32_t>;

std::string pdf417(CBarcode_PDF417& b, const std::string& option, const std::string& data) {
    b.option = option;
    b.dpi = 203;
    b.NarrowBarWidth = "2";
    std::string out;
    b.filter_data(data, &out, {});
    return out;
}

// One label of one 2-D barcode at row 150, column 20 of a 101 x 50 mm label at 300 dpi, its modules
// `module` dots: the stream the printer gets.
dpltest::Stream print_symbol(const std::string& sub_type, const std::string& type, const std::string& module,
                             const std::string& special, const std::vector<pttest::Source>& sources,
                             int result = kJobDone) {
    pttest::JobRun job;
    pttest::CommandXml xml("101", "50", "300");
    pttest::BarcodeSpec b;
    b.sub_type = sub_type;
    b.type = type;
    b.wide = b.narrow = module;
    b.height = "000";
    b.special = special;
    b.row = "0150";
    b.column = "0020";
    b.sources = sources;
    xml.add_barcode(b);
    EXPECT_EQ(job.run(xml), result);
    return job.read(pttest::label_size(101, 50));
}

// The last picture a stream downloads, black on white; one white pixel where it downloads none.
QImage last_download(const dpltest::Stream& st) {
    QImage image(1, 1, QImage::Format_RGB32);
    image.fill(0xFFFFFFFF);
    if (st.all_downloads.empty()) return image;
    const dpltest::PrintedImage p = dpltest::printed(st.all_downloads.back());
    image = QImage(p.width, p.height, QImage::Format_RGB32);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) image.setPixel(x, y, p.at(x, y) ? 0xFF000000 : 0xFFFFFFFF);
    return image;
}

TEST(Pdf417, TextCompactionSubModes) {
    EXPECT_EQ(CBarcode_PDF417::text_compaction("ABC"), (Codewords{4, 900, 1, 89}));
    // abcd: 27 0 1 2 3 29.
    EXPECT_EQ(CBarcode_PDF417::text_compaction("abcd"), (Codewords{5, 900, 27 * 30 + 0, 1 * 30 + 2, 3 * 30 + 29}));
    EXPECT_EQ(CBarcode_PDF417::text_compaction("ABCD"), (Codewords{4, 900, 1, 2 * 30 + 3}));
    // aBc: 27 0 27 1 2 (29): the upper-case letter by the one-character shift.
    EXPECT_EQ(CBarcode_PDF417::text_compaction("aBc"), (Codewords{5, 900, 27 * 30, 27 * 30 + 1, 2 * 30 + 29}));
    // A1b: 0, 28 1 (mixed latch), 27 1 (lower latch).
    EXPECT_EQ(CBarcode_PDF417::text_compaction("A1b"), (Codewords{5, 900, 0 * 30 + 28, 1 * 30 + 27, 1 * 30 + 29}));
    // A;B: punctuation shift, the sub-mode stays.
    EXPECT_EQ(CBarcode_PDF417::text_compaction("A;B"), (Codewords{4, 900, 0 * 30 + 29, 0 * 30 + 1}));
    // 1A: mixed latch then alpha latch.
    EXPECT_EQ(CBarcode_PDF417::text_compaction("1A"), (Codewords{4, 900, 28 * 30 + 1, 28 * 30 + 0}));
    // Bytes outside the table are skipped.
    EXPECT_EQ(CBarcode_PDF417::text_compaction("A\x01"
                                               "B"),
              (Codewords{3, 900, 1}));
}

TEST(Pdf417, ByteCompactionOfDoubleByteText) {
    EXPECT_EQ(CBarcode_PDF417::byte_compaction("\xD6\xD0"), (Codewords{4, 901, 0xD6, 0xD0}));
    const Codewords six = CBarcode_PDF417::byte_compaction("\xD6\xD0\xCE\xC4\xD7\xD6");
    ASSERT_EQ(six.size(), 7u);
    EXPECT_EQ(six[0], 7);
    EXPECT_EQ(six[1], 924);
    // The five base-900 digits give back the 48-bit number.
    std::uint64_t v = 0;
    for (int i = 2; i < 7; ++i) v = v * 900 + static_cast<std::uint64_t>(six[i]);
    EXPECT_EQ(v, 0xD6D0CEC4D7D6ull);
}

TEST(Pdf417, SizingLevelsRowsColumnsAndLimits) {
    CBarcode_PDF417 b;
    EXPECT_EQ(pdf417(b, "F2000002", "ABC"), "F2000602ABC");
    EXPECT_EQ(b.rows, 6);
    EXPECT_EQ(b.capacity, 12);
    EXPECT_EQ(b.row_correction, static_cast<int>(6 * 2 * 100.0 / 203));
    EXPECT_EQ(b.codewords, (Codewords{4, 900, 1, 89}));
    // Automatic level.
    EXPECT_EQ(pdf417(b, "F9000002", "ABC").substr(0, 2), "F2");
    // The writer's ten characters: flag, level, row-height factor, rows, columns, columns again.
    EXPECT_EQ(pdf417(b, "T103100404", "AB"), "T1031004AB");
    EXPECT_EQ(b.security_level, 1);
    EXPECT_EQ(b.rows, 10);
    EXPECT_EQ(b.row_correction, 0);
    // The program's export writes eight: flag, level, row-height factor, rows, columns.
    EXPECT_EQ(pdf417(b, "F2021004", "AB"), "F2021004AB");
    EXPECT_EQ(b.columns, 4);
    EXPECT_EQ(b.rows, 10);
    EXPECT_EQ(pdf417(b, "F9020004", std::string(100, 'A')), "F3021704" + std::string(100, 'A'));
    // Pads fill the symbol: 2 columns, level 0 (ec 2), 4 codewords, 3 rows at least.
    pdf417(b, "F0000002", "ABC");
    EXPECT_EQ(b.rows, 3);
    EXPECT_EQ(b.codewords, (Codewords{4, 900, 1, 89}));
    pdf417(b, "F0000003", "ABC");
    EXPECT_EQ(b.capacity, 9);
    EXPECT_EQ(b.codewords, (Codewords{7, 900, 1, 89, 900, 900, 900}));
    // Automatic columns.
    pdf417(b, "F2000000", std::string(600, 'A'));
    EXPECT_GT(b.columns, 1);
    EXPECT_LE(b.rows, 90);
    EXPECT_EQ(b.error_text, "");
    // Limits.
    pdf417(b, "F2000000", std::string(3001, 'A'));
    EXPECT_EQ(b.error_text, "Data is too large!");
    pdf417(b, "F0000001", std::string(178, 'A')); // 89 data codewords + 2 in one column
    EXPECT_EQ(b.error_text, "\xE6\x95\xB0\xE6\x8D\xAE\xE8\xB6\x85\xE8\xBF\x87\xE8\xAE\xBE\xE7\xBD\xAE\xE7\x9A\x84"
                            "\xE6\x9C\x80\xE5\xA4\xA7\xE5\xAE\xB9\xE9\x87\x8F!");
    pdf417(b, "F0000001", std::string(172, 'A')); // 86 codewords + 2: fits
    EXPECT_EQ(b.error_text, "");
    pdf417(b, "F8000000", std::string(2900, '1'));
    EXPECT_EQ(b.error_text, "\xE6\x95\xB0\xE6\x8D\xAE\xE8\xB6\x85\xE8\xBF\x87\xE6\x9C\x80\xE5\xA4\xA7\xE5\xAE\xB9"
                            "\xE9\x87\x8F!");
    // No option, no resolution: nothing.
    std::string out = "x";
    CBarcode_PDF417 empty;
    EXPECT_EQ(empty.filter_data("A", &out, {}), 1);
    EXPECT_EQ(out, "");
}

TEST(TwoDimensional, RecordOrBitmapByOptions) {
    auto needs = [](CBarcode& b) {
        int f = -1;
        b.needs_bitmap(&f, 203);
        return f;
    };
    CBarcode_DataMatrix dm;
    for (auto [special, bitmap] : std::vector<std::pair<std::string, int>>{
             {"2000AUTOSQ", 0}, {"2000016016", 0}, {"2000AUTORE", 1}, {"2000012036", 1}, {"AUTOSQ", 0}}) {
        dm.Special = special;
        EXPECT_EQ(needs(dm), bitmap) << special;
    }
    CBarcode_QrCode qr;
    CBarcode_MicroQrCode micro;
    CBarcode_Maxi maxi;
    CBarcode_PDF417 pdf;
    CBarcode_PostNet postnet;
    CBarcode_KIX4SCC kix;
    EXPECT_EQ(needs(qr), 1);
    EXPECT_EQ(needs(micro), 1);
    EXPECT_EQ(needs(maxi), 1);
    EXPECT_EQ(needs(pdf), 0);
    EXPECT_EQ(needs(postnet), 1);
    EXPECT_EQ(needs(kix), 1);
    EXPECT_EQ(kix.postal_option, "KIX4SCC");
}

// A MaxiCode of two sources carries the message the editor encodes for it: the sources' texts with
// GS between them.
TEST(TwoDimensional, MaxiCodeSourcesArePrintedApartAsTheEditorEncodesThem) {
    dpltest::Stream st = print_symbol("MaxiCode", "u", "2", "4", {pttest::screen("Part A"), pttest::screen("Part B")});
    ASSERT_TRUE(st.ok()) << st.error_text();
    ASSERT_FALSE(st.all_downloads.empty());
    const QImage image = last_download(st);
    glyphtest::DecodeOptions pure;
    pure.pure = true;
    EXPECT_EQ(glyphtest::decode(image, ZXing::BarcodeFormat::MaxiCode, pure), "Part A\x1DPart B\x04");
}

// A MaxiCode whose data is refused, printed after one that was taken, leaves no symbol of the
// data before it in the label's image (a reader would take it for this record's data): the job
// prints the label and its end says which label and why.
TEST(TwoDimensional, RefusedMaxiCodePrintsNoSymbolOfTheLabelBefore) {
    testsupport::RecordingMessages messages;
    for (const char* mode : {"4", "5"}) {
        auto printed = [&](const std::string& data, int result) {
            dpltest::Stream st = print_symbol("MaxiCode", "u", "2", mode, {pttest::screen(data)}, result);
            EXPECT_TRUE(st.ok()) << st.error_text();
            return last_download(st);
        };
        glyphtest::DecodeOptions pure;
        pure.pure = true;
        EXPECT_EQ(glyphtest::decode(printed("WORLD", kJobDone), ZXing::BarcodeFormat::MaxiCode, pure), "WORLD\x04")
            << mode;
        EXPECT_TRUE(messages.messages.empty()) << mode;
        EXPECT_EQ(glyphtest::decode(printed("say \"hi\"", kJobSymbolsRefused), ZXing::BarcodeFormat::MaxiCode, pure),
                  "<none>")
            << mode;
        ASSERT_EQ(messages.messages.size(), 1u) << mode;
        EXPECT_EQ(messages.messages[0].text,
                  "Label 1 has a barcode that cannot be encoded.\nLabel 1: the MaxiCode cannot be encoded.\n"
                  "A MaxiCode field holds a double quote or a line break");
        messages.messages.clear();
    }
}

// Data Matrix and PDF417 data the symbology refuses goes to the printer in no record (the printer
// would print a symbol of part of it, or nothing, with the job done); the label prints with the
// barcodes that were taken, and the job's end names the label and the reason.
TEST(TwoDimensional, RefusedDataMatrixAndPdf417SendNoRecord) {
    testsupport::RecordingMessages messages;
    struct Case {
        const char *sub_type, *type, *special;
        std::string refused, taken, message;
    };
    const Case cases[] = {
        // 3,200 digits: more than the largest square holds (3,116).
        {"DataMatrix", "W1c", "2000AUTOSQ", std::string(3200, '7'), "Taken",
         "Label 1: the Data Matrix cannot be encoded.\nThe data is too long for the symbol"},
        // 10 x 10 holds 3 codewords: 12 34 5, not 12 34 56 7.
        {"DataMatrix", "W1c", "2000010010", "1234567", "12345",
         "Label 1: the Data Matrix cannot be encoded.\nThe data is too long for the chosen symbol size"},
        {"PDF417", "z", "F2000004", std::string(3001, 'A'), "Taken",
         "Label 1: the PDF417 cannot be encoded.\nData is too large!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.special);
        pttest::JobRun job;
        pttest::CommandXml xml("101", "50", "300");
        pttest::BarcodeSpec b;
        b.sub_type = c.sub_type;
        b.type = c.type;
        b.wide = b.narrow = "2";
        b.height = "000";
        b.special = c.special;
        b.row = "0150";
        b.sources = {pttest::screen(c.refused)};
        xml.add_barcode(b);
        pttest::BarcodeSpec taken = b;
        taken.name = "Taken";
        taken.column = "0250";
        taken.sources = {pttest::screen(c.taken)};
        xml.add_barcode(taken);
        EXPECT_EQ(job.run(xml), kJobSymbolsRefused);
        const dpltest::Stream st = job.read(pttest::label_size(101, 50));
        ASSERT_TRUE(st.ok()) << st.error_text();
        ASSERT_EQ(st.labels.size(), 1u);
        // The taken barcode's record alone, its data after the options.
        const auto records = dpltest::record_data(st.labels[0], dpltest::RecordKind::Barcode);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].substr(records[0].size() - c.taken.size()), c.taken);
        EXPECT_LT(records[0].size(), 20u);
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0].text, "Label 1 has a barcode that cannot be encoded.\n" + c.message);
        messages.messages.clear();
    }
}

TEST(TwoDimensional, DataMatrixRecordsCarryTheSizeChosenForTheData) {
    pttest::JobRun job;
    pttest::CommandXml xml;
    pttest::BarcodeSpec b;
    b.sub_type = "DataMatrix";
    b.type = "W1c";
    b.wide = "2";
    b.narrow = "2";
    b.height = "000";
    b.special = "2000AUTOSQ";
    b.sources = {pttest::screen("Hello")};
    xml.add_barcode(b);
    pttest::BarcodeSpec fixed = b;
    fixed.name = "Fixed";
    fixed.special = "2000016016";
    fixed.column = "0200";
    xml.add_barcode(fixed);
    ASSERT_EQ(job.run(xml), kJobDone);
    dpltest::Stream st = job.read(pttest::label_size(101, 50));
    ASSERT_TRUE(st.ok()) << st.error_text();
    zelmark::CDataMatrixEncoder encoder;
    auto m = encoder.GetDataMatrixEcc200Result("Hello", 0, 0, true);
    ASSERT_TRUE(m);
    const std::string size = platform::text::format("%.3d%.3d", m->columns(), m->rows());
    EXPECT_EQ(dpltest::record_data(st.labels.at(0), dpltest::RecordKind::Barcode),
              (std::vector<std::string>{"2000" + size + "Hello", "2000016016Hello"}));
}

// The printer's Data Matrix record carries no ECI: a text with characters outside code page 936
// is drawn (UTF-8 under ECI 26, as on screen) and reads back whole; a text in code page 936 stays
// a record.
TEST(TwoDimensional, DataMatrixOfATextOutsideCodePage936IsDrawn) {
    const std::string name = "Zo\u00eb \u00c5ngstr\u00f6m";
    pttest::JobRun job;
    pttest::CommandXml xml;
    pttest::BarcodeSpec b;
    b.sub_type = "DataMatrix";
    b.type = "W1c";
    b.wide = "4";
    b.narrow = "4";
    b.height = "000";
    b.special = "2000AUTOSQ";
    b.row = "0150";
    b.sources = {pttest::screen(name)};
    xml.add_barcode(b);
    pttest::BarcodeSpec plain = b;
    plain.name = "Plain";
    plain.column = "0250";
    plain.sources = {pttest::screen("Plain \u5317\u4eac")};
    xml.add_barcode(plain);
    ASSERT_EQ(job.run(xml), kJobDone);
    dpltest::Stream st = job.read(pttest::label_size(101, 50));
    ASSERT_TRUE(st.ok()) << st.error_text();
    const auto records = dpltest::record_data(st.labels.at(0), dpltest::RecordKind::Barcode);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].substr(10), platform::text::utf8_to_cp936("Plain \u5317\u4eac"));
    ASSERT_FALSE(st.all_downloads.empty());
    const dpltest::PrintedImage p = dpltest::printed(st.all_downloads.back());
    QImage image(p.width, p.height, QImage::Format_RGB32);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) image.setPixel(x, y, p.at(x, y) ? 0xFF000000 : 0xFFFFFFFF);
    EXPECT_EQ(glyphtest::decode(image, ZXing::BarcodeFormat::DataMatrix), name);
}

// A text wholly in code page 936 on a label printer: the Data Matrix (square) and PDF417 records,
// which carry no ECI, keep its code-page-936 bytes as the printer takes them, and the Data Matrix's
// automatic size is that of those bytes (北京 fills the 8 data codewords of 14 x 14; the ECI of the
// drawn symbol would take it to 16 x 16). The QR Code and MaxiCode drawn into the label's bitmap
// carry the bytes behind the ECI of GB 2312, as on screen.
TEST(TwoDimensional, CodePage936TextOnTheLabelPrinter) {
    const std::string beijing = "\u5317\u4eac", bytes = "\xB1\xB1\xBE\xA9";
    auto print = [&](const std::string& sub_type, const std::string& type, const std::string& special) {
        return print_symbol(sub_type, type, "4", special, {pttest::screen(beijing)});
    };
    dpltest::Stream dm = print("DataMatrix", "W1c", "2000AUTOSQ");
    ASSERT_TRUE(dm.ok()) << dm.error_text();
    EXPECT_EQ(dpltest::record_data(dm.labels.at(0), dpltest::RecordKind::Barcode),
              (std::vector<std::string>{"2000014014" + bytes}));
    EXPECT_TRUE(dm.all_downloads.empty());
    dpltest::Stream pdf = print("PDF417", "z", "F2000004");
    ASSERT_TRUE(pdf.ok()) << pdf.error_text();
    const auto pdf_records = dpltest::record_data(pdf.labels.at(0), dpltest::RecordKind::Barcode);
    ASSERT_EQ(pdf_records.size(), 1u);
    EXPECT_EQ(pdf_records[0].substr(8), bytes);
    EXPECT_TRUE(pdf.all_downloads.empty());
    struct Drawn {
        const char *sub_type, *type, *special;
        ZXing::BarcodeFormat format;
        std::string end;
    };
    for (const Drawn& d : {Drawn{"QrCode", "W1D", "2M0A", ZXing::BarcodeFormat::QRCode, ""},
                           Drawn{"MaxiCode", "u", "4", ZXing::BarcodeFormat::MaxiCode, "\x04"}}) {
        dpltest::Stream st = print(d.sub_type, d.type, d.special);
        ASSERT_TRUE(st.ok()) << st.error_text();
        ASSERT_FALSE(st.all_downloads.empty()) << d.sub_type;
        const dpltest::PrintedImage p = dpltest::printed(st.all_downloads.back());
        QImage image(p.width, p.height, QImage::Format_Grayscale8);
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) image.scanLine(y)[x] = p.at(x, y) ? 0 : 255;
        const testsupport::SymbolContent c =
            testsupport::read_content(image, d.format, d.format == ZXing::BarcodeFormat::MaxiCode);
        ASSERT_TRUE(c.ok) << d.sub_type;
        EXPECT_EQ(c.eci, 29) << d.sub_type;
        EXPECT_EQ(c.text, beijing + d.end) << d.sub_type;
        EXPECT_EQ(c.bytes, bytes + d.end) << d.sub_type;
    }
}

TEST(Postal, AustraliaPostPrinterData) {
    CBarcode_AP4SCC b;
    auto data = [&](const std::string& mode, const std::string& text) {
        b.customer_mode = mode;
        std::string out;
        b.filter_data(text, &out, {});
        return out;
    };
    EXPECT_EQ(data("STANDUSER", "12-345678"), "1234567 ");
    EXPECT_EQ(data("REPLYPAY", "87654321"), "87654321");
    EXPECT_EQ(data("USER2", "12345678A#b c!123456"), "12345678A#b c123");
    EXPECT_EQ(data("USER3", "12345678A#b c!123456"), "12345678A#b c123456");
    EXPECT_EQ(data("USER2", "1234-56"), "123456  ");
    EXPECT_EQ(data("OTHER", "12345678"), "");
}

TEST(Factory, BarcodesBySubTypeKeyword) {
    CCom com;
    struct Case {
        const char* key;
        const platform::CRuntimeClass* cls;
    };
    const Case cases[] = {
        {"CODE128", RUNTIME_CLASS(CBarcode_Code128)},
        {"code128", RUNTIME_CLASS(CBarcode)},
        {"KIX4SCC", RUNTIME_CLASS(CBarcode_KIX4SCC)},
        {"AP4SCC", RUNTIME_CLASS(CBarcode_AP4SCC)},
        {"MicroQr", RUNTIME_CLASS(CBarcode_MicroQrCode)},
        {"PDF417", RUNTIME_CLASS(CBarcode_PDF417)},
        {"", RUNTIME_CLASS(CBarcode)},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CDrawBase> o;
        ASSERT_EQ(com.create_barcode(c.key, &o), 0) << c.key;
        EXPECT_EQ(o->GetRuntimeClass(), c.cls) << c.key;
        EXPECT_EQ(o->kind, CDrawBase::kBarcode);
    }
}

} // namespace
