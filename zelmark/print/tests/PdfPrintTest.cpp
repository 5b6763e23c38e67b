// A label of texts, a counter, a date, fields of a CSV file, shapes and five symbologies printed for
// 30 records: to the "PDF file" printer (pdfinfo counts the pages, each page rendered by pdftoppm
// shows every label's barcodes with its record's data, read by ZXing) and to a queue of the tests'
// CUPS server, where it arrives as one job; a stopped queue and a refused job are reported.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>

#include "platform/gdi/CBitmap.h"
#include "platform/printing/CupsPrinterBackend.h"
#include "tests/common/ChildProcess.h"
#include "tests/common/CupsServer.h"
#include "tests/common/LabelOnView.h"
#include "tests/common/LiveTest.h"
#include "tests/common/PdfPages.h"
#include "tests/common/PrintTestSupport.h"
#include "zelmark/barcode/CBarcodeBase.h"
#include "zelmark/model/CDataSource_DataBase.h"
#include "zelmark/model/CDataSource_Date.h"
#include "zelmark/model/CImage.h"
#include "zelmark/model/CText.h"

using namespace zelmark;
using printtest::Environment;
using printtest::Label;
namespace fs = std::filesystem;

namespace {

constexpr int kRecords = 30;

using testsupport::have_poppler;
using testsupport::pdf_pages;

// Page `page` of the PDF in grey at `dpi`.
QImage pdf_page(const std::string& path, int page, int dpi = 300) { return testsupport::render_page(path, page, dpi); }

// The Code 128 ZXing reads in a grey picture; empty when none.
std::string code128_in(const QImage& gray) { return testsupport::read_symbol(gray, ZXing::BarcodeFormat::Code128); }

// The barcode of each symbology ZXing finds in a label's picture, as (format, text). ZXing's Data
// Matrix detector wants the symbol alone: it reads the part of the label where it stands.
std::set<std::pair<ZXing::BarcodeFormat, std::string>> read_all(const QImage& label) {
    std::set<std::pair<ZXing::BarcodeFormat, std::string>> out;
    for (ZXing::BarcodeFormat format :
         {ZXing::BarcodeFormat::Code128, ZXing::BarcodeFormat::Code39, ZXing::BarcodeFormat::QRCode,
          ZXing::BarcodeFormat::DataMatrix, ZXing::BarcodeFormat::PDF417}) {
        const QRect part = format == ZXing::BarcodeFormat::DataMatrix
                               ? QRect(static_cast<int>(75 / 25.4 * 300), 0, static_cast<int>(20 / 25.4 * 300),
                                       static_cast<int>(17 / 25.4 * 300))
                               : QRect();
        const std::string text = testsupport::read_symbol(label, format, part);
        if (!text.empty()) out.emplace(format, text);
    }
    return out;
}

std::string id_of(int record) {
    char id[16];
    std::snprintf(id, sizeof id, "A%03d", record);
    return id;
}

std::string csv() {
    std::string text = "Id,Name\n";
    for (int i = 1; i <= kRecords; ++i) text += id_of(i) + ",Name " + std::to_string(i) + "\n";
    return text;
}

// The barcodes of label k (from 0) of the job.
std::set<std::pair<ZXing::BarcodeFormat, std::string>> expected(int k) {
    const std::string id = id_of(k + 1);
    return {{ZXing::BarcodeFormat::Code128, "C128-" + id},
            {ZXing::BarcodeFormat::Code39, std::to_string(1001 + k)},
            {ZXing::BarcodeFormat::QRCode, "QR Name " + std::to_string(k + 1)},
            {ZXing::BarcodeFormat::DataMatrix, "DM " + id},
            {ZXing::BarcodeFormat::PDF417, "P417 " + id}};
}

// The label: 2 x 5 labels of 100 x 55 mm on A4.
class PrintedLabel : public ::testing::Test {
protected:
    void SetUp() override {
        label.layout(210, 297, 5, 2, 100, 55, 5, 10);
        label.add_csv_database(csv());
        auto field = [](CDrawBase* o, const std::string& prefix, const std::string& name) {
            o->data_sources.set_value_at(0, prefix);
            CDataSourceBase* s = nullptr;
            o->data_sources.insert_source(CDataSourceBase::kDataBase, -1, &s);
            s->set_value(name);
        };
        struct Symbol {
            int symbology, x, y;
            const char* prefix;
            const char* field;
        };
        const Symbol symbols[] = {
            {5, 2530, 2540, "C128-", "Items_Id"},  {3, 2530, 2740, "1001", nullptr},
            {17, 3080, 2540, "QR ", "Items_Name"}, {6, 3300, 2540, "DM ", "Items_Id"},
            {16, 3000, 2800, "P417 ", "Items_Id"},
        };
        for (const Symbol& s : symbols) {
            auto* b = dynamic_cast<CBarcodeBase*>(label.make_barcode(s.symbology, s.x, s.y, "x"));
            ASSERT_NE(b, nullptr) << s.symbology;
            b->readable_hidden = 1;
            b->bar_height_mm = 8.0;
            const bool two_d = s.symbology == 6 || s.symbology == 17;
            b->narrow_width_mm = (two_d ? 6 : 3) * 25.4 / 300;
            if (s.field) {
                field(b, s.prefix, s.field);
            } else {
                b->data_sources.set_value_at(0, s.prefix);
                CDataSourceBase* c = nullptr;
                b->data_sources.get_at(0, &c);
                c->sequence().counter_on = 1;
            }
        }
        CDrawBase* name = label.make("text", 3400, 2700, 0, 0);
        ASSERT_NE(name, nullptr);
        field(name, "Item ", "Items_Name");
        CDrawBase* date = label.make("text", 3400, 2780, 0, 0);
        ASSERT_NE(date, nullptr);
        CDataSourceBase* d = nullptr;
        date->data_sources.replace_source(0, CDataSourceBase::kDate, &d);
        ASSERT_NE(label.make("rect", 3400, 2860, 3470, 2930), nullptr);
        ASSERT_NE(label.make("ellipse", 3500, 2860, 3570, 2930), nullptr);
        ASSERT_NE(label.make("line", 3600, 2860, 3700, 2930), nullptr);
    }

