// Each object kind drawn through the device context into an image at two zooms, checked at pixels
// that the object's geometry fixes.
#include <gtest/gtest.h>

#include <QImage>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "tests/common/TestSupport.h"
#include "zelmark/model/CDrawBitmap.h"
#include "zelmark/model/CEllipse.h"
#include "zelmark/model/CImage.h"
#include "zelmark/model/CLine.h"
#include "zelmark/model/CRectangle.h"
#include "zelmark/model/CText.h"
#include "zelmark/model/CZelmarkDoc.h"
#include "zelmark/model/tests/ModelTestSupport.h"

using namespace zelmark;
using platform::CPoint;

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF, kBlack = 0xFF000000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kRed = 0xFFFF0000;

struct Canvas {
    QImage img;
    platform::CDC dc;
    Canvas(int w, int h, QRgb fill = kWhite) : img(w, h, QImage::Format_RGB32) {
        img.fill(fill);
        dc.AttachImage(&img);
    }
    QRgb at(int x, int y) {
        dc.DeleteDC(); // ends painting so the image holds every pixel
        QRgb p = img.pixel(x, y);
        dc.AttachImage(&img);
        return p;
    }
    // The box holding every pixel of colour `c`.
    QRect ink(QRgb c) {
        dc.DeleteDC();
        QRect r;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixel(x, y) == c) r |= QRect(x, y, 1, 1);
        dc.AttachImage(&img);
        return r;
    }
};

template <class T> void box(T& o, int x, int y, int w, int h) {
    o.corner[0] = {x, y}, o.corner[1] = {x + w, y}, o.corner[2] = {x, y + h}, o.corner[3] = {x + w, y + h};
    o.reference_scale = 1.0;
}

} // namespace

TEST(ObjectDrawing, LineAtTwoZoomsAndInPrinterDots) {
    for (double zoom : {1.0, 2.0}) {
        Canvas c(300, 100);
        CLine line;
        line.reference_scale = 1.0;
        line.line_width = 0.1;
        line.first_corner = {10, 20};
        line.second_corner = {110, 20};
        line.draw_at(CDrawContext::at(&c.dc, zoom));
        EXPECT_EQ(line.pen_width_at(zoom), static_cast<int>(zoom));
        const int y = static_cast<int>(20 * zoom), mid = static_cast<int>(60 * zoom);
        EXPECT_EQ(c.at(mid, y), kBlack) << zoom;
        EXPECT_EQ(c.at(mid, y + 3), kWhite) << zoom;
        EXPECT_EQ(c.at(static_cast<int>(5 * zoom), y), kWhite) << zoom;
    }
    // Printing: object units to dots, 100 units = 10 mm = 118 dots at 300 dpi.
    Canvas c(400, 200);
    CLine line;
    line.reference_scale = 1.0;
    line.first_corner = {100, 100};
    line.second_corner = {300, 100};
    line.draw_print(CDrawContext::device(&c.dc, 1.0, {}, 300));
    EXPECT_EQ(CDrawContext::device(&c.dc, 1.0, {}, 300).pen_width(line.line_width), 2);
    EXPECT_EQ(c.at(200, 118), kBlack);
    EXPECT_EQ(c.at(200, 125), kWhite);
    // A deleted line draws nothing, not even its handles.
    Canvas d(50, 50);
    line.set_deleted(1);
    line.selected = 1;
    line.draw(CDrawContext::view(&d.dc, 1.0, {}, CViewServices::none()));
    EXPECT_TRUE(d.ink(kBlack).isEmpty());
}

TEST(ObjectDrawing, EllipseOutlineAndFill) {
    for (double zoom : {1.0, 2.0}) {
        Canvas c(460, 240);
        CEllipse e;
        box(e, 10, 10, 200, 100);
        e.line_width = 0.1;
        e.fill = 1;
        e.background_color = 0x00FF00;
        e.draw(CDrawContext::view(&c.dc, zoom, {}, CViewServices::none()));
        const auto z = [zoom](int v) { return static_cast<int>(v * zoom); };
        EXPECT_EQ(c.at(z(110), z(60)), kGreen) << zoom; // middle
        EXPECT_EQ(c.at(z(110), z(10)), kBlack) << zoom; // top of the curve
        EXPECT_EQ(c.at(z(12), z(12)), kWhite) << zoom;  // corner of the box stays outside
        const QRect ink = c.ink(kBlack);
        EXPECT_NEAR(ink.left(), z(10), 1);
        EXPECT_NEAR(ink.right(), z(210), 1);
    }
}

