#include <gtest/gtest.h>

#include <QImage>
#include <QPageSize>
#include <QPrinter>
#include <cstdio>

#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "tests/common/LiveTest.h"
#include "tests/common/TestSupport.h"

using namespace platform;

namespace {

std::string run(const std::string& command) {
    std::string out;
    if (FILE* f = popen(command.c_str(), "r")) {
        char buf[512];
        while (fgets(buf, sizeof buf, f)) out += buf;
        pclose(f);
    }
    return out;
}

} // namespace

// The page loop's way of drawing: a label cell placed in tenths of a millimetre on a printer page.
TEST(Printer, PdfPagesHaveThePaperSizeAndLometricPlacesDrawings) {
    if (run("command -v pdfinfo").empty() || run("command -v pdftoppm").empty())
        ZM_LIVE_UNAVAILABLE("pdfinfo and pdftoppm (poppler-utils) are needed");
    testsupport::TempDir dir;
    std::string pdf = (dir / "label.pdf").string();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    printer.setResolution(300);
    printer.setPageSize(QPageSize(QSizeF(100, 150), QPageSize::Millimeter));
    printer.setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);

    CDC dc;
    ASSERT_TRUE(dc.AttachPrinter(&printer));
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 300);
    EXPECT_EQ(dc.GetDeviceCaps(TECHNOLOGY), DT_RASPRINTER);
    // Qt keeps custom page sizes in whole points (283 x 425 pt), so within 2 dots of
    // 100 x 150 mm at 300 dpi (1181 x 1772) and of the 5 mm margins (59).
    EXPECT_NEAR(dc.GetDeviceCaps(PHYSICALWIDTH), 1181, 2);
    EXPECT_NEAR(dc.GetDeviceCaps(PHYSICALHEIGHT), 1772, 2);
    EXPECT_NEAR(dc.GetDeviceCaps(PHYSICALOFFSETX), 59, 1);
    EXPECT_NEAR(dc.GetDeviceCaps(PHYSICALOFFSETY), 59, 1);
    EXPECT_NEAR(dc.GetDeviceCaps(HORZRES), 1063, 1);
    EXPECT_EQ(dc.GetDeviceCaps(HORZSIZE), 90);

    ASSERT_GT(dc.StartDoc("label"), 0);
    for (int page = 0; page < 2; ++page) {
        ASSERT_GT(dc.StartPage(), 0);
        dc.SetMapMode(MM_LOMETRIC);
        dc.SetViewportOrg(0, 0);
        CBrush black(RGB(0, 0, 0));
        dc.SelectObject(&black);
        dc.SelectStockObject(NULL_PEN);
        // 10 mm square 20 mm right of the printable area's corner (y grows upwards).
        dc.Rectangle(200, 0, 300, -100);
        // A label cell in device units: the viewport origin moved by 30 mm, drawn in MM_TEXT.
        dc.SetViewportOrg(int(300 * 30 / 25.4), 0);
        dc.SetMapMode(MM_TEXT);
        dc.FillSolidRect(0, 300, 118, 118, RGB(0, 0, 0)); // 10 mm at 300 dpi, 25.4 mm down
        dc.EndPage();
    }
    ASSERT_GT(dc.EndDoc(), 0);

    std::string info = run("pdfinfo '" + pdf + "'");
    EXPECT_NE(info.find("Pages:           2\n"), std::string::npos) << info;
    double w = 0, h = 0;
    auto at = info.find("Page size:");
    ASSERT_NE(at, std::string::npos) << info;
    ASSERT_EQ(std::sscanf(info.c_str() + at, "Page size: %lf x %lf pts", &w, &h), 2) << info;
    EXPECT_NEAR(w, 100 / 25.4 * 72, 0.5); // 283.46 pt
    EXPECT_NEAR(h, 150 / 25.4 * 72, 0.5); // 425.20 pt

    // At 254 dpi one pixel is 0.1 mm of the page.
    run("pdftoppm -r 254 -f 1 -l 1 -png '" + pdf + "' '" + (dir / "page").string() + "'");
    QImage page(QString::fromStdString((dir / "page-1.png").string()));
    ASSERT_FALSE(page.isNull());
    EXPECT_NEAR(page.width(), 1000, 2);
    EXPECT_NEAR(page.height(), 1500, 2);
    auto dark = [&](int x, int y) { return qGray(page.pixel(x, y)) < 128; };
    // The square: page x 250..350, y 50..150 (the margin is 50).
    EXPECT_TRUE(dark(255, 55));
    EXPECT_TRUE(dark(345, 145));
    EXPECT_FALSE(dark(245, 100));
    EXPECT_FALSE(dark(355, 100));
    EXPECT_FALSE(dark(300, 45));
    EXPECT_FALSE(dark(300, 155));
    // The cell: page x 350..450, y 304..404.
    EXPECT_TRUE(dark(360, 314));
    EXPECT_TRUE(dark(440, 394));
    EXPECT_FALSE(dark(360, 295));
    EXPECT_FALSE(dark(460, 350));
}
