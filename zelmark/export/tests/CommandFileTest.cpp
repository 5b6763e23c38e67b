// The in-process DPL writer and raw sender: command files read back by the DPL reader of the tests,
// the line-only file, and the raw job captured byte for byte by the test run's CUPS server.
#include <gtest/gtest.h>
#include <unistd.h>

#include <ZXing/BarcodeFormat.h>
#include <string>

#include "platform/paths/Paths.h"
#include "platform/profile/Profile.h"
#include "tests/common/CupsServer.h"
#include "tests/common/DplReader.h"
#include "tests/common/LiveTest.h"
#include "tests/common/TestSupport.h"
#include "zelmark/barcode/CBarcodeBase.h"
#include "zelmark/export/CCtrlDrawScan.h"
#include "zelmark/export/formats/CLineFieldFormat.h"
#include "zelmark/export/tests/ExportTestSupport.h"
#include "zelmark/model/CText.h"

namespace zelmark {
namespace {

// Reads the file from disk on each call, so a test can hold an earlier result and compare it with
// what a later step left there.
std::string command_file(CCtrlDrawScan& scan) {
    return testsupport::read_file(scan.work_file(CCtrlDrawScan::kCommandFile));
}

// No run_export comes first here, so there are no field formats to write and the result is the
// bare frame around an empty label.
TEST(CommandFile, WithoutCommandXmlOnlyTheFrame) {
    CCtrlDrawScan scan;
    ASSERT_EQ(scan.generate_command_file(""), 0);
    const std::string bytes = command_file(scan);
    const dpltest::Stream s = dpltest::read(bytes);
    EXPECT_TRUE(s.ok()) << s.error_text();
    // The whole vector is compared, so a system command that is added, dropped or moved fails the
    // test. The closing L is the last one before the label's own records.
    EXPECT_EQ(s.system_commands, (std::vector<std::string>{"\x1bG0", "n", "M0500", "O0214", "V0", "\x1bt1", "Kf0070",
                                                           "SG", "SOH D", "L"}));
    ASSERT_EQ(s.labels.size(), 1u);
    EXPECT_EQ(s.labels[0].quantity, 1);
    EXPECT_TRUE(s.labels[0].records.empty());
    // Ten characters are Q0001, CR LF, E, CR LF: the quantity of 1 checked above, then the end of
    // the label, with nothing after it.
    EXPECT_EQ(bytes.substr(bytes.size() - 10), "Q0001\r\nE\r\n");
}

// Runs the full path: board objects, run_export, command file, then the reader. The export has to
// come before generate_command_file, because it supplies the field formats and the bitmap that
// become records.
TEST(CommandFile, ALabelsRecordsFollowTheManual) {
    canvastest::Environment env;
    exporttest::add_label_printer(env, "Label", 203);
    canvastest::Board board(env);
    exporttest::use_printer(board, "Label", 100.0, 60.0);
    // Board coordinates are tenths of a millimetre with the label's corner at 2500, so this line
    // starts 2 mm in and 2 mm down and is 380 units, or 38 mm, long.
    board.make("line", 2520, 2520, 2900, 2520);
    board.make("line", 2520, 2560, 2520, 2900);
    board.make("rect", 2520, 2540, 2700, 2600); // built after the lines: the generator writes lines only
    board.make("line", 2600, 2950, 2900, 2950);
    board.make("ellipse", 2720, 2540, 2900, 2600);
    auto* c128 = dynamic_cast<CBarcodeBase*>(board.make_barcode(5, 2600, 2650, "DPL128"));
    // Two dots at 203 dpi are about 0.25 mm; the barcode record below must give this width back as
    // the digit 2.
    c128->narrow_width_mm = 2 * 25.4 / 203;
    c128->readable_hidden = 1;
    auto* text = dynamic_cast<CText*>(board.make("text", 2700, 2950, 0, 0));
    text->data_sources.set_value_at(0, "Hello");
    board.paint();
    const exporttest::Exported out = exporttest::run_export(board, 1);
    // The ellipse has no record of its own and reaches the printer only through the bitmap, so the
    // image checks below need something painted.
    ASSERT_GT(out.painted, 0);
    CCtrlDrawScan& scan = board.canvas.get_scan();
    ASSERT_EQ(scan.generate_command_file(""), 0);
    const std::string bytes = command_file(scan);
    // The label size is given in hundredths of an inch: 100 mm is 393.7 and 60 mm is 236.2,
    // rounded to 394 and 236.
    const dpltest::Stream s = dpltest::read(bytes, {394, 236});
    EXPECT_TRUE(s.ok()) << s.error_text();
    ASSERT_EQ(s.labels.size(), 1u);
    const dpltest::Label& label = s.labels[0];
    // The whole-label bitmap: downloaded as a BMP before the label, placed at the label's corner,
    // deleted with a pack after it.
    ASSERT_EQ(s.downloaded.size(), 1u);
    EXPECT_EQ(s.downloaded[0], CCtrlDrawScan::image_name());
    EXPECT_EQ(s.deleted, (std::vector<std::string>{"CG" + CCtrlDrawScan::image_name()}));
    EXPECT_EQ(s.packed, (std::vector<std::string>{"C"}));
    std::vector<std::string> kinds;
    for (const dpltest::Record& r : label.records) {
        kinds.push_back(r.field_id);
        if (r.kind == dpltest::RecordKind::Graphic) {
            EXPECT_EQ(r.data[0], 'P');
        }
        if (r.kind == dpltest::RecordKind::Barcode) {
            EXPECT_EQ(r.field_id, "e");
            EXPECT_EQ(r.d, '2'); // two dots
            // The leading B belongs to the record's data and not to the object's text, which is
            // DPL128.
            EXPECT_EQ(r.data, "BDPL128");
        }
        if (r.kind == dpltest::RecordKind::Text) {
            EXPECT_EQ(r.data, "Hello");
        }
        if (r.kind == dpltest::RecordKind::Image) {
            EXPECT_EQ(r.row + r.column, 0);
        }
    }
    // Three lines, the Code 128, the text and last the bitmap. The rectangle adds no fourth X, and
    // the order of the records is part of the check.
    EXPECT_EQ(kinds, (std::vector<std::string>{"X", "X", "X", "e", "9", "Y"}));
    // The first horizontal line: 2 mm from the left, 58 mm up, 38 mm long, at 203 dpi's inches.
    EXPECT_EQ(label.records[0].row, 227);
    // Positions are hundredths of an inch: 2 mm is 7.87, and the fraction is dropped.
    EXPECT_EQ(label.records[0].column, 7);
    scan.clear_field_formats(board.view.GetDocument());
}

TEST(CommandFile, LineFieldFormatsAlone) {
    canvastest::Environment env;
    canvastest::Board board(env);
    CCtrlDrawScan& scan = board.canvas.get_scan();
    const std::string path = scan.work_file(CCtrlDrawScan::kCommandFile).string();
    // The call returns 0 whether or not it writes, so only this marker text shows that the file
    // was left alone.
    testsupport::write_file(path, "kept");
    EXPECT_EQ(scan.write_line_command_file(board.view.GetDocument(), ""), 0);
    EXPECT_EQ(command_file(scan), "kept"); // no static field format: the file is not touched
    auto line = std::make_unique<CLineFieldFormat>();
    // Field formats hold millimetres: 25.4 becomes row 0100 and 12.7 becomes column 0050 in the
    // record expected below.
    line->start_y1 = 25.4, line->start_x1 = 12.7;
    board.doc.paper_format.static_field_formats.add(std::move(line));
    EXPECT_EQ(scan.write_line_command_file(board.view.GetDocument(), ""), 0);
    const std::string bytes = command_file(scan);
    // The leading CR LF ties the match to the start of a record.
    EXPECT_NE(bytes.find("\r\n1X1100101000050P0010001"), std::string::npos);
    EXPECT_TRUE(dpltest::read(bytes).ok()) << dpltest::read(bytes).error_text();
    scan.clear_field_formats(board.view.GetDocument());
}

// The command file is generated once and offered three times: refused, taken in part, then taken
// whole. Only the last send may empty it, so the bytes saved at the start serve for every
// comparison.
TEST(CommandFile, SentToALabelPrinterOnlyAndKeptWhenNotTaken) {
    canvastest::Environment env;
    exporttest::add_label_printer(env, "Label", 203);
    env.printers.add("Office");
    canvastest::Board board(env);
    CCtrlDrawScan& scan = board.canvas.get_scan();
    ASSERT_EQ(scan.generate_command_file(""), 0);
    const std::string bytes = command_file(scan);
    // A printer without a DPL profile gets nothing; the file keeps its bytes.
    exporttest::use_printer(board, "Office", 100.0, 60.0);
    EXPECT_EQ(scan.send_command_file(board.view.GetDocument()), 1);
    EXPECT_TRUE(env.printers.jobs.empty());
    EXPECT_EQ(command_file(scan), bytes);
    // A label printer that takes only part of the job: reported, the bytes kept for another try.
    env.printers.printers_by_name["Label"].language = "DPL";
    env.printers.printers_by_name["Label"].take_at_most = 10;
    exporttest::use_printer(board, "Label", 100.0, 60.0);
    // Messages from the earlier steps are dropped, so the count of one below belongs to the
    // partial send alone.
    env.messages.messages.clear();
    EXPECT_EQ(scan.send_command_file(board.view.GetDocument()), 1);
    EXPECT_EQ(env.messages.messages.size(), 1u);
    EXPECT_EQ(command_file(scan), bytes);
    env.printers.printers_by_name["Label"].take_at_most = SIZE_MAX;
    // The file is not generated again, which shows that the bytes kept after the partial send are
    // enough for a full retry.
    EXPECT_EQ(scan.send_command_file(board.view.GetDocument()), 0);
    ASSERT_FALSE(env.printers.jobs.empty());
    // The last job is the one compared, as the partial attempt may have left an entry of its own.
    EXPECT_EQ(env.printers.jobs.back().bytes, bytes);
    EXPECT_EQ(command_file(scan), "");
}

TEST(CommandFile, RawJobCapturedByTheCupsServer) {
    printtest::CupsServer server;
    // A machine where CUPS cannot run is reported through the macro, while a server that can run
    // but reports an error fails the test on the next line.
    if (!server.unavailable().empty()) ZM_LIVE_UNAVAILABLE("CUPS cannot run here: " + server.unavailable());
    ASSERT_TRUE(server.error().empty()) << server.error();
    printtest::CapturePrinter capture;
    ASSERT_TRUE(server.add_queue("ZmExport", capture.uri()));

    canvastest::Environment env;
    canvastest::Board board(env);
    // The real print system, with the queue's label-printer profile in the program's ini.
    platform::ScopedPrinterBackend cups(nullptr);
    const std::string ini = platform::paths::program_ini().string();
    // The profile section is named after the queue, so the part after the colon has to match the
    // name given to add_queue and use_printer.
    platform::profile::WritePrivateProfileString("Printer:ZmExport", "Language", "DPL", ini);
    platform::profile::WritePrivateProfileString("Printer:ZmExport", "Resolution", "300", ini);
    platform::profile::WritePrivateProfileString("Printer:ZmExport", "ResidentFonts", "Zadorev CG Triumvirate", ini);
    exporttest::use_printer(board, "ZmExport", 100.0, 60.0);
    auto* c128 = dynamic_cast<CBarcodeBase*>(board.make_barcode(5, 2600, 2650, "CUPS128"));
    c128->readable_hidden = 1;
    board.paint();
    const exporttest::Exported out = exporttest::run_export(board, 1);
    // The 300 comes from the ini entry written above, so finding it in the XML shows that the
    // export read this queue's profile.
    EXPECT_NE(out.xml.find("<PrinterDPI>300</PrinterDPI>"), std::string::npos);
    CCtrlDrawScan& scan = board.canvas.get_scan();
    ASSERT_EQ(scan.generate_command_file(""), 0);
    const std::string bytes = command_file(scan);
    ASSERT_EQ(scan.send_command_file(board.view.GetDocument()), 0);
    // The job arrives through a separate server after the send has returned, so the capture is
    // waited for before its first job is read.
    ASSERT_TRUE(capture.wait_jobs(1, 30));
    // Compared byte for byte: a filter or conversion on the way through the queue would show up
    // here.
    EXPECT_EQ(capture.jobs().at(0), bytes);
    const dpltest::Stream s = dpltest::read(capture.jobs().at(0));
    EXPECT_TRUE(s.ok()) << s.error_text();
    ASSERT_EQ(s.labels.size(), 1u);
    // Comparing with a one-element list also checks that the label holds exactly one barcode
    // record.
    EXPECT_EQ(dpltest::record_data(s.labels[0], dpltest::RecordKind::Barcode), std::vector<std::string>{"BCUPS128"});
    scan.clear_field_formats(board.view.GetDocument());
}

} // namespace
} // namespace zelmark
