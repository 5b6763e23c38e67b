// The linear and postal encoders on their own: their tables, check characters and code-set
// choices, and whole symbols compared module by module with `zint --dump` and read back by ZXing.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "SymbolRender.h"
#include "tests/common/ZintDump.h"
#include "zelmark/barcode/encoders/CReedSolomon.h"
#include "zelmark/barcode/encoders/CodabarEncoder.h"
#include "zelmark/barcode/encoders/Code128Encoder.h"
#include "zelmark/barcode/encoders/Code39Encoder.h"
#include "zelmark/barcode/encoders/Code93Encoder.h"
#include "zelmark/barcode/encoders/EanUpcEncoder.h"
#include "zelmark/barcode/encoders/Interleaved2of5Encoder.h"
#include "zelmark/barcode/encoders/MsiEncoder.h"
#include "zelmark/barcode/encoders/PostalEncoder.h"
#include "zelmark/barcode/encoders/TelepenEncoder.h"

using namespace zelmark::encoders;
using ZXing::BarcodeFormat;

namespace {

// The rows of `zint --dump`, `option` given as --vers.
std::vector<std::string> zint_rows(int symbology, const std::string& data, int option = -1) {
    if (option < 0) return testsupport::zint_dump(symbology, data);
    return testsupport::zint_dump(symbology, data, {"--vers=" + std::to_string(option)});
}

std::string trimmed(std::string bits) {
    bits.erase(0, std::min(bits.find('1'), bits.size()));
    while (!bits.empty() && bits.back() == '0') bits.pop_back();
    return bits;
}

// A linear symbol's modules ('1' dark), light modules at both ends left out. Module patterns map
// 'b' and 's'; element patterns ('n', 'w') alternate bar and space from each part's start, a wide
// element `ratio` modules.
std::string modules(const LinearPattern& p, int ratio = 0) {
    std::string bits;
    for (std::size_t i = 0; i < p.size(); ++i) {
        bool bar = true;
        for (char e : p.part(i)) {
            if (ratio == 0) {
                bits += e == 'b' ? '1' : '0';
                continue;
            }
            bits.append(static_cast<std::size_t>(e == 'w' ? ratio : 1), bar ? '1' : '0');
            bar = !bar;
        }
    }
    return trimmed(bits);
}

// The bars of a postal symbol, one letter a bar: POSTNET 'b' full, 's' half; 4-state 'c' full,
// 'a' ascender, 'd' descender, 't' tracker.
std::string bars(const LinearPattern& p, char gap) {
    std::string out;
    for (char e : p.elements)
        if (e != gap) out += e;
    return out;
}

std::string zint_postal_bars(int symbology, const std::string& data) {
    const std::vector<std::string> rows = zint_rows(symbology, data);
    std::string out;
    if (rows.size() == 2) {
        for (std::size_t x = 0; x < rows[1].size(); ++x)
            if (rows[1][x] == '1') out += rows[0][x] == '1' ? 'b' : 's';
        return out;
    }
    if (rows.size() != 3) return "zint: unexpected dump";
    for (std::size_t x = 0; x < rows[1].size(); ++x) {
        if (rows[1][x] != '1') continue;
        const bool up = rows[0][x] == '1', down = rows[2][x] == '1';
        out += up && down ? 'c' : up ? 'a' : down ? 'd' : 't';
    }
    return out;
}

// The text ZXing reads from the modules drawn two pixels wide and sixty tall with a quiet zone.
std::string read(const std::string& bits, BarcodeFormat format) {
    zelmark::CModuleMatrix m(static_cast<int>(bits.size()), 1);
    for (std::size_t i = 0; i < bits.size(); ++i) m.set(0, static_cast<int>(i), bits[i] == '1');
    const testrender::Decoded d = testrender::decode(testrender::render_matrix(m, 2, 30, 12), format);
    return d.ok ? d.text : "<none>";
}

} // namespace

