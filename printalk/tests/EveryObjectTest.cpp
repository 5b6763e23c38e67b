// A label with every kind of object and all 24 symbologies, printed through Printalk to the test
// run's CUPS server: every record is valid DPL, every barcode the printer prints itself carries the
// data the label shows, and every barcode sent in the label's image reads back (ZXing, or zint's
// bars for MSI, Telepen and the postal codes).
#include <gtest/gtest.h>

#include <cmath>

#include "platform/image/BmpWriter.h"
#include "platform/printing/CupsPrinterBackend.h"
#include "platform/text/Text.h"
#include "printalk/tests/PrintalkTestSupport.h"
#include "tests/common/CupsServer.h"
#include "tests/common/GlyphcastTestSupport.h"
#include "tests/common/LiveTest.h"

namespace {

using namespace pttest;
using ZXing::BarcodeFormat;

// The height leaves room for twelve rows of 0.75 inch, the last starting 8.55 inches down, and for
// the MaxiCode below them at 9.4 inches, on a label of about 11.02 inches.
constexpr int kDpi = 203, kWidthMm = 101, kHeightMm = 280;
const double kHeightIn = kHeightMm / 25.4;

// Slot n of the two columns: the symbol's top 0.30 + 0.75 n / 2 inch below the label's top.
struct Slot {
    // The hundredths of an inch go into the commands, where rows count up from the label's bottom.
    // The dots are for the printed image, where they count down from the top.
    int column_hundredths, row_hundredths, top_dots, left_dots;
};
// For n = 2 and a height of 25, the top is at 0.30 + 0.75 = 1.05 inch, since n / 2 is a
// whole-number division. The row is round(997.36) - 25 = 972. top_dots is worked out back from
// that rounded row, 203 * (11.0236 - 9.72 - 0.25) = 213, so that it follows the row in the command
// and not the unrounded top.
Slot slot(int n, int height_hundredths = 25) {
    const double top_in = 0.30 + 0.75 * (n / 2);
    const int column = n % 2 == 0 ? 20 : 210;
    const int row = static_cast<int>(std::lround((kHeightIn - top_in) * 100)) - height_hundredths;
    return {column, row, static_cast<int>(std::trunc(kDpi * (kHeightIn - row / 100.0 - height_hundredths / 100.0))),
            column * kDpi / 100};
}

// Fills up to four digits, the width used for positions in the commands: 972 becomes 0972.
std::string four(int v) { return platform::text::format("%.4d", v); }

struct Symbol {
    std::string sub_type, type, special, data;
    // Decides how the symbol is checked: a native one by its printer record, the others by their
    // pixels in the label's image.
    bool native;
    std::string record_data; // native: the record's data
    BarcodeFormat format;    // bitmap: what ZXing reads, or None for zint's bars
    std::string read_back;   // what ZXing reads
    int zint = 0;            // zint symbology for the bars
    // These go into the command as they stand. A height of 000 marks a two-dimensional symbol,
    // which has no bar height to add to its row.
    std::string narrow = "2", wide = "5", height = "025";
    std::string position = "UNDER_BARCODE";
};

std::vector<Symbol> symbols() {
    // The order matters. An add-on must come right after its main symbol, because <main> is
    // replaced by the name of the symbol before it, and the expected records are listed in table
    // order. Some texts gain a check character: CODE39 sums to 12 + 24 + 13 + 14 + 3 + 9 = 75,
    // which leaves 32 modulo 43, the letter W. For 1234567 the check digit is 0, which also gives
    // interleaved 2 of 5 the even number of digits it needs.
    return {
        {"CODE128", "e", "AUTOSET", "ZM-128 ok", true, "BZM-128 ok", BarcodeFormat::None, ""},
        {"CODE39", "a", "SS11C", "CODE39", true, "CODE39W", BarcodeFormat::None, ""},
        {"CODE39ALLASCII", "a", "**11C", "AB12", false, "", BarcodeFormat::Code39, "AB12O"},
        {"CODE93", "o", "", "CODE 93", true, "CODE 93", BarcodeFormat::None, ""},
        {"CODABAR", "i", "ab1", "1234", true, "A1234B", BarcodeFormat::None, ""},
        {"I2OF5", "j", "10BORDERSTYLE_BSUPANDDOWN0404", "1234567", false, "", BarcodeFormat::ITF, "12345670"},
        {"MSIPLESSEY", "k", "01", "80523", false, "", BarcodeFormat::None, "", 47},
        {"TELEPEN", "t", "_z110CHARACTOR", "Glyph", false, "", BarcodeFormat::None, "", 32},
        {"EAN13", "f", "BIT2", "59012341234512", true, "590123412345", BarcodeFormat::None, ""},
        {"EANUPC2DIGIT", "m", "<main>", "59012341234512", true, "12", BarcodeFormat::None, ""},
        {"EAN8", "g", "BIT5", "123456712345", true, "1234567", BarcodeFormat::None, ""},
        {"EANUPC5DIGIT", "n", "<main>", "123456712345", true, "12345", BarcodeFormat::None, ""},
        {"UPCA", "b", "", "03600029145", true, "03600029145", BarcodeFormat::None, ""},
        {"UPCE", "c", "0BIT6UCC", "123456", true, "123456", BarcodeFormat::None, ""},
        {"PDF417", "z", "F2000004", "PDF417 ok", true, "F2000404PDF417 ok", BarcodeFormat::None, "", 0, "2", "2",
         "010"},
        {"DataMatrix", "W1c", "2000AUTORE", "ZM DM", false, "", BarcodeFormat::DataMatrix, "ZM DM", 0, "3", "3", "000"},
        {"QrCode", "W1D", "2M0A", "Zelmark QR", false, "", BarcodeFormat::QRCode, "Zelmark QR", 0, "3", "3", "000"},
        {"MicroQr", "MicroQrcode", "2L0A", "12345", false, "", BarcodeFormat::MicroQRCode, "12345", 0, "3", "3", "000"},
        {"POSTNET", "", "00", "12345", false, "", BarcodeFormat::None, "", 40, "2", "5", "025", "OVER_BARCODE"},
        {"RM4SCC", "", "00", "SN34RD1A", false, "", BarcodeFormat::None, "", 70, "2", "5", "025", "OVER_BARCODE"},
        {"KIX4SCC", "", "00", "1231FZ13XHS", false, "", BarcodeFormat::None, "", 90, "2", "5", "025", "OVER_BARCODE"},
        {"JP4SCC", "", "00", "15400233-16-4-205", false, "", BarcodeFormat::None, "", 76, "2", "5", "025",
         "OVER_BARCODE"},
        {"AP4SCC", "", "00STANDUSER", "96184209", false, "", BarcodeFormat::None, "", 63, "2", "5", "025",
         "OVER_BARCODE"},
        {"MaxiCode", "u", "4", "Zelmark MaxiCode", false, "", BarcodeFormat::MaxiCode, "Zelmark MaxiCode\x04", 0, "2",
         "2", "000"},
    };
}

// The pixels of a one-bit PCX image.
QImage pcx_image(const std::string& pcx) {
    // Header numbers are stored low byte first. The casts keep bytes above 7F from turning
    // negative.
    auto u16 = [&](std::size_t at) {
        return static_cast<int>(static_cast<unsigned char>(pcx[at]) | static_cast<unsigned char>(pcx[at + 1]) << 8);
    };
    // The header stores the first and last pixel on each axis, both inclusive, hence the + 1.
    const int w = u16(8) - u16(4) + 1, h = u16(10) - u16(6) + 1, bpl = u16(66);
    std::string raw;
    // Pixel data starts after the 128-byte header. The loop ends once all rows are filled, so
    // bytes behind them are not decoded.
    for (std::size_t at = 128; raw.size() < static_cast<std::size_t>(bpl * h) && at < pcx.size();) {
        unsigned char c = static_cast<unsigned char>(pcx[at++]);
        // A byte with both top bits set is a run: its low six bits are the count and the next byte
        // is the value, so C3 FF stands for three bytes FF. Other bytes stand for themselves.
        if ((c & 0xC0) == 0xC0) raw.append(c & 0x3F, pcx[at++]);
        else raw.push_back(static_cast<char>(c));
    }
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The leftmost pixel is the highest bit and a set bit is white. Pixel 10 of a row is
            // in byte 1 under the mask 0x20. Rows advance by bpl and not by the width, since a row
            // can be padded.
            const bool white = static_cast<unsigned char>(raw[y * bpl + x / 8]) & (0x80 >> (x % 8));
            image.setPixel(x, y, white ? 0xFFFFFFFF : 0xFF000000);
        }
    return image;
}

