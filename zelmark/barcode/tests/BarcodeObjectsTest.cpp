// The linear barcode objects: filters, check characters, module counts, metrics, readable lines
// and copies, from tables of cases.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "tests/common/TestSupport.h"
#include "zelmark/barcode/CBarcode_Codabar.h"
#include "zelmark/barcode/CBarcode_Code128.h"
#include "zelmark/barcode/CBarcode_Code39_allASCII.h"
#include "zelmark/barcode/CBarcode_Code93.h"
#include "zelmark/barcode/CBarcode_I2of5.h"
#include "zelmark/barcode/CBarcode_MSI.h"
#include "zelmark/barcode/CBarcode_Telepen.h"
#include "zelmark/model/CDataSource_ScreenData.h"
#include "zelmark/model/CText.h"

using namespace zelmark;

namespace {

using Setup = std::function<void(CBarcodeBase&)>;

// The scale is set before the setup runs, so a setup may replace it. An empty setup is skipped, as
// calling an empty std::function would throw.
template <class T> std::unique_ptr<CBarcodeBase> make(Setup setup = {}) {
    auto o = std::make_unique<T>();
    o->reference_scale = 1.0;
    if (setup) setup(*o);
    return o;
}

// Wraps a function that takes the concrete class as a Setup that takes the base, for fields the
// base does not have. The cast is unchecked, so T must be the class given to make(), or a base of
// it.
template <class T, class F> Setup as(F f) {
    return [f](CBarcodeBase& o) { f(static_cast<T&>(o)); };
}

// "啊" is the code-page-936 bytes B0 A1; "é" is A8 A6.
const std::string kAh = "\xE5\x95\x8A";
// The literals are UTF-8, three and two bytes long, but the expected results count code-page
// bytes: one kAh becomes two zeros in Code 39, not three.
const std::string kE = "\xC3\xA9";

} // namespace

