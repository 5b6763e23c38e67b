#include "tests/common/ZintDump.h"
#include "zelmark/barcode/encoders/CReedSolomon.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using zelmark::CApBars;
using zelmark::CReedSolomon;

namespace {

// The bars of `zint --dump` for a 4-state symbol: three hex rows (ascender, tracker, descender), a
// bar on every second module. '0' full, '1' ascender, '2' descender, '3' tracker.
std::string zint_bars(int symbology, const std::string& data) {
    const std::vector<std::string> rows = testsupport::zint_dump(symbology, data);
    if (rows.size() == 1 && rows.front().starts_with("zint:")) return rows.front();
    if (rows.size() != 3) return "zint: unexpected dump";
    std::string bars;
    for (std::size_t x = 0; x < rows[1].size(); x += 2) {
        const bool top = rows[0][x] == '1', mid = rows[1][x] == '1', bottom = rows[2][x] == '1';
        if (!mid) break;
        bars += top && bottom ? '0' : top ? '1' : bottom ? '2' : '3';
    }
    return bars;
}

constexpr int kAusPost = 63;
constexpr int kAusReply = 66;

} // namespace

TEST(AustraliaPost, BarsEqualZint) {
    struct Case {
        CApBars bars;
        int symbology;
        std::string zint_data;
    } cases[] = {
        {CReedSolomon::encode_standard("11", "12345678"), kAusPost, "12345678"},
        {CReedSolomon::encode_standard("11", "39987520"), kAusPost, "39987520"},
        {CReedSolomon::encode_standard("11", "00000000"), kAusPost, "00000000"},
        {CReedSolomon::encode_standard("45", "56439111"), kAusReply, "56439111"},
        {CReedSolomon::encode_c2_numeric("59", "12345678", "87654321"), kAusPost, "1234567887654321"},
        {CReedSolomon::encode_c2_text("59", "32211324", "AbZ#9"), kAusPost, "32211324AbZ#9"},
        {CReedSolomon::encode_c2_text("59", "12345678", "AB"), kAusPost, "12345678ABzzz"},
        {CReedSolomon::encode_c2_text("59", "12345678", "a 0z1"), kAusPost, "12345678a 0z1"},
        {CReedSolomon::encode_c3_numeric("62", "12345678", "123456789012345"), kAusPost, "12345678123456789012345"},
        {CReedSolomon::encode_c3_text("62", "23456789", "Hello #42y"), kAusPost, "23456789Hello #42y"},
        {CReedSolomon::encode_c3_text("62", "12345678", "x"), kAusPost, "12345678xzzzzzzzzz"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.bars.error, 0) << c.zint_data;
        EXPECT_EQ(c.bars.bars, zint_bars(c.symbology, c.zint_data)) << c.zint_data;
    }
}

TEST(AustraliaPost, LayoutsAndErrors) {
    const CApBars standard = CReedSolomon::encode_standard("11", "12345678");
    ASSERT_EQ(standard.bars.size(), 37u);
    EXPECT_EQ(standard.bars.substr(0, 6), "130101");
    EXPECT_EQ(standard.bars[22], '3');
    EXPECT_EQ(standard.bars.substr(35), "13");

    // The parity bars are p3, p2, p1, p0 as triples; add_parity gives p0..p3.
    const std::array<int, 4> p = CReedSolomon::add_parity(standard.bars);
    std::string parity;
    for (int i = 3; i >= 0; --i)
        for (int shift = 4; shift >= 0; shift -= 2) parity += static_cast<char>('0' + ((p[i] >> shift) & 3));
    EXPECT_EQ(standard.bars.substr(23, 12), parity);

    // A letter in the sorting code: two blanks in its place, error 2.
    const CApBars letter = CReedSolomon::encode_standard("11", "1234A678");
    EXPECT_EQ(letter.error, CReedSolomon::kBadSortingCode);
    EXPECT_EQ(letter.bars.size(), 37u);
    EXPECT_EQ(letter.bars.substr(6, 16), "01021011  202122");
    // Blanks are tracker pairs; a short code does not fill its field.
    EXPECT_EQ(CReedSolomon::encode_standard("11", "1234    ").bars.substr(14, 8), "33333333");
    EXPECT_EQ(CReedSolomon::encode_standard("11", "1234").error, CReedSolomon::kBadSortingCode);
    EXPECT_EQ(CReedSolomon::encode_standard("1", "12345678").error, CReedSolomon::kBadFormatCode);
    EXPECT_EQ(CReedSolomon::encode_c2_numeric("59", "12345678", "12a45678").error, CReedSolomon::kBadCustomerInfo);
    EXPECT_EQ(CReedSolomon::encode_c3_text("62", "12345678", "ab!").error, CReedSolomon::kBadCustomerInfo);

    // Customer 2 in C with AB: bars 23-28 are 000001, 29-38 trackers.
    const CApBars c2 = CReedSolomon::encode_c2_text("59", "12345678", "AB");
    ASSERT_EQ(c2.bars.size(), 52u);
    EXPECT_EQ(c2.bars.substr(22, 6), "000001");
    EXPECT_EQ(c2.bars.substr(28, 10), std::string(10, '3'));

    // Customer 3 in N with 15 digits fills bars 23-52; the filler is bar 53.
    const CApBars c3 = CReedSolomon::encode_c3_numeric("62", "12345678", "999999999999999");
    ASSERT_EQ(c3.bars.size(), 67u);
    std::string nines;
    for (int i = 0; i < 15; ++i) nines += "30";
    EXPECT_EQ(c3.bars.substr(22, 30), nines);
    EXPECT_EQ(c3.bars[52], '3');

    // add_parity reads 7 data triples of a 37-bar string; an invalid triple counts as 0.
    std::string invalid = standard.bars;
    invalid[4] = 'x';
    std::string zero = standard.bars;
    zero[2] = zero[3] = zero[4] = '0';
    EXPECT_EQ(CReedSolomon::add_parity(invalid), CReedSolomon::add_parity(zero));
}
