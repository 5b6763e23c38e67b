// A job's page has the size the printer gives its paper: a queue's own size from its PPD where its
// filters lay the page on it, else whole points as Qt gives papers (A4 is 595 x 842, A6 297 x 420),
// a driverless queue's papers and a paper of the user's own size as well. Labels printed on desktop
// printers whose jobs go through CUPS's real filters (pdftopdf, which centres a page on the queue's
// paper, then pdftoraster, gstoraster or mupdftoraster at 300 dpi) stay on the printer's dot grid:
// every Code 128 of an A4 address sheet (2-dot modules), of an A6 roll and of a roll of 150 x 100
// mm (1-dot modules) reads in the printer's raster, and each lands on the dots where the "PDF
// file" printer's page, rendered by pdftoppm, puts it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <QPainter>

#include "platform/printing/CupsPrinterBackend.h"
#include "tests/common/CupsServer.h"
#include "tests/common/LiveTest.h"
#include "tests/common/PdfPages.h"
#include "tests/common/PrintTestSupport.h"
#include "zelmark/barcode/CBarcodeBase.h"
#include "zelmark/model/Symbologies.h"
#include "zelmark/print/PageLayout.h"

using namespace zelmark;
using printtest::Environment;
using printtest::Label;
using printtest::LibcupsPresetsLeak;