// Each case builds a fresh object, so no setting carries over from one row to the next. Bad
// characters are replaced in some symbologies and dropped in others: "abc-12" becomes "000-12" in
// Code 39, while "ab12" becomes "12" in Code 128 set A.
TEST(BarcodeFilters, EncodableTextOfEachSymbology) {
    struct Case {
        const char* what;
        std::function<std::unique_ptr<CBarcodeBase>()> make;
        std::string data, expected;
    } cases[] = {
        {"Code 39 keeps its characters, others become 0", [] { return make<CBarcode_Code39>(); }, "abc-12", "000-12"},
        {"Code 39 empty", [] { return make<CBarcode_Code39>(); }, "", "<0>"},
        {"Code 39 two code-page-936 bytes", [] { return make<CBarcode_Code39>(); }, "A" + kAh, "A00"},
        {"full ASCII keeps 7-bit", [] { return make<CBarcode_Code39_allASCII>(); }, "a b\x01", "a b\x01"},
        {"full ASCII empty", [] { return make<CBarcode_Code39_allASCII>(); }, "", "<0>"},
        {"full ASCII odd bytes give 0", [] { return make<CBarcode_Code39_allASCII>(); }, kAh + kAh, "00"},
        {"full ASCII pairing shifted", [] { return make<CBarcode_Code39_allASCII>(); }, "A" + kAh, "A0"},
        {"Code 93 drops 8-bit bytes", [] { return make<CBarcode_Code93>(); }, "a" + kE + "B", "aB"},
        {"Code 93 empty", [] { return make<CBarcode_Code93>(); }, "", "<0>"},
        {"Code 128 set A", [] { return make<CBarcode_Code128>(); }, "ab12", "12"},
        {"Code 128 set A nothing left", [] { return make<CBarcode_Code128>(); }, "ab", "0"},
        {"Code 128 set A controls", [] { return make<CBarcode_Code128>(); }, "A\tb" + kE, "A\t"},
        {"Code 128 set B",
         [] { return make<CBarcode_Code128>(as<CBarcode_Code128>([](auto& o) { o.code_set_mode = 1; })); },
         "a\tb" + kE + "\x7F", "ab\x7F"},
        {"Code 128 set C odd",
         [] { return make<CBarcode_Code128>(as<CBarcode_Code128>([](auto& o) { o.code_set_mode = 2; })); }, "12345",
         "012345"},
        {"Code 128 set C letters",
         [] { return make<CBarcode_Code128>(as<CBarcode_Code128>([](auto& o) { o.code_set_mode = 2; })); }, "12a34",
         "1234"},
        {"Code 128 set C odd digits",
         [] { return make<CBarcode_Code128>(as<CBarcode_Code128>([](auto& o) { o.code_set_mode = 2; })); }, "12a3",
         "0123"},
        {"Code 128 set C no digit",
         [] { return make<CBarcode_Code128>(as<CBarcode_Code128>([](auto& o) { o.code_set_mode = 2; })); }, "abc", ""},
        {"Code 128 set C empty",
         [] { return make<CBarcode_Code128>(as<CBarcode_Code128>([](auto& o) { o.code_set_mode = 2; })); }, "", "00"},
        {"Code 128 automatic keeps all",
         [] { return make<CBarcode_Code128>(as<CBarcode_Code128>([](auto& o) { o.code_set_mode = 3; })); },
         "x" + kAh + "\x01", "x" + kAh + "\x01"},
        {"Code 128 automatic empty",
         [] { return make<CBarcode_Code128>(as<CBarcode_Code128>([](auto& o) { o.code_set_mode = 4; })); }, "", "<>"},
        {"Code 128 unknown mode",
         [] { return make<CBarcode_Code128>(as<CBarcode_Code128>([](auto& o) { o.code_set_mode = 9; })); }, "12", ""},
        {"Codabar start b stop c",
         [] {
             // Start and stop become part of the encodable text. The 'A' within the data is not a
             // data character here and turns into 0, giving "b1204c".
             return make<CBarcode_Codabar>(as<CBarcode_Codabar>([](auto& o) {
                 o.codabar_start = 'b';
                 o.codabar_stop = 'c';
             }));
         },
         "12A4", "b1204c"},
        {"Codabar empty",
         [] {
             // Empty data is replaced by "000", so there is still something to encode between
             // start and stop.
             return make<CBarcode_Codabar>(as<CBarcode_Codabar>([](auto& o) {
                 o.codabar_start = 'a';
                 o.codabar_stop = 'a';
             }));
         },
         "", "a000a"},
        {"Codabar capital start",
         [] {
             // The capital start comes out as 'a', while the six punctuation characters all pass
             // the filter unchanged.
             return make<CBarcode_Codabar>(as<CBarcode_Codabar>([](auto& o) {
                 o.codabar_start = 'A';
                 o.codabar_stop = 'd';
             }));
         },
         "-$:/.+", "a-$:/.+d"},
        {"I2of5 check digit",
         [] { return make<CBarcode_I2of5>(as<CBarcode_I2of5>([](auto& o) { o.check_digit_on = 1; })); }, "1234",
         "012348"},
        // The check digit is that of the digits the bars carry.
        {"I2of5 check over kept digits",
         [] { return make<CBarcode_I2of5>(as<CBarcode_I2of5>([](auto& o) { o.check_digit_on = 1; })); }, "12-34",
         "012348"},
        {"I2of5 odd", [] { return make<CBarcode_I2of5>(); }, "12345", "012345"},
        {"I2of5 no digits", [] { return make<CBarcode_I2of5>(); }, "AB", "00"},
        {"I2of5 empty", [] { return make<CBarcode_I2of5>(as<CBarcode_I2of5>([](auto& o) { o.check_digit_on = 1; })); },
         "", "00"},
        {"MSI 14 digits", [] { return make<CBarcode_MSI>(); }, "1234567890123456", "12345678901234"},
        {"MSI no digits", [] { return make<CBarcode_MSI>(); }, "ABC", "0"},
        {"Telepen numeric", [] { return make<CBarcode_Telepen>(); }, "12a345", "12345"},
        {"Telepen numeric empty", [] { return make<CBarcode_Telepen>(); }, "", "00"},
        {"Telepen numeric no digits", [] { return make<CBarcode_Telepen>(); }, "ab", ""},
        {"Telepen ASCII",
         [] { return make<CBarcode_Telepen>(as<CBarcode_Telepen>([](auto& o) { o.numeric_mode = 0; })); }, "Ab" + kAh,
         "Ab" + kAh},
        {"Telepen ASCII empty",
         [] { return make<CBarcode_Telepen>(as<CBarcode_Telepen>([](auto& o) { o.numeric_mode = 0; })); }, "", "<>"},
    };
    // filter_data() reads data_text and writes encodable_text. Empty data and data with nothing
    // usable are separate cases: Code 128 set C gives "00" for "" but an empty text for "abc". For
    // Interleaved 2 of 5 the check digit comes before the padding: "1234" gets 8, which makes five
    // digits, and a leading 0 makes the count even, "012348".
    for (const Case& c : cases) {
        auto o = c.make();
        o->layout.data_text = c.data;
        EXPECT_EQ(o->filter_data(), 0);
        EXPECT_EQ(o->layout.encodable_text, c.expected) << c.what;
    }
}

