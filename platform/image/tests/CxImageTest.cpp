#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QPainter>

#include "platform/image/CxImage.h"
#include "tests/common/TestSupport.h"

using namespace platform;

namespace {

const QRgb kKey = qRgb(255, 255, 254);

// A 4 x 2 picture with a different colour in every pixel.
QImage sample() {
    QImage img(4, 2, QImage::Format_RGB32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) img.setPixel(x, y, qRgb(10 + 40 * x, 20 + 100 * y, 30));
    return img;
}

} // namespace

TEST(CxImage, FormatCodesFromExtensions) {
    struct Case {
        const char* ext;
        std::uint32_t type;
    };
    const Case cases[] = {
        {"png", CXIMAGE_FORMAT_PNG},  {"PNG", CXIMAGE_FORMAT_PNG}, {"bmp", CXIMAGE_FORMAT_BMP},
        {"jpg", CXIMAGE_FORMAT_JPG},  {"peg", CXIMAGE_FORMAT_JPG}, {"iff", CXIMAGE_FORMAT_TIF},
        {"pcx", CXIMAGE_FORMAT_PCX},  {"gif", CXIMAGE_FORMAT_GIF}, {"txt", CXIMAGE_FORMAT_UNKNOWN},
        {"", CXIMAGE_FORMAT_UNKNOWN},
    };
    for (const Case& c : cases) EXPECT_EQ(CxImage::GetTypeIdFromName(c.ext), c.type) << c.ext;
    EXPECT_EQ(CXIMAGE_FORMAT_PNG, 4u);
    EXPECT_EQ(CxImage::GetTypeIdFromPath("/pics/Logo.JPEG"), CXIMAGE_FORMAT_JPG);
    EXPECT_EQ(CxImage::GetTypeIdFromPath("a.tiff"), CXIMAGE_FORMAT_TIF);
    EXPECT_EQ(CxImage::GetTypeIdFromPath("p"), CXIMAGE_FORMAT_UNKNOWN);
}

TEST(CxImage, PngAndBmpBytesGiveBackTheSamePixels) {
    CxImage pic(sample());
    for (std::uint32_t type : {CXIMAGE_FORMAT_PNG, CXIMAGE_FORMAT_BMP}) {
        std::vector<std::uint8_t> bytes;
        ASSERT_TRUE(pic.Encode(bytes, type));
        CxImage back(type);
        ASSERT_TRUE(back.Decode(bytes.data(), bytes.size(), type));
        EXPECT_EQ(back.image().convertToFormat(QImage::Format_RGB32), sample()) << type;
    }
    CxImage bad(CXIMAGE_FORMAT_PNG);
    std::uint8_t junk[] = {1, 2, 3};
    EXPECT_FALSE(bad.Decode(junk, sizeof junk, CXIMAGE_FORMAT_PNG));
    EXPECT_FALSE(bad.IsValid());

    testsupport::TempDir dir;
    std::vector<std::uint8_t> png;
    ASSERT_TRUE(pic.Encode(png, CXIMAGE_FORMAT_PNG));
    testsupport::write_file(dir / "logo.png", std::string(png.begin(), png.end()));
    CxImage loaded((dir / "logo.png").string(), CxImage::GetTypeIdFromName("png"));
    EXPECT_TRUE(loaded.IsValid());
    EXPECT_EQ(loaded.GetWidth(), 4);
    EXPECT_FALSE(CxImage((dir / "none.png").string(), CXIMAGE_FORMAT_PNG).IsValid());
}