namespace {

constexpr int kPrinterDpi = 300;

// A sheet or roll of labels, each with one Code 128 of its record.
struct LabelStock {
    const char* name;
    double paper_w, paper_h;
    int rows, columns;
    double label_w, label_h, margin_left, margin_top, gap_h;
    int code_x, code_y; // the Code 128's place on the canvas (the label's corner is at 2500, 2500)
    int module_dots;    // the Code 128's narrow bar, in printer dots
    int records;
    const char* prefix;
};

// An A4 sheet of 2 x 7 address labels of 99.1 x 38.1 mm, and a roll of A6 labels one a page; each
// Code 128 inside the printable area.
constexpr LabelStock kSheet{"address sheet", 210, 297, 7, 2, 99.1, 38.1, 4.65, 15.15, 2.5, 2560, 2560, 2, 14, "ADDR-"};
constexpr LabelStock kRoll{"A6 roll", 105, 148, 1, 1, 105, 148, 0, 0, 0, 2650, 2700, 1, 6, "ROLL-"};
// A roll of labels of the user's own size, 150 x 100 mm, one a page.
constexpr LabelStock kOwnRoll{"roll of 150 x 100 mm", 150, 100, 1, 1, 150, 100, 0, 0, 0, 2650, 2700, 1, 10, "OWN-"};
// The same roll on a driverless printer's queue, whose paper is 149.93 x 99.84 mm.
constexpr LabelStock kDriverlessRoll{"driverless roll", 150, 100, 1, 1, 150, 100, 0, 0, 0, 2650, 2700, 1, 2, "IPP-"};

std::string record_id(int record) {
    char id[16];
    std::snprintf(id, sizeof id, "A%03d", record);
    return id;
}

// The label's cell on its page: millimetres from the paper's corner.
struct Cell {
    int page; // from 0
    double x, y;
};
Cell stock_cell(const LabelStock& s, int k) {
    const int per_page = s.rows * s.columns, on_page = k % per_page;
    const int row = on_page / s.columns, column = on_page % s.columns;
    return {k / per_page, s.margin_left + column * (s.label_w + s.gap_h), s.margin_top + row * s.label_h};
}

// The corners of the ink of `image` in `window`: its dark dots with a dark dot above or below, so
// that a raster filter's dither of the white paper (single dots) is not ink. Left, top, right,
// bottom; -1 when there is none.
std::array<int, 4> ink_box(const QImage& image, const QRect& window) {
    int x0 = INT_MAX, y0 = INT_MAX, x1 = -1, y1 = -1;
    const QRect r = window.intersected(image.rect());
    auto dark = [&](int x, int y) { return y >= r.top() && y <= r.bottom() && image.constScanLine(y)[x] < 128; };
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (dark(x, y) && (dark(x, y - 1) || dark(x, y + 1)))
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    if (x1 < 0) return {-1, -1, -1, -1};
    return {x0, y0, x1, y1};
}

// The paper's size in points for each kind of paper, and the page of a job to the "PDF file"
// printer as pdfinfo reads it.
TEST(PrinterPaper, APageHasThePrintersSizeOfItsPaper) {
    Environment env;
    const std::string pdf = platform::DesktopPrinterBackend::kPdfPrinter;
    struct Case {
        std::string printer;
        short code;
        int width, length; // tenths of a millimetre; 0: the paper of the code
        QSizeF expected;
    };
    const Case cases[] = {
        {pdf, platform::DMPAPER_A4, 2100, 2970, {595, 842}},
        {pdf, platform::DMPAPER_A4, 0, 0, {595, 842}},
        {pdf, 70, 1050, 1480, {297, 420}}, // A6
        {pdf, platform::DMPAPER_LETTER, 2159, 2794, {612, 792}},
        // Papers of the user's own size, in whole points (283.46 x 141.73, 425.20 x 283.46).
        {pdf, platform::DMPAPER_USER, 1000, 500, {283, 142}},
        {pdf, platform::DMPAPER_USER, 1500, 1000, {425, 283}},
        // Papers of a printer that gives no size of its own, in whole points: named ones (a standard
        // paper in Qt's, A6 297 x 420 where its millimetres round to 298), and a code's paper of
        // another size than the DEVMODE's, which is the user's own (566.93 wide).
        {"Office", platform::DMPAPER_A4, 2100, 2970, {595, 842}},
        {"Office", 70, 1050, 1480, {297, 420}},
        {"Office", platform::DMPAPER_LETTER, 0, 0, {612, 792}},
        {"Office", platform::DMPAPER_A4, 2000, 2970, {567, 842}},
        {"Label", 300, 1016, 1524, {288, 432}},
    };
    for (const Case& c : cases) {
        platform::DevMode dm = platform::DevMode::make_default(c.printer, c.code, static_cast<short>(c.width),
                                                               static_cast<short>(c.length), 300);
        int width = 0, length = 0;
        QSizeF points;
        printer_page_layout(c.printer, dm, &width, &length, &points);
        EXPECT_NEAR(points.width(), c.expected.width(), 1e-9) << c.printer << " " << c.code << " " << c.width;
        EXPECT_NEAR(points.height(), c.expected.height(), 1e-9) << c.printer << " " << c.code << " " << c.width;
    }

    // A job to the "PDF file" printer on A4, turned: 842 x 595 points.
    if (!testsupport::have_poppler())
        ZM_LIVE_UNAVAILABLE("pdfinfo and pdftoppm are not installed (package poppler-utils)");
    Label label(env);
    label.layout(210, 297, 1, 1, 100, 50);
    ASSERT_NE(label.make_barcode(5, 2560, 2560, "A4"), nullptr);
    CPrinter_setting& setting = label.doc.paper_format.printer;
    setting.printer_name = pdf;
    setting.LoadDriverDevMode();
    setting.devmode.set_orientation(platform::DMORIENT_LANDSCAPE);
    setting.resolution = 0;
    testsupport::TempDir dir;
    const std::string out = (dir / "a4.pdf").string();
    label.host.files.push_back(out);
    ASSERT_EQ(label.job->PreparePrintData(), 0);
    ASSERT_TRUE(label.job->run_print(false));
    const std::string info = testsupport::command_output("pdfinfo '" + out + "'");
    EXPECT_NE(info.find("Page size:       842 x 595 pts"), std::string::npos) << info;
}

class DesktopQueueDots : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string missing = ::printtest::raster_filters_missing();
        if (!missing.empty()) ZM_LIVE_UNAVAILABLE(missing);
        if (!testsupport::have_poppler())
            ZM_LIVE_UNAVAILABLE("pdfinfo and pdftoppm are not installed (package poppler-utils)");
        if (!server.unavailable().empty()) ZM_LIVE_UNAVAILABLE("CUPS cannot run here: " + server.unavailable());
        ASSERT_EQ(server.error(), "");
    }

    // A label of the stock, its Code 128 (`module_dots` wide modules) from the records' field.
    void make_label(Label& label, const LabelStock& s) {
        label.layout(s.paper_w, s.paper_h, s.rows, s.columns, s.label_w, s.label_h, s.margin_left, s.margin_top,
                     s.gap_h);
        std::string csv = "Id\n";
        for (int i = 1; i <= s.records; ++i) csv += record_id(i) + "\n";
        label.add_csv_database(csv);
        auto* code = dynamic_cast<CBarcodeBase*>(label.make_barcode(5, s.code_x, s.code_y, "x"));
        ASSERT_NE(code, nullptr);
        code->readable_hidden = 1;
        code->bar_height_mm = 10.0;
        code->narrow_width_mm = s.module_dots * 25.4 / kPrinterDpi;
        code->data_sources.set_value_at(0, s.prefix);
        CDataSourceBase* field = nullptr;
        code->data_sources.insert_source(CDataSourceBase::kDataBase, -1, &field);
        field->set_value("Items_Id");
    }

    // Sets the label's printer to `printer` on its paper of the stock's size.
    void use_printer(Label& label, const LabelStock& s, const std::string& printer) {
        CPrinter_setting& setting = label.doc.paper_format.printer;
        setting.printer_name = printer;
        setting.LoadDriverDevMode();
        setting.resolution = 0;
        platform::PrinterBackend& backend = platform::printer_backend();
        // A paper of the printer's list of the stock's size, else a paper of the user's own.
        setting.devmode.set_paper_size(platform::DMPAPER_USER);
        setting.devmode.set_paper_width(static_cast<short>(s.paper_w * 10));
        setting.devmode.set_paper_length(static_cast<short>(s.paper_h * 10));
        setting.devmode.set_fields(setting.devmode.fields() | platform::DM_PAPERSIZE | platform::DM_PAPERWIDTH |
                                   platform::DM_PAPERLENGTH);
        for (const platform::PaperInfo& p : backend.papers(printer))
            if (p.width == static_cast<int>(s.paper_w * 10) && p.length == static_cast<int>(s.paper_h * 10)) {
                setting.devmode.set_paper_size(p.code);
                break;
            }
        ASSERT_TRUE(backend.merge_devmode(printer, setting.devmode));
        ASSERT_EQ(setting.devmode.paper_width(), static_cast<int>(s.paper_w * 10)) << printer;
    }

    // The file of the stock's labels printed to the "PDF file" printer.
    std::string reference_file(const LabelStock& s) {
        return (dir / (std::string(s.prefix) + "reference.pdf")).string();
    }

    // The pages the "PDF file" printer gives the stock, rendered by pdftoppm at 300 dpi.
    std::vector<QImage> reference_pages(const LabelStock& s) {
        Label label(env);
        make_label(label, s);
        use_printer(label, s, platform::DesktopPrinterBackend::kPdfPrinter);
        const std::string out = reference_file(s);
        label.host.files.push_back(out);
        EXPECT_EQ(label.job->PreparePrintData(), 0);
        EXPECT_TRUE(label.job->run_print(false));
        EXPECT_TRUE(env.texts().empty()) << env.texts().front();
        return testsupport::render_pages(out, kPrinterDpi);
    }

    // The pages a queue's printer gets for the stock, each placed on its paper at 300 dpi.
    std::vector<QImage> raster_pages(const LabelStock& s, const std::string& queue, ::printtest::CapturePrinter& device,
                                     std::size_t jobs_before) {
        Label label(env);
        make_label(label, s);
        use_printer(label, s, queue);
        EXPECT_EQ(label.job->PreparePrintData(), 0);
        EXPECT_TRUE(label.job->run_print(false));
        EXPECT_TRUE(env.texts().empty()) << env.texts().front();
        if (!device.wait_jobs(jobs_before + 1, 120)) {
            ADD_FAILURE() << queue << ": no job; " << testsupport::read_file(server.dir() / "admin.log");
            return {};
        }
        return placed_pages(s, device.jobs().at(jobs_before));
    }

    // The pages of a raster job, each placed on a paper of the stock's size at 300 dpi: the raster
    // begins at the printable corner.
    static std::vector<QImage> placed_pages(const LabelStock& s, const std::string& job) {
        std::vector<QImage> pages;
        const QSize paper(static_cast<int>(s.paper_w / 25.4 * kPrinterDpi + 1),
                          static_cast<int>(s.paper_h / 25.4 * kPrinterDpi + 1));
        for (const ::printtest::RasterPage& r : ::printtest::raster_pages(job)) {
            EXPECT_EQ(r.dpi, kPrinterDpi);
            QImage page(paper, QImage::Format_Grayscale8);
            page.fill(255);
            QPainter painter(&page);
            painter.drawImage(QPoint(qRound(r.left_mm / 25.4 * kPrinterDpi), qRound(r.top_mm / 25.4 * kPrinterDpi)),
                              r.image);
            painter.end();
            pages.push_back(std::move(page));
        }
        return pages;
    }

    // Every label's Code 128 reads in the queue's pages, on the dots of the reference's, within a
    // dot's rounding.
    void check(const LabelStock& s, const std::string& queue, const std::vector<QImage>& pages,
               const std::vector<QImage>& reference) {
        const int page_count = (s.records + s.rows * s.columns - 1) / (s.rows * s.columns);
        ASSERT_EQ(static_cast<int>(reference.size()), page_count) << s.name;
        ASSERT_EQ(static_cast<int>(pages.size()), page_count) << queue << ", " << s.name;
        int read = 0;
        for (int k = 0; k < s.records; ++k) {
            const Cell c = stock_cell(s, k);
            const QRect cell = testsupport::cell_rect(c.x, c.y, s.label_w, s.label_h, kPrinterDpi);
            const std::string expected = s.prefix + record_id(k + 1);
            const std::string got = testsupport::read_symbol(pages[c.page], ZXing::BarcodeFormat::Code128, cell);
            EXPECT_EQ(got, expected) << queue << ", " << s.name << ", label " << k;
            read += got == expected;
            // Its corner and its width and height, each within a dot of the reference's.
            const std::array<int, 4> at = ink_box(pages[c.page], cell), want = ink_box(reference[c.page], cell);
            ASSERT_GE(want[0], 0) << s.name << ", label " << k;
            const int got_place[] = {at[0], at[1], at[2] - at[0], at[3] - at[1]};
            const int want_place[] = {want[0], want[1], want[2] - want[0], want[3] - want[1]};
            for (int i = 0; i < 4; ++i)
                EXPECT_LE(std::abs(got_place[i] - want_place[i]), 1)
                    << queue << ", " << s.name << ", label " << k << " (left, top, width, height) " << i << ": "
                    << got_place[i] << " for " << want_place[i];
        }
        EXPECT_EQ(read, s.records) << queue << ", " << s.name;
    }

    Environment env;
    testsupport::TempDir dir;
    ::printtest::CupsServer server;
};