TEST(ObjectDrawing, RectangleSharpAndRoundedCorners) {
    for (double zoom : {1.0, 2.0}) {
        Canvas c(460, 240);
        CRectangle r;
        box(r, 20, 20, 100, 30);
        r.line_width = 0.1;
        r.fill = 1;
        r.background_color = 0x00FF00;
        r.draw_at(CDrawContext::at(&c.dc, zoom));
        const auto z = [zoom](int v) { return static_cast<int>(v * zoom); };
        EXPECT_EQ(c.at(z(20), z(30)), kBlack) << zoom; // left side
        EXPECT_EQ(c.at(z(70), z(35)), kGreen) << zoom; // inside
        EXPECT_EQ(c.at(z(21), z(21)), kGreen) << zoom; // a sharp corner is filled
        EXPECT_EQ(c.at(z(70), z(60)), kWhite) << zoom;
    }
    // A 2 mm radius on a 3 mm high rectangle is drawn with radius 15 (half its height), not 20.
    Canvas c(200, 100);
    CRectangle r;
    box(r, 10, 10, 100, 30);
    r.corner_radius = 2.0;
    r.fill = 1;
    r.outline = 0;
    r.background_color = 0x00FF00;
    r.draw_at(CDrawContext::at(&c.dc, 1.0));
    EXPECT_EQ(c.at(15, 15), kGreen); // inside a radius of 15, outside one of 20
    EXPECT_EQ(c.at(11, 11), kWhite);
    EXPECT_EQ(c.at(60, 25), kGreen);
}

TEST(ObjectDrawing, TextHangsBelowItsAnchorAndScalesWithTheZoom) {
    QRect ink[2];
    int i = 0;
    for (double zoom : {1.0, 2.0}) {
        Canvas c(800, 300);
        CText t;
        const CPoint corners[4] = {{100, 20}, {300, 20}, {300, 70}, {100, 70}};
        t.set_corners(corners);
        t.reference_scale = 1.0;
        t.data_sources.set_value_at(0, "HHHH");
        t.draw_at(CDrawContext::at(&c.dc, zoom));
        EXPECT_EQ(t.display_text(), "HHHH");
        EXPECT_EQ(t.anchor(), CPoint(static_cast<int>(200 * zoom), static_cast<int>(20 * zoom)));
        ink[i] = c.ink(kBlack);
        ASSERT_FALSE(ink[i].isEmpty()) << zoom;
        EXPECT_GE(ink[i].top(), t.anchor().y) << zoom;                    // top-aligned at the anchor
        EXPECT_NEAR(ink[i].center().x(), t.anchor().x, 3 * zoom) << zoom; // centred on it
        ++i;
    }
    EXPECT_NEAR(ink[1].height(), 2 * ink[0].height(), 3);
    EXPECT_NEAR(ink[1].width(), 2 * ink[0].width(), 4);
}

TEST(ObjectDrawing, TextPaintModes) {
    struct Case {
        int fill, outline, white_on_black;
        bool black_ink, green_cell, white_ink;
    } cases[] = {{0, 1, 0, true, false, false},
                 {1, 1, 0, true, true, false},
                 {1, 0, 0, false, true, false},
                 {0, 0, 0, false, false, false},
                 {0, 1, 1, true, false, true}};
    for (const auto& k : cases) {
        Canvas c(400, 120, kRed);
        CText t;
        const CPoint corners[4] = {{50, 20}, {250, 20}, {250, 70}, {50, 70}};
        t.set_corners(corners);
        t.reference_scale = 1.0;
        t.fill = k.fill, t.outline = k.outline, t.font_info.white_on_black = k.white_on_black;
        t.background_color = 0x00FF00;
        t.draw(CDrawContext::view(&c.dc, 1.0, {}, CViewServices::none()));
        EXPECT_EQ(!c.ink(kBlack).isEmpty(), k.black_ink) << k.fill << k.outline << k.white_on_black;
        EXPECT_EQ(!c.ink(kGreen).isEmpty(), k.green_cell) << k.fill << k.outline << k.white_on_black;
        EXPECT_EQ(!c.ink(kWhite).isEmpty(), k.white_ink) << k.fill << k.outline << k.white_on_black;
        EXPECT_FALSE(t.extent().cx == 0) << "the extent is measured in every mode";
    }
}

