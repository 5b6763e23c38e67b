#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

#include <QPainter>
#include <QPdfWriter>

#include "platform/printing/CupsPrinterBackend.h"
#include "platform/printing/QtPapers.h"
#include "tests/common/CupsServer.h"
#include "tests/common/LiveTest.h"
#include "tests/common/TestSupport.h"

using namespace platform;
using testsupport::ScopedEnv;

namespace {

class CupsBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!server.unavailable().empty()) ZM_LIVE_UNAVAILABLE("CUPS cannot run here: " + server.unavailable());
        ASSERT_EQ(server.error(), "");
        ASSERT_TRUE(server.add_queue("ZmLabel", printer.uri()));
        ASSERT_TRUE(server.add_queue("ZmOffice", "file:/dev/null"));
        ASSERT_TRUE(server.admin("/usr/sbin/lpadmin -d ZmLabel"));
    }
    printtest::CupsServer server;
    printtest::CapturePrinter printer;
    CupsPrinterBackend cups;
};

TEST_F(CupsBackendTest, ListsPrintersWithPapersDefaultAndDetails) {
    std::vector<std::string> names = cups.printers();
    EXPECT_NE(std::find(names.begin(), names.end(), "ZmLabel"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "ZmOffice"), names.end());
    EXPECT_EQ(cups.default_printer(), "ZmLabel");

    std::vector<PaperInfo> papers = cups.papers("ZmLabel");
    ASSERT_EQ(papers.size(), 3u);
    EXPECT_EQ(papers[0], (PaperInfo{DMPAPER_A4, "A4", 2100, 2970}));
    EXPECT_EQ(papers[1], (PaperInfo{DMPAPER_LETTER, "Letter", 2159, 2794}));
    EXPECT_GT(papers[2].code, DMPAPER_USER);
    EXPECT_EQ(papers[2].name, "4 x 6 in");
    EXPECT_EQ(papers[2].width, 1016);
    EXPECT_EQ(papers[2].length, 1524);

    EXPECT_EQ(cups.paper_extent("ZmLabel", false), std::make_pair(254, 254));
    EXPECT_EQ(cups.paper_extent("ZmLabel", true), std::make_pair(2159, 3556));
    EXPECT_EQ(cups.resolution("ZmLabel"), std::make_pair(203, 203));

    std::optional<PrinterInfo> info = cups.printer_info("ZmLabel");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->port, printer.uri());
    EXPECT_EQ(info->status & (PRINTER_STATUS_PAUSED | PRINTER_STATUS_ERROR | PRINTER_STATUS_OFFLINE), 0u);

    DevMode dm = cups.devmode("ZmLabel");
    ASSERT_EQ(dm.size(), DevMode::kPublicSize);
    EXPECT_EQ(dm.device_name(), "ZmLabel");
    EXPECT_EQ(dm.paper_size(), DMPAPER_A4);
    EXPECT_EQ(dm.paper_width(), 2100);
    EXPECT_EQ(dm.print_quality(), 203);

    // Faces from the PPD; the code page from the program's ini file.
    testsupport::TempHome home;
    testsupport::write_file(home / "zelmark.ini", "[Printer:ZmLabel]\nResidentFonts=Other\nCodePage=936\n");
    EXPECT_EQ(cups.resident_fonts("ZmLabel"), (ResidentFonts{{"Courier", "Zadorev-Triumvirate"}, 936}));

    EXPECT_FALSE(cups.printer_info("NoSuchPrinter"));
    EXPECT_TRUE(cups.papers("NoSuchPrinter").empty());
    EXPECT_TRUE(cups.devmode("NoSuchPrinter").empty());
}

