/*
 * Checks the QR, Micro QR and Data Matrix encoders by their results. Symbols are drawn as images
 * and read back with ZXing, and the bytes read are compared with the input converted from UTF-8 to
 * CP936. QR symbols are also compared module by module with the ones libqrencode makes from the
 * same bytes, so a different choice of version, data split or mask shows even when the symbol
 * still decodes. CModuleMatrix is read by row, then column, while libqrencode's data is one flat
 * array indexed row * width + column, with the dark bit lowest. Refusals are checked by the empty
 * result and the error text left in the encoder.
 */
#include "platform/text/Text.h"
#include "zelmark/barcode/encoders/CDataMatrixEncoder.h"
#include "zelmark/barcode/encoders/CQRCodeEncoder.h"
#include "zelmark/barcode/encoders/QrMaskChoice.h"
#include "zelmark/barcode/encoders/QrencodeInternals.h"
#include "zelmark/barcode/encoders/SymbolBytes.h"

#include "SymbolRender.h"

#include <gtest/gtest.h>
#include <memory>
#include <qrencode.h>
#include <set>
#include <vector>

using zelmark::CDataMatrixEncoder;
using zelmark::CModuleMatrix;
using zelmark::CQRCodeEncoder;

namespace {

// A 7 x 7 finder pattern (dark ring, light ring, dark 3 x 3 core) with its top-left at (row, column).
bool finder_at(const CModuleMatrix& m, int row, int column) {
    // The caller must pass a corner with 7 rows and 7 columns left inside the matrix, as no bounds
    // are checked here.
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 7; ++c) {
            const bool ring = r == 0 || r == 6 || c == 0 || c == 6;
            // What is neither ring nor core has to be light: (3, 3) lies in the core and must be
            // 1, (1, 3) lies between the two and must be 0.
            const bool core = r >= 2 && r <= 4 && c >= 2 && c <= 4;
            if (m.at(row + r, column + c) != ((ring || core) ? 1 : 0)) return false;
        }
    return true;
}

} // namespace

// The three finders lie symmetrically about the main diagonal, so swapping rows and columns would
// pass finder_at. The decoder's mirrored flag is what catches that mistake.
TEST(QRCodeEncoder, EachLevelDecodesUprightWithItsLevel) {
    struct Case {
        int level;
        const char* name;
    } levels[] = {{CQRCodeEncoder::kLevelL, "L"},
                  {CQRCodeEncoder::kLevelM, "M"},
                  {CQRCodeEncoder::kLevelQ, "Q"},
                  {CQRCodeEncoder::kLevelH, "H"}};
    // NUL bytes are data.
    const std::string texts[] = {"01234567", "Hello, QR Code! 中文条码", std::string("a\0b\0\0c", 6)};
    // The third text is built with an explicit length of 6, since a plain C string would end at
    // its first NUL and leave just "a".
    for (const Case& c : levels)
        for (const std::string& text : texts) {
            CQRCodeEncoder enc;
            auto m = enc.GetQrcodeResult(text, c.level);
            ASSERT_TRUE(m) << c.name << ": " << enc.error_text();
            ASSERT_EQ(m->columns(), m->rows());
            const int n = m->columns();
            // The bottom right corner has no finder in a QR symbol, so a symbol turned by a
            // quarter or half turn fails here. With n = 21 the other two finders start at 14.
            EXPECT_TRUE(finder_at(*m, 0, 0) && finder_at(*m, 0, n - 7) && finder_at(*m, n - 7, 0)) << c.name;
            const testrender::Decoded d =
                testrender::decode(testrender::render_matrix(*m, 3, 1, 4), ZXing::BarcodeFormat::QRCode);
            ASSERT_TRUE(d.ok) << c.name << " " << text;
            EXPECT_EQ(d.bytes, platform::text::utf8_to_cp936(text)) << c.name;
            EXPECT_EQ(d.ec_level, c.name);
            EXPECT_FALSE(d.mirrored) << c.name;
        }
    // Higher levels need larger symbols for the same text.
    CQRCodeEncoder enc;
    // As 8-bit data, 60 characters fit version 4 at level L (up to 78 bytes, 33 modules) but need
    // version 7 at level H (up to 64 bytes, 45 modules).
    const std::string text(60, 'x');
    EXPECT_LT(enc.GetQrcodeResult(text, CQRCodeEncoder::kLevelL)->columns(),
              enc.GetQrcodeResult(text, CQRCodeEncoder::kLevelH)->columns());
}