TEST(ObjectDrawing, PictureLeavesOutTheKeyColour) {
    for (double zoom : {1.0, 2.0}) {
        Canvas c(300, 200, kRed);
        CImage p;
        p.reference_scale = 1.0;
        p.set_source_picture(modeltest::sample_picture());
        p.display_size = {60, 40};
        p.place_corners(10, 10);
        p.draw(CDrawContext::view(&c.dc, zoom, {}, CViewServices::none()));
        const auto z = [zoom](int v) { return static_cast<int>(v * zoom); };
        EXPECT_EQ(p.display_size, CPoint(60, 40));   // drawing leaves the stored size alone
        EXPECT_EQ(c.at(z(14), z(14)), kRed) << zoom; // key-coloured pixel: transparent
        EXPECT_EQ(c.at(z(40), z(30)), kBlue) << zoom;
        EXPECT_EQ(c.at(z(66), z(46)), kWhite) << zoom; // pure white is drawn
        EXPECT_EQ(c.at(z(75), z(30)), kRed) << zoom;   // outside the box
    }
}

// Pictures read from equal bytes decode once and share their pixels, and pictures shown alike are
// one image; an effect on one or a new picture for it leaves what the other shows as it was.
TEST(ObjectDrawing, EqualPicturesShareTheirPixelsAndChangeApart) {
    CImage original;
    original.reference_scale = 1.0;
    original.set_source_picture(modeltest::sample_picture());
    original.display_size = {60, 40};
    original.place_corners(10, 10);
    platform::CArchive out(platform::CArchive::store);
    out.WriteObject(&original);
    auto read = [&] {
        platform::CArchive in(out.GetBuffer(), "x");
        return std::unique_ptr<CImage>(static_cast<CImage*>(in.ReadObject(RUNTIME_CLASS(CDrawBase))));
    };
    const auto a = read(), b = read();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->encoded_bytes, b->encoded_bytes);
    EXPECT_EQ(a->source_picture()->image().constBits(), b->source_picture()->image().constBits());
    auto shown = [](const CImage& p) {
        Canvas c(80, 60, kRed);
        p.draw(CDrawContext::view(&c.dc, 1.0, {}, CViewServices::none()));
        c.dc.DeleteDC();
        return c.img;
    };
    const QImage as_read = shown(*b);
    EXPECT_EQ(shown(*a), as_read);
    EXPECT_EQ(as_read.pixel(40, 30), kBlue);
    EXPECT_EQ(as_read.pixel(14, 14), kRed); // the key colour stays transparent
    a->mirror = 1, a->black_white = 1, a->threshold_level = 100;
    a->apply_effects();
    const QImage effected = shown(*a);
    EXPECT_EQ(effected.pixel(64, 14), kWhite); // the key-coloured pixel, mirrored and made white
    EXPECT_EQ(effected.pixel(40, 30), kBlack);
    EXPECT_EQ(shown(*b), as_read);
    QImage green(6, 4, QImage::Format_RGB32);
    green.fill(kGreen);
    a->set_source_picture(std::make_unique<platform::CxImage>(green, platform::CXIMAGE_FORMAT_PNG));
    a->mirror = 0, a->black_white = 0;
    a->apply_effects();
    EXPECT_EQ(shown(*a).pixel(40, 30), kGreen);
    EXPECT_NE(a->encoded_bytes, b->encoded_bytes);
    EXPECT_EQ(shown(*b), as_read);
    EXPECT_EQ(b->source_picture()->image().pixel(1, 1), kBlue);
}

