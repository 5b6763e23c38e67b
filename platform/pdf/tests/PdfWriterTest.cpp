// Pages drawn once through Qt's own PDF writer and once through PdfWriter come out the same when a
// reader renders them: pixels, words and their boxes, page sizes, pictures written once.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontDatabase>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRegularExpression>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>

#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/CRgn.h"
#include "platform/pdf/PdfWriter.h"
#include "tests/common/LiveTest.h"
#include "tests/common/PdfPages.h"
#include "tests/common/TestSupport.h"

namespace fs = std::filesystem;
using platform::pdf::PdfWriter;

namespace {

using Draw = std::function<void(QPainter&)>;

constexpr int kDpi = 300;

QPageLayout layout_mm(double w, double h, QPageLayout::Orientation o = QPageLayout::Portrait, QMarginsF margins = {}) {
    return QPageLayout(QPageSize(QSizeF(w, h), QPageSize::Millimeter), o, margins);
}

// The pages of `draws` (one a page, each with its layout) written by `Writer`.
template <class Writer>
bool write(const fs::path& path, const std::vector<std::pair<QPageLayout, Draw>>& draws, int dpi = kDpi) {
    Writer writer(QString::fromStdString(path.string()));
    writer.setResolution(dpi);
    writer.setCreator(QStringLiteral("test"));
    writer.setPageLayout(draws.front().first);
    QPainter painter;
    if (!painter.begin(&writer)) return false;
    painter.setRenderHint(QPainter::LosslessImageRendering);
    for (std::size_t i = 0; i < draws.size(); ++i) {
        if (i > 0) {
            writer.setPageLayout(draws[i].first);
            if (!writer.newPage()) return false;
        }
        painter.save();
        draws[i].second(painter);
        painter.restore();
    }
    return painter.end();
}

// Pixels of one page that differ from the other beyond what antialiasing at an edge explains: no
// pixel of the other page within one pixel comes near. Qt's writer gives its pages whole points,
// ours a size of the user's own at its exact size: the pages are compared where both are.
int differing_pixels(const QImage& a, const QImage& b, QPoint* first = nullptr) {
    const int most = kDpi / 72 + 1; // a point, in pixels
    if (std::abs(a.width() - b.width()) > most || std::abs(a.height() - b.height()) > most)
        return a.width() * a.height();
    int count = 0;
    auto far = [](const QImage& x, const QImage& y, int px, int py) {
        const int v = x.constScanLine(py)[px];
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int qx = px + dx, qy = py + dy;
                if (qx < 0 || qy < 0 || qx >= y.width() || qy >= y.height()) continue;
                if (std::abs(y.constScanLine(qy)[qx] - v) <= 128) return false;
            }
        return true;
    };
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            if (a.constScanLine(y)[x] != b.constScanLine(y)[x] && (far(a, b, x, y) || far(b, a, x, y))) {
                if (!count && first) *first = QPoint(x, y);
                ++count;
            }
    return count;
}

int dark_pixels(const QImage& page) {
    int n = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) n += page.constScanLine(y)[x] < 200;
    return n;
}

std::string file_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int count_of(const std::string& bytes, const std::string& what) {
    int n = 0;
    for (std::size_t at = bytes.find(what); at != std::string::npos; at = bytes.find(what, at + 1)) ++n;
    return n;
}

std::string run(const std::string& command) { return testsupport::command_output(command); }

// The document is valid for qpdf (or pdfinfo when qpdf is missing).
void expect_valid(const fs::path& pdf) {
    if (std::system("command -v qpdf >/dev/null 2>&1") == 0) {
        const std::string out = run("qpdf --check '" + pdf.string() + "' 2>&1; echo rc=$?");
        EXPECT_NE(out.find("No syntax or stream encoding errors"), std::string::npos) << out;
        EXPECT_NE(out.find("rc=0"), std::string::npos) << out;
    } else {
        EXPECT_GT(testsupport::pdf_pages(pdf), 0);
    }
}

QImage hatch_texture(QRgb ink, QRgb paper) {
    QImage t(8, 8, QImage::Format_ARGB32);
    t.fill(paper);
    for (int i = 0; i < 8; ++i) t.setPixel(i, (i + 3) % 8, ink);
    return t;
}

QImage test_picture() {
    QImage im(24, 16, QImage::Format_ARGB32);
    for (int y = 0; y < im.height(); ++y)
        for (int x = 0; x < im.width(); ++x)
            im.setPixel(x, y, qRgba(x * 10, y * 15, (x * y) % 256, x < 4 ? 0 : (y < 4 ? 128 : 255)));
    return im;
}

struct Case {
    const char* name;
    Draw draw;
};

// The family of a CID-keyed OpenType-CFF face (a subset of Noto Sans CJK SC: "标签打印机 Zelmark
// 0123456789 Größe"), added to the application's fonts.
QString cjk_cff_family() {
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(ZM_TEST_DATA "/NotoSansCJKsc-subset.otf"));
        return QFontDatabase::applicationFontFamilies(id).value(0);
    }();
    return family;
}