// Turns zint's rows into one letter a bar, the same letters as drawn_postal() uses, so that the
// two strings can be compared. Bar widths and gaps drop out.
std::string zint_postal(int symbology, const std::string& data) {
    const std::vector<std::string> rows = glyphtest::zint_rows(symbology, data);
    std::string bars;
    // Two rows mean tall and short bars, as in POSTNET. The lower row has all the bars, and the
    // upper row tells b (tall) from s (short).
    if (rows.size() == 2) {
        for (std::size_t x = 0; x < rows[1].size(); ++x)
            if (rows[1][x] == '1') bars += x < rows[0].size() && rows[0][x] == '1' ? 'b' : 's';
        return bars;
    }
    // This text can never equal a string of bar letters, so the comparison fails and shows the
    // reason.
    if (rows.size() != 3) return "zint: unexpected dump";
    for (std::size_t x = 0; x < rows[1].size(); ++x) {
        if (rows[1][x] != '1') continue;
        // Four-state bars share the middle row. What lies above and below it makes c for both, a
        // for the upper part, d for the lower part and t for neither.
        const bool up = x < rows[0].size() && rows[0][x] == '1', down = x < rows[2].size() && rows[2][x] == '1';
        bars += up && down ? 'c' : up ? 'a' : down ? 'd' : 't';
    }
    return bars;
}