TEST(ObjectDrawing, PictureTurnsByItsCorners) {
    CImage p;
    p.reference_scale = 1.0;
    p.set_source_picture(modeltest::sample_picture());
    p.display_size = {60, 40};
    // Corners 0 and 1 one above the other: a quarter turn, whatever small error the angle has.
    const CPoint down[4] = {{100, 10}, {100, 70}, {60, 70}, {60, 10}};
    p.set_corners(down);
    p.angle = 1.5707;
    p.apply_effects();
    EXPECT_EQ(p.display_picture().GetWidth(), 40);
    EXPECT_EQ(p.display_picture().GetHeight(), 60);
    // Turned clockwise: the source's top-left pixel (the key colour) is now top right.
    EXPECT_EQ(p.display_picture().image().pixel(39, 0) & 0xFFFFFF, 0xFFFFFEu);
    // Drawn so: each source pixel is 10 x 10 units; the key-coloured one leaves the red through.
    Canvas down_drawn(120, 80, kRed);
    p.draw(CDrawContext::view(&down_drawn.dc, 1.0, {}, CViewServices::none()));
    EXPECT_EQ(down_drawn.at(95, 15), kRed);
    EXPECT_EQ(down_drawn.at(65, 65), kWhite);
    EXPECT_EQ(down_drawn.at(65, 15), kBlue);
    // Corner 0 right of corner 1 at angle 0: turned by 180 degrees.
    const CPoint flipped[4] = {{70, 50}, {10, 50}, {10, 10}, {70, 10}};
    p.set_corners(flipped);
    p.angle = 0;
    p.apply_effects();
    EXPECT_EQ(p.display_picture().image().pixel(59, 39) & 0xFFFFFF, 0xFFFFFEu);
    Canvas flipped_drawn(120, 80, kRed);
    p.draw(CDrawContext::view(&flipped_drawn.dc, 1.0, {}, CViewServices::none()));
    EXPECT_EQ(flipped_drawn.at(65, 45), kRed);
    EXPECT_EQ(flipped_drawn.at(15, 15), kWhite);
    EXPECT_EQ(flipped_drawn.at(40, 30), kBlue);
}

TEST(ObjectDrawing, HandlesOfASelectedObject) {
    Canvas c(200, 100);
    CMark marks;
    marks.draw_square_mark(&c.dc, 50, 50, 4, 1);
    EXPECT_TRUE(c.ink(kBlack).isEmpty());
    marks.draw_outline(&c.dc, nullptr, 0, 1);
    marks.draw_square_mark(&c.dc, 50, 50, 0, 1);
    EXPECT_EQ(c.ink(kBlack), QRect(46, 46, 8, 8));
    EXPECT_EQ(c.at(50, 50), 0xFF00FF14u); // green 0x14FF00 (COLORREF) inside
    marks.draw_square_mark(&c.dc, 150, 50, 1, 0);
    EXPECT_EQ(c.at(150, 50), kWhite);
}

TEST(ObjectDrawing, ThumbnailIsFittedIntoItsBox) {
    modeltest::DocumentEnvironment env;
    struct Case {
        int w, h;
        QRect picture;
    } cases[] = {{200, 100, QRect(2, 27, 100, 50)}, {100, 200, QRect(27, 2, 50, 100)}};
    for (const auto& k : cases) {
        CZelmarkDoc doc(env.services, "Thumb");
        platform::CBitmap bitmap;
        bitmap.CreateBitmap(k.w, k.h, 1, 32);
        bitmap.image()->fill(kBlue);
        ASSERT_EQ(doc.paper_format.label_image.capture(bitmap, {k.w, k.h}), 0);
        EXPECT_EQ(doc.paper_format.label_image.header.size(), 44u);
        EXPECT_EQ(doc.paper_format.label_image.bits.size(), 4u * k.w * k.h);
        const std::string file = (env.home / "thumb.sav").string();
        ASSERT_TRUE(doc.OnSaveDocument(file));

        CDrawBitmap thumbnail;
        ASSERT_EQ(thumbnail.load_file(file), 0);
        EXPECT_EQ(std::make_pair(thumbnail.width, thumbnail.height), std::make_pair(k.w, k.h));
        Canvas c(120, 120, kRed);
        thumbnail.draw(&c.dc, {0, 0, 104, 104});
        EXPECT_EQ(c.ink(kBlue), k.picture);
        EXPECT_EQ(c.at(1, 1), 0xFF707070u);
        EXPECT_EQ(c.at(110, 110), kRed);
        thumbnail.free_buffers();
        Canvas after(120, 120, kRed);
        thumbnail.draw(&after.dc, {0, 0, 104, 104});
        EXPECT_EQ(after.at(1, 1), kRed);
    }
}

