// The desktop backend: the printers of another backend and "PDF file", which is always listed,
// is the default when there is no other, and prints documents into the file the user named.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include <QPageSize>

#include "platform/printing/DesktopPrinterBackend.h"
#include "platform/printing/FakePrinterBackend.h"
#include "tests/common/TestSupport.h"

using namespace platform;

namespace {

constexpr const char* kPdf = DesktopPrinterBackend::kPdfPrinter;

TEST(DesktopBackend, PdfPrinterIsListedLastAndIsTheDefaultOnlyWithoutAnother) {
    FakePrinterBackend fake;
    DesktopPrinterBackend desktop(&fake);
    EXPECT_EQ(desktop.printers(), std::vector<std::string>{kPdf});
    EXPECT_EQ(desktop.default_printer(), kPdf);
    EXPECT_EQ(desktop.default_device(), "PDF file,PDF,FILE:");

    // The list and the default are asked once and kept until they are refreshed.
    fake.add("Office");
    fake.add("Label");
    fake.default_name = "Label";
    EXPECT_EQ(desktop.printers(), std::vector<std::string>{kPdf});
    EXPECT_EQ(desktop.default_printer(), kPdf);
    desktop.refresh_printers();
    EXPECT_EQ(desktop.printers(), (std::vector<std::string>{"Office", "Label", kPdf}));
    EXPECT_EQ(desktop.default_printer(), "Label");
    EXPECT_EQ(desktop.default_device(), "Label,,");
    // The other printers are the other backend's.
    EXPECT_EQ(desktop.resolution("Label"), std::make_pair(203, 203));
    EXPECT_FALSE(desktop.prints_to_file("Label"));
    EXPECT_FALSE(desktop.printer_info("Nothing"));
}

TEST(DesktopBackend, PdfPrinterHasQtsPapersWithA4First) {
    FakePrinterBackend fake;
    DesktopPrinterBackend desktop(&fake);
    const std::vector<PaperInfo> papers = desktop.papers(kPdf);
    ASSERT_GT(papers.size(), 100u);
    EXPECT_EQ(papers[0], (PaperInfo{DMPAPER_A4, "A4", 2100, 2970}));
    std::set<short> codes;
    std::set<std::string> names;
    for (const PaperInfo& p : papers) {
        EXPECT_TRUE(codes.insert(p.code).second) << p.name;
        EXPECT_TRUE(names.insert(p.name).second) << p.name;
        EXPECT_GT(p.width, 0) << p.name;
        EXPECT_LE(p.name.size(), 63u);
    }
    EXPECT_EQ(names.count("A4"), 1u);
    EXPECT_EQ(names.count("Letter"), 1u);
    auto letter = std::find_if(papers.begin(), papers.end(), [](const PaperInfo& p) { return p.name == "Letter"; });
    EXPECT_EQ(*letter, (PaperInfo{DMPAPER_LETTER, "Letter", 2159, 2794}));
    // In Qt's whole points; a size of no paper of Qt's has none.
    EXPECT_EQ(desktop.paper_points(kPdf, 2100, 2970), (PaperPoints{595, 842}));
    EXPECT_EQ(desktop.paper_points(kPdf, 1050, 1480), (PaperPoints{297, 420}));
    EXPECT_EQ(desktop.paper_points(kPdf, 2159, 2794), (PaperPoints{612, 792}));
    EXPECT_FALSE(desktop.paper_points(kPdf, 1000, 500));

    EXPECT_EQ(desktop.resolution(kPdf), std::make_pair(300, 300));
    EXPECT_EQ(desktop.printable_margins(kPdf, 2100, 2970), PrintableMargins{});
    EXPECT_EQ(desktop.paper_extent(kPdf, false), std::make_pair(100, 100));
    EXPECT_EQ(desktop.paper_extent(kPdf, true), std::make_pair(32767, 32767));
    EXPECT_TRUE(desktop.prints_to_file(kPdf));
    EXPECT_EQ(desktop.resident_fonts(kPdf), ResidentFonts{});
    std::optional<PrinterInfo> info = desktop.printer_info(kPdf);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->status, 0u);

    DevMode dm = desktop.devmode(kPdf);
    EXPECT_EQ(dm.device_name(), kPdf);
    EXPECT_EQ(dm.paper_size(), DMPAPER_A4);
    EXPECT_EQ(dm.print_quality(), 300);
    EXPECT_EQ(dm.form_name(), "A4");

    // A user size stays; a paper code the printer does not have falls back to A4.
    DevMode user = DevMode::make_default(kPdf, DMPAPER_USER, 1000, 500);
    ASSERT_TRUE(desktop.merge_devmode(kPdf, user));
    EXPECT_EQ(user.paper_width(), 1000);
    DevMode unknown = DevMode::make_default(kPdf, 30000);
    ASSERT_TRUE(desktop.merge_devmode(kPdf, unknown));
    EXPECT_EQ(unknown.paper_size(), DMPAPER_A4);
    EXPECT_EQ(unknown.paper_length(), 2970);
}

TEST(DesktopBackend, PdfPrinterWritesTheNamedFileWholeOrNotAtAll) {
    FakePrinterBackend fake;
    DesktopPrinterBackend desktop(&fake);
    testsupport::TempDir dir;
    const std::string document = "%PDF-1.4\n" + std::string(200000, 'x') + "\n%%EOF\n";
    testsupport::write_file(dir / "job.pdf", document);
    testsupport::write_file(dir / "old.pdf", "old");

    DocumentJob job;
    job.document_name = "Label";
    job.pdf_path = (dir / "job.pdf").string();
    job.output_file = (dir / "old.pdf").string();
    RawJobResult r = desktop.print_document(kPdf, job);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.written, document.size());
    EXPECT_EQ(testsupport::read_file(dir / "old.pdf"), document);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);

    // No file named, a folder that is not there, a document that is not there: failures with
    // their reason, and nothing written.
    job.output_file.clear();
    r = desktop.print_document(kPdf, job);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
    job.output_file = (dir / "missing" / "out.pdf").string();
    EXPECT_FALSE(desktop.print_document(kPdf, job).ok);
    job.output_file = (dir / "new.pdf").string();
    job.pdf_path = (dir / "none.pdf").string();
    EXPECT_FALSE(desktop.print_document(kPdf, job).ok);
    EXPECT_FALSE(std::filesystem::exists(dir / "new.pdf"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);

    EXPECT_FALSE(desktop.print_raw(kPdf, "raw", "^L\r\nE\r\n").ok);
}

TEST(DesktopBackend, OtherPrintersDocumentsGoToTheirBackend) {
    FakePrinterBackend fake;
    fake.add("Label").margins = {10, 20, 30, 40};
    DesktopPrinterBackend desktop(&fake);
    testsupport::TempDir dir;
    testsupport::write_file(dir / "job.pdf", "%PDF-1.4 doc");
    DocumentJob job;
    job.document_name = "Label job";
    job.pdf_path = (dir / "job.pdf").string();
    ASSERT_TRUE(desktop.print_document("Label", job).ok);
    ASSERT_EQ(fake.documents.size(), 1u);
    EXPECT_EQ(fake.documents[0].bytes, "%PDF-1.4 doc");
    EXPECT_EQ(fake.documents[0].job.document_name, "Label job");
    EXPECT_EQ(desktop.printable_margins("Label", 2100, 2970), (PrintableMargins{10, 20, 30, 40}));
    fake.printers_by_name["Label"].accept_jobs = false;
    EXPECT_FALSE(desktop.print_document("Label", job).ok);
    EXPECT_FALSE(desktop.print_document("Nothing", job).ok);
}

} // namespace