bool dark(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 128; }

// Reads the bars from the image as letters. box must fit the bars tightly, because a bar counts as
// reaching up or down only if it is dark in the first or last row of the box.
std::string drawn_postal(const QImage& image, platform::CRect box, bool postnet) {
    std::string bars;
    // This row has to cross every bar. POSTNET bars stand on a common base line, so it is the
    // bottom row; four-state bars share their middle.
    const int band = postnet ? box.bottom - 1 : (box.top + box.bottom) / 2;
    // At a bar's first dark column its letter is added, then the inner loop skips the rest of the
    // bar, so a bar several dots wide counts once.
    for (int x = box.left; x < box.right; ++x) {
        if (!dark(image, x, band)) continue;
        const bool up = dark(image, x, box.top), down = dark(image, x, box.bottom - 1);
        if (postnet) bars += up ? 'b' : 's';
        else bars += up && down ? 'c' : up ? 'a' : down ? 'd' : 't';
        while (x < box.right && dark(image, x, band)) ++x;
    }
    return bars;
}

// The tightest box around the dark pixels of an area, with right and bottom one past the last
// pixel. The area is first cut to the image, as pixels outside cannot be read.
platform::CRect dark_box(const QImage& image, platform::CRect area) {
    platform::CRect box(INT32_MAX, INT32_MAX, -1, -1);
    for (int y = std::max(0, area.top); y < std::min(image.height(), area.bottom); ++y)
        for (int x = std::max(0, area.left); x < std::min(image.width(), area.right); ++x)
            if (dark(image, x, y)) {
                box.left = std::min(box.left, x), box.right = std::max(box.right, x + 1);
                box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y + 1);
            }
    // A right edge still at -1 means that no dark pixel was found, and the caller gets an empty
    // box to test for.
    return box.right < 0 ? platform::CRect() : box;
}