TEST(CxImage, ThresholdMirrorFlipAndResample) {
    CxImage pic(sample());
    ASSERT_TRUE(pic.Mirror(false, true));
    EXPECT_EQ(pic.image().pixel(0, 0), sample().pixel(3, 0));
    ASSERT_TRUE(pic.Flip(false, true));
    EXPECT_EQ(pic.image().pixel(0, 0), sample().pixel(3, 1));

    // Grey of (130, 20, 30) is 54, of (130, 120, 30) 113: level 100 splits them.
    CxImage bw(sample());
    ASSERT_TRUE(bw.ThresholdMe(100));
    EXPECT_EQ(bw.image().pixel(3, 0), qRgb(0, 0, 0));
    EXPECT_EQ(bw.image().pixel(3, 1), qRgb(255, 255, 255));
    EXPECT_EQ(bw.image().format(), QImage::Format_Mono);

    // A logo on a transparent background (stored as transparent black) keeps its background
    // transparent: drawn over red, only the logo's pixels show.
    QImage logo(2, 1, QImage::Format_ARGB32);
    logo.setPixel(0, 0, qRgba(0, 0, 0, 0));
    logo.setPixel(1, 0, qRgba(200, 200, 200, 255));
    CxImage bw_logo(logo);
    ASSERT_TRUE(bw_logo.ThresholdMe(128));
    QImage target(2, 1, QImage::Format_RGB32);
    target.fill(qRgb(255, 0, 0));
    ASSERT_TRUE(bw_logo.Draw(target, 0, 0));
    EXPECT_EQ(target.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(target.pixel(1, 0), qRgb(255, 255, 255));

    for (int mode : {0, 1, 2}) {
        CxImage r(sample());
        ASSERT_TRUE(r.Resample(13, 7, mode));
        EXPECT_EQ(r.GetWidth(), 13);
        EXPECT_EQ(r.GetHeight(), 7);
    }
    EXPECT_FALSE(CxImage(sample()).Resample(0, 5, 1));
}

TEST(CxImage, RotatesQuarterTurnsExactlyAndFillsUncoveredCornersWithTheKey) {
    // A clockwise quarter turn: the top-left pixel goes to the top-right corner.
    CxImage q(sample());
    ASSERT_TRUE(q.Rotate2(90.0f, 2, 1, kKey, true, false));
    ASSERT_EQ(q.GetWidth(), 2);
    ASSERT_EQ(q.GetHeight(), 4);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(q.image().pixel(1 - y, x), sample().pixel(x, y));
    CxImage back(sample());
    ASSERT_TRUE(back.Rotate2(-90.0f, 2, 1, kKey));
    EXPECT_EQ(back.image().pixel(0, 3), sample().pixel(0, 0));
    CxImage half(sample());
    ASSERT_TRUE(half.Rotate2(180.0f, 2, 1, kKey));
    EXPECT_EQ(half.image().pixel(3, 1), sample().pixel(0, 0));

    // 45 degrees: the canvas grows and the four corners take the key colour exactly.
    QImage big(40, 20, QImage::Format_RGB32);
    big.fill(qRgb(255, 255, 255));
    CxImage t(big);
    ASSERT_TRUE(t.Rotate2(45.0f, 2, 1, kKey));
    EXPECT_EQ(t.GetWidth(), 43);
    EXPECT_EQ(t.GetHeight(), 43);
    const QImage& r = t.image();
    for (QPoint p : {QPoint(0, 0), QPoint(42, 0), QPoint(0, 42), QPoint(42, 42)}) EXPECT_EQ(r.pixel(p), kKey);
    EXPECT_EQ(r.pixel(21, 21), qRgb(255, 255, 255));
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x)
            ASSERT_TRUE(r.pixel(x, y) == kKey || r.pixel(x, y) == qRgb(255, 255, 255)) << x << "," << y;
}

TEST(CxImage, DrawsStretchedWithoutSmoothing) {
    QImage two(2, 1, QImage::Format_RGB32);
    two.setPixel(0, 0, qRgb(0, 0, 0));
    two.setPixel(1, 0, qRgb(255, 255, 255));
    QImage target(8, 4, QImage::Format_RGB32);
    target.fill(kKey);
    ASSERT_TRUE(CxImage(two).Draw(target, 2, 1, 4, 2));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            QRgb want = (y < 1 || y > 2 || x < 2 || x > 5) ? kKey : x < 4 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
            EXPECT_EQ(target.pixel(x, y), want) << x << "," << y;
        }
    EXPECT_FALSE(CxImage().Draw(target, 0, 0));

    // A device context gets the picture and the rectangle in its own units.
    struct RecordingDC {
        QRect rect;
        QImage image;
        bool DrawImage(int x, int y, int w, int h, const QImage& img) {
            rect = QRect(x, y, w, h);
            image = img;
            return true;
        }
    } dc;
    ASSERT_TRUE(CxImage(two).Draw(&dc, 5, 6));
    EXPECT_EQ(dc.rect, QRect(5, 6, 2, 1));
    EXPECT_EQ(dc.image, two);
    EXPECT_FALSE(CxImage().Draw(&dc, 0, 0, 3, 3));
    EXPECT_FALSE(CxImage(two).Draw(static_cast<RecordingDC*>(nullptr), 0, 0));
}

// A picture path that names a device or pipe is refused unread (a pipe without waiting for a
// writer); a regular file of the same name loads.
TEST(CxImage, LoadsOnlyRegularFiles) {
    testsupport::TempDir dir;
    const std::string fifo = (dir / "picture.png").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    CxImage image;
    EXPECT_FALSE(image.Load(fifo, CXIMAGE_FORMAT_PNG));
    EXPECT_FALSE(image.Load("/dev/zero", CXIMAGE_FORMAT_PNG));
    EXPECT_FALSE(image.Load(dir.str(), CXIMAGE_FORMAT_PNG));
    ASSERT_EQ(::unlink(fifo.c_str()), 0);
    QImage red(3, 2, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(QString::fromStdString(fifo), "PNG"));
    ASSERT_TRUE(image.Load(fifo, CXIMAGE_FORMAT_PNG));
    EXPECT_EQ(image.GetWidth(), 3);
}