TEST_F(DesktopQueueDots, EveryCode128ReadsThroughEachRasterFilter) {
    // Papers in whole points through each raster filter, and papers to the fraction of a point a
    // driverless printer's PPD gives them (595.28 x 841.89), which the queue's page must have.
    // mupdftoraster lays the page by the PPD's paper only when the job names it by its PageSize
    // (by IPP media, A4 is 594 x 840 points). It fits the page to whole dots of its raster (A6 is
    // 1237.5 dots wide), up to half a dot off the 300 dpi grid across the page: modules of one dot
    // do not keep, of two they do.
    struct Queue {
        const char* name;
        std::string ppd;
        bool one_dot_modules; // whether its raster keeps modules of one dot
    };
    const Queue queues[] = {
        {"ZmPoppler", ::printtest::office_ppd("pdftoraster"), true},
        {"ZmGhostscript", ::printtest::office_ppd("gstoraster"), true},
        {"ZmMupdf", ::printtest::office_ppd("mupdftoraster"), false},
        {"ZmDriverless", ::printtest::office_ppd("gstoraster", true), true},
    };
    std::vector<std::unique_ptr<::printtest::CapturePrinter>> devices;
    for (const Queue& q : queues) {
        devices.push_back(std::make_unique<::printtest::CapturePrinter>());
        ASSERT_TRUE(server.add_queue_with_ppd(q.name, devices.back()->uri(), q.ppd)) << q.name;
    }
    platform::CupsPrinterBackend cups;
    platform::DesktopPrinterBackend desktop(&cups);
    platform::ScopedPrinterBackend guard(&desktop);

    for (const LabelStock* s : {&kSheet, &kRoll}) {
        const std::vector<QImage> reference = reference_pages(*s);
        for (std::size_t i = 0; i < std::size(queues); ++i) {
            if (s->module_dots == 1 && !queues[i].one_dot_modules) continue;
            const std::size_t before = devices[i]->jobs().size();
            check(*s, queues[i].name, raster_pages(*s, queues[i].name, *devices[i], before), reference);
        }
    }
}