TEST(BarcodeChecks, Code39ValuesAndCharacters) {
    struct V {
        char c;
        int value;
    } values[] = {{'0', 0},  {'9', 9},  {'A', 10}, {'Z', 35}, {'-', 36}, {'.', 37}, {' ', 38},
                  {'$', 39}, {'/', 40}, {'+', 41}, {'%', 42}, {'*', 0},  {'a', 0},  {'\0', 0}};
    // The sum starts at 100 to show that the value is added and not assigned. Characters outside
    // the set add nothing, and neither does '*'.
    for (const V& v : values) {
        int sum = 100;
        CBarcode_Code39::add_check_value(v.c, &sum);
        EXPECT_EQ(sum, 100 + v.value) << v.c;
        char back = '?';
        // Value 0 is left out of the way back, because '0', '*', 'a' and the null character all
        // share it in this table.
        if (v.value > 0) {
            CBarcode_Code39::value_to_char(v.value, &back);
            EXPECT_EQ(back, v.c);
        }
    }
    char unchanged = 'q';
    // The values run from 0 to 42. Just outside that range the output character must stay as the
    // caller set it.
    CBarcode_Code39::value_to_char(43, &unchanged);
    CBarcode_Code39::value_to_char(-1, &unchanged);
    EXPECT_EQ(unchanged, 'q');

    CBarcode_Code39 o;
    const std::string valid = " $%*+-./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // All 256 byte values are tried, so the filter cannot let through a character that has no
    // value in the table above.
    for (int c = 0; c < 256; ++c)
        EXPECT_EQ(o.is_valid_char(static_cast<char>(c)),
                  valid.find(static_cast<char>(c)) != std::string::npos && c != 0)
            << c;

    // The full-ASCII pairs add both values.
    struct P {
        int c;
        int sum;
    } pairs[] = {{1, 49}, {'!', 50}, {' ', 38}, {127, 71}, {'a', 51}, {0, 0}, {200, 0}, {'$', 53}};
    // A pair adds its shift character and its letter: 'a' is "+A", 41 + 10 = 51, and '!' is "/A",
    // 40 + 10 = 50. The '$' is also written as a pair here, "/D", 40 + 13 = 53. A space stands for
    // itself with 38, and 0 and 200 add nothing.
    for (const P& p : pairs) {
        int sum = 0;
        CBarcode_Code39_allASCII::add_check_values(static_cast<char>(p.c), &sum);
        EXPECT_EQ(sum, p.sum) << p.c;
    }
}