    // Checks every label of the PDF: its page count and each label's barcodes.
    void check_pdf(const std::string& path) {
        ASSERT_EQ(pdf_pages(path), 3);
        for (int page = 1; page <= 3; ++page) {
            const QImage gray = pdf_page(path, page);
            ASSERT_FALSE(gray.isNull()) << page;
            // A4 at 300 dpi: 2480.3 dots.
            ASSERT_NEAR(gray.width(), 2480, 1);
            for (int r = 0; r < 5; ++r)
                for (int c = 0; c < 2; ++c) {
                    const int k = (page - 1) * 10 + r * 2 + c;
                    const QRect cell(static_cast<int>((5 + c * 100) / 25.4 * 300),
                                     static_cast<int>((10 + r * 55) / 25.4 * 300), static_cast<int>(100 / 25.4 * 300),
                                     static_cast<int>(55 / 25.4 * 300));
                    EXPECT_EQ(read_all(gray.copy(cell)), expected(k)) << "page " << page << " cell " << r << "," << c;
                }
        }
    }

    Environment env;
    Label label{env};
    testsupport::TempDir dir;
};

TEST_F(PrintedLabel, ThirtyRecordsToThePdfPrinter) {
    if (!have_poppler()) ZM_LIVE_UNAVAILABLE("pdfinfo and pdftoppm are not installed (package poppler-utils)");
    CPrinter_setting& printer = label.doc.paper_format.printer;
    printer.printer_name = platform::DesktopPrinterBackend::kPdfPrinter;
    printer.LoadDriverDevMode();
    printer.resolution = 0;
    const std::string out = (dir / "labels.pdf").string();
    label.host.files.push_back(out);
    ASSERT_EQ(label.job->PreparePrintData(), 0);
    EXPECT_EQ(label.job->record_count, kRecords);
    ASSERT_TRUE(label.job->run_print(false));
    EXPECT_EQ(label.host.asked.size(), 1u);
    check_pdf(out);
    EXPECT_TRUE(env.texts().empty()) << env.texts().front();

    // Cancelling the file question prints nothing.
    label.host.files.clear();
    EXPECT_FALSE(label.job->run_print(false));
    EXPECT_TRUE(env.texts().empty());
}

// A print file the system lets grow no further fails the job, saying the file and the system's
// reason, wherever in the job the file stops: a few kB in (found as a page after the first begins)
// or as it is closed (its last bytes); nothing is saved. A full disk is a small file system of its
// own where the system allows one without the superuser (a user namespace), and a limit of file
// sizes (RLIMIT_FSIZE) everywhere.
TEST_F(PrintedLabel, APrintFileThatCannotGrowFailsTheJobWithTheSystemsReason) {
    // A picture of noise, which no compression makes smaller: the file is larger than its writer's
    // buffer after the first page.
    QImage noise(200, 200, QImage::Format_RGB32);
    std::uint32_t seed = 1;
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x) noise.setPixel(x, y, (seed = seed * 1664525u + 1013904223u) >> 8);
    auto* picture = static_cast<CImage*>(label.doc.add_object(CDrawBase::kImage));
    picture->reference_scale = 1.0;
    picture->set_source_picture(std::make_unique<platform::CxImage>(noise, platform::CXIMAGE_FORMAT_PNG));
    picture->display_size = {200, 200};
    picture->place_corners(2550, 2850);
    CPrinter_setting& printer = label.doc.paper_format.printer;
    printer.printer_name = platform::DesktopPrinterBackend::kPdfPrinter;
    printer.LoadDriverDevMode();
    printer.resolution = 0;
    ASSERT_EQ(label.job->PreparePrintData(), 0);
    // The whole file's size.
    const std::string whole = (dir / "whole.pdf").string();
    label.host.files.push_back(whole);
    ASSERT_TRUE(label.job->run_print(false));
    const std::size_t size = fs::file_size(whole);
    ASSERT_GT(size, 128u * 1024);