// A driverless printer's queue, as CUPS makes one for an IPP Everywhere printer (`lpadmin -m
// everywhere`, here from another queue of the server), has the printer's media to the hundredth of
// a millimetre (A4 595.276 x 841.89 points, the roll 424.998 x 283.011) and sends the job's PDF on
// to the printer, which centres the page on its own paper (595 x 842, 425 x 283). The page has the
// paper's whole points: every Code 128 of the A4 sheet (2-dot modules) and of the roll (1-dot),
// through Poppler's and Ghostscript's raster filters, reads where the "PDF file" printer's page
// puts it. (A page of the PPD's size gave 2-dot bars of 1 and 3 dots, and no Code 128 read.)
TEST_F(DesktopQueueDots, ADriverlessQueuesPagesStayOnThePrintersDotGrid) {
    platform::CupsPrinterBackend cups;
    platform::DesktopPrinterBackend desktop(&cups);
    platform::ScopedPrinterBackend guard(&desktop);
    struct Case {
        const LabelStock* stock;
        const char* filter;
    };
    const Case cases[] = {{&kSheet, "pdftoraster"},
                          {&kSheet, "gstoraster"},
                          {&kDriverlessRoll, "gstoraster"},
                          {&kDriverlessRoll, "pdftoraster"}};
    for (const Case& c : cases) {
        // The driverless queue names the roll "149.93x99.84mm", which the printer's PPD does not
        // know: the printer's default paper is the roll.
        const std::string name = std::string(c.stock == &kSheet ? "A4-" : "Roll-") + c.filter;
        const std::string printer = "ZmPrinter-" + name, queue = "ZmIpp-" + name;
        ::printtest::CapturePrinter device;
        ASSERT_TRUE(
            server.add_queue_with_ppd(printer, device.uri(), ::printtest::office_ppd(c.filter, false, "Roll150x100")));
        ASSERT_TRUE(server.add_driverless_queue(queue, printer));
        const std::vector<QImage> reference = reference_pages(*c.stock);
        std::vector<QImage> pages;
        {
            const LibcupsPresetsLeak leak;
            pages = raster_pages(*c.stock, queue, device, 0);
        }
        check(*c.stock, queue, pages, reference);
    }
}

