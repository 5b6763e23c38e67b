// One label exported as command XML and written both ways a printer gets it: by the export's
// in-process command file and by Printalk's job. Both streams are read back by the DPL reader: what
// a label's data holds stays data, every record is one a printer takes, and only a label printer
// gets them.
#include <gtest/gtest.h>

#include <QImage>
#include <ZXing/BarcodeFormat.h>
#include <string>
#include <vector>

#include "platform/paths/Paths.h"
#include "platform/printing/CupsPrinterBackend.h"
#include "platform/profile/Profile.h"
#include "platform/text/CBase64.h"
#include "printalk/Printalk.h"
#include "tests/common/CupsServer.h"
#include "tests/common/DplReader.h"
#include "tests/common/LiveTest.h"
#include "tests/common/TestSupport.h"
#include "zelmark/barcode/CBarcodeBase.h"
#include "zelmark/barcode/CBarcode_Code128.h"
#include "zelmark/barcode/CBarcode_DataMatrix.h"
#include "zelmark/barcode/CBarcode_EANUPC_5digit.h"
#include "zelmark/barcode/CBarcode_UPCA.h"
#include "zelmark/export/CCtrlDrawScan.h"
#include "zelmark/export/tests/ExportTestSupport.h"
#include "zelmark/model/CText.h"

namespace zelmark {
namespace {

constexpr double kWidthMm = 100.0, kHeightMm = 60.0;
const dpltest::LabelSize kSize{394, 236};

struct Written {
    std::string xml;
    QImage bitmap; // the whole-label picture the export painted
    std::string in_process, printalk;
    dpltest::Stream in_process_stream, printalk_stream;
    int printalk_result = -1;
};

// Printalk's job on the command XML the export wrote, to `printer` of the current backend.
int run_printalk(CCtrlDrawScan& scan, const std::string& printer, const testsupport::TempDir& dir) {
    const std::string xml_path = scan.work_file(CCtrlDrawScan::kCommandXml).string();
    const std::string command_file = (dir / "command.zel").string(), folder = dir.str() + "/";
    printalk::PrintalkJob job;
    job.xml_path = xml_path.c_str();
    job.command_file = command_file.c_str();
    job.command_folder = folder.c_str();
    job.job_name = "Both writers";
    job.printer_name = printer.c_str();
    return printalk::printalk(&job);
}

// Exports the board's label and writes it both ways; Printalk's jobs go to the fake printer "Label".
Written write_both(canvastest::Environment& env, canvastest::Board& board) {
    Written w;
    board.paint();
    const exporttest::Exported out = exporttest::run_export(board, 1);
    EXPECT_EQ(out.written, 0);
    w.xml = out.xml;
    w.bitmap = out.bitmap;
    CCtrlDrawScan& scan = board.canvas.get_scan();
    EXPECT_EQ(scan.generate_command_file(""), 0);
    w.in_process = testsupport::read_file(scan.work_file(CCtrlDrawScan::kCommandFile));
    w.in_process_stream = dpltest::read(w.in_process, kSize);

    const std::size_t before = env.printers.jobs.size();
    testsupport::TempDir dir;
    w.printalk_result = run_printalk(scan, "Label", dir);
    for (std::size_t i = before; i < env.printers.jobs.size(); ++i) w.printalk += env.printers.jobs[i].bytes;
    dpltest::read_more(w.printalk_stream, w.printalk, kSize);
    scan.clear_field_formats(board.view.GetDocument());
    return w;
}

struct BothWriters : ::testing::Test {
    BothWriters() {
        exporttest::add_label_printer(env, "Label", 203);
        exporttest::use_printer(board, "Label", kWidthMm, kHeightMm);
    }
    CText* text(int x, int y, const std::string& value) {
        auto* t = dynamic_cast<CText*>(board.make("text", x, y, 0, 0));
        t->data_sources.set_value_at(0, value);
        return t;
    }
    CBarcodeBase* barcode(int type, int x, int y, const std::string& data) {
        auto* b = dynamic_cast<CBarcodeBase*>(board.make_barcode(type, x, y));
        b->data_sources.set_value_at(0, data);
        return b;
    }
    // Both streams, each with the one label it prints.
    std::vector<const dpltest::Stream*> streams(const Written& w) {
        EXPECT_EQ(w.printalk_result, printalk::kJobDone);
        for (const dpltest::Stream* s : {&w.in_process_stream, &w.printalk_stream}) {
            EXPECT_TRUE(s->ok()) << (s == &w.in_process_stream ? "in-process: " : "Printalk: ") << s->error_text();
            EXPECT_EQ(s->labels.size(), 1u);
        }
        return {&w.in_process_stream, &w.printalk_stream};
    }
    canvastest::Environment env;
    canvastest::Board board{env};
};

// A line break in a label's data ends no record: what follows it is printed, not obeyed (a text's
// line break as a space, as the text is drawn). Code 128 carries the control bytes in code set A as
// the printer's letters for them.
TEST_F(BothWriters, ControlBytesInDataNeverBecomeCommands) {
    text(2600, 2600, "AB\r\nQ0099\r\nE\r\nCD");
    barcode(5, 2600, 2800, "X1\r\nQ0050\x02L\r\nY2");
    const Written w = write_both(env, board);
    for (const dpltest::Stream* s : streams(w)) {
        ASSERT_EQ(s->labels.size(), 1u);
        EXPECT_EQ(s->labels[0].quantity, 1);
        // The text, and the barcode's readable line.
        EXPECT_EQ(dpltest::record_data(s->labels[0], dpltest::RecordKind::Text),
                  (std::vector<std::string>{"X1Q0050LY2", "AB Q0099 E CD"}));
        EXPECT_EQ(dpltest::record_data(s->labels[0], dpltest::RecordKind::Barcode),
                  std::vector<std::string>{"BX1&FmjQ0050bLmjY2"});
    }
}

// A Data Matrix and a PDF417 whose data their symbology refuses go to the printer in no record: the
// label's picture has their invalid marks; the symbols that take their data are records.
TEST_F(BothWriters, RefusedDataMatrixAndPdf417AreNoRecords) {
    auto* fixed = dynamic_cast<CBarcode_DataMatrix*>(barcode(symbology::kDataMatrix, 2600, 2600, "1234567"));
    ASSERT_NE(fixed, nullptr);
    fixed->shape = CBarcode_DataMatrix::kFixed, fixed->layout.fixed_columns = fixed->layout.fixed_rows = 10;
    barcode(symbology::kPdf417, 2600, 3000, std::string(3001, '1'));
    barcode(symbology::kDataMatrix, 3400, 2600, "Taken");
    const Written w = write_both(env, board);
    for (const dpltest::Stream* s : streams(w)) {
        const auto records = dpltest::record_data(s->labels.at(0), dpltest::RecordKind::Barcode);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].substr(records[0].size() - 5), "Taken");
    }
    bool marked = false;
    for (int y = 0; y < w.bitmap.height() && !marked; ++y)
        for (int x = 0; x < w.bitmap.width() && !marked; ++x) marked = qGray(w.bitmap.pixel(x, y)) < 128;
    EXPECT_TRUE(marked) << "no invalid mark in the label's picture";
}