TEST(BarcodeChecks, Code93FullAsciiPairs) {
    struct P {
        int c, first, second;
    } pairs[] = {
        {0, 44, 30},   {1, 43, 10},   {26, 43, 35},  {27, 44, 10},  {31, 44, 14},  {' ', 38, -1}, {'!', 45, 10},
        {'#', 45, 12}, {'$', 39, -1}, {'%', 42, -1}, {'&', 45, 15}, {'*', 45, 19}, {'+', 41, -1}, {',', 45, 21},
        {'-', 36, -1}, {'.', 37, -1}, {'/', 40, -1}, {'0', 0, -1},  {':', 45, 35}, {';', 44, 15}, {'?', 44, 19},
        {'@', 44, 31}, {'A', 10, -1}, {'Z', 35, -1}, {'[', 44, 20}, {'_', 44, 24}, {'`', 44, 32}, {'a', 46, 10},
        {'z', 46, 35}, {'{', 44, 25}, {127, 44, 29},
    };
    // A second value of -1 means the character needs one symbol character, as '$' does with 39.
    // The others take a shift, 43 to 46, followed by a letter value: 'a' is 46 and 10. Starting
    // from 99 shows that both outputs are written, even when there is no second character.
    for (const P& p : pairs) {
        int first = 99, second = 99;
        CBarcode_Code93::get_full_ascii_pair(p.c, &first, &second);
        EXPECT_EQ(first, p.first) << p.c;
        EXPECT_EQ(second, p.second) << p.c;
    }
    // Codes beyond 7 bits leave both outputs alone, so a caller has to set them beforehand.
    int first = 99, second = 99;
    CBarcode_Code93::get_full_ascii_pair(200, &first, &second);
    EXPECT_EQ(first, 99);
    EXPECT_EQ(second, 99);
}

TEST(BarcodeChecks, InterleavedModulo10) {
    struct C {
        const char* digits;
        int check;
    } cases[] = {{"1234", 8}, {"12345678", 4}, {"0", 0}, {"7", 9}, {"123456789012", 8}};
    // The weights 3 and 1 alternate from the right, and the check digit fills the sum up to a
    // multiple of ten. For "1234" that is 4*3 + 3 + 2*3 + 1 = 22, so 8. A sum already at a
    // multiple of ten gives 0, not 10, as "0" shows.
    for (const C& c : cases) {
        int check = -1;
        CBarcode_I2of5::mod10_check(c.digits, &check);
        EXPECT_EQ(check, c.check) << c.digits;
    }
}

// The expected counts follow from the symbol structure. A Code 39 character takes 13 modules with
// its gap, so eight take 104 and '*' at both ends makes 130. Code 93 takes 9 per character plus a
// final bar: start, "ABC", two checks and stop give 7 * 9 + 1 = 64. MSI takes 12 per digit plus 7
// for start and stop, 55 for "1234"; its check digits are not in this count.
TEST(BarcodeCounts, ModuleCounts) {
    struct Case {
        const char* what;
        std::function<std::unique_ptr<CBarcodeBase>()> make;
        std::string data;
        int modules;
    } cases[] = {
        {"Code 39 without start and stop", [] { return make<CBarcode_Code39>(); }, "12345678", 104},
        {"Code 39 with '*'", [] { return make<CBarcode_Code39>([](auto& o) { o.start_char = o.stop_char = '*'; }); },
         "12345678", 130},
        {"Code 39 from data, invalid ends",
         [] { return make<CBarcode_Code39>([](auto& o) { o.start_char = o.stop_char = 1; }); }, "abc", 65},
        {"Code 39 from data, valid ends",
         [] { return make<CBarcode_Code39>([](auto& o) { o.start_char = o.stop_char = 1; }); }, "ABC", 39},
        {"Code 39 from data, empty",
         [] { return make<CBarcode_Code39>([](auto& o) { o.start_char = o.stop_char = 1; }); }, "", 65},
        {"Code 93 ABC", [] { return make<CBarcode_Code93>(); }, "ABC", 64},
        {"Code 93 abc", [] { return make<CBarcode_Code93>(); }, "abc", 91},
        {"Code 93 empty", [] { return make<CBarcode_Code93>(); }, "", 37},
        {"Code 93 8-bit bytes count nothing", [] { return make<CBarcode_Code93>(); }, "A" + kE, 46},
        {"Code 128 new object", [] { return make<CBarcode_Code128>(); }, "12345678", 35},
        {"Code 128 four characters",
         [] {
             // The count comes from symbol_chars, which filter_data() does not fill, hence 35 for
             // a new object whatever its data. Those 35 are start, check and stop, 11 + 11 + 13;
             // four characters add 44 and make 79.
             return make<CBarcode_Code128>(as<CBarcode_Code128>([](auto& o) { o.layout.code128.symbol_chars = 4; }));
         },
         "", 79},
        {"I2of5 empty", [] { return make<CBarcode_I2of5>([](auto& o) { o.ratio = 2.0; }); }, "", 15},
        {"I2of5 eight digits", [] { return make<CBarcode_I2of5>([](auto& o) { o.ratio = 2.0; }); }, "12345678", 64},
        {"MSI", [] { return make<CBarcode_MSI>(); }, "1234", 55},
        {"Telepen", [] { return make<CBarcode_Telepen>(); }, "1234", 64},
    };
    // Filtering comes first because the count can depend on its result: with the ends taken from
    // the data, "abc" becomes "000", has no valid ends and gets two added, 5 * 13 = 65. "ABC"
    // brings its own ends and stays at 3 * 13 = 39.
    for (const Case& c : cases) {
        auto o = c.make();
        o->layout.data_text = c.data;
        o->filter_data();
        EXPECT_EQ(o->get_module_count(), c.modules) << c.what;
    }
    // Codabar counts the symbol characters of its data, start and stop ('a') included; no data is
    // "000".
    CBarcode_Codabar codabar;
    // At ratio 2.5 the start and stop 'a' have three wide elements and take 12.5 modules each, gap
    // included; a digit has two and takes 11. "1" gives 25 + 11 = 36 and the empty data 25 + 33 =
    // 58. The ':' has three wide elements as well, and its 37.5 comes out as 38.
    codabar.ratio = 2.5;
    struct W {
        const char* data;
        int modules;
    } works[] = {{"1", 36}, {"-", 36}, {"$", 36}, {"", 58}, {":", 38}};
    // filter_data() is not called here: the Codabar count works from data_text directly, so one
    // object can serve all rows.
    for (const W& w : works) {
        codabar.layout.data_text = w.data;
        EXPECT_EQ(codabar.get_module_count(), w.modules) << w.data;
    }
}