// Each paper in the size the queue's PPD gives it, in points: whole points ("595 842") or, where
// the queue's own filters lay the page on it, a fraction of a point ("595.28 841.89"), which the
// scheduler's hundredths of a millimetre lose. A driverless queue (made by `lpadmin -m everywhere`,
// here from ZmRaster) sends the PDF on: its papers of the printer's media (A4 595.276 x 841.89) in
// whole points. A size the queue would make to measure is no paper of its own.
TEST_F(CupsBackendTest, PapersHaveTheQueuesOwnSizeInPoints) {
    ASSERT_TRUE(server.add_queue_with_ppd("ZmRaster", "file:/dev/null", printtest::raster_ppd()));
    ASSERT_TRUE(server.add_driverless_queue("ZmEverywhere", "ZmRaster"));
    struct Case {
        const char* printer;
        int width, length;
        std::optional<PaperPoints> expected;
    };
    const Case cases[] = {
        {"ZmLabel", 2100, 2970, PaperPoints{595, 842}},
        {"ZmLabel", 2159, 2794, PaperPoints{612, 792}},
        {"ZmLabel", 1016, 1524, PaperPoints{288, 432}},
        {"ZmLabel", 2099, 2970, PaperPoints{595, 842}},
        {"ZmLabel", 1000, 500, std::nullopt},
        {"ZmRaster", 2100, 2970, PaperPoints{595.28, 841.89}},
        {"ZmRaster", 2159, 2794, std::nullopt},
        {"NoSuchPrinter", 2100, 2970, std::nullopt},
        {"ZmEverywhere", 2100, 2970, PaperPoints{595, 842}},
    };
    EXPECT_NE(server.ppd("ZmEverywhere").find("*PaperDimension A4: \"595.275590551181 841.889763779528\""),
              std::string::npos);
    for (const Case& c : cases) {
        const std::optional<PaperPoints> got = cups.paper_points(c.printer, c.width, c.length);
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.printer << " " << c.width << " x " << c.length;
        if (!got) continue;
        EXPECT_EQ(*got, *c.expected) << c.printer << " " << c.width << ": " << got->width << " x " << got->length;
    }
    // The PPD's lines as they stand, with or without a translation, whatever the spacing; a line
    // without a keyword or two sizes gives no paper.
    EXPECT_EQ(CupsPrinterBackend::ppd_paper_dimensions("*PaperDimension A4/A4 Paper: \"595.28 841.89\"\r\n"
                                                       "*PaperDimension w288h432:\"  288\t432 \"\n"
                                                       "*PaperDimension Bad: \"288\"\n"
                                                       "*PaperDimension /Nameless: \"288 432\"\n"
                                                       "*ImageableArea A4: \"1 2 3 4\"\n"),
              (std::vector<CupsPrinterBackend::PpdPaper>{{"A4", {595.28, 841.89}}, {"w288h432", {288, 432}}}));
    // A PDF sent on without a filter; one that pdftopdf or a raster filter of the queue lays out
    // is not.
    struct Filters {
        const char* lines;
        bool passes_on;
    };
    const Filters filters[] = {
        {"*cupsFilter2: \"image/urf image/urf 100 -\"\n*cupsFilter2: \"application/pdf application/pdf 0 -\"\r\n",
         true},
        {"*cupsFilter: \"application/PDF 0 -\"\n", true},
        {"*cupsFilter2: \"application/vnd.cups-pdf application/pdf 0 -\"\n", false},
        {"*cupsFilter2: \"application/vnd.cups-pdf application/vnd.cups-raster 0 gstoraster\"\n", false},
        {"*cupsFilter: \"application/vnd.cups-raster 0 -\"\n*cupsFilter: \"application/pdf 0\"\n", false},
        {"*%cupsFilter2: \"application/pdf application/pdf 0 -\"\n", false},
    };
    for (const Filters& f : filters) EXPECT_EQ(CupsPrinterBackend::ppd_passes_pdf_on(f.lines), f.passes_on) << f.lines;
}