TEST(EveryObject, PrintedThroughCupsEveryRecordIsValidAndEveryBarcodeReadsBack) {
    printtest::CupsServer server;
    // CUPS being unable to run here is kept apart from an error of the started server, which fails
    // the test in the next check.
    if (!server.unavailable().empty()) ZM_LIVE_UNAVAILABLE("CUPS cannot run here: " + server.unavailable());
    ASSERT_EQ(server.error(), "");
    printtest::CapturePrinter printer;
    ASSERT_TRUE(server.add_queue("ZmEvery", printer.uri()));
    testsupport::RecordingMessages messages;

    CommandXml xml(std::to_string(kWidthMm), std::to_string(kHeightMm), std::to_string(kDpi));
    QImage picture(64, 32, QImage::Format_Mono);
    // Index 1 is made white, so fill(1) gives a white picture that puts no dark dots among the
    // bars examined later.
    picture.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    picture.fill(1);
    xml.whole_bitmap(platform::BmpWriter::encode(picture));
    xml.add_line({"0010", "0010", "0010", "0012", "0030", "0010", "0030", "0012"});
    xml.add_rectangle("0850", "0300", "002", "050", "030");
    xml.add_ellipse("0860", "0350", "0010");
    TextSpec text;
    text.row = text.centre_row = "0880";
    text.column = "0020";
    text.sources = {screen("EVERY OBJECT")};
    xml.add_text(text);
    // Same words as the first text but underlined, to send one text down another path; the
    // expected text records below depend on this.
    TextSpec underlined = text;
    underlined.name = "Underlined";
    underlined.underline = "1";
    underlined.centre_row = "0885";
    underlined.centre_column = "0300";
    xml.add_text(underlined);

    const std::vector<Symbol> all = symbols();
    // Filled in step with the table, so places[i] later tells where symbol i is in the image.
    std::vector<Slot> places;
    std::string previous_name;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Symbol& s = all[i];
        // Two-dimensional symbols hang from their anchor: no bar height.
        const int height = s.height == "000" ? 0 : std::stoi(s.height);
        // The MaxiCode is too large for a slot and gets a row of its own; the row and top given
        // here are replaced just below. Its row becomes round((11.0236 - 9.4) * 100) = 162 and its
        // top 203 * (11.0236 - 1.62) = 1908 dots. The left edge of 40 is 20 * 203 / 100.
        Slot place = s.sub_type == "MaxiCode" ? Slot{20, 80, 0, 40} : slot(static_cast<int>(i), height);
        if (s.sub_type == "MaxiCode") {
            place.row_hundredths = static_cast<int>(std::lround((kHeightIn - 9.4) * 100));
            place.top_dots = static_cast<int>(std::trunc(kDpi * (kHeightIn - place.row_hundredths / 100.0)));
        }
        places.push_back(place);
        BarcodeSpec b;
        b.name = "Barcode " + std::to_string(i);
        b.sub_type = s.sub_type;
        b.type = s.type;
        b.special = s.special == "<main>" ? base64(previous_name) : s.special;
        b.narrow = s.narrow;
        b.wide = s.wide;
        b.height = s.height;
        b.row = four(place.row_hundredths);
        b.column = four(place.column_hundredths);
        b.readable = true;
        b.position = s.position;
        b.align = "LEFT";
        b.font_name = "DejaVu Sans";
        b.sources = {screen(s.data)};
        if (s.sub_type == "CODE39") {
            // The readable line as a text of its own.
            TextSpec font;
            // Rows count from the bottom, so 15 hundredths less puts the line below the bars.
            font.row = four(place.row_hundredths - 15);
            font.column = b.column;
            font.sources = b.sources;
            xml.add_barcode(b, &font);
        } else {
            xml.add_barcode(b);
        }
        // Set last, after the name before it has been used for an add-on's link.
        previous_name = b.name;
    }

    platform::CupsPrinterBackend cups;
    JobRun job;
    // Must be the queue name that was added to the server above.
    job.use_queue("ZmEvery");
    // Declared after cups, so it is destroyed first and the backend is still alive when the scope
    // ends.
    platform::ScopedPrinterBackend use(&cups);
    ASSERT_EQ(job.run(xml), printalk::kJobDone);
    // The data reaches the printer through the server and may arrive after run() has returned, so
    // the jobs are read only after this wait.
    ASSERT_TRUE(printer.wait_jobs(1, 60));
    const std::vector<std::string> jobs = printer.jobs();
    dpltest::Stream st;
    // All jobs go into one stream, because an image downloaded in one of them may be used by a
    // later one. The label size lets the reader report positions outside the label.
    for (const std::string& j : jobs) dpltest::read_more(st, j, label_size(kWidthMm, kHeightMm));
    ASSERT_TRUE(st.ok()) << st.error_text();
    ASSERT_EQ(st.labels.size(), 1u);
    // An error box shown during the run fails the test even if the printed data turned out right.
    for (const auto& m : messages.messages) ADD_FAILURE() << m.caption << ": " << m.text;

    // The native barcodes' records, in the label's order.
    std::vector<std::string> expected_records;
    for (const Symbol& s : all)
        if (s.native) expected_records.push_back(s.record_data);
    EXPECT_EQ(dpltest::record_data(st.labels[0], dpltest::RecordKind::Barcode), expected_records);
    const auto texts = dpltest::record_data(st.labels[0], dpltest::RecordKind::Text);
    // Two texts say EVERY OBJECT but one record is expected, so the underlined one must not go out
    // as a text record. CODE39W is the separate readable line, check character included.
    EXPECT_EQ(texts, (std::vector<std::string>{"EVERY OBJECT", "CODE39W"}));
    EXPECT_EQ(dpltest::record_data(st.labels[0], dpltest::RecordKind::Graphic).size(), 3u);

    // The label's image: the second image downloaded (the first is the whole-label picture).
    ASSERT_EQ(st.all_downloads.size(), 2u);
    const QImage image = pcx_image(st.all_downloads[1].bytes);
    // If the variable is set, its value is the path to save the image under, for looking at a
    // failed symbol.
    if (const char* keep = std::getenv("ZELMARK_KEEP_LABEL_IMAGE")) image.save(keep);
    // Both sizes are cut to whole dots: 101 mm gives 807 and 280 mm gives 2237. With another size
    // the places worked out for the crops would not fit.
    ASSERT_EQ(image.width(), static_cast<int>(kWidthMm / 25.4 * kDpi));
    ASSERT_EQ(image.height(), static_cast<int>(kHeightMm / 25.4 * kDpi));
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Symbol& s = all[i];
        if (s.native) continue;
        const Slot& place = places[i];
        if (s.format != BarcodeFormat::None) {
            const int h = s.sub_type == "MaxiCode" ? 300 : 140;
            // Starts 8 dots early on both sides to keep a light margin around the symbol. The left
            // column's crop ends at 32 + 380 = 412, before the right column begins at 426, and 140
            // dots stay below the 152 between two rows, so no neighbour gets in.
            QImage crop = image.copy(place.left_dots - 8, place.top_dots - 8, 380, h);
            glyphtest::DecodeOptions options;
            options.code39_extended = s.sub_type == "CODE39ALLASCII";
            options.pure = s.sub_type == "MaxiCode";
            EXPECT_EQ(glyphtest::decode(crop, s.format, options), s.read_back) << s.sub_type;
        } else if (s.zint == 47 || s.zint == 32) {
            // A row through the middle of the bars, two dots a module.
            const QImage crop = image.copy(place.left_dots, 0, 380, image.height());
            EXPECT_EQ(glyphtest::bar_row(crop, 0, place.top_dots + 25, 2), glyphtest::zint_rows(s.zint, s.data).back())
                << s.sub_type;
        } else {
            // These symbols have their readable line over the bars, so the 90 dots from the top
            // down are meant to hold bars alone. Text inside the box would stretch it and spoil
            // the reading of bar heights.
            const platform::CRect box =
                dark_box(image, {place.left_dots, place.top_dots, place.left_dots + 380, place.top_dots + 90});
            ASSERT_FALSE(box.IsRectEmpty()) << s.sub_type;
            EXPECT_EQ(drawn_postal(image, box, s.zint == 40), zint_postal(s.zint, s.data)) << s.sub_type;
        }
    }
}

} // namespace