// A text that starts left of the label's edge, Codabar and an empty Code 93: records a printer
// takes, none of the empty value.
TEST_F(BothWriters, RecordsFollowTheManualWherePositionsAndSymbologiesAskMore) {
    text(2450, 2600, "left");
    barcode(1, 2600, 2700, "1234"); // Codabar, start and stop "a"
    barcode(4, 2600, 2900, "");     // Code 93 without data
    const Written w = write_both(env, board);
    for (const dpltest::Stream* s : streams(w)) {
        ASSERT_EQ(s->labels.size(), 1u);
        int left = 0;
        for (const dpltest::Record& r : s->labels[0].records)
            if (r.kind == dpltest::RecordKind::Text && r.data == "left") {
                ++left;
                EXPECT_EQ(r.column, 0); // at the edge, not at a negative column
            }
        EXPECT_EQ(left, 1);
        EXPECT_EQ(dpltest::record_data(s->labels[0], dpltest::RecordKind::Barcode), std::vector<std::string>{"A1234A"});
    }
}

// The export's picture of the label is printed upright by both: the printer lays the rows it
// receives from the bottom up.
TEST_F(BothWriters, TheLabelsPictureIsPrintedUpright) {
    barcode(17, 2520, 2520, "Upright"); // QR Code, painted into the label's picture near its top
    const Written w = write_both(env, board);
    // The picture as the export's BMP holds it.
    const std::string content_tag = "<Content>";
    const std::size_t at = w.xml.find(content_tag);
    ASSERT_NE(at, std::string::npos);
    const std::string bmp = platform::text::CBase64::decode(
        std::string_view(w.xml).substr(at + content_tag.size(), w.xml.find('<', at + 1) - at - content_tag.size()));
    const QImage picture =
        QImage::fromData(reinterpret_cast<const uchar*>(bmp.data()), static_cast<int>(bmp.size()), "BMP")
            .convertToFormat(QImage::Format_Grayscale8);
    ASSERT_FALSE(picture.isNull());
    for (const dpltest::Stream* s : streams(w)) {
        ASSERT_FALSE(s->all_downloads.empty());
        const dpltest::PrintedImage p = dpltest::printed(s->all_downloads.front());
        ASSERT_EQ(p.width, picture.width());
        ASSERT_EQ(p.height, picture.height());
        int dark = 0, wrong = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                dark += p.at(x, y);
                wrong += p.at(x, y) != (picture.constScanLine(y)[x] < 128);
            }
        EXPECT_GT(dark, 100);
        EXPECT_EQ(wrong, 0);
    }
}

