#include <gtest/gtest.h>

#include <QPainter>
#include <QPrinter>

#include <cstdio>

#include "platform/printing/FakePrinterBackend.h"
#include "platform/printing/PrinterDevMode.h"
#include "tests/common/LiveTest.h"
#include "tests/common/TestSupport.h"

using namespace platform;

namespace {

// The "Page size" line of pdfinfo for a file; empty when pdfinfo is missing.
std::string pdf_page_size(const std::string& path) {
    std::string out;
    if (FILE* p = popen(("pdfinfo '" + path + "' 2>/dev/null").c_str(), "r")) {
        char line[256];
        while (fgets(line, sizeof line, p))
            if (std::string(line).rfind("Page size:", 0) == 0) out = line;
        pclose(p);
    }
    return out;
}

std::string print_blank_pdf(const DevMode& dm, const std::string& path) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path));
    PrinterDevMode::apply(printer, "Label", dm);
    QPainter painter(&printer);
    painter.drawLine(0, 0, 10, 10);
    painter.end();
    return pdf_page_size(path);
}

} // namespace

TEST(PrinterDevMode, PaperOrientationAndResolutionReachThePrintedPage) {
    FakePrinterBackend fake;
    fake.add("Label", {{DMPAPER_A4, "A4", 2100, 2970}, {300, "4 x 6 in", 1016, 1524}});
    ScopedPrinterBackend guard(&fake);
    testsupport::TempDir dir;

    // A user-defined 4 x 6 in paper turned to landscape: 432 x 288 points.
    DevMode user = DevMode::make_default("Label", DMPAPER_USER, 1016, 1524, 203);
    user.set_orientation(DMORIENT_LANDSCAPE);
    std::string size = print_blank_pdf(user, (dir / "user.pdf").string());
    if (size.empty()) ZM_LIVE_UNAVAILABLE("pdfinfo (poppler-utils) is not installed");
    EXPECT_NE(size.find("432 x 288 pts"), std::string::npos) << size;

    // A paper by code only: its size comes from the printer's list.
    DevMode by_code = DevMode::make_default("Label", 300);
    EXPECT_NE(print_blank_pdf(by_code, (dir / "code.pdf").string()).find("288 x 432 pts"), std::string::npos);

    // A standard code the printer does not list is still known by its standard size.
    DevMode a4 = DevMode::make_default("Label", DMPAPER_A4);
    fake.printers_by_name["Label"].papers.clear();
    std::string a4_size = print_blank_pdf(a4, (dir / "a4.pdf").string());
    EXPECT_NE(a4_size.find("(A4)"), std::string::npos) << a4_size;
}

TEST(PrinterDevMode, ReadsBackWhatWasApplied) {
    FakePrinterBackend fake;
    fake.add("Label");
    ScopedPrinterBackend guard(&fake);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    DevMode dm = DevMode::make_default("Label", DMPAPER_USER, 1016, 1524, 300);
    dm.set_orientation(DMORIENT_LANDSCAPE);
    dm.set_copies(3);
    PrinterDevMode::apply(printer, "Label", dm);
    DevMode back = PrinterDevMode::read(printer);
    EXPECT_EQ(back.paper_width(), 1016);
    EXPECT_EQ(back.paper_length(), 1524);
    EXPECT_EQ(back.orientation(), DMORIENT_LANDSCAPE);
    EXPECT_EQ(back.copies(), 3);
    EXPECT_EQ(back.print_quality(), 300);
    EXPECT_EQ(back.size(), DevMode::kPublicSize);
}