const std::vector<Case>& drawings() {
    static const std::vector<Case> cases = {
        {"paths and fill rules",
         [](QPainter& p) {
             QPainterPath path;
             path.addEllipse(QRectF(50, 50, 300, 200));
             path.addRect(QRectF(150, 100, 300, 250));
             p.setPen(QPen(Qt::darkBlue, 6));
             p.setBrush(Qt::black);
             p.drawPath(path);
             path.setFillRule(Qt::WindingFill);
             p.translate(500, 0);
             p.drawPath(path);
         }},
        {"rects polygons polylines points",
         [](QPainter& p) {
             p.setPen(Qt::NoPen);
             const QRect bars[] = {{20, 20, 8, 300}, {40, 20, 16, 300}, {70, 20, 4, 300}};
             p.setBrush(Qt::black);
             p.drawRects(bars, 3);
             p.fillRect(QRectF(100.5, 20, 60.25, 40), Qt::black);
             p.setPen(QPen(Qt::black, 5, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
             p.setBrush(Qt::gray);
             const QPoint star[] = {{300, 20}, {360, 300}, {220, 120}, {380, 120}, {240, 300}};
             p.drawPolygon(star, 5, Qt::OddEvenFill);
             p.translate(200, 0);
             p.drawPolygon(star, 5, Qt::WindingFill);
             p.resetTransform();
             p.drawPolyline(star, 5);
             p.setPen(QPen(Qt::black, 12, Qt::SolidLine, Qt::RoundCap));
             const QPointF dots[] = {{650, 50}, {700, 60}, {750, 80}};
             p.drawPoints(dots, 3);
             p.setPen(QPen(Qt::black, 0));
             p.drawLine(600, 200, 900, 330);
             p.drawRect(620, 220, 50, 50);
         }},
        {"pens: caps joins miter limit dashes",
         [](QPainter& p) {
             const Qt::PenCapStyle caps[] = {Qt::FlatCap, Qt::SquareCap, Qt::RoundCap};
             const Qt::PenJoinStyle joins[] = {Qt::MiterJoin, Qt::BevelJoin, Qt::RoundJoin};
             for (int i = 0; i < 3; ++i) {
                 QPen pen(Qt::black, 20, Qt::SolidLine, caps[i], joins[i]);
                 pen.setMiterLimit(i == 0 ? 10 : 1.5);
                 p.setPen(pen);
                 const QPointF v[] = {{40.0 + i * 150, 300}, {90.0 + i * 150, 40}, {140.0 + i * 150, 300}};
                 p.drawPolyline(v, 3);
             }
             QPen dashed(Qt::black, 4, Qt::DashDotLine);
             p.setPen(dashed);
             p.drawLine(20, 340, 900, 340);
             QPen custom(Qt::black, 3);
             custom.setDashPattern({5, 2, 1, 2});
             custom.setDashOffset(2);
             p.setPen(custom);
             p.drawEllipse(QRectF(500, 30, 300, 200));
             p.setPen(QPen(Qt::black, 0, Qt::DashLine));
             p.drawLine(20, 380, 900, 380);
         }},
        {"transforms",
         [](QPainter& p) {
             p.translate(400, 200);
             p.rotate(30);
             p.scale(1.5, 0.8);
             p.setPen(QPen(Qt::black, 4));
             p.setBrush(Qt::lightGray);
             p.drawRect(-100, -60, 200, 120);
             p.drawEllipse(QPointF(0, 0), 40, 40);
             p.setPen(QPen(Qt::black, 0));
             p.drawLine(-150, 80, 150, 80);
             p.setPen(Qt::NoPen);
             p.setBrush(Qt::black);
             p.drawRect(120, -20, 30, 30);
         }},
        {"clips: rects regions paths, intersect, off, restore",
         [](QPainter& p) {
             p.setPen(Qt::NoPen);
             p.setBrush(Qt::black);
             p.setClipRect(QRect(20, 20, 200, 150));
             p.drawEllipse(QRect(0, 0, 300, 300));
             p.save();
             QRegion ring = QRegion(QRect(300, 20, 250, 250)).subtracted(QRegion(QRect(350, 70, 150, 150)));
             p.setClipRegion(ring);
             p.drawRect(250, 0, 400, 400);
             QPainterPath circle;
             circle.addEllipse(QRectF(280, 0, 200, 200));
             p.setClipPath(circle, Qt::IntersectClip);
             p.setBrush(Qt::gray);
             p.drawRect(250, 0, 400, 400);
             p.restore();
             p.drawRect(0, 180, 400, 40); // the first clip again
             p.setClipping(false);
             p.drawRect(600, 300, 100, 60);
             p.rotate(10);
             p.setClipRect(QRect(700, 0, 100, 100));
             p.drawRect(650, -50, 300, 300);
         }},
        {"pictures: colour with alpha, grey, 1 bit, part of one, turned",
         [](QPainter& p) {
             p.fillRect(QRect(0, 0, 900, 30), Qt::gray);
             const QImage colour = test_picture();
             p.drawImage(QRectF(10, 10, 240, 160), colour);
             p.drawImage(QRectF(260, 10, 120, 160), colour, QRectF(12, 0, 12, 16));
             QImage grey(20, 20, QImage::Format_Grayscale8);
             for (int y = 0; y < 20; ++y)
                 for (int x = 0; x < 20; ++x) grey.scanLine(y)[x] = uchar((x + y) * 6);
             p.drawImage(QRectF(400, 10, 100, 100), grey);
             QImage bits(33, 9, QImage::Format_Mono);
             bits.setColorTable({0xFFFFFFFFu, 0xFF000000u});
             for (int y = 0; y < 9; ++y)
                 for (int x = 0; x < 33; ++x) bits.setPixel(x, y, (x / 3 + y) % 2);
             p.drawImage(QRectF(520, 10, 330, 90), bits);
             QImage bits2 = bits.convertToFormat(QImage::Format_MonoLSB);
             bits2.setColorTable({0xFF000000u, 0xFFFFFFFFu});
             p.drawImage(QRectF(520, 120, 330, 90), bits2);
             p.translate(600, 250);
             p.rotate(-20);
             p.drawImage(QRectF(0, 0, 200, 120), colour);
         }},
        {"texture brushes and opacity",
         [](QPainter& p) {
             p.setPen(QPen(Qt::black, 2));
             p.setBrush(QBrush(hatch_texture(0xFF000000u, 0x00000000u)));
             p.drawRect(20, 20, 300, 200);
             p.setBrush(QBrush(hatch_texture(0xFF0000FFu, 0xFFFFFF00u)));
             p.drawEllipse(350, 20, 300, 200);
             p.translate(13, 7);
             p.setBrush(QBrush(hatch_texture(0xFF000000u, 0x00000000u)));
             p.drawRect(680, 20, 200, 200);
             p.resetTransform();
             p.setBrush(QColor(0, 0, 0, 100));
             p.drawRect(20, 250, 300, 100);
             p.setOpacity(0.4);
             p.setBrush(Qt::black);
             p.drawRect(400, 250, 300, 100);
             p.drawImage(QRectF(720, 250, 100, 100), test_picture());
         }},
        {"text",
         [](QPainter& p) {
             p.setPen(Qt::black);
             QFont sans(QStringLiteral("DejaVu Sans"));
             sans.setPixelSize(60);
             p.setFont(sans);
             p.drawText(QPointF(20, 80), QStringLiteral("Office fi 1234 AVA"));
             QFont serif(QStringLiteral("Liberation Serif"));
             serif.setPixelSize(50);
             serif.setBold(true);
             serif.setItalic(true);
             p.setFont(serif);
             p.drawText(QPointF(20, 160), QStringLiteral("Gewicht: 12,5 kg"));
             QFont cjk(QStringLiteral("WenQuanYi Micro Hei"));
             cjk.setPixelSize(50);
             p.setFont(cjk);
             p.drawText(QPointF(20, 240), QStringLiteral("标签打印 Label"));
             // A face without bold or italic: the font engine makes them.
             cjk.setBold(true);
             p.setFont(cjk);
             p.drawText(QPointF(20, 310), QStringLiteral("粗体 Bold"));
             cjk.setItalic(true);
             p.setFont(cjk);
             p.drawText(QPointF(20, 380), QStringLiteral("斜体 Slant"));
             QFont lined(QStringLiteral("Liberation Sans"));
             lined.setPixelSize(40);
             lined.setUnderline(true);
             lined.setStrikeOut(true);
             p.setFont(lined);
             p.drawText(QPointF(500, 160), QStringLiteral("Lined"));
             p.setFont(sans);
             p.translate(600, 330);
             p.rotate(-30);
             p.scale(0.7, 1);
             p.drawText(QPointF(0, 0), QStringLiteral("Turned"));
         }},
        {"the same texts drawn again: other places, colours and turns",
         [](QPainter& p) {
             QFont sans(QStringLiteral("DejaVu Sans"));
             sans.setPixelSize(50);
             p.setFont(sans);
             const QColor inks[] = {Qt::black, Qt::darkRed, Qt::darkBlue};
             for (int i = 0; i < 3; ++i) {
                 p.setPen(inks[i]);
                 p.drawText(QPointF(20 + 15 * i, 70 + 90 * i), QString::fromUtf8("标签 品名 A1"));
                 p.drawText(QPointF(480, 70 + 90 * i), QStringLiteral("No. 000001"));
             }
             p.translate(700, 380);
             p.rotate(-90);
             p.drawText(QPointF(0, 0), QStringLiteral("No. 000001"));
         }},
        {"OpenType-CFF text",
         [](QPainter& p) {
             p.setPen(Qt::black);
             QFont gothic(QStringLiteral("URW Gothic"));
             gothic.setPixelSize(60);
             p.setFont(gothic);
             p.drawText(QPointF(20, 80), QStringLiteral("Gothic Größe 1234"));
             gothic.setBold(true);
             p.setFont(gothic);
             p.drawText(QPointF(20, 160), QStringLiteral("Bold AVA"));
             QFont cjk(cjk_cff_family());
             cjk.setPixelSize(50);
             p.setFont(cjk);
             p.drawText(QPointF(20, 240), QStringLiteral("标签打印机 Zelmark"));
         }},
        {"device context: pens, hatches, text, regions",
         [](QPainter& p) {
             using namespace platform;
             CDC dc;
             ASSERT_TRUE(dc.AttachPainter(&p, kDpi));
             CPen dash(PS_DASH, 1, platform::RGB(0, 0, 0)), wide(PS_SOLID, 9, platform::RGB(0, 0, 0));
             CBrush hatch;
             hatch.CreateHatchBrush(HS_DIAGCROSS, platform::RGB(0, 0, 0));
             dc.SelectObject(&wide);
             dc.SelectObject(&hatch);
             dc.Rectangle(20, 20, 320, 220);
             dc.SelectObject(&dash);
             dc.Ellipse(350, 20, 650, 220);
             const CPoint tri[] = {{700, 20}, {880, 220}, {680, 200}};
             dc.SelectObject(&wide);
             dc.Polygon(tri, 3);
             dc.MoveTo(20, 250);
             dc.LineTo(500, 260);
             LOGFONT lf;
             lf.lfHeight = -50;
             lf.lfWeight = 700;
             lf.lfEscapement = 150;
             set_face_name(lf, "DejaVu Sans");
             CFont font;
             font.CreateFontIndirect(&lf);
             dc.SelectObject(&font);
             dc.SetBkMode(TRANSPARENT);
             dc.TextOut(40, 340, "Label 42");
             CRgn oval;
             oval.CreateEllipticRgn(600, 250, 880, 380);
             dc.SelectClipRgn(&oval);
             CBrush black(platform::RGB(0, 0, 0));
             dc.FillRect(CRect(550, 240, 900, 300), &black);
             dc.SelectClipRgn(nullptr);
             dc.DeleteDC();
         }},
    };
    return cases;
}

enum class Reader { Poppler, MuPdf };

// The text of each page as pdftotext or MuPDF reads it, without the marks of direction that
// pdftotext puts around a line (pages end in a form feed).
std::vector<std::string> page_texts(const fs::path& pdf, Reader reader) {
    const std::string file = "'" + pdf.string() + "'";
    const std::string out = run(reader == Reader::Poppler ? "pdftotext " + file + " - 2>/dev/null"
                                                          : "mutool draw -q -F txt " + file + " 2>/dev/null");
    std::vector<std::string> texts;
    for (QString page : QString::fromStdString(out).split(QLatin1Char('\f'))) {
        page.remove(QRegularExpression(QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}]")));
        texts.push_back(page.trimmed().toStdString());
    }
    return texts;
}

class PdfWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testsupport::have_poppler())
            ZM_LIVE_UNAVAILABLE("pdftoppm and pdftotext are not installed (package poppler-utils)");
    }
    testsupport::TempDir dir;
};

} // namespace