// A driverless label printer's queue (made by `lpadmin -m everywhere` from ZmRolls, whose rolls
// have no margins) lists its rolls only as "<size>.Borderless" and names its default, the 62 mm
// roll, without it: that roll is its default paper. Each paper has the size its page goes on: the
// rolls in whole points (libcups gave the local queue one roll's size for another's), a standard
// paper the whole points PPDs and Qt give it (A6 297 x 420, not 298). A size the queue has no paper
// of and makes none to measure goes on its default paper.
TEST_F(CupsBackendTest, ADriverlessLabelPrintersRollsAndStandardPapers) {
    ASSERT_TRUE(server.add_queue_with_ppd("ZmRolls", "file:/dev/null", printtest::label_ppd("gstoraster")));
    ASSERT_TRUE(server.add_driverless_queue("ZmIppRolls", "ZmRolls"));
    const printtest::LibcupsPresetsLeak leak;
    EXPECT_NE(server.ppd("ZmIppRolls").find("*DefaultPageSize: 62.09x99.84mm\n"), std::string::npos);
    for (const auto& [printer, paper] :
         {std::pair{"ZmIppRolls", "62.09x99.84mm.Borderless"}, {"ZmRolls", "Roll62x100"}}) {
        const DevMode dm = cups.devmode(printer);
        EXPECT_EQ(dm.form_name(), paper);
        EXPECT_EQ(std::make_pair(int(dm.paper_width()), int(dm.paper_length())), std::make_pair(621, 998)) << printer;
    }
    struct Case {
        const char* printer;
        int width, length;
        std::optional<PaperPoints> expected;
    };
    const Case cases[] = {
        {"ZmIppRolls", 621, 998, PaperPoints{176, 283}},   {"ZmIppRolls", 620, 1000, PaperPoints{176, 283}},
        {"ZmIppRolls", 620, 290, PaperPoints{176, 82}},    {"ZmIppRolls", 570, 800, PaperPoints{162, 227}},
        {"ZmIppRolls", 1016, 1524, PaperPoints{288, 432}}, {"ZmIppRolls", 1050, 1480, PaperPoints{297, 420}},
        {"ZmIppRolls", 1480, 2100, PaperPoints{420, 595}}, {"ZmIppRolls", 2159, 2794, PaperPoints{612, 792}},
        {"ZmIppRolls", 2100, 2970, PaperPoints{595, 842}}, {"ZmIppRolls", 700, 1000, std::nullopt},
        {"ZmRolls", 620, 290, PaperPoints{176, 82}},       {"ZmRolls", 570, 800, PaperPoints{162, 227}},
    };
    for (const Case& c : cases) {
        const std::optional<PaperPoints> got = cups.paper_points(c.printer, c.width, c.length);
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.printer << " " << c.width << " x " << c.length;
        if (!got) continue;
        EXPECT_EQ(*got, *c.expected) << c.printer << " " << c.width << ": " << got->width << " x " << got->length;
    }
    // No paper of 70 x 100 mm: the default roll. A paper of the queue's, a queue that makes sizes to
    // measure and an unknown printer have none.
    const std::optional<PaperInfo> instead = cups.substitute_paper("ZmIppRolls", 700, 1000);
    ASSERT_TRUE(instead);
    EXPECT_EQ(instead->name, "62.09x99.84mm.Borderless");
    EXPECT_EQ(std::make_pair(instead->width, instead->length), std::make_pair(621, 998));
    EXPECT_FALSE(cups.substitute_paper("ZmIppRolls", 620, 290));
    EXPECT_FALSE(cups.substitute_paper("ZmLabel", 700, 1000));
    EXPECT_FALSE(cups.substitute_paper("NoSuchPrinter", 700, 1000));

    // The default by its name, else by its name with ".Borderless", whatever the line ends with.
    struct Default {
        const char* ppd;
        std::optional<CupsPrinterBackend::PpdPaper> paper;
    };
    const Default defaults[] = {
        {"*DefaultPageSize: 62.09x99.84mm\n*PaperDimension 62.09x99.84mm.Borderless: \"176.003 283.011\"\n",
         CupsPrinterBackend::PpdPaper{"62.09x99.84mm.Borderless", {176.003, 283.011}}},
        {"*PaperDimension A4.Borderless: \"595.28 841.89\"\r\n*PaperDimension A4: \"595 842\"\r\n"
         "*DefaultPageSize: A4\r\n",
         CupsPrinterBackend::PpdPaper{"A4", {595, 842}}},
        {"*DefaultPageSize: A5\n*PaperDimension A4: \"595 842\"\n", std::nullopt},
        {"*DefaultPageSize: \n*PaperDimension .Borderless: \"595 842\"\n", std::nullopt},
        {"*PaperDimension A4: \"595 842\"\n", std::nullopt},
    };
    for (const Default& d : defaults) EXPECT_EQ(CupsPrinterBackend::ppd_default_paper(d.ppd), d.paper) << d.ppd;
}