TEST(BarcodeMetrics, ViewUnitsAtTheZoom) {
    // The common rule truncates to thousandths of a view unit.
    CBarcode_MSI msi;
    // At scale 1 and zoom 1 a millimetre is ten view units, so 0.13 mm gives 1.3.
    msi.reference_scale = 1.0;
    msi.narrow_width_mm = 0.13;
    msi.update_metrics(1.0);
    EXPECT_DOUBLE_EQ(msi.layout.measures.narrow_width, 1.3);
    msi.narrow_width_mm = 0.127;
    msi.bar_height_mm = 4.0;
    msi.readable_v_offset_mm = 0.55;
    msi.readable_h_offset_mm = -0.35;
    // At this zoom a millimetre is 3.3 units. The narrow width 0.4191 is cut to 0.419, while
    // height and offsets are cut to whole units: 13.2 to 13 and 1.815 to 1. The cut goes towards
    // zero, so -1.155 becomes -1 and not -2.
    msi.update_metrics(0.33);
    EXPECT_DOUBLE_EQ(msi.layout.measures.narrow_width, 0.419);
    EXPECT_EQ(msi.layout.measures.bar_height, 13);
    EXPECT_EQ(msi.layout.measures.readable_v_offset, 1);
    EXPECT_EQ(msi.layout.measures.readable_h_offset, -1);

    struct Case {
        const char* what;
        std::function<std::unique_ptr<CBarcodeBase>()> make;
        std::string data;
        double zoom;
        // The width is modules times narrow width, cut to a whole unit. Code 39 with a check
        // character has 9 * 13 = 117 modules at 1.3 units, 152.1, so 152. In full ASCII "a b" is
        // "+A", a space and "+B", five characters, seven with the ends: 91 modules at 2.6 units
        // are 236.6, so 236.
        int width;
    } cases[] = {
        {"Code 39 with '*' at 1.3",
         [] { return make<CBarcode_Code39>([](auto& o) { o.start_char = o.stop_char = '*'; }); }, "12345678", 1.0, 169},
        {"Code 39 check character",
         [] { return make<CBarcode_Code39>(as<CBarcode_Code39>([](auto& o) { o.check_mode = 1; })); }, "12345678", 1.0,
         152},
        {"full ASCII counts pairs",
         [] { return make<CBarcode_Code39_allASCII>([](auto& o) { o.start_char = o.stop_char = '*'; }); }, "a b", 2.0,
         236},
        {"Codabar default",
         [] {
             // At ratio 2 a digit takes 10 modules and each 'a' 11, so 80 + 22 = 102 modules of 2
             // units give 204.
             return make<CBarcode_Codabar>([](auto& o) {
                 o.narrow_width_mm = 0.2;
                 o.ratio = 2.0;
             });
         },
         "12345678", 1.0, 204},
        {"I2of5 eight digits",
         [] {
             // At ratio 2 a digit takes 7 modules, and start and stop take 8 together: 56 + 8 = 64
             // modules of 2 units.
             return make<CBarcode_I2of5>([](auto& o) {
                 o.narrow_width_mm = 0.2;
                 o.ratio = 2.0;
             });
         },
         "12345678", 1.0, 128},
        {"Code 93 ABC", [] { return make<CBarcode_Code93>([](auto& o) { o.narrow_width_mm = 0.1; }); }, "ABC", 2.0,
         128},
        {"MSI 13 digits, two checks",
         [] {
             // Unlike the module count, the width includes the check digits: 13 + 2 digits of 12
             // modules and 7 for the ends make 187.
             return make<CBarcode_MSI>(as<CBarcode_MSI>([](auto& o) {
                 o.narrow_width_mm = 0.1;
                 o.msi_check_variant = 1;
             }));
         },
         "1234567890123", 1.0, 187},
        {"MSI 13 digits, one check",
         [] {
             // With one check digit the symbol has 14 digits: 14 * 12 + 7 = 175.
             return make<CBarcode_MSI>(as<CBarcode_MSI>([](auto& o) {
                 o.narrow_width_mm = 0.1;
                 o.msi_check_variant = 2;
             }));
         },
         "1234567890123", 1.0, 175},
        {"MSI 14 digits, no room",
         [] {
             // The data already fills the 14 digits, so no check digit is added and the width is
             // that of 14 digits, 175.
             return make<CBarcode_MSI>(as<CBarcode_MSI>([](auto& o) {
                 o.narrow_width_mm = 0.1;
                 o.msi_check_variant = 1;
             }));
         },
         "12345678901234", 1.0, 175},
        {"MSI check off",
         [] {
             // With the check off the width equals the module count, 4 * 12 + 7 = 55.
             return make<CBarcode_MSI>(as<CBarcode_MSI>([](auto& o) {
                 o.narrow_width_mm = 0.1;
                 o.msi_check_on = 0;
             }));
         },
         "1234", 1.0, 55},
        {"Telepen numeric", [] { return make<CBarcode_Telepen>([](auto& o) { o.narrow_width_mm = 0.1; }); }, "12a345",
         1.0, 64},
        {"Telepen numeric with start and stop",
         [] {
             // A character takes 16 modules, so start and stop add 32 to the 64 of the case above.
             // The letter is filtered out before the width is taken.
             return make<CBarcode_Telepen>([](auto& o) {
                 o.narrow_width_mm = 0.1;
                 o.start_char = '_';
                 o.stop_char = 'z';
             });
         },
         "12a345", 1.0, 96},
        {"Telepen ASCII with start and stop",
         [] {
             // In ASCII mode each letter is a character of its own: start, 'A', 'B', check and
             // stop make 5 * 16 = 80.
             return make<CBarcode_Telepen>(as<CBarcode_Telepen>([](auto& o) {
                 o.narrow_width_mm = 0.1;
                 o.numeric_mode = 0;
                 o.start_char = '_';
                 o.stop_char = 'z';
             }));
         },
         "AB", 1.0, 80},
    };
    // The filter has to run before the metrics, since the width belongs to the text that is
    // encoded and not to the raw data.
    for (const Case& c : cases) {
        auto o = c.make();
        o->layout.data_text = c.data;
        o->filter_data();
        o->update_metrics(c.zoom);
        EXPECT_EQ(o->layout.measures.symbol_width, c.width) << c.what;
    }

    // Code 39 cuts the millimetre width itself to thousandths.
    CBarcode_Code39 code39;
    code39.reference_scale = 1.0;
    code39.narrow_width_mm = 0.1279;
    // The call writes the cut value back to the object's own millimetre field, so 0.1279 is lost
    // for good. The unit width follows from the cut value, 1.27, and the wide one is twice that at
    // the default ratio.
    code39.update_metrics(1.0);
    EXPECT_DOUBLE_EQ(code39.narrow_width_mm, 0.127);
    EXPECT_DOUBLE_EQ(code39.layout.measures.narrow_width, 1.27);
    EXPECT_DOUBLE_EQ(code39.layout.measures.wide_width, 2.54);
}