    const fs::path full = dir / "full";
    fs::create_directory(full);
    const std::string out = (dir / "labels.pdf").string();
    // In a child, with `limit` applied: "<run_print's result>\x1e<message>...", or "skip: <why>".
    auto print = [&](const std::function<std::string()>& limit) {
        return testsupport::in_child([&]() -> std::string {
            if (const std::string why = limit(); !why.empty()) return "skip: " + why;
            label.host.files.push_back(out);
            std::string report = label.job->run_print(false) ? "printed" : "failed";
            for (const std::string& t : env.texts()) report += "\x1e" + t;
            return report;
        });
    };
    for (const std::size_t room : {std::size_t{16 * 1024}, size - 4096}) {
        const std::string too_large = print([room] {
            std::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails instead of ending the process
            const rlimit limit{room, room};
            return ::setrlimit(RLIMIT_FSIZE, &limit) == 0 ? std::string() : std::string(std::strerror(errno));
        });
        const std::string no_space = print([&] {
            if (!testsupport::small_file_system(full, room)) return std::string("no user namespace here");
            setenv("XDG_RUNTIME_DIR", full.c_str(), 1); // where the job's work folder is made
            return std::string();
        });
        for (const auto& [report, reason] : {std::pair{too_large, EFBIG}, std::pair{no_space, ENOSPC}}) {
            if (report.rfind("skip: ", 0) == 0) continue;
            const std::string expected_end = std::string("print.pdf:\n") + std::strerror(reason);
            EXPECT_EQ(report.rfind("failed\x1e"
                                   "Failed to start print job.\n",
                                   0),
                      0u)
                << room << ": " << report;
            EXPECT_TRUE(report.ends_with(expected_end)) << room << ": " << report;
            EXPECT_FALSE(fs::exists(out)) << room;
        }
    }
}

TEST_F(PrintedLabel, ThirtyRecordsAsOneJobOfACupsQueue) {
    if (!have_poppler()) ZM_LIVE_UNAVAILABLE("pdfinfo and pdftoppm are not installed (package poppler-utils)");
    ::printtest::CupsServer server;
    if (!server.unavailable().empty()) ZM_LIVE_UNAVAILABLE("CUPS cannot run here: " + server.unavailable());
    ASSERT_EQ(server.error(), "");
    ::printtest::CapturePrinter device;
    ASSERT_TRUE(server.add_queue_with_ppd("ZmOffice", device.uri(), ::printtest::pdf_ppd()));
    platform::CupsPrinterBackend cups;
    platform::DesktopPrinterBackend desktop(&cups);
    platform::ScopedPrinterBackend guard(&desktop);

    CPrinter_setting& printer = label.doc.paper_format.printer;
    printer.printer_name = "ZmOffice";
    printer.LoadDriverDevMode();
    printer.resolution = 0;
    ASSERT_EQ(label.job->PreparePrintData(), 0);
    ASSERT_TRUE(label.job->run_print(false));
    EXPECT_TRUE(env.texts().empty()) << env.texts().front();
    ASSERT_TRUE(device.wait_jobs(1, 30));
    EXPECT_EQ(server.jobs_taken("ZmOffice"), 1u);
    const std::string job = (dir / "job.pdf").string();
    testsupport::write_file(job, device.jobs().front());
    EXPECT_EQ(pdf_pages(job), 3);

    // A stopped queue and a queue that refuses jobs: the message says so, nothing is printed.
    ASSERT_TRUE(server.admin("/usr/sbin/cupsdisable ZmOffice"));
    EXPECT_FALSE(label.job->run_print(false));
    ASSERT_EQ(env.texts().size(), 1u);
    EXPECT_NE(env.texts()[0].find("Failed to start print job."), std::string::npos);
    EXPECT_NE(env.texts()[0].find("stopped"), std::string::npos) << env.texts()[0];
    ASSERT_TRUE(server.admin("/usr/sbin/cupsenable ZmOffice"));
    ASSERT_TRUE(server.admin("/usr/sbin/cupsreject ZmOffice"));
    EXPECT_FALSE(label.job->run_print(false));
    ASSERT_EQ(env.texts().size(), 2u);
    EXPECT_NE(env.texts()[1].find("Failed to start print job."), std::string::npos) << env.texts()[1];
    EXPECT_EQ(server.jobs_taken("ZmOffice"), 1u);
}