// A label printer's queue as CUPS makes one for a driverless printer: its rolls have no margins, so
// its PPD lists them only as "<size>.Borderless" and names its default (the 62 mm roll) without
// it. The program's own job on the queue's default paper goes on the roll (the job took the first
// paper, 4 x 6 in, before), and a job on its A6 has the A6 of PPDs and Qt, 297 x 420 points (the
// printer's own, where 298 x 420 was centred half a point off): each Code 128 and QR Code of one to
// three dots reads through Ghostscript's and Poppler's raster filters, on the dots where the "PDF
// file" printer's page puts it, on a raster page of the paper's size.
TEST_F(DesktopQueueDots, ALabelRollAndA6OnADriverlessQueueStayOnThePrintersDotGrid) {
    platform::CupsPrinterBackend cups;
    platform::DesktopPrinterBackend desktop(&cups);
    platform::ScopedPrinterBackend guard(&desktop);
    struct Paper {
        const char* name;
        double width, length;      // millimetres: the queue's paper
        double origin_x, origin_y; // the first symbol's corner, inside the printable area
        bool queue_default;        // the label is on the queue's default paper, else on its paper of the name
        QSizeF raster;             // the printer's raster page, its paper's printable area, in points
    };
    const Paper papers[] = {{"ROLL", 62.09, 99.84, 4, 4, true, {176, 283}},
                            {"A6", 105, 148, 10, 16, false, {261, 348}}};
    // Code 128 down the label, then QR Codes across, modules of 1, 2 and 3 dots; each in a window
    // of its own (millimetres from the label's corner).
    struct Symbol {
        int symbology, dots;
        ZXing::BarcodeFormat format;
        double x, y, w, h;
    };
    auto symbols = [](const Paper& p) {
        std::vector<Symbol> out;
        out.reserve(6);
        for (int k = 0; k < 3; ++k)
            out.push_back(
                {symbology::kCode128, k + 1, ZXing::BarcodeFormat::Code128, p.origin_x, p.origin_y + 16 * k, 50, 12});
        for (int k = 0; k < 3; ++k)
            out.push_back({symbology::kQrCode, k + 1, ZXing::BarcodeFormat::QRCode, p.origin_x + 18 * k,
                           p.origin_y + 50, 16, 16});
        return out;
    };
    auto data = [](const Paper& p, const Symbol& s) {
        return std::string(p.name) + (s.symbology == symbology::kQrCode ? "-Q" : "-C") + std::to_string(s.dots);
    };
    auto make = [&](Label& label, const Paper& p) {
        label.layout(p.width, p.length, 1, 1, p.width, p.length);
        for (const Symbol& s : symbols(p)) {
            auto* code = dynamic_cast<CBarcodeBase*>(label.make_barcode(s.symbology, 2500 + static_cast<int>(s.x * 10),
                                                                        2500 + static_cast<int>(s.y * 10), data(p, s)));
            ASSERT_NE(code, nullptr);
            code->readable_hidden = 1;
            code->bar_height_mm = 8.0;
            code->narrow_width_mm = s.dots * 25.4 / kPrinterDpi;
        }
    };
    // Every symbol reads in the page, and its ink lies within a dot of the reference's. Poppler's
    // 1-bit raster thickens some modules of a one-dot QR Code (its ink stays within a dot), which
    // then reads from Ghostscript's raster only.
    auto check_page = [&](const Paper& p, const std::string& filter, const QImage& page, const QImage& reference) {
        for (const Symbol& s : symbols(p)) {
            const QRect window = testsupport::cell_rect(s.x - 2, s.y - 2, s.w, s.h, kPrinterDpi);
            if (filter == "gstoraster" || s.symbology != symbology::kQrCode || s.dots > 1) {
                EXPECT_EQ(testsupport::read_symbol(page, s.format, window), data(p, s)) << filter;
            }
            const std::array<int, 4> at = ink_box(page, window), want = ink_box(reference, window);
            ASSERT_GE(want[0], 0) << data(p, s);
            for (int i = 0; i < 4; ++i)
                EXPECT_LE(std::abs(at[i] - want[i]), 1) << filter << ", " << data(p, s) << " (left, top, right, "
                                                        << "bottom) " << i << ": " << at[i] << " for " << want[i];
        }
    };
    std::vector<QImage> reference;
    for (const Paper& p : papers) {
        Label label(env);
        make(label, p);
        const LabelStock size{p.name, p.width, p.length, 1, 1, p.width, p.length, 0, 0, 0, 0, 0, 1, 1, p.name};
        use_printer(label, size, platform::DesktopPrinterBackend::kPdfPrinter);
        const std::string out = (dir / (std::string(p.name) + ".pdf")).string();
        label.host.files.push_back(out);
        ASSERT_EQ(label.job->PreparePrintData(), 0);
        ASSERT_TRUE(label.job->run_print(false));
        const std::vector<QImage> pages = testsupport::render_pages(out, kPrinterDpi);
        ASSERT_EQ(pages.size(), 1u) << p.name;
        reference.push_back(pages.front());
    }
    for (const char* filter : {"gstoraster", "pdftoraster"}) {
        const std::string printer = std::string("ZmLabelPrinter-") + filter,
                          queue = std::string("ZmLabelIpp-") + filter;
        ::printtest::CapturePrinter device;
        ASSERT_TRUE(server.add_queue_with_ppd(printer, device.uri(), ::printtest::label_ppd(filter)));
        ASSERT_TRUE(server.add_driverless_queue(queue, printer));
        for (std::size_t i = 0; i < std::size(papers); ++i) {
            const Paper& p = papers[i];
            {
                const LibcupsPresetsLeak leak;
                Label label(env);
                make(label, p);
                CPrinter_setting& setting = label.doc.paper_format.printer;
                setting.printer_name = queue;
                setting.LoadDriverDevMode();
                setting.resolution = 0;
                if (!p.queue_default)
                    for (const platform::PaperInfo& q : platform::printer_backend().papers(queue))
                        if (q.name == p.name) setting.devmode.set_paper_size(q.code);
                ASSERT_TRUE(platform::printer_backend().merge_devmode(queue, setting.devmode));
                ASSERT_EQ(label.job->PreparePrintData(), 0);
                ASSERT_TRUE(label.job->run_print(false));
                EXPECT_TRUE(env.texts().empty()) << env.texts().front();
            }
            ASSERT_TRUE(device.wait_jobs(i + 1, 120)) << queue << testsupport::read_file(server.dir() / "admin.log");
            const std::vector<::printtest::RasterPage> raster = ::printtest::raster_pages(device.jobs().at(i));
            ASSERT_EQ(raster.size(), 1u) << queue << ", " << p.name;
            EXPECT_NEAR(raster.front().image.width(), p.raster.width() * kPrinterDpi / 72, 1)
                << queue << ", " << p.name;
            EXPECT_NEAR(raster.front().image.height(), p.raster.height() * kPrinterDpi / 72, 1)
                << queue << ", " << p.name;
            const LabelStock size{p.name, p.width, p.length, 1, 1, p.width, p.length, 0, 0, 0, 0, 0, 1, 1, p.name};
            check_page(p, filter, placed_pages(size, device.jobs().at(i)).front(), reference[i]);
        }
    }
}