TEST_F(CupsBackendTest, RawJobOfEveryByteValueArrivesUnchanged) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
    // A document name longer than a job name may be is cut, not refused.
    RawJobResult r = cups.print_raw("ZmLabel", std::string(1023, 'n'), bytes);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.written, 256u);
    ASSERT_TRUE(printer.wait_jobs(1, 30)) << "the job never reached the printer";
    EXPECT_EQ(printer.jobs()[0], bytes);

    // An empty command file: nothing to send, and no failure either.
    RawJobResult empty = cups.print_raw("ZmLabel", "empty", "");
    EXPECT_TRUE(empty.ok) << empty.error;
    EXPECT_EQ(empty.written, 0u);
}

TEST_F(CupsBackendTest, StoppedOrRejectingQueueIsReportedNotPassed) {
    ASSERT_TRUE(server.admin("/usr/sbin/cupsdisable ZmLabel"));
    std::optional<PrinterInfo> info = cups.printer_info("ZmLabel");
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->status & PRINTER_STATUS_PAUSED);
    RawJobResult r = cups.print_raw("ZmLabel", "job", "ABC");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.written, 0u);
    EXPECT_FALSE(r.error.empty());

    ASSERT_TRUE(server.admin("/usr/sbin/cupsreject ZmOffice"));
    EXPECT_TRUE(cups.printer_info("ZmOffice")->status & PRINTER_STATUS_NOT_AVAILABLE);
    EXPECT_FALSE(cups.print_raw("ZmOffice", "job", "ABC").ok);
    EXPECT_FALSE(cups.print_raw("ZmOffice", "job", "").ok);
    EXPECT_FALSE(cups.print_raw("ZmLabel", "job", "").ok);

    EXPECT_FALSE(cups.print_raw("NoSuchPrinter", "job", "ABC").ok);
    EXPECT_FALSE(cups.print_raw("NoSuchPrinter", "job", "").ok);
    EXPECT_EQ(server.jobs_taken("ZmLabel") + server.jobs_taken("ZmOffice"), 0u);
}

TEST_F(CupsBackendTest, RawSenderKeepsTheOrderOfItsJobsAndStillReportsRefusals) {
    std::unique_ptr<RawJobSender> sender = cups.raw_sender("ZmLabel");
    std::vector<std::string> sent;
    for (int i = 0; i < 5; ++i) {
        sent.push_back("label " + std::to_string(i) + std::string(static_cast<std::size_t>(i) * 1000, 'x'));
        RawJobResult r = sender->send("label", sent.back());
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.written, sent.back().size());
    }
    ASSERT_TRUE(printer.wait_jobs(sent.size(), 30));
    EXPECT_EQ(printer.jobs(), sent);

    // A queue stopped while a sender is at work: a new sender refuses at once, the working one
    // within a second (it asks the printer's state once a second).
    ASSERT_TRUE(server.admin("/usr/sbin/cupsdisable ZmLabel"));
    RawJobResult fresh = cups.raw_sender("ZmLabel")->send("label", "x");
    EXPECT_FALSE(fresh.ok);
    EXPECT_NE(fresh.error.find("stopped"), std::string::npos) << fresh.error;
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    RawJobResult later = sender->send("label", "x");
    EXPECT_FALSE(later.ok);
    EXPECT_NE(later.error.find("stopped"), std::string::npos) << later.error;

    // A queue that rejects jobs and an unknown printer.
    ASSERT_TRUE(server.admin("/usr/sbin/cupsreject ZmOffice"));
    std::unique_ptr<RawJobSender> office = cups.raw_sender("ZmOffice");
    EXPECT_FALSE(office->send("label", "ABC").ok);
    EXPECT_FALSE(office->send("label", "").ok);
    RawJobResult unknown = cups.raw_sender("NoSuchPrinter")->send("label", "ABC");
    EXPECT_FALSE(unknown.ok);
    EXPECT_FALSE(unknown.busy);
    EXPECT_EQ(server.jobs_taken("ZmLabel"), sent.size());
    EXPECT_EQ(server.jobs_taken("ZmOffice"), 0u);
}

