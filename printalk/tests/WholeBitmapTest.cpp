// Images for what the printer cannot draw: the whole-label picture and each label's bitmap.
#include <gtest/gtest.h>

#include "platform/image/BmpWriter.h"
#include "printalk/CFormat.h"
#include "printalk/CWholeBitmap.h"
#include "printalk/tests/PrintalkTestSupport.h"

namespace {

using namespace pttest;
using printalk::CWholeBitmap;

// The pixels of a 1-bit PCX image (true = black).
std::vector<std::vector<bool>> pcx_pixels(const std::string& pcx) {
    // PCX numbers are two bytes, low byte first. The casts to unsigned char stop a byte of 0x80 or
    // more from becoming negative and spoiling the high half.
    auto u16 = [&](std::size_t at) {
        return static_cast<int>(static_cast<unsigned char>(pcx[at]) | static_cast<unsigned char>(pcx[at + 1]) << 8);
    };
    // The header holds the first and last pixel of each axis, both inclusive, hence the + 1: 0 to
    // 39 is 40 pixels. The bytes per line are read and not computed, as a line may be padded.
    const int w = u16(8) - u16(4) + 1, h = u16(10) - u16(6) + 1, bpl = u16(66);
    std::string raw;
    // The pixels start after the 128-byte header. The loop ends once all lines are unpacked,
    // because callers pass the rest of the stream and the printer commands after the image must
    // not be taken for pixels.
    for (std::size_t at = 128; raw.size() < static_cast<std::size_t>(bpl * h) && at < pcx.size();) {
        unsigned char c = static_cast<unsigned char>(pcx[at++]);
        // A byte with both top bits set is a run: its low six bits count how often the next byte
        // repeats, so C5 00 is five zero bytes.
        if ((c & 0xC0) == 0xC0) raw.append(c & 0x3F, pcx[at++]);
        else raw.push_back(static_cast<char>(c));
    }
    std::vector<std::vector<bool>> px(h, std::vector<bool>(w));
    // The leftmost pixel is the top bit of its byte, and a clear bit is black. Pixel 10 of a line
    // is bit 0x20 of its second byte.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) px[y][x] = !(static_cast<unsigned char>(raw[y * bpl + x / 8]) & (0x80 >> (x % 8)));
    return px;
}

TEST(WholeBitmap, ImageNamesFromProcessAndThread) {
    // The name is the process number followed by the thread number. The flag raises the process
    // number by one, 1234 to 1235, and a long process number keeps its last six digits only,
    // 123456789 giving 456789.
    EXPECT_EQ(CWholeBitmap::image_name_for(1234, 5678, false), "12345678");
    EXPECT_EQ(CWholeBitmap::image_name_for(1234, 5678, true), "12355678");
    EXPECT_EQ(CWholeBitmap::image_name_for(123456789, 1234567890, false), "4567891234567890");
}

TEST(WholeBitmap, TheLabelsPictureIsDownloadedPlacedInTheFormatAndDeletedAtTheEnd) {
    QImage picture(40, 20, QImage::Format_Mono);
    picture.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    // Index 1 is white in the table above, so the picture starts blank. The black block covers
    // columns 3 to 9 and rows 2 to 5, off centre both ways, so a mirrored or shifted image fails
    // the pixel check.
    picture.fill(1);
    for (int y = 2; y < 6; ++y)
        for (int x = 3; x < 10; ++x) picture.setPixel(x, y, 0);
    JobRun job;
    CommandXml xml("101", "50", "203", "2");
    xml.whole_bitmap(platform::BmpWriter::encode(picture));
    ASSERT_EQ(job.run(xml), printalk::kJobDone);
    dpltest::Stream st = job.read(label_size(101, 50));
    ASSERT_TRUE(st.ok()) << st.error_text();
    // The downloads count what was sent during the job, while the images below are what the
    // printer still holds at its end.
    ASSERT_EQ(st.downloaded.size(), 1u);
    EXPECT_TRUE(st.images.empty()); // deleted with packing at the end
    EXPECT_EQ(st.packed, (std::vector<std::string>{"C"}));
    ASSERT_EQ(st.labels.size(), 1u);
    EXPECT_EQ(st.labels[0].quantity, 2);
    ASSERT_EQ(st.labels[0].records.size(), 1u);
    EXPECT_EQ(st.labels[0].records[0].kind, dpltest::RecordKind::Image);
    EXPECT_EQ(st.labels[0].records[0].row, 0);
    EXPECT_EQ(st.labels[0].records[0].column, 0);
    // The image as sent: the same pixels, one bit deep.
    const std::string stream = job.stream();
    // The image follows the carriage return that ends its download command, so the search for that
    // return starts at the command and not at the start of the stream.
    const std::size_t at = stream.find("\x02ICP");
    ASSERT_NE(at, std::string::npos);
    const std::size_t data = stream.find('\r', at) + 1;
    auto px = pcx_pixels(stream.substr(data));
    ASSERT_EQ(px.size(), 20u);
    ASSERT_EQ(px[0].size(), 40u);
    EXPECT_EQ(stream[data + 3], 1); // bits per pixel
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) EXPECT_EQ(px[y][x], y >= 2 && y < 6 && x >= 3 && x < 10) << x << "," << y;
}

