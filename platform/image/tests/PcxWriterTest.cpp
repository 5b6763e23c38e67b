#include <gtest/gtest.h>

#include "platform/image/PcxWriter.h"

using namespace platform;

namespace {

using Bytes = std::vector<std::uint8_t>;
Bytes pcx_bytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

Bytes header(int bits, int w, int h, int dpi, int planes, int bytes_per_line, const Bytes& colours) {
    Bytes b(128, 0);
    b[0] = 0x0A;
    b[1] = 5;
    b[2] = 1;
    b[3] = static_cast<std::uint8_t>(bits);
    b[8] = static_cast<std::uint8_t>(w - 1);
    b[10] = static_cast<std::uint8_t>(h - 1);
    b[12] = static_cast<std::uint8_t>(dpi & 0xFF);
    b[13] = static_cast<std::uint8_t>(dpi >> 8);
    b[14] = b[12];
    b[15] = b[13];
    for (std::size_t i = 0; i < colours.size(); ++i) b[16 + i] = colours[i];
    b[65] = static_cast<std::uint8_t>(planes);
    b[66] = static_cast<std::uint8_t>(bytes_per_line);
    b[68] = 1;
    return b;
}

} // namespace

TEST(PcxWriter, RunLengthCodesLines) {
    struct Case {
        Bytes in;
        Bytes out;
    };
    const Case cases[] = {
        {{0x01, 0x02}, {0x01, 0x02}}, {{0x05, 0x05, 0x05}, {0xC3, 0x05}},
        {{0xC0}, {0xC1, 0xC0}}, // a single byte with both top bits set
        {{0xFF, 0xFF}, {0xC2, 0xFF}}, {Bytes(70, 0x00), {0xFF, 0x00, 0xC7, 0x00}}, // runs of at most 63
    };
    for (const Case& c : cases) {
        std::string out;
        PcxWriter::encode_line(c.in.data(), c.in.size(), out);
        EXPECT_EQ(pcx_bytes(out), c.out);
    }
}

TEST(PcxWriter, MonochromeBitmapMatchesHandMadeBytes) {
    // 10 x 3 at 203 dpi: a black row, a white row, a row alternating white and black.
    QImage img(10, 3, QImage::Format_Mono);
    img.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    img.setDotsPerMeterX(7992);
    img.setDotsPerMeterY(7992);
    img.fill(0);
    for (int x = 0; x < 10; ++x) {
        img.setPixel(x, 1, 1);
        img.setPixel(x, 2, x % 2 == 0 ? 1 : 0);
    }
    Bytes expected = header(1, 10, 3, 203, 1, 2, {0, 0, 0, 255, 255, 255});
    Bytes rle = {0xC2, 0x00,             // row 0: two zero bytes
                 0xC1, 0xFF, 0xC1, 0xC0, // row 1: 0xFF, then 0xC0 (two pixels, padding bits 0)
                 0xAA, 0x80};            // row 2: 1010 1010, 10 00 0000 (below 0xC0: as they are)
    expected.insert(expected.end(), rle.begin(), rle.end());
    EXPECT_EQ(pcx_bytes(PcxWriter::encode(img)), expected);
}

TEST(PcxWriter, ColourAndIndexedImages) {
    QImage rgb(1, 1, QImage::Format_RGB32);
    rgb.setDotsPerMeterX(3780);
    rgb.setDotsPerMeterY(3780);
    rgb.setPixel(0, 0, qRgb(0x11, 0xC8, 0x33));
    Bytes expected = header(8, 1, 1, 96, 3, 2, {});
    // Each plane is padded to two bytes: red, green (0xC8 needs a count), blue.
    Bytes rle = {0x11, 0x00, 0xC1, 0xC8, 0x00, 0x33, 0x00};
    expected.insert(expected.end(), rle.begin(), rle.end());
    EXPECT_EQ(pcx_bytes(PcxWriter::encode(rgb)), expected);

    QImage indexed(2, 1, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(10, 20, 30), qRgb(40, 50, 60)});
    indexed.setPixel(0, 0, 1);
    indexed.setPixel(1, 0, 0);
    Bytes pcx = pcx_bytes(PcxWriter::encode(indexed));
    ASSERT_EQ(pcx.size(), 128u + 2 + 1 + 768);
    EXPECT_EQ(pcx[3], 8);
    EXPECT_EQ(pcx[65], 1);
    EXPECT_EQ(Bytes(pcx.begin() + 128, pcx.begin() + 130), (Bytes{0x01, 0x00}));
    EXPECT_EQ(pcx[130], 0x0C);
    EXPECT_EQ(Bytes(pcx.begin() + 131, pcx.begin() + 137), (Bytes{10, 20, 30, 40, 50, 60}));
    EXPECT_TRUE(PcxWriter::encode(QImage()).empty());
}