TEST_F(PdfWriterTest, DrawingsComeOutAsQtsPdfDrawsThem) {
    const QPageLayout layout = layout_mm(80, 35);
    for (std::size_t i = 0; i < drawings().size(); ++i) {
        const Case& c = drawings()[i];
        SCOPED_TRACE(c.name);
        const fs::path qt = dir / ("qt" + std::to_string(i) + ".pdf"),
                       ours = dir / ("ours" + std::to_string(i) + ".pdf");
        ASSERT_TRUE(write<QPdfWriter>(qt, {{layout, c.draw}}));
        ASSERT_TRUE(write<PdfWriter>(ours, {{layout, c.draw}}));
        const QImage a = testsupport::render_page(qt, 1, kDpi), b = testsupport::render_page(ours, 1, kDpi);
        ASSERT_FALSE(a.isNull());
        ASSERT_FALSE(b.isNull());
        EXPECT_GT(dark_pixels(b), 500);
        QPoint at;
        EXPECT_EQ(differing_pixels(a, b, &at), 0) << "first at " << at.x() << "," << at.y();
        expect_valid(ours);
    }
}

TEST_F(PdfWriterTest, PagesOfSeveralSizesAreQtsPages) {
    const std::vector<std::pair<QPageLayout, Draw>> pages = {
        {layout_mm(100, 50), drawings()[0].draw},
        {QPageLayout(QPageSize(QPageSize::A6), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0)), drawings()[3].draw},
        {layout_mm(60, 90, QPageLayout::Portrait, QMarginsF(5, 8, 5, 8)), drawings()[1].draw},
    };
    const fs::path qt = dir / "qt.pdf", ours = dir / "ours.pdf";
    ASSERT_TRUE(write<QPdfWriter>(qt, pages));
    ASSERT_TRUE(write<PdfWriter>(ours, pages));
    ASSERT_EQ(testsupport::pdf_pages(ours), 3);
    // Each page's size in points, as pdfinfo reads it.
    auto sizes = [](const fs::path& pdf) {
        const std::string info = run("pdfinfo -f 1 -l 3 '" + pdf.string() + "' 2>/dev/null");
        std::vector<QSizeF> found;
        std::istringstream in(info);
        for (std::string line; std::getline(in, line);) {
            double w = 0, h = 0;
            if (line.starts_with("Page") && std::sscanf(line.c_str(), "Page %*d size: %lf x %lf", &w, &h) == 2)
                found.emplace_back(w, h);
        }
        return found;
    };
    // Every page in the whole points Qt's writer gives it, sizes of the user's own as well: 100 x 50
    // mm is 283 x 142, A6 turned 420 x 297, 60 x 90 mm 170 x 255.
    const std::vector<QSizeF> got = sizes(ours), qts = sizes(qt);
    EXPECT_EQ(got, (std::vector<QSizeF>{{283, 142}, {420, 297}, {170, 255}}));
    EXPECT_EQ(got, qts);
    const auto a = testsupport::render_pages(qt, kDpi), b = testsupport::render_pages(ours, kDpi);
    ASSERT_EQ(a.size(), 3u);
    ASSERT_EQ(b.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(differing_pixels(a[i], b[i]), 0) << "page " << i + 1;
    expect_valid(ours);

    // The device's metrics are QPdfWriter's for each layout.
    for (const auto& [layout, draw] : pages) {
        QPdfWriter q(QString::fromStdString((dir / "m.pdf").string()));
        PdfWriter z(QString::fromStdString((dir / "m2.pdf").string()));
        q.setResolution(kDpi);
        z.setResolution(kDpi);
        q.setPageLayout(layout);
        z.setPageLayout(layout);
        EXPECT_EQ(z.width(), q.width());
        EXPECT_EQ(z.height(), q.height());
        EXPECT_EQ(z.widthMM(), q.widthMM());
        EXPECT_EQ(z.heightMM(), q.heightMM());
        EXPECT_EQ(z.logicalDpiX(), q.logicalDpiX());
        EXPECT_EQ(z.physicalDpiY(), q.physicalDpiY());
    }
}

// A page of the size the printer gives its paper, to the hundredth of a point, upright or turned;
// what is drawn stays where it is from the page's top left corner: bars of one dot from dot 300
// are on the same dots of every page.
TEST_F(PdfWriterTest, APageHasTheSizeOfThePrintersPaper) {
    struct Case {
        QPageLayout::Orientation orientation;
        QSizeF paper;    // as the printer has it, upright; empty: none set
        QSizeF expected; // the page's size in points
    };
    const Case cases[] = {
        {QPageLayout::Portrait, {}, {595, 842}},
        {QPageLayout::Portrait, {595.2756, 841.8898}, {595.2756, 841.8898}},
        {QPageLayout::Landscape, {595.2756, 841.8898}, {841.8898, 595.2756}},
        {QPageLayout::Portrait, {596, 842}, {596, 842}},
    };
    std::vector<std::pair<int, int>> first_bars;
    for (const Case& c : cases) {
        const fs::path pdf = dir / "paper.pdf";
        {
            PdfWriter writer(QString::fromStdString(pdf.string()));
            writer.setResolution(kDpi);
            QPageLayout layout(QPageSize(QPageSize::A4), c.orientation, QMarginsF());
            layout.setMode(QPageLayout::FullPageMode);
            writer.setPageLayout(layout);
            writer.setPaperPoints(c.paper);
            QPainter painter;
            ASSERT_TRUE(painter.begin(&writer));
            for (int i = 0; i < 40; i += 2) painter.fillRect(QRect(300 + i, 300, 1, 100), Qt::black);
            ASSERT_TRUE(painter.end());
        }
        const std::string info = run("pdfinfo '" + pdf.string() + "' 2>/dev/null");
        double w = 0, h = 0;
        const auto at = info.find("Page size:");
        ASSERT_NE(at, std::string::npos) << info;
        ASSERT_EQ(std::sscanf(info.c_str() + at, "Page size: %lf x %lf", &w, &h), 2) << info;
        EXPECT_NEAR(w, c.expected.width(), 0.001) << c.paper.width();
        EXPECT_NEAR(h, c.expected.height(), 0.001) << c.paper.width();
        const QImage page = testsupport::render_page(pdf, 1, kDpi);
        ASSERT_FALSE(page.isNull());
        // The dark dots of the line through the bars' middle: every other dot from 300.
        std::vector<int> dark;
        for (int x = 280; x < 360; ++x)
            if (page.pixelColor(x, 350).lightness() < 128) dark.push_back(x);
        std::vector<int> bars;
        for (int i = 0; i < 40; i += 2) bars.push_back(300 + i);
        EXPECT_EQ(dark, bars) << c.paper.width() << " x " << c.paper.height();
        int top = 280;
        while (top < 320 && page.pixelColor(300, top).lightness() >= 128) ++top;
        EXPECT_EQ(top, 300) << c.paper.width() << " x " << c.paper.height();
    }
}

TEST_F(PdfWriterTest, APictureDrawnManyTimesOnSeveralPagesIsWrittenOnce) {
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(qRgb(200, 30, 30));
    const QImage texture = hatch_texture(0xFF000000u, 0xFFFFFFFFu);
    const Draw draw = [&](QPainter& p) {
        for (int i = 0; i < 5; ++i) p.drawImage(QRectF(20 + i * 90, 20, 80, 60), picture);
        p.drawImage(QRectF(20, 100, 40, 60), picture, QRectF(0, 0, 20, 30));
        p.drawImage(QRectF(80, 100, 40, 60), picture, QRectF(0, 0, 20, 30));
        // A hatch brush made again for every shape, as the device context makes it.
        for (int i = 0; i < 4; ++i) {
            p.setBrush(QBrush(texture.copy()));
            p.drawRect(200 + i * 60, 100, 50, 50);
        }
    };
    const fs::path ours = dir / "pictures.pdf";
    ASSERT_TRUE(write<PdfWriter>(ours, {{layout_mm(50, 20), draw}, {layout_mm(60, 20), draw}}));
    const std::string bytes = file_bytes(ours);
    // The picture, its part and the texture.
    EXPECT_EQ(count_of(bytes, "/Subtype /Image"), 3);
    // One pattern: the pages' matrices agree.
    EXPECT_EQ(count_of(bytes, "/PatternType 1"), 1);
    expect_valid(ours);
}

