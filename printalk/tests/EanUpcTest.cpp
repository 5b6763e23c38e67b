// EAN/UPC printer barcodes: digit normalisation and the add-ons found through their main symbol.
#include <gtest/gtest.h>

#include "printalk/CBarcode_EAN13.h"
#include "printalk/CBarcode_EAN8.h"
#include "printalk/CBarcode_EANUPC_2digit.h"
#include "printalk/CBarcode_EANUPC_5digit.h"
#include "printalk/CBarcode_UPCA.h"
#include "printalk/CBarcode_UPCE.h"
#include "printalk/CText.h"
#include "printalk/tests/PrintalkTestSupport.h"

namespace {

using namespace printalk;

// Passes an empty object list, so the symbol works from its own data alone. The result is what
// would go into the printer record.
std::string main_data(CBarcode& b, const std::string& data) {
    std::string out;
    b.filter_data(data, &out, {});
    return out;
}

TEST(EanUpc, MainSymbolsKeepTheirLengthWhateverTheAddOn) {
    CBarcode_EAN13 ean13;
    // The record holds 12 digits and the thirteenth, the check digit, is left out. Short data is
    // filled with zeros on the left, and characters that are not digits are dropped before that,
    // so 12a3 counts as 123.
    EXPECT_EQ(main_data(ean13, "4006381333931"), "400638133393");
    EXPECT_EQ(main_data(ean13, "123"), "000000000123");
    EXPECT_EQ(main_data(ean13, "12a3"), "000000000123");
    ean13.addon = "BIT2";
    // With a two-digit add-on, the last two of the 14 digits belong to the add-on and the first 12
    // remain.
    EXPECT_EQ(main_data(ean13, "12345678901234"), "123456789012");
    CBarcode_EAN8 ean8;
    ean8.addon = "BIT5";
    EXPECT_EQ(main_data(ean8, "123456789012"), "1234567");
    // The add-on is served first even when the data is too short for both: it takes 34567, and the
    // remaining 12 is filled up to 0000012.
    EXPECT_EQ(main_data(ean8, "1234567"), "0000012");
    CBarcode_UPCA upca;
    EXPECT_EQ(main_data(upca, "12345678901"), "12345678901");
}

TEST(EanUpc, UpcENormalisation) {
    struct Case {
        const char* special;
        std::string data, record;
    };
    // In the six-digit form, seven digits lose the leading number system digit, and eight lose the
    // check digit as well, so 01234565 becomes 123456. With BIT2 the same length is read
    // differently: the last two digits go to the add-on, and 12345678 also leaves 123456.
    const Case cases[] = {
        {"0BIT6UCC", "123456", "123456"},       {"0BIT6UCC", "0123456", "123456"},
        {"0BIT6UCC", "01234565", "123456"},     {"0BIT2BIT6UCC", "12345678", "123456"},
        {"0BIT11UCC", "123", "001230"},         {"0BIT11UCC", "12345678901", "012345"},
        {"1BIT11UCC", "12345678901", "012345"}, {"0BIT5BIT11UCC", "12345678901234567", "000002"},
        {"0BIT5BIT11UCC", "1234", "000000"},
    };
    for (const Case& c : cases) {
        CBarcode_UPCE b;
        b.Special = c.special;
        const std::string s = c.special;
        b.number_system = s.substr(0, 1);
        if (s.size() >= 9) b.own_addon = s.substr(1, 4), b.form = s.substr(5);
        else b.form = s.substr(1);
        EXPECT_EQ(main_data(b, c.data), c.record) << c.special << " " << c.data;
    }
    // A Special of a digit and "BIT11UCC" reads as no add-on and the 11-digit form.
    pttest::JobRun job;
    // The same symbol now goes the whole way, from the command XML through a job to the printer
    // data read back, so Special is split by the program and not by the test.
    pttest::CommandXml xml;
    pttest::BarcodeSpec b;
    b.sub_type = "UPCE";
    b.type = "c";
    b.special = "1BIT11UCC";
    b.sources = {pttest::screen("123")};
    xml.add_barcode(b);
    ASSERT_EQ(job.run(xml), kJobDone);
    dpltest::Stream st = job.read(pttest::label_size(101, 50));
    ASSERT_TRUE(st.ok()) << st.error_text();
    // 123 is filled up to 11 digits: number system 0, maker 00000, article 00123. The usual UPC-E
    // shortening for a maker number ending in 000 takes its first two digits, the last three of
    // the article and the maker's third digit: 00, 123, 0.
    EXPECT_EQ(dpltest::record_data(st.labels.at(0), dpltest::RecordKind::Barcode),
              (std::vector<std::string>{"001230"}));
}

// A main symbol and its add-on arrive as two elements; the add-on takes the last digits.
TEST(EanUpc, AddOnsTakeTheLastDigitsOfTheirMainSymbol) {
    struct Case {
        const char *main_type, *main_key, *special, *addon_key, *addon_type;
        std::string data, main_record, addon_record;
    };
    // Main symbol and add-on get the same data. For 1234567 with a five-digit add-on, 34567 goes
    // to the add-on and 12 is left for the main symbol, filled with zeros to 0000012.
    const Case cases[] = {
        {"EAN13", "f", "BIT2", "EANUPC2DIGIT", "m", "12345678901234", "123456789012", "34"},
        {"EAN8", "g", "BIT5", "EANUPC5DIGIT", "n", "123456789012", "1234567", "89012"},
        {"EAN8", "g", "BIT5", "EANUPC5DIGIT", "n", "1234567", "0000012", "34567"},
        {"UPCE", "c", "0BIT2BIT6UCC", "EANUPC2DIGIT", "m", "12345678", "123456", "78"},
    };
    for (const Case& c : cases) {
        pttest::JobRun job;
        pttest::CommandXml xml;
        pttest::BarcodeSpec main;
        main.name = "Main";
        main.sub_type = c.main_type;
        main.type = c.main_key;
        main.special = c.special;
        main.sources = {pttest::screen(c.data)};
        xml.add_barcode(main);
        // Copied from the main symbol so that both carry the same data source. Only then are name,
        // type and place changed.
        pttest::BarcodeSpec addon = main;
        addon.name = "Main addon";
        addon.sub_type = c.addon_key;
        addon.type = c.addon_type;
        // This is the link between the two: the add-on's Special is the main symbol's name in
        // base64. It must match main.name exactly for the add-on to find it.
        addon.special = pttest::base64("Main");
        addon.column = "0300";
        xml.add_barcode(addon);
        ASSERT_EQ(job.run(xml), kJobDone);
        dpltest::Stream st = job.read(pttest::label_size(101, 50));
        ASSERT_TRUE(st.ok()) << st.error_text();
        // The records are compared in order, main symbol first, as the objects were added.
        EXPECT_EQ(dpltest::record_data(st.labels.at(0), dpltest::RecordKind::Barcode),
                  (std::vector<std::string>{c.main_record, c.addon_record}))
            << c.main_type << " " << c.data;
    }
}

TEST(EanUpc, AnAddOnWithoutItsMainSymbolUsesItsOwnDigits) {
    CBarcode_EANUPC_5digit addon;
    addon.related_name = "nobody";
    ObjectList objects;
    auto text = std::make_unique<CText>();
    // The name matches but the object is of the wrong kind, so a lookup by name alone would take
    // it for the main symbol.
    text->name = "nobody"; // a text, not a barcode, under the name
    objects.push_back(std::move(text));
    std::string out;
    addon.filter_data("12", &out, objects);
    EXPECT_EQ(out, "00012");
    // Without a main symbol the first five digits are used, not the last five as with a linked
    // add-on. Short data is filled with zeros on the left.
    addon.filter_data("1234567", &out, {});
    EXPECT_EQ(out, "12345");
}

} // namespace
