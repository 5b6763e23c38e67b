#include <gtest/gtest.h>

#include <random>

#include <QSet>

#include "platform/image/BmpWriter.h"
#include "platform/image/CxImage.h"
#include "platform/image/Dib.h"
#include "tests/common/TestSupport.h"

using namespace platform;

namespace {

using Bytes = std::vector<std::uint8_t>;

void put32(Bytes& v, std::size_t off, std::uint32_t x) {
    for (int i = 0; i < 4; ++i) v[off + i] = static_cast<std::uint8_t>(x >> (8 * i));
}

Bytes as_bytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A hand-made bitmap: header with the given palette, rows of random pixels whose padding and
// unused bits are zero (as a device copy gives them).
std::pair<Bytes, Bytes> make_dib(int w, int h, int bpp, const std::vector<std::uint32_t>& palette,
                                 std::uint32_t colours_used) {
    Bytes header = Dib::info_header(w, h, bpp, static_cast<std::uint32_t>(Dib::stride(w, bpp) * h), colours_used);
    for (std::uint32_t c : palette)
        for (int i = 0; i < 4; ++i) header.push_back(static_cast<std::uint8_t>(c >> (8 * i)));
    std::mt19937 rng(static_cast<unsigned>(bpp * 7919 + w));
    std::size_t stride = Dib::stride(w, bpp);
    Bytes bits(stride * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* row = bits.data() + stride * y;
            std::uint32_t r = rng();
            switch (bpp) {
            case 1:
                if (r & 1) row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
                break;
            case 4: row[x / 2] |= static_cast<std::uint8_t>((x & 1) ? (r & 15) : ((r & 15) << 4)); break;
            case 8: row[x] = static_cast<std::uint8_t>(r); break;
            case 16:
                row[2 * x] = static_cast<std::uint8_t>(r);
                row[2 * x + 1] = static_cast<std::uint8_t>((r >> 8) & 0x7F);
                break;
            case 24:
                for (int i = 0; i < 3; ++i) row[3 * x + i] = static_cast<std::uint8_t>(r >> (8 * i));
                break;
            case 32:
                for (int i = 0; i < 3; ++i) row[4 * x + i] = static_cast<std::uint8_t>(r >> (8 * i));
                break;
            }
        }
    return {header, bits};
}

std::vector<std::uint32_t> distinct_palette(int n) {
    std::vector<std::uint32_t> p;
    for (int i = 0; i < n; ++i)
        p.push_back(static_cast<std::uint32_t>((i * 37 % 256) | ((255 - i) << 8) | ((i * 11 % 256) << 16)));
    return p;
}

} // namespace

TEST(Dib, RoundTripsByteExactAtEveryDepth) {
    struct Case {
        int bpp;
        std::vector<std::uint32_t> palette;
        std::uint32_t used;
    };
    const Case cases[] = {
        {1, {0x000000, 0xFFFFFF}, 2},
        {4, distinct_palette(16), 16},
        {8, distinct_palette(256), 256},
        {16, {}, 0},
        {24, {}, 0},
        {32, {}, 0},
    };
    for (const Case& c : cases) {
        for (int w : {1, 7, 13}) {
            SCOPED_TRACE("bpp " + std::to_string(c.bpp) + " width " + std::to_string(w));
            auto [header, bits] = make_dib(w, 5, c.bpp, c.palette, c.used);
            std::optional<Dib> dib = Dib::from_parts(header, bits);
            ASSERT_TRUE(dib);
            EXPECT_EQ(dib->width(), w);
            EXPECT_EQ(dib->height(), 5);

            // Through an image and back, as a bitmap is captured again.
            Dib again = Dib::from_image(dib->to_image(), c.bpp, c.used);
            EXPECT_EQ(again.header(), header);
            EXPECT_EQ(again.bits(), bits);

            // Through a BMP file and back.
            std::optional<Dib> file = Dib::from_bmp(dib->to_bmp());
            ASSERT_TRUE(file);
            EXPECT_EQ(file->header(), header);
            EXPECT_EQ(file->bits(), bits);
        }
    }
}

TEST(Dib, KeepsHeaderBlocksLongerThanTheTableAndReadsTopDownRows) {
    // A 32-bit capture with a 44-byte header block: the extra bytes survive a file round trip.
    auto [header, bits] = make_dib(3, 2, 32, {}, 0);
    header.insert(header.end(), {1, 2, 3, 4});
    std::optional<Dib> dib = Dib::from_parts(header, bits);
    ASSERT_TRUE(dib);
    std::string bmp = dib->to_bmp();
    EXPECT_EQ(bmp.size(), 14 + 44 + bits.size());
    EXPECT_EQ(static_cast<std::uint8_t>(bmp[10]), 58); // rows start after the whole block
    EXPECT_EQ(Dib::from_bmp(bmp)->header(), header);

    // Top-down rows (negative height): the first row in memory is the top of the image.
    Bytes h2 = Dib::info_header(1, 2, 24);
    put32(h2, 8, static_cast<std::uint32_t>(-2));
    Bytes rows = {0, 0, 255, 0, 0, 255, 0, 0}; // red row, then green row, each padded to 4 bytes
    QImage img = Dib::from_parts(h2, rows)->to_image();
    EXPECT_EQ(img.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(0, 1), qRgb(0, 255, 0));
}