// A PDF of `pages` pages written by Qt.
std::string write_pdf(const std::string& path, int pages) {
    QPdfWriter writer(QString::fromStdString(path));
    writer.setResolution(300);
    QPainter painter(&writer);
    for (int i = 0; i < pages; ++i) {
        if (i) writer.newPage();
        painter.fillRect(100, 100 + 50 * i, 300, 40, Qt::black);
    }
    painter.end();
    return testsupport::read_file(path);
}

TEST_F(CupsBackendTest, DocumentArrivesAsOneJobOnAQueueThatTakesPdf) {
    ASSERT_TRUE(server.add_queue_with_ppd("ZmPdf", printer.uri(), printtest::pdf_ppd()));
    testsupport::TempDir dir;
    const std::string pdf = write_pdf((dir / "doc.pdf").string(), 3);
    DocumentJob job;
    job.document_name = "Three pages";
    job.pdf_path = (dir / "doc.pdf").string();
    job.paper_width = 2100;
    job.paper_length = 2970;
    RawJobResult r = cups.print_document("ZmPdf", job);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.written, pdf.size());
    ASSERT_TRUE(printer.wait_jobs(1, 30)) << "the job never reached the printer";
    ASSERT_EQ(printer.jobs().size(), 1u);
    EXPECT_EQ(printer.jobs()[0], pdf);

    // Margins from the printer's media: a quarter inch at the sides, half an inch at top and
    // bottom; none on the raw queue.
    EXPECT_EQ(cups.printable_margins("ZmPdf", 2100, 2970), (PrintableMargins{64, 127, 64, 127}));
    EXPECT_EQ(cups.printable_margins("ZmLabel", 2100, 2970), PrintableMargins{});
    EXPECT_FALSE(cups.printable_margins("NoSuchPrinter", 2100, 2970));

    // A stopped queue, a queue that refuses jobs, an unknown printer, a missing document.
    ASSERT_TRUE(server.admin("/usr/sbin/cupsdisable ZmPdf"));
    r = cups.print_document("ZmPdf", job);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("stopped"), std::string::npos) << r.error;
    ASSERT_TRUE(server.admin("/usr/sbin/cupsenable ZmPdf"));
    ASSERT_TRUE(server.admin("/usr/sbin/cupsreject ZmPdf"));
    r = cups.print_document("ZmPdf", job);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
    EXPECT_FALSE(cups.print_document("NoSuchPrinter", job).ok);
    ASSERT_TRUE(server.admin("/usr/sbin/cupsaccept ZmPdf"));
    job.pdf_path = (dir / "none.pdf").string();
    EXPECT_FALSE(cups.print_document("ZmPdf", job).ok);
    EXPECT_EQ(server.jobs_taken("ZmPdf"), 1u);
}