TEST(LinearEncoders, SymbolsEqualZint) {
    constexpr int kCode39 = 8, kI2of5 = 3, kCodabar = 18, kCode93 = 25, kCode128 = 20, kMsi = 47, kTelepen = 32,
                  kTelepenNumeric = 87, kEan13 = 13, kUpcA = 34, kUpcE = 37;
    struct Case {
        const char* what;
        std::string ours;
        int symbology;
        std::string data;
        int option = -1;
    } cases[] = {
        {"Code 39", modules(code39::encode("CODE-39 $/+%", true, false, true).pattern, 2), kCode39, "CODE-39 $/+%"},
        {"Code 39 check", modules(code39::encode("ABC", true, true, true).pattern, 2), kCode39, "ABC", 1},
        {"Code 39 full ASCII", modules(code39::encode_full_ascii("a+b!", true, false, true).pattern, 2), 9, "a+b!"},
        {"Interleaved 2 of 5", modules(i2of5::encode("123456"), 3), kI2of5, "123456"},
        {"Codabar", modules(codabar::encode("a1234-5:6b"), 2), kCodabar, "A1234-5:6B"},
        {"Code 93", modules(code93::encode("Code 93!").pattern), kCode93, "Code 93!"},
        {"Code 93 long (weights wrap)", modules(code93::encode("ABCDEFGHIJKLMNOPQRSTUVWXYZ").pattern), kCode93,
         "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
        {"Code 128 set B", modules(code128::encode(code128::kAuto, "Zelmark").pattern), kCode128, "Zelmark"},
        {"Code 128 quotes and shell characters", modules(code128::encode(code128::kAuto, "It's \"$1\" `a` \\").pattern),
         kCode128, "It's \"$1\" `a` \\"},
        {"MSI modulo 10", modules(msi::encode("1234567", true, 0).pattern), kMsi, "1234567", 1},
        {"MSI modulo 10 twice", modules(msi::encode("902", true, 1).pattern), kMsi, "902", 2},
        {"MSI modulo 11 of 10", modules(msi::encode("6", true, 2).pattern), kMsi, "6", 3},
        {"MSI modulo 10 then 11", modules(msi::encode("12345", true, 3).pattern), kMsi, "123455", 3},
        // Modulo 11 with the weights 2 to 9 repeating, zint's NCR weighting (--vers=5), which
        // up to 8 digits is also the weighting of growing weights.
        {"MSI modulo 11 of 7 digits", modules(msi::encode("7654321", true, 2).pattern), kMsi, "7654321", 5},
        {"MSI modulo 11 of 8 digits", modules(msi::encode("12345678", true, 2).pattern), kMsi, "12345678", 5},
        {"MSI modulo 11 of 10 digits", modules(msi::encode("1234567890", true, 2).pattern), kMsi, "1234567890", 5},
        {"MSI modulo 11 of 13 digits", modules(msi::encode("9876543210987", true, 2).pattern), kMsi, "9876543210987",
         5},
        {"MSI modulo 10 then 11 of 12 digits", modules(msi::encode("123456789012", true, 3).pattern), kMsi,
         "1234567890128", 5},
        {"MSI without check", modules(msi::encode("4711", false, 0).pattern), kMsi, "4711"},
        {"Telepen", modules(telepen::encode("Telepen 1", true, true).pattern), kTelepen, "Telepen 1"},
        {"Telepen apostrophe", modules(telepen::encode("O'Neil's", true, true).pattern), kTelepen, "O'Neil's"},
        {"Telepen numeric", modules(telepen::encode(telepen::numeric_characters("012345"), true, true).pattern),
         kTelepenNumeric, "012345"},
        {"EAN-13", modules(eanupc::ean13("400638133393", eanupc::ean13_check("400638133393", 0))), kEan13,
         "400638133393"},
        {"UPC-A", modules(eanupc::upca("01234567890", eanupc::upca_check("01234567890", 0), false)), kUpcA,
         "01234567890"},
        {"UPC-E", modules(eanupc::upce("0123456", eanupc::upce_check("0123456", 0, 0, false))), kUpcE, "0123456"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> rows = zint_rows(c.symbology, c.data, c.option);
        ASSERT_FALSE(rows.empty()) << c.what;
        EXPECT_EQ(c.ours, trimmed(rows.front())) << c.what;
    }
}

TEST(LinearEncoders, SymbolsReadBack) {
    struct Case {
        const char* what;
        std::string bits;
        BarcodeFormat format;
        std::string text;
    } cases[] = {
        {"Code 39", modules(code39::encode("ZELMARK-39", true, false, true).pattern, 3), BarcodeFormat::Code39,
         "ZELMARK-39"},
        {"Code 93", modules(code93::encode("zelmark 93").pattern), BarcodeFormat::Code93, "zelmark 93"},
        {"Code 128 automatic", modules(code128::encode(code128::kAuto, "ab1234cd\x01xy56789").pattern),
         BarcodeFormat::Code128, "ab1234cd\x01xy56789"},
        {"Code 128 from set A",
         modules(code128::encode(code128::kAutoFromA, "AB\x02"
                                                      "12345z")
                     .pattern),
         BarcodeFormat::Code128,
         "AB\x02"
         "12345z"},
        {"Code 128 set C", modules(code128::encode(code128::kModeC, "0123456789").pattern), BarcodeFormat::Code128,
         "0123456789"},
        {"Code 128 DEL automatic", modules(code128::encode(code128::kAuto, "12345\t67890\x1F\x7F").pattern),
         BarcodeFormat::Code128, "12345\t67890\x1F\x7F"},
        {"Code 128 DEL set B", modules(code128::encode(code128::kModeB, "~\x7F\x7F}").pattern), BarcodeFormat::Code128,
         "~\x7F\x7F}"},
        {"Code 128 DEL from set A", modules(code128::encode(code128::kAutoFromA, "US\x1F DEL\x7F").pattern),
         BarcodeFormat::Code128, "US\x1F DEL\x7F"},
        {"Interleaved 2 of 5", modules(i2of5::encode("00123456"), 3), BarcodeFormat::ITF, "00123456"},
        {"Codabar", modules(codabar::encode("a40156b"), 3), BarcodeFormat::Codabar, "40156"},
        {"EAN-8", modules(eanupc::ean8("9638507", eanupc::ean8_check("9638507", 0))), BarcodeFormat::EAN8, "96385074"},
        {"EAN-13", modules(eanupc::ean13("590123412345", eanupc::ean13_check("590123412345", 0))), BarcodeFormat::EAN13,
         "5901234123457"},
    };
    for (const Case& c : cases) EXPECT_EQ(read(c.bits, c.format), c.text) << c.what;
}

TEST(PostalEncoders, BarsEqualZint) {
    constexpr int kPostnet = 40, kAusPost = 63, kAusReply = 66, kRoyalMail = 70, kJapanPost = 76, kKix = 90;
    struct Case {
        const char* what;
        std::string ours;
        int symbology;
        std::string data;
    } cases[] = {
        {"POSTNET", bars(postnet::encode("555551237").pattern, 't'), kPostnet, "555551237"},
        {"Royal Mail", bars(royalmail::encode("SN34RD1A").pattern, 's'), kRoyalMail, "SN34RD1A"},
        {"KIX", bars(kix::encode("2500gg30250"), 's'), kKix, "2500GG30250"},
        {"Japan Post", bars(japanpost::encode("15400233-16-4-205   ").pattern, 's'), kJapanPost, "15400233-16-4-205"},
        {"Japan Post letters", bars(japanpost::encode("0700033AKZ" + std::string(7, ' ')).pattern, 's'), kJapanPost,
         "0700033AKZ"},
        {"Australia Post standard", bars(auspost::encode(auspost::kStandard, "39987520").pattern, 's'), kAusPost,
         "39987520"},
        {"Australia Post reply paid", bars(auspost::encode(auspost::kReplyPaid, "56439111").pattern, 's'), kAusReply,
         "56439111"},
        {"Australia Post customer 2 N", bars(auspost::encode(auspost::kCustomer2, "1234567887654321").pattern, 's'),
         kAusPost, "1234567887654321"},
        {"Australia Post customer 3 C", bars(auspost::encode(auspost::kCustomer3, "23456789Hello #42y").pattern, 's'),
         kAusPost, "23456789Hello #42y"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.ours, zint_postal_bars(c.symbology, c.data)) << c.what;
}

TEST(LinearEncoders, Code39TablesChecksAndStartStop) {
    EXPECT_EQ(code39::pattern('0'), "nnnwwnwnnn");
    EXPECT_EQ(code39::pattern(' '), "nwwnnnwnnn");
    EXPECT_EQ(code39::pattern('*'), "nwnnwnwnnn");
    // '<', '>' and any other byte are painted as 'A'.
    EXPECT_EQ(code39::pattern('<'), code39::pattern('A'));
    EXPECT_EQ(code39::pattern('\0'), code39::pattern('A'));
    EXPECT_EQ(code39::check_character("ABC"), 'X');
    // Asterisks and bytes without a value count 0.
    EXPECT_EQ(code39::check_character("*AB*"), 'L');
    EXPECT_EQ(code39::full_ascii_form('a'), "+A");
    EXPECT_EQ(code39::full_ascii_form(0x80), "");
    // A check value of 39 is the single character '$'.
    EXPECT_EQ(code39::full_ascii_check_character("9U"), '$');
    // Start and stop from the data: only when the data's own end is no Code 39 character.
    struct StartStop {
        char setting;
        const char* data;
        bool start, stop;
    } cases[] = {
        {'*', "ABC", true, true}, {0, "ABC", false, false}, {1, "*ABC*", false, false}, {1, "ABC", false, false},
        {1, "abc", true, true},   {1, "", true, true},      {1, "aB", true, false},
    };
    for (const StartStop& c : cases) {
        EXPECT_EQ(code39::adds_start(c.setting, c.data), c.start) << c.data;
        EXPECT_EQ(code39::adds_stop(c.setting, c.data), c.stop) << c.data;
    }
    // One part per character: the gaps restart every character.
    const code39::Symbol s = code39::encode("AB", true, true, false);
    ASSERT_EQ(s.pattern.size(), 4u);
    EXPECT_EQ(s.pattern.part(3), code39::pattern(s.check));
}

TEST(LinearEncoders, Code128StartCodeChangesAndCheck) {
    struct Case {
        int mode;
        std::string text, marked;
        int count;
    } cases[] = {
        {3, "12345678", "C12345678", 4},
        {3, "1234567", "C123456&E7", 5},
        {3, "ab1234cd", "Bab&D1234&Ecd", 8},
        {3,
         "AB\x01"
         "C",
         "BAB&F\x01"
         "C",
         5},
        {3,
         "ab\x01"
         "c",
         "Bab&C\x01"
         "c",
         5},
        {3, "ab\x01", "Bab&F\x01", 4},
        {4, "1234A", "C1234&FA", 4},
        {3, "1234A", "C1234&EA", 4},
        {4, "AB\x01z", "AAB\x01&Ez", 5},
        {4, "abc", "Babc", 3},
        {0, "AB\t", "AAB\t", 3},
        {2, "1234", "C1234", 2},
        // DEL is set B's value 95; set A reaches it by SHIFT.
        {1,
         "ab\x7F"
         "c",
         "Bab\x7F"
         "c",
         4},
        {3, "x\x7F", "Bx\x7F", 2},
        {3, "AB\x01\x7F", "AAB\x01&E\x7F", 5},
        // A byte outside 0-127 is left out by the automatic modes.
        {3,
         "A\xB0\xA1"
         "B",
         "BAB", 2},
        {3, "", "", 0},
        {7, "12", "", 0},
    };
    for (const Case& c : cases) {
        const code128::Symbol e = code128::encode(c.mode, c.text);
        EXPECT_EQ(e.marked, c.marked) << c.text;
        EXPECT_EQ(e.count, c.count) << c.text;
        EXPECT_EQ(e.values.size(), c.count > 0 ? static_cast<std::size_t>(c.count) + 3 : 0u) << c.text;
        EXPECT_EQ(e.pattern.size(), e.values.size()) << c.text;
    }
    EXPECT_EQ(code128::encode(3, "12345678").values, (std::vector<int>{105, 12, 34, 56, 78, 47, 106}));
    EXPECT_EQ(code128::encode(1, "\x7F").values, (std::vector<int>{104, 95, (104 + 95) % 103, 106}));
    // The check weights a shifted character in the set it is painted in.
    EXPECT_EQ(code128::encode(3, "ab\x01"
                                 "c")
                  .values,
              (std::vector<int>{104, 65, 66, 98, 65, 67, (104 + 65 + 2 * 66 + 3 * 98 + 4 * 65 + 5 * 67) % 103, 106}));
    EXPECT_EQ(code128::pattern(0), "bbsbbssbbss");
    EXPECT_EQ(code128::pattern(103), "bbsbssssbss");
    EXPECT_EQ(code128::pattern(106), "bbsssbbbsbsbb");
    EXPECT_EQ(code128::pattern(107), "");
    for (int v = 0; v < 106; ++v) EXPECT_EQ(code128::pattern(v).size(), 11u) << v;
}

TEST(LinearEncoders, Code93PairsAndChecks) {
    auto values = [](std::string_view text) {
        std::vector<int> v = code93::data_values(text);
        int c = 0, k = 0;
        code93::check_values(v, &c, &k);
        v.push_back(c);
        v.push_back(k);
        return v;
    };
    EXPECT_EQ(values("CODE93"), (std::vector<int>{12, 24, 13, 14, 9, 3, 25, 31}));
    EXPECT_EQ(values("a"), (std::vector<int>{46, 10, 8, 25}));
    EXPECT_EQ(values("$/+%"), (std::vector<int>{39, 40, 41, 42, 24, 22}));
    EXPECT_EQ(values(""), (std::vector<int>{0, 0}));
    EXPECT_EQ(values("A\xB0\xA1"), values("A"));
    // After 20 characters the C weights start again at 1, after 15 the K weights.
    int c = 0, k = 0;
    code93::check_values(std::vector<int>(21, 1), &c, &k);
    EXPECT_EQ(c, (210 + 1) % 47);
    EXPECT_EQ(k, (119 + 28 + c) % 47);
    EXPECT_EQ(code93::pattern(0), "bsssbsbss");
    EXPECT_EQ(code93::pattern(43), "bssbssbbs");
    EXPECT_EQ(code93::pattern(code93::kStart), "bsbsbbbbs");
    EXPECT_EQ(code93::pattern(code93::kStop), "bsbsbbbbsb");
    EXPECT_EQ(code93::pattern(49), "");
}

TEST(LinearEncoders, MsiTelepenInterleavedAndCodabarTables) {
    EXPECT_EQ(msi::mod10("1234"), 4);
    EXPECT_EQ(msi::mod11("1234"), 3);
    // The modulo-11 weights run 2 to 9 and start again: the ninth digit from the end weighs 2.
    EXPECT_EQ(msi::mod11("100000000"), 9);
    EXPECT_EQ(msi::mod11("1234567890"), 0);
    EXPECT_EQ(msi::mod11("6"), 10);
    EXPECT_EQ(msi::digit_pattern('9'), "bbsbssbssbbs");
    EXPECT_EQ(msi::digit_pattern('x'), "");
    const msi::Symbol twice = msi::encode("1234", true, 1);
    EXPECT_EQ(twice.first, "4");
    EXPECT_EQ(twice.last, "8");
    // A method outside 0-3 paints the digit 0.
    EXPECT_EQ(msi::encode("1234", true, 9).last, "0");

    EXPECT_EQ(telepen::check_value("AB"), 123);
    EXPECT_EQ(telepen::check_value("A>"), 0);
    EXPECT_EQ(telepen::check_value("A\xB0\xA1"), 127 - 65);
    EXPECT_EQ(telepen::pattern(0), "bbbsbbbsbbbsbbbs");
    EXPECT_EQ(telepen::pattern(122), "bbbsssbsbsbsbsbs");
    EXPECT_EQ(telepen::pattern(128), "");
    for (int v = 0; v < 128; ++v) EXPECT_EQ(telepen::pattern(v).size(), 16u) << v;
    const std::string pairs = {static_cast<char>(1 + 27), static_cast<char>(45 + 27)};
    EXPECT_EQ(telepen::numeric_characters("0145"), pairs);
    // Bytes above 127 are left out of the symbol.
    EXPECT_EQ(telepen::encode("A\xB0", false, false).pattern.size(), 2u);

    EXPECT_EQ(i2of5::pair_pattern(0), "nnnnwwwwnn");
    EXPECT_EQ(i2of5::pair_pattern(1), "nwnnwnwnnw");
    EXPECT_EQ(i2of5::pair_pattern(100), "");
    EXPECT_EQ(i2of5::check_digit("1234"), 8);
    EXPECT_EQ(codabar::pattern('A'), "");
    EXPECT_EQ(codabar::pattern('d'), "nnnwwwnn");
}

TEST(EanUpcEncoders, ParitiesChecksAndZeroSuppression) {
    EXPECT_EQ(eanupc::ean13_parity(0), "OOOOO");
    EXPECT_EQ(eanupc::ean13_parity(7), "EOEOE");
    EXPECT_EQ(eanupc::ean13_parity(-1), "");
    EXPECT_EQ(eanupc::upce_parity(0, 5), "EOOEEO");
    EXPECT_EQ(eanupc::upce_parity(1, 2), "OOEEOE");
    EXPECT_EQ(eanupc::upce_parity(1, 10), "");
    EXPECT_EQ(eanupc::set_b(0), "sbssbbb");
    EXPECT_EQ(eanupc::set_a(0), "sssbbsb");
    EXPECT_EQ(eanupc::set_c(0), "bbbssbs");
    EXPECT_EQ(eanupc::set_c(-1), "");
    EXPECT_EQ(eanupc::addon5_checksum("12345"), 1);
    EXPECT_EQ(eanupc::addon5_checksum("00000"), 0);
    // Add-on digits after the main symbol's are not checked.
    EXPECT_EQ(eanupc::upca_check("0123456789012", 2), eanupc::upca_check("01234567890", 0));
    EXPECT_EQ(eanupc::ean13_check("59012341234512345", 5), 7);
    struct Expand {
        std::string upce;
        int number_system;
        std::string upca;
    } expansions[] = {
        {"0123456", 0, "01234500006"},
        {"0123450", 0, "01200000345"},
        {"0123451", 0, "01210000345"},
        {"0123453", 0, "01230000045"},
        {"0123454", 0, "01234000005"},
        {"1123459", 1, "11234500009"},
        {"123456", 0, "01234500006"},
        {"01234565", 0, "01234500006"},
        {"012345658", 0, ""},
        {"012345x", 0, ""},
        {"12345", 0, ""},
    };
    for (const Expand& e : expansions) EXPECT_EQ(eanupc::upce_to_upca(e.upce, e.number_system), e.upca) << e.upce;
    EXPECT_EQ(eanupc::upce_check("0000000000012", 0, 0, true), 3);
    EXPECT_EQ(eanupc::upce_check("0123456", 0, 0, true), 5);
    EXPECT_EQ(eanupc::upce_check("", 0, 5, true), -1);
    EXPECT_EQ(eanupc::upce_check("0123450", 0, 5, true), 5);
    EXPECT_EQ(eanupc::upce_check("01234x6", 0, 5, true), 4);
    // Guards and, on request, the UPC-A outer digits are tall; the quiet zones are spaces.
    const LinearPattern a = eanupc::upca("01234567890", 5, true);
    std::string tall;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a.tall(i)) tall += std::string(a.part(i)) + "|";
    EXPECT_EQ(tall, "bsb|sssbbsb|sbsbs|bssbbbs|bsb|");
    EXPECT_EQ(a.part(0), "sssssssss");
    // A missing digit is an empty part.
    EXPECT_EQ(eanupc::ean8("12", 0).part(4), "");
}

TEST(PostalEncoders, TablesChecksAndCustomerFields) {
    EXPECT_EQ(postnet::digit_pattern('x'), "");
    EXPECT_EQ(postnet::encode("12345").check, '5');
    EXPECT_EQ(royalmail::char_pattern('0'), "ststscsc");
    EXPECT_EQ(royalmail::char_pattern('A'), "sdsasdsa");
    EXPECT_EQ(royalmail::char_pattern('Z'), "scscstst");
    EXPECT_EQ(royalmail::char_pattern('a'), "");
    EXPECT_EQ(royalmail::check_character("12345678"), 'P');
    // Both sums multiples of 6: the last grid character.
    EXPECT_EQ(royalmail::check_character("ZZZZZZZ"), 'Z');
    EXPECT_EQ(royalmail::check_character(""), 'Z');
    EXPECT_EQ(kix::encode("a").elements, royalmail::char_pattern('A'));
    EXPECT_EQ(japanpost::char_pattern('A'), "sdsast"
                                            "scstst"); // CC1 then 0
    EXPECT_EQ(japanpost::char_pattern('-'), "stscst");
    EXPECT_EQ(japanpost::check_pattern('5'), "scstsc");
    EXPECT_EQ(japanpost::check_pattern('F'), "sastsd");
    EXPECT_EQ(japanpost::check_pattern('J'), "");
    EXPECT_EQ(japanpost::check_code("123445678" + std::string(11, ' ')), 'F');
    EXPECT_EQ(auspost::n_pattern('0'), "cscs");
    EXPECT_EQ(auspost::n_pattern(' '), "tsts");
    EXPECT_EQ(auspost::n_pattern('A'), "");
    EXPECT_EQ(auspost::c_pattern('z'), "tststs");
    EXPECT_EQ(auspost::c_pattern('!'), "");
    EXPECT_EQ(auspost::parity_pattern(5), "csasas");
    EXPECT_EQ(auspost::parity_pattern(64), "");

    struct Field {
        int format;
        std::string text, carried;
        bool numeric;
    } fields[] = {
        // Numeric information is padded with blanks to its length.
        {auspost::kCustomer2, "12345678123", "12345678123     ", true},
        {auspost::kCustomer2, "12345678ABC", "12345678ABC", false},
        // One letter makes the whole field text.
        {auspost::kCustomer3, "123456781234A", "123456781234A", false},
        // Customer 3 keeps the first 15 digits.
        {auspost::kCustomer3, "1234567801234567890123456789", "12345678012345678901234", true},
        {auspost::kStandard, "12345678", "12345678", false},
    };
    for (const Field& f : fields) {
        const auspost::Symbol s = auspost::encode(f.format, f.text);
        EXPECT_EQ(s.text, f.carried) << f.text;
        EXPECT_EQ(s.numeric_info, f.numeric) << f.text;
    }
    const auspost::Symbol standard = auspost::encode(auspost::kStandard, "12345678");
    const std::array<int, 4> parity =
        zelmark::CReedSolomon::add_parity(zelmark::CReedSolomon::encode_standard("11", "12345678").bars);
    EXPECT_EQ(standard.parity, parity);
    EXPECT_EQ(auspost::encode(9, "12345678").pattern.size(), 0u);
}

TEST(LinearEncoders, StorageReusedGivesTheSymbolsOfFreshOnes) {
    // Each encoding into storage that held a longer symbol, with a check, leaves nothing of it.
    auto same = [](const LinearPattern& a, const LinearPattern& b) {
        if (a.elements != b.elements || a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a.part(i) != b.part(i) || a.tall(i) != b.tall(i)) return false;
        return true;
    };
    code128::Symbol c128;
    code128::encode(code128::kAuto, "ab1234cd\x01xy56789 and more", &c128);
    code128::encode(code128::kAuto, "Zelmark 0042\x7F", &c128);
    const code128::Symbol fresh128 = code128::encode(code128::kAuto, "Zelmark 0042\x7F");
    EXPECT_EQ(c128.values, fresh128.values);
    EXPECT_EQ(c128.marked, fresh128.marked);
    EXPECT_EQ(c128.count, fresh128.count);
    EXPECT_TRUE(same(c128.pattern, fresh128.pattern));
    code128::encode(code128::kAuto, "", &c128);
    EXPECT_TRUE(c128.values.empty() && c128.marked.empty() && c128.pattern.elements.empty());

    LinearPattern p;
    EXPECT_EQ(code39::encode("CODE 39 AND MORE", true, true, true, &p), code39::check_character("CODE 39 AND MORE"));
    EXPECT_EQ(code39::encode("AB", false, false, true, &p), 0);
    EXPECT_TRUE(same(p, code39::encode("AB", false, false, true).pattern));
    code39::encode_full_ascii("full ascii", true, true, true, &p);
    EXPECT_EQ(code39::encode_full_ascii("ab", true, false, true, &p), 0);
    EXPECT_TRUE(same(p, code39::encode_full_ascii("ab", true, false, true).pattern));

    royalmail::encode("SN34RD1AXX99", &p);
    EXPECT_EQ(royalmail::encode("SN34", &p), royalmail::encode("SN34").check);
    EXPECT_TRUE(same(p, royalmail::encode("SN34").pattern));

    eanupc::upca("01234567890", 5, true, &p);
    eanupc::ean8("1234567", 0, &p);
    EXPECT_TRUE(same(p, eanupc::ean8("1234567", 0)));
    eanupc::ean13("590123412345", 7, &p);
    EXPECT_TRUE(same(p, eanupc::ean13("590123412345", 7)));
    eanupc::upce("0123456", 5, &p);
    EXPECT_TRUE(same(p, eanupc::upce("0123456", 5)));
    eanupc::upca("01234567890", 5, false, &p);
    EXPECT_TRUE(same(p, eanupc::upca("01234567890", 5, false)));
}