TEST_F(PdfWriterTest, WordsAndTheirBoxesAreThoseOfQtsPdf) {
    const Draw draw = [](QPainter& p) {
        p.setPen(Qt::black);
        const char* faces[] = {"DejaVu Sans", "Liberation Sans", "Liberation Serif", "WenQuanYi Micro Hei",
                               "URW Gothic"};
        int y = 60;
        for (const char* face : faces) {
            QFont f(QString::fromLatin1(face));
            f.setPixelSize(45);
            p.setFont(f);
            p.drawText(QPointF(20, y), QStringLiteral("Lot 20261216 Office 标签 AVA"));
            y += 70;
        }
        QFont bold(QStringLiteral("WenQuanYi Micro Hei"));
        bold.setPixelSize(45);
        bold.setBold(true);
        p.setFont(bold);
        p.drawText(QPointF(500, 60), QStringLiteral("粗体 Bold"));
        QFont small(QStringLiteral("DejaVu Sans"));
        small.setPointSize(7);
        p.setFont(small);
        p.drawText(QPointF(20, y), QStringLiteral("Best before: 2027-01-31"));
    };
    const fs::path qt = dir / "qt.pdf", ours = dir / "ours.pdf";
    const std::vector<std::pair<QPageLayout, Draw>> pages = {{layout_mm(120, 40), draw}, {layout_mm(100, 40), draw}};
    ASSERT_TRUE(write<QPdfWriter>(qt, pages));
    ASSERT_TRUE(write<PdfWriter>(ours, pages));
    // The faces are embedded: their texts are words, not outlines.
    ASSERT_GT(count_of(file_bytes(ours), "/Type0"), 0);
    const auto expected = testsupport::pdf_words(qt), got = testsupport::pdf_words(ours);
    ASSERT_FALSE(expected.empty());
    ASSERT_EQ(got.size(), expected.size());
    constexpr double kPointMm = 25.4 / 72;
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].page, expected[i].page);
        // Qt gives a ligature's glyph the ligature's character; ours stands for the characters.
        EXPECT_EQ(got[i].text,
                  QString::fromStdString(expected[i].text).normalized(QString::NormalizationForm_KC).toStdString());
        EXPECT_NEAR(got[i].x0, expected[i].x0, 0.25 * kPointMm) << got[i].text;
        EXPECT_NEAR(got[i].x1, expected[i].x1, 0.25 * kPointMm) << got[i].text;
        EXPECT_NEAR(got[i].y0, expected[i].y0, 0.25 * kPointMm) << got[i].text;
        EXPECT_NEAR(got[i].y1, expected[i].y1, 0.25 * kPointMm) << got[i].text;
    }
    expect_valid(ours);
}

// Texts in OpenType-CFF faces, one with named glyphs, one CID-keyed, are embedded fonts: their
// words read back, and pdffonts lists the faces as embedded CFF. So is a text in a Type 1 face
// (Qt takes Nimbus Sans Bold from its .t1 file), through the OpenType-CFF file of the same face.
TEST_F(PdfWriterTest, CffFacesAreEmbeddedAsText) {
    const Draw draw = [](QPainter& p) {
        p.setPen(Qt::black);
        QFont gothic(QStringLiteral("URW Gothic"));
        gothic.setPixelSize(45);
        p.setFont(gothic);
        p.drawText(QPointF(20, 60), QStringLiteral("Größe 20261216"));
        QFont cjk(cjk_cff_family());
        cjk.setPixelSize(45);
        p.setFont(cjk);
        p.drawText(QPointF(20, 130), QStringLiteral("标签打印机 Zelmark"));
        QFont nimbus(QStringLiteral("Nimbus Sans"));
        nimbus.setBold(true);
        nimbus.setPixelSize(45);
        p.setFont(nimbus);
        p.drawText(QPointF(20, 200), QStringLiteral("Straße 7"));
    };
    const fs::path ours = dir / "cff.pdf";
    ASSERT_TRUE(write<PdfWriter>(ours, {{layout_mm(100, 20), draw}}));
    std::vector<std::string> words;
    for (const auto& w : testsupport::pdf_words(ours)) words.push_back(w.text);
    EXPECT_EQ(words, (std::vector<std::string>{"Größe", "20261216", "标签打印机", "Zelmark", "Straße", "7"}));
    const std::string fonts = run("pdffonts '" + ours.string() + "' 2>&1");
    for (const char* face : {"URWGothic-Book", "NotoSansCJKsc-Regular", "NimbusSans-Bold"})
        EXPECT_TRUE(QRegularExpression(QStringLiteral(R"([A-Z]{6}\+%1 +CID Type 0C +\S+ +yes +yes +yes )").arg(face))
                        .match(QString::fromStdString(fonts))
                        .hasMatch())
            << face << " in " << fonts;
    expect_valid(ours);
}

// What search, copy and screen readers take from a page: the text as the label shows it, in every
// script, read back by poppler and by MuPDF.
TEST_F(PdfWriterTest, TextLayerGivesBackEveryScript) {
    if (std::system("command -v mutool >/dev/null 2>&1") != 0)
        ZM_LIVE_UNAVAILABLE("mutool is not installed (package mupdf-tools)");
    struct Row {
        const char* name;
        const char* face;
        const char* text;
        const char* poppler = nullptr; // where poppler reads the line otherwise
    };
    const Row rows[] = {
        {"Hebrew", "DejaVu Sans", "שלום עולם"},
        {"Arabic, with the ligature of lam and alef", "DejaVu Sans", "السلام عليكم"},
        {"outside the BMP", "DejaVu Sans", "𝔸𝔹"},
        {"Latin ligatures", "DejaVu Sans", "office flow"},
        {"two words", "Liberation Sans", "Item 1"},
        {"Chinese and Latin in two faces", "DejaVu Sans", "标签打印 Label"},
        // A parenthesis of a right-to-left text is drawn as the other one's glyph; the glyphs keep
        // the characters of each drawing ("(Tel Aviv)" read ")Tel Aviv(" and ")Tel Aviv)" before).
        {"parentheses drawn mirrored", "DejaVu Sans", "שלום (עולם)"},
        {"the same parentheses as they are", "DejaVu Sans", "Order (Tel Aviv) end"},
        // Noto Sans Hebrew has no parentheses: the one after the Hebrew words is DejaVu Sans's.
        // Poppler takes the neutral characters between a right-to-left word and a left-to-right one
        // into the right-to-left stretch (and marks the stretch where the space was).
        {"a mixed line in a face without parentheses", "Noto Sans Hebrew",
         "Order #42: שלום עולם (Tel Aviv) 99.90, end.", "Order #42: ( שלום עולםTel Aviv) 99.90, end."},
    };
    std::vector<std::pair<QPageLayout, Draw>> pages;
    for (const Row& row : rows)
        pages.emplace_back(layout_mm(150, 20), [&row](QPainter& p) {
            p.setPen(Qt::black);
            QFont f(QString::fromUtf8(row.face));
            f.setPixelSize(60);
            p.setFont(f);
            p.drawText(QPointF(20, 100), QString::fromUtf8(row.text));
        });
    // A script that no installed face has: the font engine's boxes, drawn without a face.
    pages.emplace_back(layout_mm(100, 20), [](QPainter& p) {
        p.setFont(QFont(QStringLiteral("DejaVu Sans")));
        p.drawText(QPointF(20, 100), QString::fromUtf8("नमस्ते"));
    });
    const fs::path ours = dir / "ours.pdf";
    ASSERT_TRUE(write<PdfWriter>(ours, pages));
    expect_valid(ours);
    const auto poppler = page_texts(ours, Reader::Poppler), mupdf = page_texts(ours, Reader::MuPdf);
    ASSERT_GE(poppler.size(), std::size(rows));
    ASSERT_GE(mupdf.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(poppler[i], rows[i].poppler ? rows[i].poppler : rows[i].text);
        EXPECT_EQ(mupdf[i], rows[i].text);
    }
}