// The symbols are libqrencode's own, mask included: every version's sizes, each level, numeric,
// alphanumeric, mixed and 8-bit data (with NUL bytes: all 8-bit), and every one of the 8 masks.
TEST(QRCodeEncoder, SymbolsAreLibqrencodesWholeChoice) {
    // This array and library_levels run in parallel: index l must name the same level in both, or
    // symbols of different levels would be compared.
    const int levels[] = {CQRCodeEncoder::kLevelL, CQRCodeEncoder::kLevelM, CQRCodeEncoder::kLevelQ,
                          CQRCodeEncoder::kLevelH};
    const QRecLevel library_levels[] = {QR_ECLEVEL_L, QR_ECLEVEL_M, QR_ECLEVEL_Q, QR_ECLEVEL_H};
    // Each alphabet's characters in UTF-8.
    const std::vector<std::string> alphabets[] = {
        {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"},
        {"0", "7", "A", "K", "Z", " ", "$", "%", "*", "+", "-", ".", "/", ":"},
        {"QR ", "Code", ", ", "0042", "ABC", "abc", "01234567", "XYZ-99", "x"},
        {"\x01", "~", "中", "条", std::string(1, '\0'), "a"}};
    // Lengths count alphabet entries, not bytes. An entry of the third alphabet averages about 3.8
    // bytes, so 2900 of them make some 11000 bytes, more than a QR symbol can hold. Such cases
    // test that both sides refuse.
    const int lengths[] = {1, 9, 17, 30, 55, 90, 140, 210, 320, 480, 700, 1000, 1400, 2000, 2900};
    unsigned seed = 12345;
    // A fixed seed gives the same texts in every run, so a failure can be repeated. The
    // multiplication wraps modulo 2^32, and the high half is used because the low bits of such a
    // generator repeat after short periods. From 12345 the first high half is 54236, so random(4)
    // gives 0. n must not be zero, and above 65536 the larger values would not be reached.
    auto random = [&seed](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    // Each level, alphabet and length; then many small symbols, where a mask's score decides
    // between close ones most often.
    struct Case {
        int level, alphabet, length;
    };
    std::vector<Case> cases;
    for (int l = 0; l < 4; ++l)
        for (int a = 0; a < 4; ++a)
            for (const int length : lengths) cases.push_back({l, a, length});
    // Inside braces the calls run from left to right, so the sequence doesn't depend on the
    // compiler. Lengths run from 1 to 120; a length of 0 would be refused as no data. With the 4 *
    // 4 * 15 = 240 cases above this makes 1740.
    for (int i = 0; i < 1500; ++i)
        cases.push_back({static_cast<int>(random(4)), static_cast<int>(random(4)), 1 + static_cast<int>(random(120))});
    // These two sets record what the random texts reached, so that the test fails if its data
    // stops covering the masks and sizes.
    std::set<int> masks;
    std::set<int> widths;
    for (const auto [l, a, length] : cases) {
        const std::vector<std::string>& alphabet = alphabets[a];
        std::string text;
        // Whole entries are appended, so a Chinese character is not cut inside its UTF-8 sequence.
        for (int i = 0; i < length; ++i) text += alphabet[random(alphabet.size())];
        const zelmark::encoders::SymbolBytes data = zelmark::encoders::symbol_bytes(text);
        const std::string& bytes = data.bytes;
        // The string functions of libqrencode stop at the first NUL, so bytes with a NUL go in
        // with their length, as one 8-bit segment.
        const bool nul = bytes.find('\0') != std::string::npos;
        QRcode* theirs = nullptr;
        if (data.eci != zelmark::encoders::kEciNone) {
            // The ECI designator, then the bytes as QRcode_encodeString splits them.
            QRinput* input = QRinput_new2(0, library_levels[l]);
            // The designator goes in first because it applies to the data that follows it.
            ASSERT_EQ(QRinput_appendECIheader(input, static_cast<unsigned>(data.eci)), 0);
            ASSERT_EQ(nul ? QRinput_append(input, QR_MODE_8, static_cast<int>(bytes.size()),
                                           reinterpret_cast<const unsigned char*>(bytes.data()))
                          : Split_splitStringToQRinput(bytes.c_str(), input, QR_MODE_8, 1),
                      0);
            theirs = QRcode_encodeInput(input);
            QRinput_free(input);
        } else {
            // Version 0 lets the library take the smallest version that fits. The final 1 keeps
            // lower case letters, which would otherwise be turned into capitals, and QR_MODE_8 as
            // the hint keeps byte pairs from being read as Shift JIS kanji.
            theirs = nul ? QRcode_encodeData(static_cast<int>(bytes.size()),
                                             reinterpret_cast<const unsigned char*>(bytes.data()), 0, library_levels[l])
                         : QRcode_encodeString(bytes.c_str(), 0, library_levels[l], QR_MODE_8, 1);
        }
        CQRCodeEncoder enc;
        const auto ours = enc.GetQrcodeResult(text, levels[l]);
        // A text too long for libqrencode must be refused by the encoder too, and the reverse.
        // When both refuse there is nothing left to compare.
        ASSERT_EQ(ours.has_value(), theirs != nullptr) << length << " " << enc.error_text();
        if (!theirs) continue;
        ASSERT_EQ(ours->columns(), theirs->width);
        const int n = theirs->width;
        widths.insert(n);
        bool same = true;
        // The higher bits of a libqrencode module tell what it belongs to, so the lowest bit alone
        // is compared. Collecting the result in one flag gives one failure for a symbol instead of
        // one for each module.
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) same = same && ours->at(y, x) == (theirs->data[y * n + x] & 1);
        EXPECT_TRUE(same) << "level " << l << " length " << length << " alphabet " << alphabet[0];
        // The mask from the format information's second copy.
        int format = 0;
        // Bits 0 to 7 run leftwards along row 8 from the right edge, bits 8 to 14 downwards along
        // column 8 to the bottom. For n = 21, bit 0 is at (8, 20), bit 7 at (8, 13), bit 8 at (14,
        // 8) and bit 14 at (20, 8). The fixed dark module at (13, 8) is not part of it.
        for (int i = 0; i < 8; ++i) format |= (theirs->data[8 * n + n - 1 - i] & 1) << i;
        for (int i = 8; i < 15; ++i) format |= (theirs->data[(n - 15 + i) * n + 8] & 1) << i;
        // The format value holds level and mask together, so it is compared with the eight values
        // of this case's level. A value matching none of them adds nothing to the set.
        for (int m = 0; m < 8; ++m)
            if (format == zelmark::qrmask::format_bits(levels[l], m)) masks.insert(m);
        QRcode_free(theirs);
    }
    EXPECT_EQ(masks.size(), 8u);
    // QR symbols come in 40 widths, from 21 to 177 in steps of 4; more than 30 of them must have
    // turned up.
    EXPECT_GT(widths.size(), 30u);
}

// The two functions libqrencode exports without declaring them, called as QrencodeInternals.h
// declares them, do what the encoder needs: the split that QRcode_encodeString makes, and the
// mask asked for (-1: libqrencode's own choice), on a library of a version the build accepts.
TEST(QRCodeEncoder, LibqrencodesUndeclaredFunctionsAsDeclared) {
    // The compiler cannot compare hand-written declarations with the library's real functions, so
    // the version of the library in use is checked before either is called.
    int major = 0, minor = 0, micro = 0;
    QRcode_APIVersion(&major, &minor, &micro);
    EXPECT_TRUE(zelmark::qrencode_internals::known_version(major, minor)) << QRcode_APIVersionString();
    const struct {
        QRecLevel library;
        int bits;
    } levels[] = {{QR_ECLEVEL_L, CQRCodeEncoder::kLevelL},
                  {QR_ECLEVEL_M, CQRCodeEncoder::kLevelM},
                  {QR_ECLEVEL_Q, CQRCodeEncoder::kLevelQ},
                  {QR_ECLEVEL_H, CQRCodeEncoder::kLevelH}};
    // The third text is converted first because these functions take bytes as they are. None of
    // the texts holds a NUL, as they are passed as C strings.
    const std::string texts[] = {"01234567", "QR MASK 42 of Zelmark", platform::text::utf8_to_cp936("Ab1~中文 0042")};
    // The format information's second copy.
    auto format_of = [](const QRcode& q) {
        const int n = q.width;
        int format = 0;
        for (int i = 0; i < 8; ++i) format |= (q.data[8 * n + n - 1 - i] & 1) << i;
        for (int i = 8; i < 15; ++i) format |= (q.data[(n - 15 + i) * n + 8] & 1) << i;
        return format;
    };
    for (const auto& level : levels)
        for (const std::string& text : texts) {
            // The owning pointers free the library's objects even when an ASSERT leaves the test
            // early.
            const std::unique_ptr<QRinput, void (*)(QRinput*)> input(QRinput_new2(0, level.library), QRinput_free);
            ASSERT_TRUE(input);
            ASSERT_EQ(Split_splitStringToQRinput(text.c_str(), input.get(), QR_MODE_8, 1), 0) << text;
            // One input serves this call and the eight below, so the test also relies on encoding
            // leaving the input usable.
            const std::unique_ptr<QRcode, void (*)(QRcode*)> own(QRcode_encodeMask(input.get(), -1), QRcode_free);
            const std::unique_ptr<QRcode, void (*)(QRcode*)> whole(
                QRcode_encodeString(text.c_str(), 0, level.library, QR_MODE_8, 1), QRcode_free);
            ASSERT_TRUE(own && whole) << text;
            ASSERT_EQ(own->width, whole->width) << text;
            for (int i = 0; i < own->width * own->width; ++i)
                ASSERT_EQ(own->data[i] & 1, whole->data[i] & 1) << text << " module " << i;
            for (int m = 0; m < 8; ++m) {
                const std::unique_ptr<QRcode, void (*)(QRcode*)> q(QRcode_encodeMask(input.get(), m), QRcode_free);
                ASSERT_TRUE(q) << text;
                // A mask flips modules without adding data, so the version must stay the same. The
                // format bits then show that the requested mask was used and that the level was
                // kept.
                EXPECT_EQ(q->width, whole->width) << text;
                EXPECT_EQ(format_of(*q), zelmark::qrmask::format_bits(level.bits, m)) << text << " mask " << m;
            }
        }
}

// One encoder goes through the whole sequence, so the checks also show that an error replaces the
// one before it and that a success clears the text.
TEST(QRCodeEncoder, Failures) {
    CQRCodeEncoder enc;
    EXPECT_FALSE(enc.GetQrcodeResult("", CQRCodeEncoder::kLevelM));
    EXPECT_EQ(enc.error_text(), "No data");
    EXPECT_FALSE(enc.GetMicroQrResult("", CQRCodeEncoder::kLevelL));
    EXPECT_EQ(enc.error_text(), "No data");
    EXPECT_FALSE(enc.GetQrcodeResult("abc", 4));
    EXPECT_FALSE(enc.error_text().empty());
    // The character is '~', which is outside the alphanumeric set and so takes 8 bits. Level H
    // holds at most 1273 such bytes, far fewer than 3000.
    EXPECT_FALSE(enc.GetQrcodeResult(std::string(3000, '\x7e'), CQRCodeEncoder::kLevelH));
    EXPECT_EQ(enc.error_text(), "The data is too long for the symbol");
    EXPECT_TRUE(enc.GetQrcodeResult("abc", CQRCodeEncoder::kLevelM));
    EXPECT_TRUE(enc.error_text().empty());
    // Micro QR has no level H, so even five digits, which fit the smallest version at level L, are
    // refused.
    EXPECT_FALSE(enc.GetMicroQrResult("12345", CQRCodeEncoder::kLevelH));
    EXPECT_FALSE(enc.GetMicroQrResult(std::string(40, 'x'), CQRCodeEncoder::kLevelL));
    EXPECT_EQ(enc.error_text(), "The data is too long for the symbol");
}

// No Micro QR version holds more than 35 digits, and digits take the fewest bits a byte: a longer
// text is refused as too long without being handed to libqrencode, which would take seconds and
// gigabytes over a megabyte of it.
TEST(QRCodeEncoder, MicroQrRefusesWhatNoVersionHolds) {
    const std::string megabyte(1 << 20, '1');
    // M4 at level L has 128 data bits, 9 of them taken by the header of a digit segment: 35 digits
    // need 117 more, 126 in all, but 36 need 120, 129 in all. Sixteen 'x' need 8 + 16 * 8 = 136
    // bits, so they are too long although they are fewer than 35 bytes. Failure messages print the
    // size, as the text itself may be a megabyte.
    for (const std::string& text :
         {std::string(36, '7'), std::string(16, 'x'), megabyte, std::string(1 << 20, 'Q') + "\u4e2d"}) {
        CQRCodeEncoder enc;
        EXPECT_FALSE(enc.GetMicroQrResult(text, CQRCodeEncoder::kLevelL)) << text.size();
        EXPECT_EQ(enc.error_text(), "The data is too long for the symbol") << text.size();
    }
}

TEST(QRCodeEncoder, MicroQrEachVersion) {
    struct Case {
        std::string text;
        int level;
        int size; // M1 11, M2 13, M3 15, M4 17 modules
    } cases[] = {
        {"12345", CQRCodeEncoder::kLevelL, 11},
        {"1234567890", CQRCodeEncoder::kLevelL, 13},
        {"ABC12", CQRCodeEncoder::kLevelM, 13},
        {"micro qr", CQRCodeEncoder::kLevelL, 15},
        {"012345678901234567", CQRCodeEncoder::kLevelM, 15},
        {"Micro QR, M4", CQRCodeEncoder::kLevelM, 17},
        {"MICRO Q", CQRCodeEncoder::kLevelQ, 17},
        {"中文", CQRCodeEncoder::kLevelL, 15},
        {std::string(35, '7'), CQRCodeEncoder::kLevelL, 17}, // the most any version holds
    };
    // The version is not passed in, so the expected size checks that the smallest fitting one is
    // chosen. Five digits just fill M1. "中文" is four bytes in CP936 but needs M3, because M1 and
    // M2 have no 8-bit mode, and level Q exists in M4 alone.
    for (const Case& c : cases) {
        CQRCodeEncoder enc;
        auto m = enc.GetMicroQrResult(c.text, c.level);
        ASSERT_TRUE(m) << c.text << ": " << enc.error_text();
        EXPECT_EQ(m->columns(), c.size) << c.text;
        EXPECT_TRUE(finder_at(*m, 0, 0)) << c.text;
        const testrender::Decoded d =
            testrender::decode(testrender::render_matrix(*m, 4, 1, 2), ZXing::BarcodeFormat::MicroQRCode);
        ASSERT_TRUE(d.ok) << c.text;
        EXPECT_EQ(d.bytes, platform::text::utf8_to_cp936(c.text)) << c.text;
        if (c.size > 11) { // M1 has error detection only
            EXPECT_EQ(d.ec_level, c.level == CQRCodeEncoder::kLevelL   ? "L"
                                  : c.level == CQRCodeEncoder::kLevelM ? "M"
                                                                       : "Q")
                << c.text;
        }
        // Micro QR has a single finder, in the corner that swapping rows and columns leaves in
        // place, so this flag is what shows such a swap.
        EXPECT_FALSE(d.mirrored) << c.text;
    }
}

// Sizes are given as columns, then rows, the reverse of the order in at(). With 0, 0 the flag
// picks the shape: the eight digits of the first case pack in pairs into 4 codewords, too many for
// 10 x 10 (3) but not for 12 x 12 (5), or for 18 x 8 (5) as a rectangle.
TEST(DataMatrixEncoder, ShapesAndSizesDecodeUpright) {
    struct Case {
        const char* name;
        std::string text;
        int columns, rows; // 0, 0 = automatic
        bool square;
        int want_columns, want_rows;
    } cases[] = {
        {"auto square", "12345678", 0, 0, true, 12, 12},
        {"auto square, longer", "Data Matrix ECC 200, square", 0, 0, true, 22, 22},
        {"auto rectangle", "12345678", 0, 0, false, 18, 8},
        {"auto rectangle, longer", "Rectangle!", 0, 0, false, 32, 8},
        {"fixed 16 x 16", "AB", 16, 16, true, 16, 16},
        {"fixed 36 x 16", "fixed rectangle", 36, 16, false, 36, 16},
        {"fixed 32 x 32, two regions", "Two by two data regions 0123456789", 32, 32, true, 32, 32},
        {"chinese", "中文条码", 0, 0, true, 18, 18},
    };
    for (const Case& c : cases) {
        CDataMatrixEncoder enc;
        auto m = enc.GetDataMatrixEcc200Result(c.text, c.columns, c.rows, c.square);
        ASSERT_TRUE(m) << c.name << ": " << enc.error_text();
        EXPECT_EQ(m->columns(), c.want_columns) << c.name;
        EXPECT_EQ(m->rows(), c.want_rows) << c.name;
        // The finder: solid left column and bottom row, alternating top row and right column.
        for (int r = 0; r < m->rows(); ++r) {
            EXPECT_EQ(m->at(r, 0), 1) << c.name;
            // Counting starts from the bottom, where the right column meets the solid row. With 12
            // rows, row 11 is dark and row 0 is light, which agrees with the top row, whose last
            // column, 11, is odd.
            EXPECT_EQ(m->at(r, m->columns() - 1), (m->rows() - 1 - r) % 2 == 0 ? 1 : 0) << c.name << " row " << r;
        }
        for (int col = 0; col < m->columns(); ++col) {
            EXPECT_EQ(m->at(m->rows() - 1, col), 1) << c.name;
            EXPECT_EQ(m->at(0, col), col % 2 == 0 ? 1 : 0) << c.name << " column " << col;
        }
        const testrender::Decoded d =
            testrender::decode(testrender::render_matrix(*m, 4, 1, 2), ZXing::BarcodeFormat::DataMatrix);
        // The checks above look at the outer edges alone; the borders between data regions, as in
        // the 32 x 32 case, are covered by decoding.
        ASSERT_TRUE(d.ok) << c.name;
        EXPECT_EQ(d.bytes, platform::text::utf8_to_cp936(c.text)) << c.name;
        EXPECT_FALSE(d.mirrored) << c.name;
    }
}

TEST(DataMatrixEncoder, Failures) {
    CDataMatrixEncoder enc;
    // A text that doesn't fit gets a different message for a fixed size than for an automatic one,
    // as the 4000 characters below show. Both wordings are part of what is tested.
    EXPECT_FALSE(enc.GetDataMatrixEcc200Result("this text does not fit", 10, 10, true));
    EXPECT_EQ(enc.error_text(), "The data is too long for the chosen symbol size");
    EXPECT_FALSE(enc.GetDataMatrixEcc200Result("", 0, 0, true));
    EXPECT_EQ(enc.error_text(), "No data");
    // ECC 200 symbols have even sides, so 11 x 11 is refused as a size although the four digits
    // are few enough.
    EXPECT_FALSE(enc.GetDataMatrixEcc200Result("1234", 11, 11, true));
    EXPECT_EQ(enc.error_text(), "Unsupported symbol size");
    EXPECT_FALSE(enc.GetDataMatrixEcc200Result(std::string(4000, 'x'), 0, 0, true));
    EXPECT_EQ(enc.error_text(), "The data is too long for the symbol");
    // The fixed sizes of the property page, and one that is not a size.
    EXPECT_TRUE(CDataMatrixEncoder::is_symbol_size(144, 144));
    // With the next two lines this fixes the order of the arguments: 18 columns by 8 rows is a
    // size, 8 columns by 18 rows is not.
    EXPECT_TRUE(CDataMatrixEncoder::is_symbol_size(18, 8));
    EXPECT_TRUE(CDataMatrixEncoder::is_symbol_size(36, 16));
    EXPECT_FALSE(CDataMatrixEncoder::is_symbol_size(8, 18));
    // After four refusals the same encoder still works: four digits take 2 of the 3 codewords of a
    // 10 x 10 symbol.
    EXPECT_TRUE(enc.GetDataMatrixEcc200Result("1234", 10, 10, true));
}