// The corners of the dark pixels of `image` inside `window`, in millimetres at `dpi` from the
// image's corner moved by (left, top) millimetres: left, top, right, bottom.
std::array<double, 4> ink_box_mm(const QImage& image, const QRect& window, int dpi, double left = 0, double top = 0) {
    int x0 = INT_MAX, y0 = INT_MAX, x1 = -1, y1 = -1;
    const QRect r = window.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    if (x1 < 0) return {-1, -1, -1, -1};
    const double mm = 25.4 / dpi;
    return {left + x0 * mm, top + y0 * mm, left + (x1 + 1) * mm, top + (y1 + 1) * mm};
}

// A desktop printer with unprintable margins (1/4 in at the sides, 1/2 in at top and bottom)
// behind CUPS's real filters (pdftopdf, then ghostscript to CUPS raster), set to fit documents to
// the printable area: on a sheet of 2 x 5 labels of 100 x 55 mm from 5 mm left and 10 mm top,
// each label's frame, 8 mm inside the label, lands in the printer's raster within 0.3 mm of where
// the sheet puts it, measured from the paper's corner, the right column and the last row as well.
TEST(CupsRasterQueue, LabelsLandWhereTheSheetPutsThem) {
    const std::string missing = ::printtest::raster_filters_missing();
    if (!missing.empty()) ZM_LIVE_UNAVAILABLE(missing);
    Environment env;
    Label label(env);
    ::printtest::CupsServer server;
    if (!server.unavailable().empty()) ZM_LIVE_UNAVAILABLE("CUPS cannot run here: " + server.unavailable());
    ASSERT_EQ(server.error(), "");
    ::printtest::CapturePrinter device;
    ASSERT_TRUE(server.add_queue_with_ppd("ZmRaster", device.uri(), ::printtest::raster_ppd()));
    // A queue set to fit documents to the printable area prints labels at their size all the same.
    ASSERT_TRUE(server.admin("/usr/sbin/lpadmin -p ZmRaster -o print-scaling-default=fit"));
    platform::CupsPrinterBackend cups;
    platform::DesktopPrinterBackend desktop(&cups);
    platform::ScopedPrinterBackend guard(&desktop);

    label.layout(210, 297, 5, 2, 100, 55, 5, 10);
    // The label's frame: from 8 mm to 92 x 47 mm of the label (the label's corner is at 2500).
    ASSERT_NE(label.make("rect", 2580, 2580, 3420, 2970), nullptr);
    CPrinter_setting& printer = label.doc.paper_format.printer;
    printer.printer_name = "ZmRaster";
    printer.LoadDriverDevMode();
    printer.resolution = 0;
    printer.identical_copies = 10;
    ASSERT_EQ(label.job->PreparePrintData(), 0);
    ASSERT_TRUE(label.job->run_print(false));
    EXPECT_TRUE(env.texts().empty()) << env.texts().front();
    ASSERT_TRUE(device.wait_jobs(1, 60)) << testsupport::read_file(server.dir() / "admin.log");
    const std::vector<::printtest::RasterPage> pages = ::printtest::raster_pages(device.jobs().front());
    ASSERT_EQ(pages.size(), 1u);
    const ::printtest::RasterPage& page = pages.front();
    ASSERT_EQ(page.dpi, 300);
    // The raster begins at the printable corner.
    EXPECT_NEAR(page.left_mm, 6.35, 0.01);
    EXPECT_NEAR(page.top_mm, 12.7, 0.01);
    const double frame = label.doc.all_objects.front()->line_width;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 2; ++c) {
            const double x = 5 + c * 100, y = 10 + r * 55;
            // The label's cell on the paper, in raster pixels.
            auto px = [&](double mm, double origin) { return static_cast<int>((mm - origin) / 25.4 * page.dpi); };
            const QRect cell(QPoint(px(x, page.left_mm), px(y, page.top_mm)),
                             QPoint(px(x + 100, page.left_mm) - 1, px(y + 55, page.top_mm) - 1));
            const std::array<double, 4> box = ink_box_mm(page.image, cell, page.dpi, page.left_mm, page.top_mm);
            const std::array<double, 4> want = {x + 8 - frame / 2, y + 8 - frame / 2, x + 92 + frame / 2,
                                                y + 47 + frame / 2};
            for (int i = 0; i < 4; ++i)
                EXPECT_NEAR(box[i], want[i], 0.3) << "label row " << r << " column " << c << " edge " << i;
        }
}