// A file that cannot be made fails to begin; one the disk has no room for (the kernel's /dev/full)
// fails as the writer's buffer is written, when a page begins after it or when the document
// ends. Each says the system's reason.
TEST_F(PdfWriterTest, AFileThatCannotBeWrittenFailsWithTheSystemsReason) {
    {
        PdfWriter writer(QString::fromStdString((dir / "missing" / "x.pdf").string()));
        QPainter painter;
        EXPECT_FALSE(painter.begin(&writer));
        EXPECT_FALSE(writer.newPage());
        EXPECT_EQ(writer.errorString().toStdString(), std::strerror(ENOENT));
    }
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    // A picture of noise, which no compression makes smaller than the writer's buffer.
    QImage noise(300, 300, QImage::Format_RGB32);
    std::uint32_t seed = 1;
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x) noise.setPixel(x, y, (seed = seed * 1664525u + 1013904223u) >> 8);
    for (const bool large : {false, true}) {
        PdfWriter writer(QStringLiteral("/dev/full"));
        writer.setResolution(kDpi);
        QPainter painter;
        ASSERT_TRUE(painter.begin(&writer)); // the header waits in the buffer
        EXPECT_EQ(writer.errorString(), QString());
        painter.fillRect(QRect(100, 100, 200, 50), Qt::black);
        if (large) {
            painter.drawImage(QPoint(100, 200), noise);
            EXPECT_FALSE(writer.newPage()) << "a page after a full disk";
            EXPECT_EQ(writer.errorString().toStdString(), std::strerror(ENOSPC));
        }
        EXPECT_FALSE(painter.end()) << large;
        EXPECT_EQ(writer.errorString().toStdString(), std::strerror(ENOSPC)) << large;
    }
}

namespace {

// Dark pixels of page 1 as Ghostscript draws it at 600 dpi (its own rasteriser and font
// interpreters, not poppler's); -1 when Ghostscript is missing or fails.
int ghostscript_dark_pixels(const fs::path& pdf) {
    // Raw grey: a page at 600 dpi is neither compressed nor decompressed.
    const fs::path pgm = fs::path(pdf).replace_extension(".gs.pgm");
    const std::string command = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pgmraw -r600 -dFirstPage=1 -dLastPage=1 "
                                "-sOutputFile='" +
                                pgm.string() + "' '" + pdf.string() + "' 2>&1";
    if (std::system(("command -v gs >/dev/null 2>&1 && " + command + " >/dev/null").c_str()) != 0) return -1;
    QImageReader::setAllocationLimit(512); // a page at 600 dpi
    QImage page = QImageReader(QString::fromStdString(pgm.string())).read();
    if (page.isNull()) return -1;
    page = page.convertToFormat(QImage::Format_Grayscale8);
    int n = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) n += page.constScanLine(y)[x] < 128;
    return n;
}

} // namespace

// An address sheet's texts, in each face and weight, are as heavy under Ghostscript as Qt's writer
// draws them: no thicker strokes, doubled glyphs or wider advances, and no glyphs drawn as filled
// outlines, which Ghostscript widens by its fill adjustment (a Type 1 face so drawn came out 10 %
// heavier at 600 dpi, 19 % at 300).
TEST_F(PdfWriterTest, TextsAreAsHeavyAsQtsUnderGhostscript) {
    if (std::system("command -v gs >/dev/null 2>&1") != 0)
        ZM_LIVE_UNAVAILABLE("gs is not installed (package ghostscript)");
    struct Face {
        const char* family;
        bool bold;
    } faces[] = {// TrueType; a weight the engine adds; a CFF face; a bold Type 1 face
                 {"DejaVu Sans", false},
                 {"WenQuanYi Micro Hei", true},
                 {"URW Gothic", false},
                 {"Nimbus Sans", true}};
    for (const Face& face : faces) {
        SCOPED_TRACE(std::string(face.family) + (face.bold ? " bold" : ""));
        const Draw draw = [&](QPainter& p) {
            p.setPen(Qt::black);
            QFont f(QString::fromLatin1(face.family));
            f.setBold(face.bold);
            // Four 100 x 55 mm labels of an address sheet, three lines each, at 300 dpi.
            for (int k = 0; k < 4; ++k) {
                const double x = 60 + (k % 2) * 1181, y = 120 + (k / 2) * 650;
                f.setPixelSize(50);
                p.setFont(f);
                p.drawText(QPointF(x, y), QStringLiteral("Mr John Smith %1").arg(k + 1));
                f.setPixelSize(40);
                p.setFont(f);
                p.drawText(QPointF(x, y + 70), QStringLiteral("12 Station Road, 标签 Office"));
                p.drawText(QPointF(x, y + 130), QStringLiteral("AB1 2CD  Aberdeen"));
            }
        };
        const fs::path qt = dir / "sheet-qt.pdf", ours = dir / "sheet-ours.pdf";
        ASSERT_TRUE(write<QPdfWriter>(qt, {{layout_mm(210, 120), draw}}));
        ASSERT_TRUE(write<PdfWriter>(ours, {{layout_mm(210, 120), draw}}));
        const int expected = ghostscript_dark_pixels(qt), got = ghostscript_dark_pixels(ours);
        ASSERT_GT(expected, 10000);
        EXPECT_NEAR(got, expected, expected * 0.05);
    }
}

namespace {

// A label's text as a device context draws it (no antialiasing, full hinting): in `face`, `height`
// dots high, its cell's top left corner at (x, y), turned by `escapement` tenths of a degree; of
// the sans family the program's texts ask for when `sans`.
struct LabelText {
    std::string face;
    int height;
    std::string text;
    int x = 20, y = 40, escapement = 0;
    platform::COLORREF ink = platform::RGB(0, 0, 0);
    bool sans = false;
};

void draw_label_text(QPainter& p, const LabelText& t) {
    using namespace platform;
    CDC dc;
    ASSERT_TRUE(dc.AttachPainter(&p, kDpi));
    LOGFONT lf;
    lf.lfHeight = -t.height;
    lf.lfEscapement = t.escapement;
    if (t.sans) lf.lfPitchAndFamily = FF_SWISS;
    set_face_name(lf, t.face);
    CFont font;
    font.CreateFontIndirect(&lf);
    dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(t.ink);
    dc.TextOut(t.x, t.y, t.text);
    dc.DeleteDC();
}

// The family fontconfig gives for `pattern`.
std::string fc_family(const std::string& pattern) {
    return run("fc-match -f '%{family[0]}' '" + pattern + "' 2>/dev/null");
}

// The page as the screen draws it at `dpi`: the drawing, in units of `units` dots an inch, on a
// white picture of the page's dots.
QImage screen_page(const QPageLayout& layout, const Draw& draw, int dpi = kDpi, int units = kDpi) {
    QImage page(layout.fullRectPixels(dpi).size(), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter p(&page);
    p.scale(double(dpi) / units, double(dpi) / units);
    draw(p);
    return page;
}

// Page `number` (from 1) rendered in colour at `dpi` by poppler.
QImage colour_page(const fs::path& pdf, int number, int dpi = kDpi) {
    const std::string png = fs::path(pdf).replace_extension("").string() + "-colour";
    run("pdftoppm -r " + std::to_string(dpi) + " -f " + std::to_string(number) + " -l " + std::to_string(number) +
        " -png -singlefile '" + pdf.string() + "' '" + png + "' 2>/dev/null");
    return QImage(QString::fromStdString(png + ".png")).convertToFormat(QImage::Format_RGB32);
}

enum class Renderer { Poppler, MuPdf, Ghostscript };

// Every page rendered in colour at the writer's resolution by poppler (or MuPDF, or Ghostscript),
// in one run.
std::vector<QImage> colour_pages(const fs::path& pdf, Renderer renderer = Renderer::Poppler) {
    const std::string file = "'" + pdf.string() + "'", dpi = std::to_string(kDpi);
    // The pages are <root>-1.png, <root>-2.png...
    const std::string root = fs::path(pdf).replace_extension("").string() + "-page" + std::to_string(int(renderer));
    switch (renderer) {
    case Renderer::Poppler: run("pdftoppm -r " + dpi + " -png " + file + " '" + root + "' 2>/dev/null"); break;
    case Renderer::MuPdf: run("mutool draw -q -r " + dpi + " -o '" + root + "-%d.png' " + file + " 2>/dev/null"); break;
    case Renderer::Ghostscript:
        run("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r" + dpi + " -o '" + root + "-%d.png' " + file +
            " 2>/dev/null");
        break;
    }
    std::vector<QImage> pages;
    for (int n = 1;; ++n) {
        // pdftoppm numbers the pages with as many digits as the last one has.
        QImage page;
        for (std::string digits = std::to_string(n); page.isNull() && digits.size() < 4; digits.insert(0, 1, '0')) {
            std::string name = root;
            name += '-';
            name += digits;
            name += ".png";
            page.load(QString::fromStdString(name));
        }
        if (page.isNull()) break;
        pages.push_back(page.convertToFormat(QImage::Format_RGB32));
    }
    return pages;
}

// The box of a page's coloured pixels (one channel well apart from another), and their count;
// when asked, which columns hold any.
QRect coloured_box(const QImage& page, int* count, std::vector<char>* columns = nullptr) {
    QRect box;
    *count = 0;
    if (columns) columns->assign(std::size_t(page.width()), 0);
    for (int y = 0; y < page.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(page.constScanLine(y));
        for (int x = 0; x < page.width(); ++x) {
            const int r = qRed(row[x]), g = qGreen(row[x]), b = qBlue(row[x]);
            if (std::max({r, g, b}) - std::min({r, g, b}) < 80) continue;
            box |= QRect(x, y, 1, 1);
            ++*count;
            if (columns) (*columns)[std::size_t(x)] = 1;
        }
    }
    return box;
}

// Where each run of columns with ink starts, from the left.
std::vector<int> ink_columns(const QImage& page) {
    const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
    std::vector<char> ink(std::size_t(grey.width()), 0);
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x)
            if (grey.constScanLine(y)[x] < 128) ink[std::size_t(x)] = 1;
    std::vector<int> starts;
    for (int x = 0; x < grey.width(); ++x)
        if (ink[std::size_t(x)] && (x == 0 || !ink[std::size_t(x) - 1])) starts.push_back(x);
    return starts;
}

// Texts in DejaVu Sans at 60 dots with an emoji, which the font engine takes from Noto Color
// Emoji: upright through a painter, and turned a quarter through a device context (a turned
// label's text).
const std::vector<Case>& emoji_drawings() {
    static const std::vector<Case> cases = {
        {"upright",
         [](QPainter& p) {
             QFont f(QStringLiteral("DejaVu Sans"));
             f.setPixelSize(60);
             p.setFont(f);
             p.drawText(QPointF(20.3, 100), QString::fromUtf8("Fresh 🍎 apples"));
         }},
        {"turned by a device context",
         [](QPainter& p) {
             using namespace platform;
             CDC dc;
             ASSERT_TRUE(dc.AttachPainter(&p, kDpi));
             LOGFONT lf;
             lf.lfHeight = -60;
             lf.lfEscapement = 900;
             set_face_name(lf, "DejaVu Sans");
             CFont font;
             font.CreateFontIndirect(&lf);
             dc.SelectObject(&font);
             dc.SetBkMode(TRANSPARENT);
             dc.TextOut(40, 560, "Fresh \xF0\x9F\x8D\x8E apples");
             dc.DeleteDC();
         }},
    };
    return cases;
}

} // namespace