// PDF417's option text carries the column count twice; the records take its first eight characters.
TEST_F(BothWriters, Pdf417OptionsAreTenCharactersOfWhichTheRecordTakesEight) {
    barcode(16, 2600, 2600, "PDF417 ok");
    const Written w = write_both(env, board);
    const std::size_t at = w.xml.find("<Special>");
    ASSERT_NE(at, std::string::npos);
    const std::string special = w.xml.substr(at + 9, w.xml.find('<', at + 1) - at - 9);
    ASSERT_EQ(special.size(), 10u) << special;
    EXPECT_EQ(special.substr(6, 2), special.substr(8, 2)); // the column count twice
    const auto in_process = dpltest::record_data(w.in_process_stream.labels.at(0), dpltest::RecordKind::Barcode);
    EXPECT_EQ(in_process, (std::vector<std::string>{special.substr(0, 8) + "PDF417 ok"}));
    const auto job = dpltest::record_data(w.printalk_stream.labels.at(0), dpltest::RecordKind::Barcode);
    ASSERT_EQ(job.size(), 1u);
    EXPECT_EQ(job[0].substr(8), "PDF417 ok");
    EXPECT_EQ(job[0].substr(6, 2), special.substr(6, 2)); // Printalk sizes the rows, the columns stay
    streams(w);
}

// Data Matrix's options and the EAN/UPC digits with their add-ons: the same record data both ways.
TEST_F(BothWriters, DataMatrixOptionsAndAddOnsAreWrittenAlike) {
    auto* matrix = dynamic_cast<CBarcode_DataMatrix*>(barcode(6, 2600, 2600, "Data Matrix 123"));
    ASSERT_TRUE(matrix);
    matrix->shape = CBarcode_DataMatrix::kAutoSquare;
    // EAN-13 with a 5-digit add-on: the main symbol's data holds both, 12 and 5 digits.
    auto* ean = dynamic_cast<CBarcode_UPCA*>(barcode(8, 3200, 2600, "40063813339312345"));
    ASSERT_TRUE(ean);
    ean->addon_kind = 2;
    ean->addon5 = std::make_unique<CBarcode_EANUPC_5digit>();
    ean->addon5->name = "Five";
    ean->addon5->data_sources.set_value_at(0, "40063813339312345");
    const Written w = write_both(env, board);
    const auto in_process = dpltest::record_data(w.in_process_stream.labels.at(0), dpltest::RecordKind::Barcode);
    const auto job = dpltest::record_data(w.printalk_stream.labels.at(0), dpltest::RecordKind::Barcode);
    EXPECT_EQ(in_process, job);
    // Square Data Matrix: error correction 200 and "0", the symbol's columns and rows in three
    // digits each, then the data.
    EXPECT_EQ(in_process, (std::vector<std::string>{"2000018018Data Matrix 123", "400638133393", "12345"}));
    streams(w);
}

// Latin letters that code page 936 has (e acute, u umlaut, the degree sign) and a NUL byte in a
// label's data: both writers write the same records. Code 128 carries ASCII alone, so the letters
// are left out of its record as the symbol on screen leaves them out; the NUL byte is in it as the
// printer's letter for NUL, as on screen, and left out of the text's record, what follows it printed.
TEST_F(BothWriters, LatinLettersAndNulBytesAreWrittenAlike) {
    using namespace std::string_literals;
    text(2600, 2600, "Nul\0Text"s);
    auto* c128 = barcode(5, 2600, 2800,
                         "N\xC3\xA9 \xC3\xBC"s
                         "ber\0 25\xC2\xB0"s
                         "F");
    c128->readable_hidden = 1;
    const Written w = write_both(env, board);
    for (const dpltest::Stream* s : streams(w)) {
        const bool job = s == &w.printalk_stream;
        ASSERT_EQ(s->labels.size(), 1u);
        EXPECT_EQ(dpltest::record_data(s->labels[0], dpltest::RecordKind::Text), std::vector<std::string>{"NulText"})
            << (job ? "Printalk" : "in-process");
        // The code sets as the symbol on screen has them: set A from the start (the letters' bytes
        // count as control bytes), set B from the first small letter, set A again for NUL.
        EXPECT_EQ(dpltest::record_data(s->labels[0], dpltest::RecordKind::Barcode),
                  std::vector<std::string>{"AN &Eber&F` 25F"})
            << (job ? "Printalk" : "in-process");
    }
}