TEST(BarcodeReadable, ReadableLines) {
    struct Case {
        const char* what;
        std::function<std::unique_ptr<CBarcodeBase>()> make;
        std::string data, readable;
    } cases[] = {
        {"Code 39 check character shown",
         [] { return make<CBarcode_Code39>(as<CBarcode_Code39>([](auto& o) { o.check_mode = 1; })); }, "12345678",
         "12345678-"},
        {"Code 39 check character hidden",
         [] {
             // The check character stays in the symbol and is left out of the line. It is the sum
             // of the values modulo 43: 1 to 8 add up to 36, which is '-', and "ABC" gives 10 + 11
             // + 12 = 33, which is 'X'.
             return make<CBarcode_Code39>(as<CBarcode_Code39>([](auto& o) {
                 o.check_mode = 1;
                 o.readable_option1 = 1;
             }));
         },
         "12345678", "12345678"},
        {"Code 39 check of ABC",
         [] { return make<CBarcode_Code39>(as<CBarcode_Code39>([](auto& o) { o.check_mode = 1; })); }, "ABC", "ABCX"},
        {"Code 39 start and stop shown",
         [] {
             // Start and stop are left out of the readable line unless this option is set.
             return make<CBarcode_Code39>([](auto& o) {
                 o.start_char = o.stop_char = '*';
                 o.readable_option2 = 1;
             });
         },
         "12345678", "*12345678*"},
        {"Code 39 data's own ends dropped",
         [] { return make<CBarcode_Code39>([](auto& o) { o.start_char = o.stop_char = 1; }); }, "*AB*", "AB"},
        {"Code 39 invalid ends get '*'",
         [] {
             // A start and stop of 1 means that the data supplies them. "abc" is filtered to
             // "000", which has no valid ends, so '*' is shown on both sides.
             return make<CBarcode_Code39>([](auto& o) {
                 o.start_char = o.stop_char = 1;
                 o.readable_option2 = 1;
             });
         },
         "abc", "*000*"},
        {"Codabar without start and stop", [] { return make<CBarcode_Codabar>(); }, "123", "123"},
        {"Codabar with start and stop", [] { return make<CBarcode_Codabar>([](auto& o) { o.readable_option1 = 1; }); },
         "123", "a123a"},
        {"Code 128 is its encodable text", [] { return make<CBarcode_Code128>(); }, "ab12", "12"},
    };
    // filter_data() is not called first, so readable_line() itself has to arrive at the filtered
    // text, as "ab12" giving "12" shows. make_readable_text() then stores the same line for
    // get_readable_text(). The options depend on the class: readable_option1 hides the check
    // character in Code 39 but shows start and stop in Codabar.
    for (const Case& c : cases) {
        auto o = c.make();
        o->layout.data_text = c.data;
        EXPECT_EQ(o->readable_line(), c.readable) << c.what;
        o->make_readable_text();
        EXPECT_EQ(o->get_readable_text(), c.readable) << c.what;
    }
    // The data length of Code 39 counts the filtered text, of the full-ASCII form its characters,
    // of the others the data bytes.
    CBarcode_Code39 code39;
    code39.layout.data_text = "";
    // Empty data is filtered to "<0>", and those three characters are what is counted.
    code39.filter_data();
    int n = 0;
    code39.get_data_length(&n);
    EXPECT_EQ(n, 3);
    CBarcode_Code39_allASCII full;
    full.layout.data_text = "a b";
    // The length counts both characters of a pair: "+A", the space and "+B" make 5.
    full.filter_data();
    n = 0;
    full.get_data_length(&n);
    EXPECT_EQ(n, 5);
    CBarcode_MSI msi;
    // None of these three bytes is a digit MSI could encode, yet all count: 'x' and the two
    // code-page bytes of kAh. No filtering is needed beforehand.
    msi.layout.data_text = "x" + kAh;
    msi.get_data_length(&n);
    EXPECT_EQ(n, 3);
}