// A roll of labels of the user's own size, printed to the "PDF file" printer and the saved file sent
// to a queue whose paper is the roll by `lp`: the page has the paper's whole points, so no filter
// scales it, and every Code 128 of one-dot modules reads through Ghostscript's and Poppler's raster
// filters where the "PDF file" printer's page puts it. (At its exact size, 425.197 x 283.465
// points, pdftopdf scales it onto the paper of 425 x 283.)
TEST_F(DesktopQueueDots, TheSavedPdfOfARollOfTheUsersOwnSizeReadsThroughAQueueOfItsPaper) {
    platform::CupsPrinterBackend cups;
    platform::DesktopPrinterBackend desktop(&cups);
    platform::ScopedPrinterBackend guard(&desktop);
    const std::vector<QImage> reference = reference_pages(kOwnRoll);
    const std::string saved = reference_file(kOwnRoll);
    EXPECT_NE(testsupport::command_output("pdfinfo '" + saved + "'").find("Page size:       425 x 283 pts"),
              std::string::npos);
    for (const char* filter : {"gstoraster", "pdftoraster"}) {
        const std::string queue = std::string("ZmRoll-") + filter;
        ::printtest::CapturePrinter device;
        ASSERT_TRUE(
            server.add_queue_with_ppd(queue, device.uri(), ::printtest::office_ppd(filter, false, "Roll150x100")));
        const std::string sent = testsupport::command_output(
            std::string("lp -d ").append(queue).append(" '").append(saved).append("' 2>&1"));
        ASSERT_TRUE(device.wait_jobs(1, 120)) << sent << testsupport::read_file(server.dir() / "admin.log");
        check(kOwnRoll, queue, placed_pages(kOwnRoll, device.jobs().front()), reference);
    }
}