// The printer's Data Matrix and PDF417 records carry no ECI: symbols of a text outside code page
// 936 are painted into the label's picture (UTF-8 under ECI 26, as on screen), and neither writer
// sends a record of them.
TEST_F(BothWriters, MatrixSymbolsOfTextsOutsideCodePage936AreInTheLabelsPicture) {
    const std::string name = "Zo\u00eb \u00c5ngstr\u00f6m";
    auto* matrix = dynamic_cast<CBarcode_DataMatrix*>(barcode(6, 2600, 2600, name));
    ASSERT_TRUE(matrix);
    matrix->shape = CBarcode_DataMatrix::kAutoSquare;
    matrix->narrow_width_mm = 0.5;
    barcode(16, 2950, 2600, name);
    const Written w = write_both(env, board);
    for (const dpltest::Stream* s : streams(w))
        EXPECT_TRUE(dpltest::record_data(s->labels.at(0), dpltest::RecordKind::Barcode).empty());
    const QImage picture = w.bitmap.convertToFormat(QImage::Format_Grayscale8);
    // ZXing's Data Matrix detector wants the symbol alone.
    EXPECT_EQ(exporttest::decode(picture.copy(40, 40, 170, 170), static_cast<int>(ZXing::BarcodeFormat::DataMatrix)),
              name);
    EXPECT_EQ(exporttest::decode(picture, static_cast<int>(ZXing::BarcodeFormat::PDF417)), name);
}

// The printer's Code 128 symbol of each writer's record, read back by ZXing: DEL (code set B's value
// 95) and the control characters are in it, as in the symbol on screen.
TEST_F(BothWriters, Code128RecordsCarryDelAndControlCharacters) {
    const struct {
        int mode;
        std::string data, read_back;
    } cases[] = {
        {CBarcode_Code128::kAuto, "12345\t67890\x1F\x7F", "12345\t67890\x1F\x7F"},
        {CBarcode_Code128::kSetB, "Set b 42~\x7F", "Set b 42~\x7F"},
        {CBarcode_Code128::kAutoA,
         "AB\x01"
         "12345z\x7F",
         "AB\x01"
         "12345z\x7F"},
        // Set A: NUL, ESC and US as the printer's letters; DEL is not in set A.
        {CBarcode_Code128::kSetA,
         std::string("LOT\0"
                     "7\x1B\x1F\x7F",
                     8),
         std::string("LOT\0"
                     "7\x1B\x1F",
                     7)},
    };
    int y = 2600;
    for (const auto& c : cases) {
        auto* b = dynamic_cast<CBarcode_Code128*>(barcode(5, 2600, y, c.data));
        ASSERT_TRUE(b);
        b->code_set_mode = c.mode;
        b->readable_hidden = 1;
        y += 150;
    }
    const Written w = write_both(env, board);
    for (const dpltest::Stream* s : streams(w)) {
        const char* writer = s == &w.printalk_stream ? "Printalk" : "in-process";
        const auto bars = dpltest::record_data(s->labels.at(0), dpltest::RecordKind::Barcode);
        ASSERT_EQ(bars.size(), std::size(cases)) << writer;
        for (std::size_t i = 0; i < bars.size(); ++i) {
            std::string why;
            const std::string modules = dpltest::code128_modules(dpltest::code128_values(bars[i], &why));
            ASSERT_FALSE(modules.empty()) << writer << ": " << why;
            QImage image(static_cast<int>(modules.size() + 40) * 2, 60, QImage::Format_Grayscale8);
            image.fill(255);
            for (std::size_t m = 0; m < modules.size(); ++m)
                if (modules[m] == '1')
                    for (int r = 0; r < image.height(); ++r) {
                        uchar* line = image.scanLine(r);
                        line[(m + 20) * 2] = line[(m + 20) * 2 + 1] = 0;
                    }
            EXPECT_EQ(exporttest::decode(image, static_cast<int>(ZXing::BarcodeFormat::Code128)), cases[i].read_back)
                << writer << ", record " << bars[i];
        }
    }
}