// A standard paper to the tenth of a millimetre, or by its PPD name within a point, has Qt's whole
// points; any other size has none.
TEST(QtPapers, StandardPapersHaveQtsWholePoints) {
    struct Case {
        double width, length;
        const char* name;
        std::optional<PaperPoints> expected;
    };
    const Case cases[] = {
        {297.637795, 419.527559, "", PaperPoints{297, 420}},
        {419.527559, 595.275591, "", PaperPoints{420, 595}},
        {595.275591, 841.889764, "", PaperPoints{595, 842}},
        {612, 792, "", PaperPoints{612, 792}},
        {297, 420, "", std::nullopt},
        {297.8, 419.5, "A6.Borderless", PaperPoints{297, 420}},
        {297.8, 419.5, "", std::nullopt},
        {298.2, 419.5, "A6", std::nullopt},
        {176.003, 283.011, "", std::nullopt},
        {425.2, 283.5, "", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qtpapers::standard_points(c.width, c.length, c.name), c.expected) << c.width << " x " << c.length;
}

TEST(CupsStatus, MapsStatesAndReasons) {
    struct Case {
        int state;
        std::vector<std::string> reasons;
        bool accepting;
        std::uint32_t bits;
    };
    const Case cases[] = {
        {3, {"none"}, true, 0},
        {4, {}, true, PRINTER_STATUS_PRINTING},
        {5, {"paused"}, true, PRINTER_STATUS_PAUSED},
        {3, {"offline-report"}, true, PRINTER_STATUS_OFFLINE},
        {3,
         {"media-empty-error", "media-jam-error"},
         true,
         PRINTER_STATUS_PAPER_OUT | PRINTER_STATUS_PAPER_JAM | PRINTER_STATUS_ERROR},
        {3, {"toner-low-warning", "door-open"}, true, PRINTER_STATUS_TONER_LOW | PRINTER_STATUS_DOOR_OPEN},
        {3, {"unknown-thing-error"}, false, PRINTER_STATUS_ERROR | PRINTER_STATUS_NOT_AVAILABLE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CupsPrinterBackend::map_status(c.state, c.reasons, c.accepting), c.bits) << c.state;
}

TEST(CupsStatus, ResidentFontsFromTheIniFile) {
    testsupport::TempHome home;
    EXPECT_EQ(CupsPrinterBackend::ini_fonts("Label"), ResidentFonts{});
    testsupport::write_file(home / "zelmark.ini",
                            "[Printer:Label]\nResidentFonts= Triumvirate ; GB Song;;Triumvirate\nCodePage=936\n");
    EXPECT_EQ(CupsPrinterBackend::ini_fonts("Label"), (ResidentFonts{{"Triumvirate", "GB Song"}, 936}));
    EXPECT_EQ(CupsPrinterBackend::ini_fonts("Other"), ResidentFonts{});
}

TEST(CupsPresence, FoundThroughSettingsSocketsOrAListeningPort) {
    struct stat st;
    for (const char* socket :
         {"/run/cups/cups.sock", "/var/run/cups/cups.sock", "/run/avahi-daemon/socket", "/var/run/avahi-daemon/socket"})
        if (::stat(socket, &st) == 0) GTEST_SKIP() << "a print system runs on this machine: " << socket;
    testsupport::TempDir root, home;
    ScopedEnv server("CUPS_SERVER", std::nullopt), serverroot("CUPS_SERVERROOT", root.str()), h("HOME", home.str());

    // A loopback port that takes connections, then the same port closed.
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len), 0);
    ScopedEnv port("IPP_PORT", std::to_string(ntohs(a.sin_port)));
    EXPECT_TRUE(CupsPrinterBackend::print_system_present());
    ::close(listener);
    EXPECT_FALSE(CupsPrinterBackend::print_system_present());

    // Nothing there: no printers and no default printer.
    CupsPrinterBackend cups;
    EXPECT_TRUE(cups.printers().empty());
    EXPECT_EQ(cups.default_printer(), "");

    {
        ScopedEnv named("CUPS_SERVER", "printhost:631");
        EXPECT_TRUE(CupsPrinterBackend::print_system_present());
    }
    testsupport::write_file(root / "client.conf", "ServerName printhost\n");
    EXPECT_TRUE(CupsPrinterBackend::print_system_present());
    std::filesystem::remove(root / "client.conf");
    std::filesystem::create_directories(home / ".cups");
    testsupport::write_file(home / ".cups" / "client.conf", "ServerName printhost\n");
    EXPECT_TRUE(CupsPrinterBackend::print_system_present());
}

TEST(CupsStatus, PortDropsUserAndPassword) {
    EXPECT_EQ(CupsPrinterBackend::port_from_device_uri("smb://user:secret@host/queue"), "smb://host/queue");
    EXPECT_EQ(CupsPrinterBackend::port_from_device_uri("ipp://host:631/printers/a@b"), "ipp://host:631/printers/a@b");
    EXPECT_EQ(CupsPrinterBackend::port_from_device_uri("usb://Zebra/ZD420?serial=1"), "usb://Zebra/ZD420?serial=1");
    EXPECT_EQ(CupsPrinterBackend::port_from_device_uri("file:/dev/null"), "file:/dev/null");
}

} // namespace