// A queue whose PPD names a roll of no standard size (the scheduler calls it "custom_...", as it
// calls a size made to measure) gets its PageSize, and one whose PPD makes sizes to measure gets
// the page's points as its custom size: each raster filter lays the page on the paper's size (by
// IPP media "custom_149.9x99.8mm" mupdftoraster laid it as 1765 x 1175 dots, no barcode read), and
// every Code 128 reads where the "PDF file" printer's page puts it. mupdftoraster keeps no bars of
// one dot on its 1-bit raster of a page it fits to whole dots: its page size and options only.
TEST_F(DesktopQueueDots, ARollOfTheQueuesOwnSizeIsNamedByItsPageSize) {
    platform::CupsPrinterBackend cups;
    platform::DesktopPrinterBackend desktop(&cups);
    platform::ScopedPrinterBackend guard(&desktop);
    // A roll of 120 x 80 mm, which no PPD here names: made to measure, 340 x 227 points.
    constexpr LabelStock kMadeRoll{"roll of 120 x 80 mm", 120, 80, 1, 1, 120, 80, 0, 0, 0, 2650, 2700, 1, 3, "CUT-"};
    const std::string custom_sizes = "*CustomPageSize True: \"pop pop pop <</PageSize[5 -2 roll]/ImagingBBox "
                                     "null>>setpagedevice\"\n*ParamCustomPageSize Width: 1 points 72 612\n"
                                     "*ParamCustomPageSize Height: 2 points 72 1008\n*ParamCustomPageSize WidthOffset: "
                                     "3 points 0 0\n*ParamCustomPageSize HeightOffset: 4 points 0 0\n"
                                     "*ParamCustomPageSize Orientation: 5 int 0 0\n";
    struct Case {
        const LabelStock* stock;
        const char* filter;
        const char* page_size; // the option the printer gets
        QSize raster;          // its pages in dots (the whole paper), or the barcodes read
    };
    const Case cases[] = {
        {&kOwnRoll, "mupdftoraster", "PageSize=w425h283", {1770, 1179}},
        {&kOwnRoll, "gstoraster", "PageSize=w425h283", {}},
        {&kMadeRoll, "pdftoraster", "PageSize=Custom.340x227", {}},
    };
    for (const Case& c : cases) {
        const bool read = c.raster.isEmpty();
        const std::vector<QImage> reference = read ? reference_pages(*c.stock) : std::vector<QImage>();
        std::string ppd = ::printtest::office_ppd(c.filter, false, "Roll150x100") + custom_sizes;
        for (std::size_t at = ppd.find("Roll150x100"); at != std::string::npos; at = ppd.find("Roll150x100", at))
            ppd.replace(at, 11, "w425h283");
        const std::string queue = std::string("ZmOwn-") + c.filter;
        ::printtest::CapturePrinter device;
        ASSERT_TRUE(server.add_queue_with_ppd(queue, device.uri(), ppd));
        Label label(env);
        make_label(label, *c.stock);
        use_printer(label, *c.stock, queue);
        // The queue's own paper of the roll, 149.9 x 99.8 mm in its list.
        for (const platform::PaperInfo& p : platform::printer_backend().papers(queue))
            if (p.name == "w425h283" && c.stock == &kOwnRoll) {
                label.doc.paper_format.printer.devmode.set_paper_size(p.code);
                label.doc.paper_format.printer.devmode.set_paper_width(static_cast<short>(p.width));
                label.doc.paper_format.printer.devmode.set_paper_length(static_cast<short>(p.length));
            }
        ASSERT_EQ(label.job->PreparePrintData(), 0);
        ASSERT_TRUE(label.job->run_print(false));
        EXPECT_TRUE(env.texts().empty()) << env.texts().front();
        ASSERT_TRUE(device.wait_jobs(1, 120)) << testsupport::read_file(server.dir() / "admin.log");
        const std::string options = device.job_options().front();
        EXPECT_NE(options.find(c.page_size), std::string::npos) << c.filter << ": " << options;
        EXPECT_EQ(options.find("media="), std::string::npos) << c.filter << ": " << options;
        if (read) {
            check(*c.stock, queue, placed_pages(*c.stock, device.jobs().front()), reference);
            continue;
        }
        const std::vector<::printtest::RasterPage> raster = ::printtest::raster_pages(device.jobs().front());
        ASSERT_EQ(static_cast<int>(raster.size()), c.stock->records) << c.filter;
        EXPECT_EQ(raster.front().image.size(), c.raster) << c.filter;
    }
}

