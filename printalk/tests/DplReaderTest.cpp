// The test DPL reader itself: samples of the programmer's manual are read, faults are reported.
#include <gtest/gtest.h>

#include "platform/image/PcxWriter.h"
#include "tests/common/DplReader.h"

namespace {

TEST(DplReader, ReadsTheManualsSampleFormat) {
    // A record starts with 15 fixed characters. 121100000050005 splits into rotation 1, font 2,
    // multipliers 1 and 1, 000, row 0005 and column 0005, and the data follows. In the bar code
    // record the three-character part is 040, the height that the test reads as eee.
    const std::string s = "\x02L\r\nD11\r\n121100000050005Home Position\r\n191100602000200ROTATION 1\r\n"
                          "1A3104003000260123456\r\n1X1100000000000B400400003003\r\n1X1100002000000L400003\r\n"
                          "Q0001\r\nE\r\n";
    dpltest::Stream st = dpltest::read(s);
    EXPECT_TRUE(st.ok()) << st.error_text();
    ASSERT_EQ(st.labels.size(), 1u);
    const auto& r = st.labels[0].records;
    // Two texts, one bar code and two graphics. The D11, Q and E lines are commands and add no
    // record.
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[0].kind, dpltest::RecordKind::Text);
    EXPECT_EQ(r[0].row, 5);
    EXPECT_EQ(r[0].column, 5);
    EXPECT_EQ(r[0].data, "Home Position");
    EXPECT_EQ(r[2].kind, dpltest::RecordKind::Barcode);
    EXPECT_EQ(r[2].field_id, "A");
    EXPECT_EQ(r[2].eee, "040");
    EXPECT_EQ(r[2].data, "123456");
    EXPECT_EQ(r[3].kind, dpltest::RecordKind::Graphic);
}

TEST(DplReader, KeepsStoredFormatsAndImagesAcrossJobs) {
    QImage mono(16, 8, QImage::Format_Mono);
    mono.fill(1);
    const std::string pcx = platform::PcxWriter::encode(mono);
    dpltest::Stream st;
    // The first job downloads an image and stores a format with one box under the name fmt0. It
    // ends with X instead of E, so it adds no label to the stream.
    dpltest::read_more(st, "\x02ICPimg1\r" + pcx +
                               "\r\n\x02L\r\nD11\r\nA2\r\n1X1100000100010B010010001001\r\n"
                               "sCfmt0\r\nX\r\n");
    // The same stream is read on, so rfmt0 and img1 find what the first job left behind. After the
    // label is ended, the xC commands delete the image and the format by name.
    dpltest::read_more(st, "\x02L\r\nD11\r\nrfmt0\r\nA2\r\n1Y1100000000000img1\r\nQ0002\r\nE\r\n\x02xCGimg1\r\n"
                           "\x02zC\r\n\x02xCLfmt0\r\n");
    EXPECT_TRUE(st.ok()) << st.error_text();
    ASSERT_EQ(st.labels.size(), 1u);
    EXPECT_EQ(st.labels[0].quantity, 2);
    ASSERT_EQ(st.labels[0].records.size(), 2u); // the recalled box, then the image
    EXPECT_EQ(st.labels[0].records[1].kind, dpltest::RecordKind::Image);
    // downloaded keeps the names as a history, so img1 is still there although images is empty
    // after the delete.
    EXPECT_EQ(st.downloaded, (std::vector<std::string>{"img1"}));
    EXPECT_TRUE(st.images.empty());
    EXPECT_TRUE(st.formats.empty());
}

TEST(DplReader, ReportsWhatTheManualDoesNotAllow) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Each case starts from an empty stream, which is why fmt9, nope and fmt0 are unknown names.
    // The bad box has 11 digits where the valid one above has 12, four fields of three. The EAN-13
    // with the wrong check digit ends in 0: for 400638133393 the weighted sum is 20 + 3 * 23 = 89,
    // so the right digit is 1.
    const Case cases[] = {
        {"LF missing", "\x02L\rD11\r\nE\r\n"},
        {"rotation 5", "\x02L\r\n521100000050005X\r\nE\r\n"},
        {"row not digits", "\x02L\r\n1211000000A0005X\r\nE\r\n"},
        {"EAN-13 of 11 digits", "\x02L\r\n1F3104003000260"
                                "12345678901\r\nE\r\n"},
        {"EAN-13 wrong check digit", "\x02L\r\n1F3104003000260"
                                     "4006381333930\r\nE\r\n"},
        {"Code 39 lower case", "\x02L\r\n1a3104003000260abc\r\nE\r\n"},
        {"negative column", "\x02L\r\n1911A120100-007left\r\nE\r\n"},
        {"linear of height 0", "\x02L\r\n1a3100003000260ABC\r\nE\r\n"},
        {"recall of nothing", "\x02L\r\nrfmt9\r\nE\r\n"},
        {"image never downloaded", "\x02L\r\n1Y1100000000000nope\r\nE\r\n"},
        {"unended format", "\x02L\r\nD11\r\n"},
        {"PDF417 without its header", "\x02L\r\n1z0000000150100PDF417\r\nE\r\n"},
        {"Data Matrix of odd size", "\x02L\r\n1W1c44000010001002000015015DATA\r\nE\r\n"},
        {"bad box", "\x02L\r\n1X1100000000000B40040000300\r\nE\r\n"},
        {"truncated PCX", "\x02ICPimg\r\n\x0a\x05\x01\x01\r\n"},
        {"delete of nothing", "\x02xCLfmt0\r\n"},
    };
    // Only the verdict is compared, not which fault was found. Keep a new case to a single fault,
    // or it can pass for another reason.
    for (const Case& c : cases) EXPECT_FALSE(dpltest::read(c.bytes).ok()) << c.what;
    // Positions outside the label.
    dpltest::Stream st = dpltest::read("\x02L\r\n121100005000005X\r\nE\r\n", {400, 200});
    EXPECT_FALSE(st.ok());
    EXPECT_TRUE(dpltest::read("\x02L\r\n121100001500005X\r\nE\r\n", {400, 200}).ok());
}

TEST(DplReader, BarcodeDataRules) {
    // An empty result means the data is accepted; otherwise it is the complaint. EAN-13 may come
    // as 12 digits, or as 13 with a matching check digit.
    EXPECT_EQ(dpltest::check_barcode_data("f", "400638133393"), "");
    EXPECT_EQ(dpltest::check_barcode_data("f", "4006381333931"), "");
    EXPECT_EQ(dpltest::check_barcode_data("c", "123456"), "");
    EXPECT_EQ(dpltest::check_barcode_data("i", "A123B"), "");
    EXPECT_NE(dpltest::check_barcode_data("i", "a123b"), ""); // start and stop are upper case
    // Codabar data needs its start and stop letters, and these digits have none.
    EXPECT_NE(dpltest::check_barcode_data("i", "123"), "");
    EXPECT_NE(dpltest::check_barcode_data("o", "<0>"), "");
    EXPECT_NE(dpltest::check_barcode_data("o", ""), "");
    EXPECT_EQ(dpltest::check_barcode_data("z", "F2000602ABC"), "");
    EXPECT_EQ(dpltest::check_barcode_data("W1c", "2000016016hello"), "");
    EXPECT_EQ(dpltest::check_barcode_data("m", "12"), "");
    EXPECT_NE(dpltest::check_barcode_data("n", "1234"), "");
    EXPECT_NE(dpltest::check_barcode_data("W1D", "x"), ""); // QR goes as a bitmap
}

} // namespace