// Bars of one printer dot: each label goes onto the page at exactly the printer's resolution, so
// the pages rendered at the printer's 300 dpi and at twice it give every bar its dots and every
// label's Code 128 reads.
TEST(PdfPrinter, BarsOfOneDotReadAtThePrintersResolutionAndTwiceIt) {
    if (!have_poppler()) ZM_LIVE_UNAVAILABLE("pdfinfo and pdftoppm are not installed (package poppler-utils)");
    Environment env;
    Label label(env);
    testsupport::TempDir dir;
    label.layout(210, 297, 5, 2, 98.6, 55.3, 5, 10);
    label.add_csv_database(csv());
    auto* code = dynamic_cast<CBarcodeBase*>(label.make_barcode(5, 2560, 2600, "x"));
    ASSERT_NE(code, nullptr);
    code->data_sources.set_value_at(0, "C128-");
    CDataSourceBase* s = nullptr;
    code->data_sources.insert_source(CDataSourceBase::kDataBase, -1, &s);
    s->set_value("Items_Id");
    CPrinter_setting& printer = label.doc.paper_format.printer;
    printer.printer_name = platform::DesktopPrinterBackend::kPdfPrinter;
    printer.LoadDriverDevMode();
    printer.resolution = 0;
    // The new barcode's module: one dot of the printer.
    EXPECT_NEAR(code->narrow_width_mm, 25.4 / 300, 1e-9);
    const std::string out = (dir / "labels.pdf").string();
    label.host.files.push_back(out);
    ASSERT_EQ(label.job->PreparePrintData(), 0);
    ASSERT_TRUE(label.job->run_print(false));
    ASSERT_EQ(pdf_pages(out), 3);
    for (int dpi : {300, 600}) {
        int read = 0;
        for (int page = 1; page <= 3; ++page) {
            const QImage gray = pdf_page(out, page, dpi);
            ASSERT_FALSE(gray.isNull()) << page;
            for (int r = 0; r < 5; ++r)
                for (int c = 0; c < 2; ++c) {
                    const int k = (page - 1) * 10 + r * 2 + c;
                    auto at = [&](double mm) { return static_cast<int>(mm / 25.4 * dpi); };
                    const QRect cell(at(5 + c * 98.6), at(10 + r * 55.3), at(98.6), at(55.3));
                    const std::string got = code128_in(gray.copy(cell));
                    EXPECT_EQ(got, "C128-" + id_of(k + 1))
                        << "page " << page << " cell " << r << "," << c << " at " << dpi << " dpi";
                    read += got == "C128-" + id_of(k + 1);
                }
        }
        EXPECT_EQ(read, kRecords) << dpi << " dpi";
    }
    EXPECT_TRUE(env.texts().empty()) << env.texts().front();
}

// A CSV as spreadsheets export it (a quoted comma, doubled quotes, a quoted line break) prints one
// label per record with every value whole: the texts as pdftotext reads them, the Code 128 of the
// code column as ZXing reads it. A line break from the file shows as one typed into a text.
TEST(PdfPrinter, SpreadsheetCsvPrintsEachRecordWhole) {
    if (!have_poppler()) ZM_LIVE_UNAVAILABLE("pdfinfo and pdftoppm are not installed (package poppler-utils)");
    testsupport::TempDir dir;
    auto print = [&](const std::string& name, const std::string& csv, const std::string& typed) {
        Environment env;
        Label label(env);
        label.layout(210, 297, 5, 2, 100, 55, 5, 10);
        label.add_csv_database(csv);
        auto field = [](CDrawBase* o, const std::string& prefix, const std::string& field_name) {
            o->data_sources.set_value_at(0, prefix);
            if (field_name.empty()) return;
            CDataSourceBase* s = nullptr;
            o->data_sources.insert_source(CDataSourceBase::kDataBase, -1, &s);
            s->set_value(field_name);
        };
        auto* code = dynamic_cast<CBarcodeBase*>(label.make_barcode(5, 2560, 2560, "x"));
        EXPECT_NE(code, nullptr);
        if (!code) return std::vector<testsupport::PdfWord>{};
        code->readable_hidden = 1;
        code->bar_height_mm = 10.0;
        code->narrow_width_mm = 3 * 25.4 / 300;
        field(code, "C-", "Items_code");
        CDrawBase* text = label.make("text", 2900, 2750, 0, 0);
        EXPECT_NE(text, nullptr);
        if (!text) return std::vector<testsupport::PdfWord>{};
        if (typed.empty()) field(text, "N: ", "Items_name");
        else field(text, typed, "");
        CDrawBase* city = label.make("text", 2900, 2900, 0, 0);
        EXPECT_NE(city, nullptr);
        if (city) field(city, "City ", "Items_city");
        CPrinter_setting& printer = label.doc.paper_format.printer;
        printer.printer_name = platform::DesktopPrinterBackend::kPdfPrinter;
        printer.LoadDriverDevMode();
        printer.resolution = 0;
        const std::string out = (dir / name).string();
        label.host.files.push_back(out);
        EXPECT_EQ(label.job->PreparePrintData(), 0);
        EXPECT_EQ(label.job->record_count, 4);
        EXPECT_TRUE(label.job->run_print(false));
        EXPECT_TRUE(env.texts().empty()) << env.texts().front();
        EXPECT_EQ(pdf_pages(out), 1);
        const QImage page = pdf_page(out, 1);
        const char* codes[] = {"00042", "00005", "00049", "00007"};
        for (int k = 0; k < 4; ++k) {
            const QRect cell = testsupport::cell_rect(5 + (k % 2) * 100, 10 + (k / 2) * 55, 100, 55, 300);
            EXPECT_EQ(code128_in(page.copy(cell)), std::string("C-") + codes[k]) << "label " << k;
        }
        return testsupport::pdf_words(out);
    };
    // The words of label k, line by line, and their boxes from its corner.
    auto label_words = [](const std::vector<testsupport::PdfWord>& words, int k) {
        std::vector<testsupport::PdfWord> out;
        const double x = 5 + (k % 2) * 100, y = 10 + (k / 2) * 55;
        for (testsupport::PdfWord w : words) {
            if (w.page != 1 || w.x0 < x || w.x0 >= x + 100 || w.y0 < y || w.y0 >= y + 55) continue;
            w.x0 -= x, w.x1 -= x, w.y0 -= y, w.y1 -= y;
            out.push_back(w);
        }
        std::sort(out.begin(), out.end(),
                  [](const auto& a, const auto& b) { return std::abs(a.y0 - b.y0) > 0.5 ? a.y0 < b.y0 : a.x0 < b.x0; });
        return out;
    };
    auto text_of = [](const std::vector<testsupport::PdfWord>& words) {
        std::string s;
        for (const auto& w : words) s += (s.empty() ? "" : " ") + w.text;
        return s;
    };
    const std::vector<testsupport::PdfWord> words =
        print("quoted.pdf", testsupport::read_file(std::string(ZM_TEST_DATA "/quoted.csv")), "");
    EXPECT_EQ(text_of(label_words(words, 0)), "N: Smith, John City Paris");
    EXPECT_EQ(text_of(label_words(words, 1)), "N: Say \"cheese\" City Oslo");
    EXPECT_EQ(text_of(label_words(words, 3)), "N: Plain City Bonn");
    // The value with a line break prints as the same text typed with its line break.
    const std::vector<testsupport::PdfWord> typed =
        print("typed.pdf", testsupport::read_file(std::string(ZM_TEST_DATA "/quoted.csv")), "N: Line one\nLine two");
    const auto from_file = label_words(words, 2), from_typing = label_words(typed, 2);
    EXPECT_EQ(text_of(from_file), text_of(from_typing));
    ASSERT_EQ(from_file.size(), from_typing.size());
    for (std::size_t i = 0; i < from_file.size(); ++i) {
        EXPECT_NEAR(from_file[i].x0, from_typing[i].x0, 0.05) << from_file[i].text;
        EXPECT_NEAR(from_file[i].y0, from_typing[i].y0, 0.05) << from_file[i].text;
    }
    EXPECT_NE(text_of(from_file).find("Line one"), std::string::npos) << text_of(from_file);
    EXPECT_NE(text_of(from_file).find("two City Rome"), std::string::npos) << text_of(from_file);
}