// Labels that reach past the paper are asked about before anything is printed, with the sizes: an
// A4 sheet on Letter (its fifth row past the paper's end) and a label of 100 x 150 mm on a queue's
// roll of 150 x 100 mm. So are labels on a paper the queue has none of and makes none to measure
// (a driverless label printer's, of rolls 62 mm wide): they go on its default roll, from its
// corner, whether they fit it (50 x 30 mm) or not (70 x 100 mm). Cancel prints nothing, OK prints
// all the same; labels that fit a paper of the printer's are not asked about (every other printing
// test).
TEST_F(DesktopQueueDots, LabelsPastThePaperAreAskedAboutBeforePrinting) {
    struct Case {
        const char* printer; // "Office" of the tests' desktop printers, else a queue
        LabelStock stock;
        short paper;          // the printer's paper: a code, else the queue's roll, else a paper of the stock's size
        const char* missing;  // the paper the printer has none of, and the one it prints on
        const char* question; // the sizes the question gives, when the labels do not fit
    };
    const Case cases[] = {
        {"Office",
         {"A4 sheet", 210, 297, 5, 2, 100, 55, 5, 10, 0, 2560, 2560, 2, 10, "A4-"},
         platform::DMPAPER_LETTER,
         "",
         "they take 205 x 285 mm, the paper is 215.9 x 279.4 mm"},
        {"ZmRoll",
         {"upright roll", 100, 150, 1, 1, 100, 150, 0, 0, 0, 2560, 2560, 2, 1, "UP-"},
         0,
         "",
         "they take 100 x 150 mm, the paper is 149.9 x 99.8 mm"},
        {"ZmIppRolls",
         {"small roll", 50, 30, 1, 1, 50, 30, 0, 0, 0, 2560, 2560, 2, 1, "SM-"},
         platform::DMPAPER_USER,
         "no paper of 50 x 30 mm: the labels print on its paper 62.09x99.84mm.Borderless of 62.1 x 99.8 mm",
         ""},
        {"ZmIppRolls",
         {"wide roll", 70, 100, 1, 1, 70, 100, 0, 0, 0, 2560, 2560, 2, 1, "WI-"},
         platform::DMPAPER_USER,
         "no paper of 70 x 100 mm: the labels print on its paper 62.09x99.84mm.Borderless of 62.1 x 99.8 mm",
         "they take 70 x 100 mm, the paper is 62.1 x 99.8 mm"},
    };
    platform::CupsPrinterBackend cups;
    platform::DesktopPrinterBackend desktop(&cups);
    ::printtest::CapturePrinter device;
    ASSERT_TRUE(
        server.add_queue_with_ppd("ZmRoll", device.uri(), ::printtest::office_ppd("gstoraster", false, "Roll150x100")));
    ASSERT_TRUE(server.add_queue_with_ppd("ZmRolls", "file:/dev/null", ::printtest::label_ppd("gstoraster")));
    ASSERT_TRUE(server.add_driverless_queue("ZmIppRolls", "ZmRolls"));
    const LibcupsPresetsLeak leak;
    for (const Case& c : cases) {
        const bool queue = std::string(c.printer) != "Office";
        std::optional<platform::ScopedPrinterBackend> guard;
        if (queue) guard.emplace(&desktop);
        Label label(env);
        make_label(label, c.stock);
        CPrinter_setting& setting = label.doc.paper_format.printer;
        setting.printer_name = c.printer;
        setting.LoadDriverDevMode();
        setting.resolution = 0;
        if (c.paper == platform::DMPAPER_USER) use_printer(label, c.stock, c.printer);
        for (const platform::PaperInfo& p : platform::printer_backend().papers(c.printer))
            if (c.paper == 0 ? p.name == "Roll150x100" : p.code == c.paper) {
                setting.devmode.set_paper_size(p.code);
                setting.devmode.set_paper_width(static_cast<short>(p.width));
                setting.devmode.set_paper_length(static_cast<short>(p.length));
            }
        ASSERT_EQ(label.job->PreparePrintData(), 0);
        const std::size_t printed = queue ? server.jobs_taken(c.printer) : env.printers.documents.size();
        for (const int answer : {platform::IDCANCEL, platform::IDOK}) {
            env.messages.messages.clear();
            env.messages.answer = answer;
            EXPECT_EQ(label.job->run_print(false), answer == platform::IDOK) << c.printer;
            ASSERT_EQ(env.messages.messages.size(), 1u) << c.printer;
            const platform::RecordingSink::Message& asked = env.messages.messages.front();
            EXPECT_EQ(asked.text.find(std::string(c.printer) + " has " + c.missing) != std::string::npos,
                      *c.missing != '\0')
                << asked.text;
            EXPECT_EQ(asked.text.find(std::string("The labels do not fit the paper of ") + c.printer) !=
                          std::string::npos,
                      *c.question != '\0')
                << asked.text;
            EXPECT_NE(asked.text.find(c.question), std::string::npos) << asked.text;
            EXPECT_EQ(asked.flags & 0xF, platform::MB_OKCANCEL);
            EXPECT_EQ(queue ? server.jobs_taken(c.printer) : env.printers.documents.size(),
                      printed + (answer == platform::IDOK ? 1 : 0))
                << c.printer;
        }
    }
    EXPECT_TRUE(device.wait_jobs(1, 120)) << "the roll's job printed all the same";
}

} // namespace