// A colour glyph (Noto Color Emoji's bitmaps) is drawn as the screen draws it, as a picture whose
// dots are the device's, and its character is in the text layer for poppler and MuPDF.
TEST_F(PdfWriterTest, ColourGlyphsArePicturesOnTheDevicesDotsWithTheirCharacters) {
    ASSERT_EQ(fc_family("Noto Color Emoji"), "Noto Color Emoji") << "needs fonts-noto-color-emoji (scripts/setup)";
    if (std::system("command -v mutool >/dev/null 2>&1 && command -v pdfimages >/dev/null 2>&1") != 0)
        ZM_LIVE_UNAVAILABLE("mutool or pdfimages is not installed");
    const QPageLayout layout = layout_mm(60, 60);
    std::vector<std::pair<QPageLayout, Draw>> pages;
    for (const Case& c : emoji_drawings()) pages.emplace_back(layout, c.draw);
    const fs::path ours = dir / "emoji.pdf";
    ASSERT_TRUE(write<PdfWriter>(ours, pages));
    expect_valid(ours);
    // Ghostscript (a print queue's filters) reads the text layer's font without a word.
    if (std::system("command -v gs >/dev/null 2>&1") == 0) {
        EXPECT_EQ(
            run("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox '" + ours.string() + "' 2>&1 | grep -v BoundingBox"),
            "");
    }
    const auto poppler = page_texts(ours, Reader::Poppler), mupdf = page_texts(ours, Reader::MuPdf);
    ASSERT_GE(poppler.size(), pages.size());
    ASSERT_GE(mupdf.size(), pages.size());
    for (std::size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(emoji_drawings()[i].name);
        int expected_count = 0, count = 0;
        const QRect expected = coloured_box(screen_page(layout, pages[i].second), &expected_count);
        const QImage page = colour_page(ours, int(i) + 1);
        ASSERT_FALSE(page.isNull());
        const QRect got = coloured_box(page, &count);
        ASSERT_GT(expected_count, 1000);
        EXPECT_NEAR(count, expected_count, expected_count * 0.1);
        for (const auto& [a, b] : {std::pair{got.left(), expected.left()},
                                   {got.top(), expected.top()},
                                   {got.right(), expected.right()},
                                   {got.bottom(), expected.bottom()}})
            EXPECT_NEAR(a, b, 1) << "coloured box " << got.x() << "," << got.y() << " " << got.width() << "x"
                                 << got.height() << " on the screen " << expected.x() << "," << expected.y() << " "
                                 << expected.width() << "x" << expected.height();
        EXPECT_EQ(poppler[i], "Fresh 🍎 apples");
        EXPECT_EQ(mupdf[i], "Fresh 🍎 apples");
    }
    // Every picture is as fine as the device's dots: pdfimages finds each at 300 dpi.
    const std::string list = run("pdfimages -list '" + ours.string() + "' 2>/dev/null");
    const QRegularExpression row(
        R"(^\s*\d+\s+\d+\s+(image|smask)\s+\d+\s+\d+\s+\S+\s+\d+\s+\d+\s+\S+\s+\S+\s+\d+\s+\d+\s+(\d+)\s+(\d+))",
        QRegularExpression::MultilineOption);
    int pictures = 0;
    for (auto it = row.globalMatch(QString::fromStdString(list)); it.hasNext(); ++pictures) {
        const auto m = it.next();
        EXPECT_EQ(m.captured(2).toInt(), kDpi) << list;
        EXPECT_EQ(m.captured(3).toInt(), kDpi) << list;
    }
    EXPECT_GE(pictures, 2) << list;
}

// An emoji larger than the largest picture of a glyph (150 points at 1,200 dpi) is drawn all the
// same, where the screen draws it.
TEST_F(PdfWriterTest, AColourGlyphLargerThanItsLargestPictureIsDrawnScaled) {
    ASSERT_EQ(fc_family("Noto Color Emoji"), "Noto Color Emoji") << "needs fonts-noto-color-emoji (scripts/setup)";
    constexpr int kFine = 1200, kLooked = 75;
    const QPageLayout layout = layout_mm(70, 70);
    const Draw draw = [](QPainter& p) {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(2500);
        p.setFont(f);
        p.drawText(QPointF(60, 2500), QString::fromUtf8("🍎"));
    };
    const fs::path ours = dir / "large.pdf";
    ASSERT_TRUE(write<PdfWriter>(ours, {{layout, draw}}, kFine));
    int expected_count = 0, count = 0;
    const QRect expected = coloured_box(screen_page(layout, draw, kLooked, kFine), &expected_count);
    const QImage page = colour_page(ours, 1, kLooked);
    ASSERT_FALSE(page.isNull());
    const QRect got = coloured_box(page, &count);
    ASSERT_GT(expected_count, 10000);
    EXPECT_NEAR(count, expected_count, expected_count * 0.05);
    // The screen's glyph at 156 dots and the page's at 2,500 scaled down differ by up to two dots
    // at their edges (as much below the cap as above it).
    for (const auto& [a, b] : {std::pair{got.left(), expected.left()},
                               {got.top(), expected.top()},
                               {got.right(), expected.right()},
                               {got.bottom(), expected.bottom()}})
        EXPECT_NEAR(a, b, 2) << "coloured box " << got.x() << "," << got.y() << " " << got.width() << "x"
                             << got.height() << " on the screen " << expected.x() << "," << expected.y() << " "
                             << expected.width() << "x" << expected.height();
    EXPECT_EQ(page_texts(ours, Reader::Poppler).front(), "🍎");
}