// Labels turned a quarter on landscape paper go onto the page on the dot grid too: every label
// of a page reads at the printer's resolution and at twice it.
TEST(PdfPrinter, TurnedLabelsOfOneDotReadAtThePrintersResolutionAndTwiceIt) {
    if (!have_poppler()) ZM_LIVE_UNAVAILABLE("pdfinfo and pdftoppm are not installed (package poppler-utils)");
    Environment env;
    Label label(env);
    testsupport::TempDir dir;
    label.layout(210, 297, 3, 3, 50, 50, 5, 5);
    label.add_csv_database(csv());
    auto* code = dynamic_cast<CBarcodeBase*>(label.make_barcode(5, 2560, 2600, "x"));
    ASSERT_NE(code, nullptr);
    code->data_sources.set_value_at(0, "T-");
    CDataSourceBase* s = nullptr;
    code->data_sources.insert_source(CDataSourceBase::kDataBase, -1, &s);
    s->set_value("Items_Id");
    CPrinter_setting& printer = label.doc.paper_format.printer;
    printer.printer_name = platform::DesktopPrinterBackend::kPdfPrinter;
    printer.LoadDriverDevMode();
    printer.devmode.set_orientation(platform::DMORIENT_LANDSCAPE);
    printer.resolution = 0;
    const std::string out = (dir / "turned.pdf").string();
    label.host.files.push_back(out);
    ASSERT_EQ(label.job->PreparePrintData(), 0);
    ASSERT_TRUE(label.job->run_print(false));
    std::set<std::string> expected_first_page;
    for (int k = 0; k < 9; ++k) expected_first_page.insert("T-" + id_of(k + 1));
    for (int dpi : {300, 600}) {
        const QImage gray = pdf_page(out, 1, dpi);
        ASSERT_FALSE(gray.isNull());
        std::set<std::string> found;
        for (const auto& [format, text] : testsupport::read_symbols(gray, ZXing::BarcodeFormat::Code128))
            found.insert(text);
        EXPECT_EQ(found, expected_first_page) << dpi << " dpi";
    }
    EXPECT_TRUE(env.texts().empty()) << env.texts().front();
}