// A copy takes over the settings and the data but not the encodable text. The recorder must exist
// before the first copy, because a class mismatch is reported as a message and not as a return
// value.
TEST(BarcodeCopies, FieldsOfTheClassAndTheBase) {
    testsupport::RecordingMessages messages;
    CBarcode_I2of5 source;
    source.reference_scale = 2.0;
    // A ratio of zero is not usable and must not reach the copy, which is expected to have 2.0.
    source.ratio = 0.0;
    source.layout.data_text = "4711";
    source.layout.encodable_text = "004711";
    source.layout.origin.x = 55;
    source.readable_font.face_name = "Courier";
    source.bearer_style = 2;
    source.bearer_width = 6;
    source.bearer_margin_modules = 3;
    source.check_digit_on = 1;
    source.rotation_center = {7, 8};
    auto s = std::make_unique<CDataSource_ScreenData>();
    s->set_value("4711");
    source.data_sources.sources.append(std::move(s));

    CBarcode_I2of5 copy;
    // A different text here shows that the copy leaves this field alone, although the source has
    // one of its own.
    copy.layout.encodable_text = "kept";
    copy.copy_from(&source);
    EXPECT_EQ(copy.ratio, 2.0);
    EXPECT_EQ(copy.layout.data_text, "4711");
    EXPECT_EQ(copy.layout.encodable_text, "kept");
    EXPECT_EQ(copy.layout.origin.x, 55);
    EXPECT_EQ(copy.reference_scale, 2.0);
    EXPECT_EQ(copy.readable_font.face_name, "Courier");
    EXPECT_EQ(copy.bearer_style, 2);
    EXPECT_EQ(copy.bearer_width, 6);
    EXPECT_EQ(copy.bearer_margin_modules, 3);
    EXPECT_EQ(copy.check_digit_on, 1);
    EXPECT_EQ(copy.rotation_center, platform::CPoint(7, 8));
    ASSERT_EQ(copy.data_sources.get_count(), 1);
    EXPECT_EQ(copy.data_sources.get_text(), "4711");
    EXPECT_TRUE(messages.messages.empty());

    // The same object is copied into twice. The negative ratio is refused and leaves 2.0; the
    // positive one is then taken as it is.
    for (double r : {-1.0, 2.5}) {
        source.ratio = r;
        copy.copy_from(&source);
        EXPECT_EQ(copy.ratio, r > 0 ? r : 2.0);
    }

    // Another barcode class: the base fields are copied, then the class's own code is shown.
    CBarcode_Code128 other;
    // The copy is not undone on a mismatch: the object has the data text of the source by the time
    // the message appears.
    other.copy_from(&source);
    EXPECT_EQ(other.layout.data_text, "4711");
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_NE(messages.messages[0].text.find("00000066"), std::string::npos) << messages.messages[0].text;

    // Not a barcode at all: the base's code, then the class's.
    messages.messages.clear();
    // A text object fails both checks, first in the base and then in the class, so two messages
    // are expected in that order.
    CText text;
    CBarcode_MSI msi;
    msi.copy_from(&text);
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_NE(messages.messages[0].text.find("00000072"), std::string::npos);
    EXPECT_NE(messages.messages[1].text.find("00000069"), std::string::npos);

    // The full-ASCII object copies from a Code 39 object (same family).
    messages.messages.clear();
    CBarcode_Code39 c39;
    // Both fields belong to Code 39, so finding them in the full-ASCII object shows that the class
    // part was copied as well as the base part.
    c39.check_mode = 1;
    c39.code39_switching = 0;
    CBarcode_Code39_allASCII full;
    full.copy_from(&c39);
    EXPECT_EQ(full.check_mode, 1);
    EXPECT_EQ(full.code39_switching, 0);
    EXPECT_TRUE(messages.messages.empty());
}