TEST(Dib, RefusesMalformedBitmaps) {
    auto [header, bits] = make_dib(8, 4, 8, distinct_palette(256), 0);
    EXPECT_FALSE(Dib::from_parts(header, Bytes(bits.begin(), bits.end() - 1)));       // rows short
    EXPECT_FALSE(Dib::from_parts(Bytes(header.begin(), header.begin() + 100), bits)); // table short
    Bytes compressed = header;
    compressed[16] = 1; // RLE8
    EXPECT_FALSE(Dib::from_parts(compressed, bits));
    Bytes depth = header;
    depth[14] = 2;
    EXPECT_FALSE(Dib::from_parts(depth, bits));
    Bytes huge = Dib::info_header(0x7FFFFFFF, 0x7FFFFFFF, 32); // sizes that overflow a product
    EXPECT_FALSE(Dib::from_parts(huge, bits));
    EXPECT_FALSE(Dib::from_bmp("BM"));
    EXPECT_FALSE(Dib::from_bmp(std::string(60, 'x')));
}

TEST(BmpWriter, WritesTheFileHeaderInfoHeaderTableAndPaddedRows) {
    // A 3 x 2 monochrome bitmap: top row white-black-white, bottom row black.
    QImage mono(3, 2, QImage::Format_Mono);
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    mono.fill(0);
    mono.setPixel(0, 0, 1);
    mono.setPixel(2, 0, 1);
    Bytes expected = {
        'B',  'M', 70, 0, 0, 0, 0, 0, 0, 0, 62, 0, 0,   0,           // size 70, rows at 62
        40,   0,   0,  0, 3, 0, 0, 0, 2, 0, 0,  0, 1,   0,   1,   0, // 3 x 2, 1 plane, 1 bit
        0,    0,   0,  0, 0, 0, 0, 0, 0, 0, 0,  0, 0,   0,   0,   0,
        0,    0,   0,  0, 0, 0, 0, 0, 0, 0, 0,  0, 255, 255, 255, 0, // black, white
        0x00, 0,   0,  0,                                            // bottom row first
        0xA0, 0,   0,  0,
    };
    EXPECT_EQ(as_bytes(BmpWriter::encode(mono)), expected);

    // 32 bits: no table, rows at 54, blue-green-red-zero.
    QImage rgb(2, 1, QImage::Format_RGB32);
    rgb.setPixel(0, 0, qRgb(1, 2, 3));
    rgb.setPixel(1, 0, qRgb(4, 5, 6));
    Bytes bmp = as_bytes(BmpWriter::encode(rgb));
    ASSERT_EQ(bmp.size(), 62u);
    EXPECT_EQ(bmp[10], 54);
    EXPECT_EQ(bmp[28], 32);
    EXPECT_EQ(Bytes(bmp.begin() + 54, bmp.end()), (Bytes{3, 2, 1, 0, 6, 5, 4, 0}));

    testsupport::TempDir dir;
    QImage label(799, 400, QImage::Format_RGB32);
    label.fill(Qt::white);
    ASSERT_TRUE(BmpWriter::save(label, dir / "exportpicture.bmp"));
    std::string file = testsupport::read_file(dir / "exportpicture.bmp");
    EXPECT_EQ(file.size(), 54u + 799 * 4 * 400);
    EXPECT_EQ(static_cast<std::uint32_t>(static_cast<std::uint8_t>(file[2]) | static_cast<std::uint8_t>(file[3]) << 8 |
                                         static_cast<std::uint8_t>(file[4]) << 16),
              file.size());
    EXPECT_FALSE(BmpWriter::save(label, dir / "missing" / "x.bmp"));
}

TEST(Dib, RefusesBitmapsTooWideForAnImage) {
    // 16 bits, 2^26 pixels wide: the rows are there, but no 32-bit image that wide can be made.
    const int w = 1 << 26;
    Bytes header = Dib::info_header(w, 1, 16);
    std::string file = "BM";
    for (std::uint32_t v : {std::uint32_t(54 + Dib::stride(w, 16)), 0u, 54u})
        for (int i = 0; i < 4; ++i) file.push_back(static_cast<char>(v >> (8 * i)));
    file.append(header.begin(), header.end());
    file.resize(54 + Dib::stride(w, 16), '\0');
    std::optional<Dib> dib = Dib::from_bmp(file);
    ASSERT_TRUE(dib);
    EXPECT_TRUE(dib->to_image().isNull());
    dib.reset();

    CxImage picture;
    EXPECT_FALSE(picture.Decode(reinterpret_cast<const std::uint8_t*>(file.data()), file.size(), CXIMAGE_FORMAT_BMP));
    EXPECT_FALSE(picture.IsValid());
}

TEST(Dib, FourBitsOfAPictureWithManyColoursTakeSixteenOfThem) {
    QImage many(40, 3, QImage::Format_RGB32);
    QSet<QRgb> colours;
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 3; ++y) {
            QRgb c = qRgb(x * 6, 255 - x * 6, (x * 37 + y * 11) % 256);
            many.setPixel(x, y, c);
            colours.insert(c);
        }
    Dib dib = Dib::from_image(many, 4);
    ASSERT_TRUE(dib.is_valid());
    EXPECT_EQ(dib.header().size(), 40u + 16 * 4);
    QImage back = dib.to_image();
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 3; ++y) EXPECT_TRUE(colours.contains(back.pixel(x, y))) << x << "," << y;
}