// Pictures of one picture file's bytes, read from a label file, go into the PDF as one image, drawn
// at each picture's place.
TEST(PdfPrinter, CopiesOfOnePictureAreOneImageOfThePdf) {
    if (!have_poppler()) ZM_LIVE_UNAVAILABLE("pdfinfo and pdftoppm are not installed (package poppler-utils)");
    testsupport::TempDir dir;
    auto print = [&](int copies) {
        Environment env;
        const std::string file = (dir / ("pictures" + std::to_string(copies) + ".sav")).string();
        {
            Label maker(env);
            maker.layout(210, 297, 1, 1, 100, 100, 5, 10);
            QImage blue(16, 16, QImage::Format_RGB32);
            blue.fill(qRgb(20, 40, 200));
            for (int i = 0; i < copies; ++i) {
                auto* p = static_cast<CImage*>(maker.doc.add_object(CDrawBase::kImage));
                p->reference_scale = 1.0;
                p->set_source_picture(std::make_unique<platform::CxImage>(blue, platform::CXIMAGE_FORMAT_PNG));
                p->display_size = {100, 100};
                p->place_corners(2600 + i * 150, 2600);
            }
            EXPECT_TRUE(maker.doc.OnSaveDocument(file));
        }
        Label label(env);
        EXPECT_TRUE(label.doc.OnOpenDocument(file));
        CPrinter_setting& printer = label.doc.paper_format.printer;
        printer.printer_name = platform::DesktopPrinterBackend::kPdfPrinter;
        printer.LoadDriverDevMode();
        printer.resolution = 0;
        const std::string out = (dir / ("pictures" + std::to_string(copies) + ".pdf")).string();
        label.host.files.push_back(out);
        label.job->OnFilePrintDirect();
        EXPECT_TRUE(env.texts().empty()) << env.texts().front();
        return out;
    };
    auto images = [](const std::string& pdf) {
        std::ifstream in(pdf, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        int n = 0;
        for (std::size_t at = bytes.find("/Subtype /Image"); at != std::string::npos;
             at = bytes.find("/Subtype /Image", at + 1))
            ++n;
        return n;
    };
    const std::string one = print(1), four = print(4);
    EXPECT_GE(images(one), 1);
    EXPECT_EQ(images(four), images(one));
    const QImage page = pdf_page(four, 1);
    ASSERT_FALSE(page.isNull());
    auto dots = [](double mm) { return static_cast<int>(mm / 25.4 * 300); };
    for (int i = 0; i < 4; ++i) {
        EXPECT_LT(qGray(page.pixel(dots(20 + 15 * i), dots(25))), 128) << i;   // inside picture i
        EXPECT_GT(qGray(page.pixel(dots(27.5 + 15 * i), dots(25))), 128) << i; // the gap after it
    }
}

// A counter printed on 30 labels: afterwards the canvas and the picture saved with the label
// show its start value, not the last label's.
TEST(PdfPrinter, CanvasAndSavedPictureShowTheStartValueAfterPrinting) {
    if (!have_poppler()) ZM_LIVE_UNAVAILABLE("pdfinfo and pdftoppm are not installed (package poppler-utils)");
    Environment env;
    Label label(env);
    testsupport::TempDir dir;
    label.layout(210, 297, 5, 2, 100, 55, 5, 10);
    label.add_csv_database(csv());
    auto* code = dynamic_cast<CBarcodeBase*>(label.make_barcode(5, 2560, 2600, "1000"));
    ASSERT_NE(code, nullptr);
    code->narrow_width_mm = 1.0;
    code->bar_height_mm = 15.0;
    code->readable_hidden = 1;
    CDataSourceBase* counter = nullptr;
    code->data_sources.get_at(0, &counter);
    counter->sequence().counter_on = 1;
    // A field of the records makes a label of each.
    CDrawBase* name = label.make("text", 3200, 3100, 0, 0);
    ASSERT_NE(name, nullptr);
    CDataSourceBase* field = nullptr;
    name->data_sources.insert_source(CDataSourceBase::kDataBase, -1, &field);
    field->set_value("Items_Name");
    CPrinter_setting& printer = label.doc.paper_format.printer;
    printer.printer_name = platform::DesktopPrinterBackend::kPdfPrinter;
    printer.LoadDriverDevMode();
    printer.resolution = 0;
    const std::string out = (dir / "labels.pdf").string();
    label.host.files.push_back(out);
    ASSERT_EQ(label.job->PreparePrintData(), 0);
    ASSERT_EQ(label.job->record_count, kRecords);
    ASSERT_TRUE(label.job->run_print(false));
    // The last label printed carries 1029.
    const QImage last = pdf_page(out, 3);
    EXPECT_EQ(code128_in(last.copy(static_cast<int>(105 / 25.4 * 300), static_cast<int>(230 / 25.4 * 300),
                                   static_cast<int>(100 / 25.4 * 300), static_cast<int>(55 / 25.4 * 300))),
              "1029");

    label.screen.fill(0xFFFFFFFF);
    const auto [margin, size] = testsupport::view_extent(label.view);
    label.canvas.on_draw(&label.dc, &label.view, margin.cx, margin.cy, size.cx, size.cy);
    label.dc.DeleteDC();
    EXPECT_EQ(code128_in(label.screen), "1000");
    label.dc.AttachImage(&label.screen);
    label.dc.SetViewportOrg(-2400, -2400);

    const std::unique_ptr<platform::CBitmap> picture = testsupport::label_picture(label.doc);
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(picture->image(), nullptr);
    EXPECT_EQ(code128_in(*picture->image()), "1000");
    EXPECT_TRUE(env.texts().empty()) << env.texts().front();
}

// The "PDF file" printer writes the file a path names: through a symbolic link into the file it
// leads to (made where it leads nowhere), the link kept; a file it replaces keeps its mode, a new
// one has the mode the umask leaves of 0666. What is not a regular file (a FIFO, a device, a
// folder, a socket, a link to one) is refused with the reason before anything is drawn, left as it
// is, and the job fails; a FIFO is never opened, so the job cannot wait for a reader.
TEST(PdfPrinter, APrintFileGoesThroughItsLinksKeepsItsModeAndReplacesNothingElse) {
    Environment env;
    Label label(env);
    testsupport::TempDir dir;
    label.layout(210, 297, 1, 1, 100, 50);
    ASSERT_NE(label.make_barcode(5, 2560, 2560, "PDF-1"), nullptr);
    CPrinter_setting& printer = label.doc.paper_format.printer;
    printer.printer_name = platform::DesktopPrinterBackend::kPdfPrinter;
    printer.LoadDriverDevMode();
    printer.resolution = 0;
    ASSERT_EQ(label.job->PreparePrintData(), 0);
    const mode_t old_umask = ::umask(027);

    const fs::path file = dir / "kept.pdf", fifo = dir / "fifo", folder = dir / "folder", device = dir / "null",
                   socket_path = dir / "socket";
    testsupport::write_file(file, "old");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink(file, dir / "to-kept");
    fs::create_symlink("made.pdf", dir / "to-nowhere");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink(fifo, dir / "to-fifo");
    fs::create_directory(folder);
    // A device of its own where the system lets this process make one, else the system's.
    const bool own_device = ::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    const std::string null_device = own_device ? device.string() : "/dev/null";
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socket_path.c_str());
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // A reader of the FIFO: a writer would not wait for one, and what it wrote would be read here.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);

    struct Case {
        std::string path; // named to print into
        fs::path written; // the file that gets the PDF; empty: refused
        fs::perms mode;   // its mode
        const char* kind; // the refusal's words
    };
    const fs::perms rw = fs::perms::owner_read | fs::perms::owner_write;
    const Case cases[] = {
        {(dir / "to-kept").string(), file, rw, nullptr},
        {(dir / "to-nowhere").string(), dir / "made.pdf", rw | fs::perms::group_read, nullptr},
        {(dir / "new.pdf").string(), dir / "new.pdf", rw | fs::perms::group_read, nullptr},
        {fifo.string(), {}, {}, "a FIFO"},
        {(dir / "to-fifo").string(), {}, {}, "a FIFO"},
        {null_device, {}, {}, "a device"},
        {folder.string(), {}, {}, "a folder"},
        {socket_path.string(), {}, {}, "a socket"},
    };
    for (const Case& c : cases) {
        env.messages.messages.clear();
        label.host.files.push_back(c.path);
        const bool printed = label.job->run_print(false);
        EXPECT_EQ(printed, !c.written.empty()) << c.path;
        if (!c.written.empty()) {
            EXPECT_TRUE(env.texts().empty()) << c.path << ": " << env.texts().front();
            EXPECT_EQ(testsupport::read_file(c.written).rfind("%PDF-", 0), 0u) << c.path;
            EXPECT_EQ(fs::status(c.written).permissions(), c.mode) << c.path;
            continue;
        }
        ASSERT_EQ(env.texts().size(), 1u) << c.path;
        const std::string text = env.texts().front();
        EXPECT_EQ(text.rfind("Failed to start print job.\n" + c.path, 0), 0u) << text;
        EXPECT_TRUE(text.ends_with(std::string(" is not a regular file but ") + c.kind)) << text;
    }
    // The links stay links, and what was refused is as it was.
    EXPECT_TRUE(fs::is_symlink(dir / "to-kept"));
    EXPECT_TRUE(fs::is_symlink(dir / "to-nowhere"));
    EXPECT_TRUE(fs::is_fifo(fifo));
    char byte = 0;
    EXPECT_LE(::read(reader, &byte, 1), 0);
    EXPECT_TRUE(fs::is_character_file(null_device));
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_TRUE(fs::is_socket(socket_path));
    ::close(reader);
    ::close(listener);
    ::umask(old_umask);
}

} // namespace