// An emoji of several characters joined (U+1F9D1 U+200D U+1F4BB) in a right-to-left text gives
// back every character, in their order, to poppler and MuPDF.
TEST_F(PdfWriterTest, AnEmojiSequenceInARightToLeftTextKeepsEveryCharacter) {
    ASSERT_EQ(fc_family("Noto Color Emoji"), "Noto Color Emoji") << "needs fonts-noto-color-emoji (scripts/setup)";
    if (std::system("command -v mutool >/dev/null 2>&1") != 0)
        ZM_LIVE_UNAVAILABLE("mutool is not installed (package mupdf-tools)");
    const char* const texts[] = {"ء🧑‍💻آ", "שלום 🧑‍💻 עולם"};
    std::vector<std::pair<QPageLayout, Draw>> pages;
    for (const char* text : texts)
        pages.emplace_back(layout_mm(100, 20), [text](QPainter& p) {
            QFont f(QStringLiteral("DejaVu Sans"));
            f.setPixelSize(60);
            p.setFont(f);
            p.drawText(QPointF(20, 100), QString::fromUtf8(text));
        });
    const fs::path ours = dir / "rtl.pdf";
    ASSERT_TRUE(write<PdfWriter>(ours, pages));
    expect_valid(ours);
    const auto poppler = page_texts(ours, Reader::Poppler), mupdf = page_texts(ours, Reader::MuPdf);
    ASSERT_GE(poppler.size(), std::size(texts));
    ASSERT_GE(mupdf.size(), std::size(texts));
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        EXPECT_EQ(poppler[i], texts[i]);
        EXPECT_EQ(mupdf[i], texts[i]);
    }
}

// Hebrew drawn through a device context (a label's text: no antialiasing, full hinting), whose
// hinted advances leave gaps between the letters that the face's widths do not explain, reads as
// whole words in poppler ("ש לום עו לם" before) and in MuPDF, at the sizes of a label's text.
// Pointed Hebrew and Yiddish too, where a letter and its point are one glyph (Liberation Sans's
// "אָ": "װא ָס" before) or glyphs of their own (poppler read the point before its letter, or on a
// line of its own).
TEST_F(PdfWriterTest, HebrewWithHintedAdvancesReadsAsWholeWords) {
    if (std::system("command -v mutool >/dev/null 2>&1") != 0)
        ZM_LIVE_UNAVAILABLE("mutool is not installed (package mupdf-tools)");
    ASSERT_EQ(fc_family("Noto Sans"), "Noto Sans") << "needs fonts-noto-core (scripts/setup)";
    const char* const plain = "שלום עולם";
    const struct {
        const char* face;
        int height;
        const char* text;
    } rows[] = {{"Noto Sans", 30, plain},
                {"Noto Sans", 38, plain},
                {"Noto Sans", 50, plain},
                {"DejaVu Sans", 50, plain},
                {"Liberation Sans", 50, "װאָס מאַכסטו? אַ גוטן טאָג"},
                {"DejaVu Sans", 50, "װאָס מאַכסטו? אַ גוטן טאָג"},
                {"Noto Sans Hebrew", 50, "בְּרֵאשִׁית בָּרָא שָׁלוֹם"}};
    std::vector<std::pair<QPageLayout, Draw>> pages;
    for (const auto& row : rows)
        pages.emplace_back(layout_mm(100, 15), [&row](QPainter& p) {
            draw_label_text(p, {row.face, row.height, row.text});
        });
    const fs::path ours = dir / "hebrew.pdf";
    ASSERT_TRUE(write<PdfWriter>(ours, pages));
    expect_valid(ours);
    const auto poppler = page_texts(ours, Reader::Poppler), mupdf = page_texts(ours, Reader::MuPdf);
    ASSERT_GE(poppler.size(), pages.size());
    ASSERT_GE(mupdf.size(), pages.size());
    for (std::size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(std::string(rows[i].face) + " " + std::to_string(rows[i].height));
        EXPECT_EQ(poppler[i], rows[i].text);
        EXPECT_EQ(mupdf[i], rows[i].text);
    }
}

// A pointed line drawn on every label (its letters and their points drawn as outlines, their
// characters over them) has its outlines written once in the file: on each page, in other places,
// colours and turns, it is drawn as Qt's writer draws it and read whole by poppler and MuPDF.
TEST_F(PdfWriterTest, APointedLineDrawnOnEveryLabelHasItsOutlinesWrittenOnce) {
    if (std::system("command -v mutool >/dev/null 2>&1") != 0)
        ZM_LIVE_UNAVAILABLE("mutool is not installed (package mupdf-tools)");
    const std::string line = "װאָס מאַכסטו? אַ גוטן טאָג";
    const LabelText labels[] = {{"Liberation Sans", 50, line},
                                {"Liberation Sans", 50, line},
                                {"Liberation Sans", 50, line, 90, 110},
                                {"Liberation Sans", 50, line, 40, 60, 0, platform::RGB(150, 0, 0)},
                                {"Liberation Sans", 50, line, 60, 650, 900},
                                {"Liberation Sans", 50, line}};
    std::vector<std::pair<QPageLayout, Draw>> pages;
    for (const LabelText& label : labels)
        pages.emplace_back(layout_mm(100, 60), [&label](QPainter& p) { draw_label_text(p, label); });
    const fs::path qt = dir / "qt.pdf", ours = dir / "ours.pdf";
    ASSERT_TRUE(write<QPdfWriter>(qt, pages));
    ASSERT_TRUE(write<PdfWriter>(ours, pages));
    expect_valid(ours);
    // Drawn in place on the first label, from one form on every label after it.
    EXPECT_EQ(count_of(file_bytes(ours), "/Subtype /Form"), 1);
    const std::vector<QImage> expected = testsupport::render_pages(qt, kDpi),
                              got = testsupport::render_pages(ours, kDpi);
    ASSERT_EQ(got.size(), pages.size());
    ASSERT_EQ(expected.size(), pages.size());
    const auto poppler = page_texts(ours, Reader::Poppler), mupdf = page_texts(ours, Reader::MuPdf);
    ASSERT_GE(poppler.size(), pages.size());
    ASSERT_GE(mupdf.size(), pages.size());
    for (std::size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE("label " + std::to_string(i + 1));
        EXPECT_GT(dark_pixels(got[i]), 2000);
        QPoint at;
        EXPECT_EQ(differing_pixels(expected[i], got[i], &at), 0) << "first at " << at.x() << "," << at.y();
        EXPECT_EQ(poppler[i], line);
        EXPECT_EQ(mupdf[i], line);
    }
}

// Emoji in a label's line that mixes right-to-left and left-to-right text (through a device
// context) print in their colours as the screen draws them, each a picture of its own, in poppler,
// MuPDF and Ghostscript, and every character of them is in the page's text for poppler and MuPDF:
// in Liberation Sans, the program's default face (drawn in Liberation Sans), DejaVu Sans and Noto
// Sans Hebrew, at a label's sizes. In some of them the screen takes U+1F4BB and U+1F44D from a black
// symbols face.
TEST_F(PdfWriterTest, EmojiInALineOfBothDirectionsPrintInColourWithTheirCharacters) {
    ASSERT_EQ(fc_family("Noto Color Emoji"), "Noto Color Emoji") << "needs fonts-noto-color-emoji (scripts/setup)";
    if (std::system("command -v mutool >/dev/null 2>&1 && command -v gs >/dev/null 2>&1") != 0)
        ZM_LIVE_UNAVAILABLE("mutool or gs is not installed (packages mupdf-tools, ghostscript)");
    const std::string lines[] = {"Order 🧑‍💻 12 שלום 👍🏾 world",
                                 "Box مرحبا 🇸🇦 34 🧑‍💻 end", "שלום ABC 👋🏽 2024 עולם",
                                 "שלום 🧑 Hello 🇸🇦 👋🏽 🇮🇱 עולם"};
    const struct {
        const char* face;
        std::vector<int> points;
    } faces[] = {{"Liberation Sans", {6, 24}},
                 {"Zadorev CG Triumvirate", {16}},
                 {"DejaVu Sans", {12, 16}},
                 {"Noto Sans Hebrew", {16}}};
    struct Row {
        const char* face;
        int points;
        const std::string& line;
    };
    std::vector<Row> rows;
    for (const auto& face : faces)
        for (const int points : face.points)
            for (std::size_t i = 0; i < 3; ++i) rows.push_back({face.face, points, lines[i]});
    rows.push_back({"Liberation Sans", 12, lines[3]});
    const QPageLayout layout = layout_mm(150, 20);
    std::vector<std::pair<QPageLayout, Draw>> pages;
    for (const Row& row : rows)
        pages.emplace_back(layout, [&row](QPainter& p) {
            draw_label_text(
                p, {.face = row.face, .height = (row.points * kDpi + 36) / 72, .text = row.line, .sans = true});
        });
    const fs::path ours = dir / "mixed.pdf";
    ASSERT_TRUE(write<PdfWriter>(ours, pages));
    const Renderer renderers[] = {Renderer::Poppler, Renderer::MuPdf, Renderer::Ghostscript};
    std::vector<std::vector<QImage>> rendered;
    for (const Renderer renderer : renderers) {
        rendered.push_back(colour_pages(ours, renderer));
        ASSERT_EQ(rendered.back().size(), rows.size()) << "renderer " << int(renderer);
    }
    const std::vector<std::vector<std::string>> texts = {page_texts(ours, Reader::Poppler),
                                                         page_texts(ours, Reader::MuPdf)};
    const auto pictures = [](const std::vector<char>& columns) {
        int n = 0;
        for (std::size_t x = 0; x < columns.size(); ++x) n += columns[x] && (x == 0 || !columns[x - 1]);
        return n;
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(std::string(rows[i].face) + " " + std::to_string(rows[i].points) + " pt: " + rows[i].line);
        // The pictures in colour where the screen has them, apart from each other.
        int expected_count = 0;
        std::vector<char> on_screen;
        const QRect expected = coloured_box(screen_page(layout, pages[i].second), &expected_count, &on_screen);
        ASSERT_GT(expected_count, 100);
        for (std::size_t r = 0; r < rendered.size(); ++r) {
            SCOPED_TRACE("renderer " + std::to_string(r));
            int count = 0;
            std::vector<char> on_page;
            const QRect got = coloured_box(rendered[r][i], &count, &on_page);
            // A reader scales a picture of a glyph at a small size otherwise than the screen does: a
            // few pale pixels of its edges come and go.
            const bool small = rows[i].points < 10;
            EXPECT_NEAR(count, expected_count, std::max(expected_count * (small ? 0.2 : 0.1), 60.0));
            const int edge = small ? 3 : 1;
            EXPECT_NEAR(got.left(), expected.left(), edge);
            EXPECT_NEAR(got.right(), expected.right(), edge);
            EXPECT_EQ(pictures(on_page), pictures(on_screen));
        }
        // Every character of the line, for each reader: its words and each character outside the
        // BMP (poppler orders the neutral emoji by its own guess of the line's direction, so the
        // order is not asked for).
        for (const auto& reader : texts) {
            ASSERT_GT(reader.size(), i);
            const QString text = QString::fromStdString(reader[i]);
            for (const QString& word : QString::fromStdString(rows[i].line).split(QLatin1Char(' '))) {
                if (!word.contains(QRegularExpression(QStringLiteral("[\\x{10000}-\\x{10FFFF}]")))) {
                    EXPECT_TRUE(text.contains(word)) << word.toStdString() << " in " << reader[i];
                    continue;
                }
                for (const char32_t c : word.toUcs4()) {
                    if (c == 0x200D) continue;
                    EXPECT_TRUE(text.contains(QString::fromUcs4(&c, 1)))
                        << QString::fromUcs4(&c, 1).toStdString() << " in " << reader[i];
                }
            }
        }
    }
}