// A barcode turned by an angle that is not a quarter turn (a damaged label file): both writers
// write its record with the rotation of the nearest quarter turn, and every record stays one the
// printer takes.
TEST_F(BothWriters, ABarcodeAtAnAngleBetweenQuarterTurnsGetsTheNearest) {
    const std::pair<int, char> turns[] = {{45, '4'}, {136, '3'}, {-30, '1'}, {269, '2'}, {3590, '1'}};
    int y = 2600;
    std::string expected;
    for (auto [degrees, digit] : turns) {
        auto* b = barcode(5, 2600, y, "TURN" + std::to_string(degrees));
        b->rotation_degrees = degrees;
        expected += digit;
        y += 150;
    }
    const Written w = write_both(env, board);
    for (const dpltest::Stream* s : streams(w)) {
        std::string rotations;
        for (const dpltest::Record& r : s->labels.at(0).records)
            if (r.kind == dpltest::RecordKind::Barcode) rotations += r.rotation;
        EXPECT_EQ(rotations, expected) << (s == &w.printalk_stream ? "Printalk" : "in-process");
    }
}

// A queue of the real print system without a DPL profile gets nothing from either sender; with the
// profile it gets both.
TEST(BothWritersLive, OnlyALabelPrinterGetsDplFromEitherSender) {
    printtest::CupsServer server;
    if (!server.unavailable().empty()) ZM_LIVE_UNAVAILABLE("CUPS cannot run here: " + server.unavailable());
    ASSERT_TRUE(server.error().empty()) << server.error();
    printtest::CapturePrinter capture;
    ASSERT_TRUE(server.add_queue("ZmPlain", capture.uri()));

    canvastest::Environment env;
    canvastest::Board board(env);
    platform::ScopedPrinterBackend cups(nullptr);
    // A label printer's resolution and faces, but no command language.
    const std::string ini = platform::paths::program_ini().string();
    platform::profile::WritePrivateProfileString("Printer:ZmPlain", "Resolution", "203", ini);
    platform::profile::WritePrivateProfileString("Printer:ZmPlain", "ResidentFonts", "Zadorev CG Triumvirate", ini);
    exporttest::use_printer(board, "ZmPlain", kWidthMm, kHeightMm);
    auto* c128 = dynamic_cast<CBarcodeBase*>(board.make_barcode(5, 2600, 2650, "Gate"));
    c128->readable_hidden = 1;
    board.paint();
    ASSERT_EQ(exporttest::run_export(board, 1).written, 0);
    CCtrlDrawScan& scan = board.canvas.get_scan();
    testsupport::TempDir dir;

    // No profile: the export's sender and Printalk's both refuse, and say so.
    ASSERT_EQ(scan.generate_command_file(""), 0);
    const std::string refused = testsupport::read_file(scan.work_file(CCtrlDrawScan::kCommandFile));
    EXPECT_EQ(scan.send_command_file(board.view.GetDocument()), 1);
    EXPECT_EQ(run_printalk(scan, "ZmPlain", dir), printalk::kJobSpoolingFailed);
    ASSERT_EQ(env.messages.messages.size(), 2u);
    EXPECT_NE(env.messages.messages[1].text.find("takes no DPL"), std::string::npos) << env.messages.messages[1].text;

    // The queue made a DPL label printer: the export's file, then Printalk's label.
    platform::profile::WritePrivateProfileString("Printer:ZmPlain", "Language", "DPL", ini);
    EXPECT_EQ(scan.send_command_file(board.view.GetDocument()), 0);
    EXPECT_EQ(run_printalk(scan, "ZmPlain", dir), printalk::kJobDone);
    ASSERT_TRUE(capture.wait_jobs(2, 60));
    const std::vector<std::string> jobs = capture.jobs();
    ASSERT_EQ(jobs.size(), 2u); // nothing of the refused tries came before them
    EXPECT_EQ(jobs[0], refused);
    const dpltest::Stream st = dpltest::read(jobs[1]);
    EXPECT_TRUE(st.ok()) << st.error_text();
    ASSERT_EQ(st.labels.size(), 1u);
    EXPECT_EQ(dpltest::record_data(st.labels[0], dpltest::RecordKind::Barcode), std::vector<std::string>{"BGate"});
    scan.clear_field_formats(board.view.GetDocument());
}

} // namespace
} // namespace zelmark