TEST(WholeBitmap, ContentThatIsNoPictureIsNeitherDownloadedNorPlaced) {
    JobRun job;
    CommandXml xml;
    xml.whole_bitmap("");
    // Gives the label something else to print, so its single record shows that the label still
    // goes out without the picture.
    xml.add_rectangle("0010", "0010", "001", "050", "050");
    ASSERT_EQ(job.run(xml), printalk::kJobDone);
    dpltest::Stream st = job.read(label_size(101, 50));
    ASSERT_TRUE(st.ok()) << st.error_text();
    EXPECT_TRUE(st.downloaded.empty());
    ASSERT_EQ(st.labels.size(), 1u);
    EXPECT_EQ(st.labels[0].records.size(), 1u);
}

TEST(WholeBitmap, AQuarterTurnMovesTheTopLeftCornerToTheTopRight) {
    // Unequal sides show that width and height are swapped, and the two black corners tell a turn
    // from a mirror image.
    QImage src(3, 2, QImage::Format_Mono);
    src.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    src.fill(1);
    src.setPixel(0, 0, 0);
    src.setPixel(2, 1, 0);
    QImage dst = printalk::CFormat::rotate_quarter(src);
    ASSERT_EQ(dst.width(), 2);
    ASSERT_EQ(dst.height(), 3);
    // The 1 is the source's height less one. The source's corner (2, 1) lands at (0, 2), and (0,
    // 0) at (1, 0).
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 2; ++i) EXPECT_EQ(dst.pixelIndex(i, j), src.pixelIndex(j, 1 - i)) << i << "," << j;
    EXPECT_EQ(dst.pixelIndex(1, 0), 0); // the source's top-left corner
}

// A text the printer cannot render goes as the label's own image, turned for direction 2.
TEST(WholeBitmap, ALabelBitmapHasTheLabelsSizeAndIsTurnedForDirectionTwo) {
    for (const char* direction : {"1", "2"}) {
        JobRun job;
        CommandXml xml("100", "50", "203", "1", "1", "English", direction);
        TextSpec t;
        // The underline is what the printer cannot render here, so the text is drawn into the
        // label's image.
        t.underline = "1";
        t.centre_row = "0100";
        t.centre_column = "0150";
        t.sources = {screen("ABC")};
        xml.add_text(t);
        ASSERT_EQ(job.run(xml), printalk::kJobDone);
        dpltest::Stream st = job.read(label_size(100, 50));
        ASSERT_TRUE(st.ok()) << st.error_text();
        ASSERT_EQ(st.downloaded.size(), 1u) << direction;
        ASSERT_EQ(st.labels.size(), 1u);
        // The text is in the image only: no text record.
        EXPECT_TRUE(dpltest::record_data(st.labels[0], dpltest::RecordKind::Text).empty());
        const std::string stream = job.stream();
        const std::size_t data = stream.find('\r', stream.find("\x02ICP")) + 1;
        auto px = pcx_pixels(stream.substr(data));
        const bool turned = std::string(direction) == "2";
        // 100 mm at 203 dpi is 799.2 dots and 50 mm is 399.6, both cut to whole dots. The number
        // of rows is the height, so the turned image has 799 rows of 399 pixels.
        EXPECT_EQ(px.size(), turned ? 799u : 399u);
        EXPECT_EQ(px[0].size(), turned ? 399u : 799u);
        int black = 0;
        for (const auto& row : px)
            for (bool b : row) black += b;
        // A blank image of the right size would pass the checks above.
        EXPECT_GT(black, 20) << "the text was drawn";
    }
}

} // namespace