namespace {

std::uint32_t sfnt32(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<std::uint8_t>(s[at + i]);
    return v;
}

// `bytes` with every `from` (as Latin-1 and as UTF-16BE) made `to`, of the same length.
std::string renamed(std::string bytes, const std::string& from, const std::string& to) {
    auto utf16 = [](const std::string& s) {
        std::string u;
        for (char c : s) u += std::string(1, '\0') + c;
        return u;
    };
    for (const auto& [a, b] : {std::pair{from, to}, std::pair{utf16(from), utf16(to)}})
        for (std::size_t at = bytes.find(a); at != std::string::npos; at = bytes.find(a, at + b.size()))
            bytes.replace(at, a.size(), b);
    return bytes;
}

// The family of a face added to the application's fonts from `bytes`.
QString application_family(const std::string& bytes) {
    const int id = QFontDatabase::addApplicationFontFromData(QByteArray(bytes.data(), qsizetype(bytes.size())));
    return QFontDatabase::applicationFontFamilies(id).value(0);
}

// DejaVu Sans named "Locked Sans", its licence forbidding embedding (OS/2 fsType 2).
QString restricted_family() {
    static const QString family = [] {
        std::string file = renamed(file_bytes("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"), "DejaVu", "Locked");
        for (std::size_t i = 0, count = std::size_t(std::uint8_t(file[4])) << 8 | std::uint8_t(file[5]); i < count; ++i)
            if (file.compare(12 + 16 * i, 4, "OS/2") == 0) {
                const std::size_t fs_type = sfnt32(file, 12 + 16 * i + 8) + 8;
                file[fs_type] = 0;
                file[fs_type + 1] = 2;
            }
        return application_family(file);
    }();
    return family;
}

// Nimbus Sans's Type 1 face named "Nimbux Sans": no OpenType-CFF file of that name is installed.
QString type1_family() {
    static const QString family = application_family(
        renamed(file_bytes("/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.t1"), "Nimbus", "Nimbux"));
    return family;
}

} // namespace

// The characters of faces that are drawn as outlines, a face whose licence forbids embedding and a
// Type 1 face without an OpenType-CFF file of its own, are in the text layer for poppler and MuPDF.
TEST_F(PdfWriterTest, FacesDrawnAsOutlinesGiveTheirCharactersToTheTextLayer) {
    if (std::system("command -v mutool >/dev/null 2>&1") != 0)
        ZM_LIVE_UNAVAILABLE("mutool is not installed (package mupdf-tools)");
    ASSERT_EQ(restricted_family(), "Locked Sans");
    ASSERT_EQ(type1_family(), "Nimbux Sans");
    const std::pair<QString, const char*> rows[] = {
        {restricted_family(), "Größe 12,5 kg"}, {type1_family(), "Straße 7"}, {restricted_family(), "שלום עולם"}};
    std::vector<std::pair<QPageLayout, Draw>> pages;
    for (const auto& row : rows)
        pages.emplace_back(layout_mm(100, 20), [row](QPainter& p) {
            QFont f(row.first);
            f.setPixelSize(60);
            p.setFont(f);
            p.drawText(QPointF(20, 100), QString::fromUtf8(row.second));
        });
    const fs::path ours = dir / "outlines.pdf";
    ASSERT_TRUE(write<PdfWriter>(ours, pages));
    expect_valid(ours);
    const std::string fonts = run("pdffonts '" + ours.string() + "' 2>&1");
    EXPECT_EQ(fonts.find("Locked"), std::string::npos) << fonts;
    EXPECT_EQ(fonts.find("Nimbux"), std::string::npos) << fonts;
    const auto poppler = page_texts(ours, Reader::Poppler), mupdf = page_texts(ours, Reader::MuPdf);
    ASSERT_GE(poppler.size(), std::size(rows));
    ASSERT_GE(mupdf.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(poppler[i], rows[i].second);
        EXPECT_EQ(mupdf[i], rows[i].second);
        // The outlines are drawn.
        EXPECT_GT(dark_pixels(testsupport::render_page(ours, int(i) + 1, kDpi)), 2000) << rows[i].second;
    }
}

// A label's text in a Windows face that is not installed (Segoe UI): the font engine draws its Latin
// in the default face (Noto Sans, which has no Hebrew) and the Hebrew word and the digits after it
// in a face that has Hebrew. Each character is drawn in the face the screen and Qt's writer draw it
// in, where they draw it.
TEST_F(PdfWriterTest, TextInAFallbackFaceIsWhereTheScreenDrawsIt) {
    const std::string missing = "Segoe UI";
    ASSERT_EQ(fc_family(missing), "Noto Sans") << "needs fonts-noto-core (scripts/setup): Noto Sans, the default face";
    const char* const texts[] = {"Box שלום 12 34 end", "שלום 12 34 end"};
    std::vector<std::pair<QPageLayout, Draw>> pages;
    for (const char* text : texts)
        pages.emplace_back(layout_mm(100, 20), [&missing, text](QPainter& p) {
            draw_label_text(p, {missing, 60, text});
        });
    const fs::path qt = dir / "qt.pdf", ours = dir / "ours.pdf";
    ASSERT_TRUE(write<QPdfWriter>(qt, pages));
    ASSERT_TRUE(write<PdfWriter>(ours, pages));
    for (std::size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(texts[i]);
        const std::vector<int> screen = ink_columns(screen_page(pages[i].first, pages[i].second)),
                               got = ink_columns(testsupport::render_page(ours, int(i) + 1, kDpi));
        ASSERT_EQ(got.size(), screen.size());
        for (std::size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], screen[k], 1) << "ink run " << k;
    }
    const auto expected = testsupport::pdf_words(qt), got = testsupport::pdf_words(ours);
    ASSERT_EQ(got.size(), expected.size());
    constexpr double kPointMm = 25.4 / 72;
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].text, expected[i].text);
        EXPECT_NEAR(got[i].x0, expected[i].x0, 0.25 * kPointMm) << got[i].text;
        EXPECT_NEAR(got[i].x1, expected[i].x1, 0.25 * kPointMm) << got[i].text;
    }
}