TEST(ObjectDrawing, ThumbnailReaderRefusesFilesWithoutAPicture) {
    modeltest::DocumentEnvironment env;
    CZelmarkDoc doc(env.services, "None");
    const std::string file = (env.home / "none.sav").string();
    ASSERT_TRUE(doc.OnSaveDocument(file));
    CDrawBitmap t;
    EXPECT_EQ(t.load_file(file), CDrawBitmap::kNoThumbnail);
    EXPECT_EQ(env.messages.messages.back().text, "The file is not as specified!");
    EXPECT_EQ(t.load_file((env.home / "missing.sav").string()), CDrawBitmap::kCannotOpen);
    // Counts beyond the end of the file, and a short file, are refused the same way.
    std::string bytes(63, '\0');
    bytes[47] = 10, bytes[51] = 10, bytes[55] = 40, bytes[59] = 40;
    testsupport::write_file(env.home / "short.sav", bytes);
    EXPECT_EQ(t.load_file((env.home / "short.sav").string()), CDrawBitmap::kNoThumbnail);
    testsupport::write_file(env.home / "tiny.sav", "abc");
    EXPECT_EQ(t.load_file((env.home / "tiny.sav").string()), CDrawBitmap::kNoThumbnail);
}

namespace {

// The peak resident size of the process from now on (Linux: the peak is reset first); -1 where
// the peak cannot be reset.
struct PeakMemory {
    long long start = -1;
    static long long field(const char* name) {
        std::ifstream in("/proc/self/status");
        std::string line;
        while (std::getline(in, line))
            if (line.rfind(name, 0) == 0) return std::atoll(line.c_str() + std::strlen(name)) * 1024;
        return -1;
    }
    PeakMemory() {
        std::ofstream reset("/proc/self/clear_refs");
        reset << "5";
        reset.close();
        if (reset) start = field("VmRSS:");
    }
    long long growth() const { return start < 0 ? -1 : field("VmHWM:") - start; }
};

} // namespace

// A label whose picture is shown far larger than the screen: opening it and drawing a view of it
// makes only the part in view, at the device's pixels, and that part shows the picture's pixels.
TEST(ObjectDrawing, ALargePictureDrawsOnlyThePartInView) {
    PeakMemory peak;
    CZelmarkDoc doc(testsupport::default_document_services());
    modeltest::load_from_bytes(doc, testsupport::read_file(ZM_TEST_DATA "/large_picture.sav"));
    ASSERT_FALSE(doc.load_failed());
    CImage* p = nullptr;
    for (CDrawBase* o : doc.all_objects)
        if (auto* i = dynamic_cast<CImage*>(o)) p = i;
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->source_picture(), nullptr);
    const QImage source = p->source_picture()->image().convertToFormat(QImage::Format_RGB32);
    // The drawing at a small zoom and at zoom 1, and in printer dots, each in a window of 800 x 600
    // pixels inside the picture.
    for (int dpi : {0, 300})
        for (double zoom : {0.4, 1.0}) {
            platform::CRect b;
            p->get_bounds(&b, zoom, 0);
            ASSERT_GT(b.Width(), 1600) << zoom;
            Canvas c(800, 600, kRed);
            const CPoint origin(b.left + b.Width() / 3, b.top + b.Height() / 3);
            const CDrawContext ctx =
                dpi == 0 ? CDrawContext::view(&c.dc, zoom, {origin.x, origin.y, 0, 0}, CViewServices::none())
                         : CDrawContext::device(&c.dc, zoom, origin, dpi);
            p->draw(ctx);
            // Where a source pixel's middle falls in the window, the window shows that pixel.
            int checked = 0;
            for (int j = 0; j < source.height(); ++j)
                for (int i = 0; i < source.width(); ++i) {
                    const CPoint at = ctx.to_device(CPoint(b.left + int((i + 0.5) * b.Width() / source.width()),
                                                           b.top + int((j + 0.5) * b.Height() / source.height())));
                    if (at.x < 0 || at.y < 0 || at.x >= 800 || at.y >= 600) continue;
                    const QRgb want = source.pixel(i, j) == 0xFFFFFFFEu ? kRed : source.pixel(i, j);
                    EXPECT_EQ(c.at(at.x, at.y), want)
                        << "zoom " << zoom << " dpi " << dpi << " pixel " << i << "," << j;
                    ++checked;
                }
            EXPECT_GT(checked, 0) << zoom;
        }
    const long long growth = peak.growth();
    if (growth >= 0) {
        EXPECT_LT(growth, 64LL << 20) << "bytes of resident memory added";
    }
}
