// Field formats: the base accessors, the paper format's lists and every symbology's option string.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "zelmark/export/formats/CBarcodeFieldFormatAP4SCC.h"
#include "zelmark/export/formats/CBarcodeFieldFormatCodabar.h"
#include "zelmark/export/formats/CBarcodeFieldFormatCode128.h"
#include "zelmark/export/formats/CBarcodeFieldFormatCode39All.h"
#include "zelmark/export/formats/CBarcodeFieldFormatCode93.h"
#include "zelmark/export/formats/CBarcodeFieldFormatDataMatrix.h"
#include "zelmark/export/formats/CBarcodeFieldFormatEAN8.h"
#include "zelmark/export/formats/CBarcodeFieldFormatEANUPC2digit.h"
#include "zelmark/export/formats/CBarcodeFieldFormatEANUPC5digit.h"
#include "zelmark/export/formats/CBarcodeFieldFormatI2of5.h"
#include "zelmark/export/formats/CBarcodeFieldFormatJP4SCC.h"
#include "zelmark/export/formats/CBarcodeFieldFormatKIX4SCC.h"
#include "zelmark/export/formats/CBarcodeFieldFormatMSI.h"
#include "zelmark/export/formats/CBarcodeFieldFormatMaxiCode.h"
#include "zelmark/export/formats/CBarcodeFieldFormatMicroQRcode.h"
#include "zelmark/export/formats/CBarcodeFieldFormatPDF417.h"
#include "zelmark/export/formats/CBarcodeFieldFormatQRcode.h"
#include "zelmark/export/formats/CBarcodeFieldFormatTelepen.h"
#include "zelmark/export/formats/CBarcodeFieldFormatUPCA.h"
#include "zelmark/export/formats/CBarcodeFieldFormatUPCE.h"
#include "zelmark/export/formats/CLineFieldFormat.h"
#include "zelmark/export/formats/CTextFieldFormat.h"
#include "zelmark/export/formats/FieldFormatText.h"
#include "zelmark/model/CPaperFormat.h"

namespace zelmark {
namespace {

// Probes both sides of the length limit: 1024 characters are accepted, while 1025 are refused with
// 1 and the earlier name stays in place.
TEST(FieldFormats, NameTakesAtMost1024Characters) {
    CLineFieldFormat f;
    EXPECT_EQ(f.set_name(std::string(1024, 'n').c_str()), 0);
    EXPECT_EQ(f.name.size(), 1024u);
    EXPECT_EQ(f.set_name(std::string(1025, 'x').c_str()), 1);
    EXPECT_EQ(f.name, std::string(1024, 'n'));
    EXPECT_EQ(f.set_name(nullptr), 1);
    // Starting from -1 shows that the 0 was really written by the call.
    int kind = -1;
    EXPECT_EQ(f.get_object_kind(&kind), 0);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(f.label_size, platform::CSize(0, 0));
}

TEST(FieldFormats, PaperFormatListsOwnTheirFormatsInOrder) {
    CPaperFormat paper;
    // A null format is refused with 1 and must not leave an empty slot in the list.
    EXPECT_EQ(paper.dynamic_field_formats.add(nullptr), 1);
    EXPECT_TRUE(paper.dynamic_field_formats.empty());
    auto text = std::make_unique<CTextFieldFormat>();
    int kind = -1;
    text->get_object_kind(&kind);
    EXPECT_EQ(kind, 0);
    // The raw pointer is taken before the move, because text is empty afterwards; it later proves
    // that slot 0 holds the same object and not a copy.
    CTextFieldFormat* first = text.get();
    EXPECT_EQ(paper.dynamic_field_formats.add(std::move(text)), 0);
    EXPECT_EQ(paper.dynamic_field_formats.add(std::make_unique<CBarcodeFieldFormatCode93>()), 0);
    ASSERT_EQ(paper.dynamic_field_formats.size(), 2u);
    EXPECT_EQ(paper.dynamic_field_formats.list[0].get(), first);
    // The paper format is destroyed with both lists: the sanitizers see no leak.
    EXPECT_EQ(paper.static_field_formats.add(std::make_unique<CLineFieldFormat>()), 0);
}

// The position in this array is the expected type_index, so its order matters. A new symbology
// needs an entry here, its keyword at the same position below and a higher loop bound.
TEST(FieldFormats, KeywordsAndIndexesOfEverySymbology) {
    std::unique_ptr<CBarcodeFieldFormatBase> all[] = {
        std::make_unique<CBarcodeFieldFormatAP4SCC>(),       std::make_unique<CBarcodeFieldFormatCodabar>(),
        std::make_unique<CBarcodeFieldFormatCode39All>(),    std::make_unique<CBarcodeFieldFormatCode39>(),
        std::make_unique<CBarcodeFieldFormatCode93>(),       std::make_unique<CBarcodeFieldFormatCode128>(),
        std::make_unique<CBarcodeFieldFormatDataMatrix>(),   std::make_unique<CBarcodeFieldFormatEAN8>(),
        std::make_unique<CBarcodeFieldFormatEAN13>(),        std::make_unique<CBarcodeFieldFormatEANUPC2digit>(),
        std::make_unique<CBarcodeFieldFormatEANUPC5digit>(), std::make_unique<CBarcodeFieldFormatI2of5>(),
        std::make_unique<CBarcodeFieldFormatJP4SCC>(),       std::make_unique<CBarcodeFieldFormatKIX4SCC>(),
        std::make_unique<CBarcodeFieldFormatMicroQRcode>(),  std::make_unique<CBarcodeFieldFormatMSI>(),
        std::make_unique<CBarcodeFieldFormatPDF417>(),       std::make_unique<CBarcodeFieldFormatQRcode>(),
        std::make_unique<CBarcodeFieldFormatRM4SCC>(),       std::make_unique<CBarcodeFieldFormatTelepen>(),
        std::make_unique<CBarcodeFieldFormatUPCA>(),         std::make_unique<CBarcodeFieldFormatUPCE>(),
        std::make_unique<CBarcodeFieldFormatPostNet>(),      std::make_unique<CBarcodeFieldFormatMaxiCode>(),
    };
    const char* keywords[] = {"AP4SCC",     "CODABAR", "CODE39ALLASCII", "CODE39",       "CODE93",       "CODE128",
                              "DataMatrix", "EAN8",    "EAN13",          "EANUPC2DIGIT", "EANUPC5DIGIT", "I2OF5",
                              "JP4SCC",     "KIX4SCC", "MicroQr",        "MSIPLESSEY",   "PDF417",       "QrCode",
                              "RM4SCC",     "TELEPEN", "UPCA",           "UPCE",         "POSTNET",      "MaxiCode"};
    for (int i = 0; i < 24; ++i) {
        EXPECT_EQ(all[i]->type_index, i);
        EXPECT_EQ(all[i]->type_keyword, keywords[i]);
        EXPECT_EQ(all[i]->is_underline, -1);
        EXPECT_EQ(all[i]->readable_as_text, 1);
        // These positions are EAN8, EAN13, UPCA and UPCE; every other symbology is expected to
        // report 0.
        const bool native = i == 7 || i == 8 || i == 20 || i == 21;
        // The keyword is streamed so that a failure names the symbology and not just a number.
        EXPECT_EQ(all[i]->native_readable, native ? 1 : 0) << keywords[i];
    }
    // The downcast is valid because slot 0 was created as CBarcodeFieldFormatAP4SCC.
    EXPECT_EQ(static_cast<CBarcodeFieldFormatAP4SCC&>(*all[0]).hold_to_specification, 1);
}

// Checks the exact order in which each format joins its fields. Several blocks reuse one object,
// so values set earlier still apply in the later expectations.
TEST(FieldFormats, OptionStrings) {
    CBarcodeFieldFormatDataMatrix dm;
    EXPECT_EQ(dm.get_special(), "2000");
    // Columns come before rows in the result: "2000", then "026", then "012".
    dm.rows_text = "012", dm.columns_text = "026";
    EXPECT_EQ(dm.get_special(), "2000026012");
    // The automatic shape takes the place of the sizes, although both size texts are still set.
    dm.auto_rectangle = 1;
    EXPECT_EQ(dm.get_special(), "2000AUTORE");
    // auto_rectangle is still 1 here, so this also shows that the square option wins.
    dm.auto_square = 1;
    EXPECT_EQ(dm.get_special(), "2000AUTOSQ");

    CBarcodeFieldFormatI2of5 i25;
    // The check mode and the flag give "11", style 1 gives the border word, and margin 3 and
    // thickness 5 are padded to "03" and "05".
    i25.check_mode = "Checked", i25.option_flag_b = 1, i25.bearer_style = 1, i25.bearer_margin = 3;
    i25.bearer_thickness = 5;
    EXPECT_EQ(i25.get_special(), "11BORDERSTYLE_BSUPANDDOWN0305");
    // The lower-case spelling still gives a leading 1, and margin and thickness are written even
    // for the style without a border.
    i25.check_mode = "unchecked", i25.bearer_style = 3, i25.option_flag_b = 0;
    EXPECT_EQ(i25.get_special(), "10BORDERSTYLE_NONOFBORDER0305");
    // Only this spelling, of the three tried, gives a leading 0, so the comparison depends on
    // upper and lower case.
    i25.check_mode = "UnChecked", i25.bearer_style = 2;
    EXPECT_EQ(i25.get_special(), "00BORDERSTYLE_BSRECTANGEL0305");

    CBarcodeFieldFormatAP4SCC ap;
    ap.customer_info_mode = 3;
    EXPECT_EQ(ap.get_special(), "01REPLYPAY");
    // Mode 7 adds no word, which leaves just the two flag digits.
    ap.customer_info_mode = 7;
    EXPECT_EQ(ap.get_special(), "01");

    CBarcodeFieldFormatCode39 c39;
    // The order is start, stop, the two flags and the check mode.
    c39.start_char = "*", c39.stop_char = "*", c39.option_flag_a = 1, c39.option_flag_b = 1, c39.check_mode = "C";
    EXPECT_EQ(c39.get_special(), "**11C");
    CBarcodeFieldFormatCode39All c39a;
    c39a.start_char = "X"; // the inherited texts are not read
    // The result takes its characters from the ascii fields, so the "X" set above must not appear;
    // the flags were left alone and give "00".
    c39a.ascii_start_char = "S", c39a.ascii_stop_char = "S", c39a.ascii_check_mode = "U";
    EXPECT_EQ(c39a.get_special(), "SS00U");

    // Formats without options return an empty text, as the base class does.
    EXPECT_EQ(CBarcodeFieldFormatCode93().get_special(), "");
    EXPECT_EQ(CBarcodeFieldFormatBase().get_special(), "");
    // A fresh Code 128 object already names a code set, so its text is not empty.
    EXPECT_EQ(CBarcodeFieldFormatCode128().get_special(), "CODESETA");

    CBarcodeFieldFormatEAN8 ean8;
    ean8.addon_kind = "BIT5";
    EXPECT_EQ(ean8.get_special(), "BIT5");

    CBarcodeFieldFormatMSI msi;
    // The check scheme comes first and the flag second.
    msi.check_scheme = "2", msi.option_flag_b = 1;
    EXPECT_EQ(msi.get_special(), "21");

    CBarcodeFieldFormatQRcode qr;
    // The assignments run model, mask, level, mode, but the result runs model, level, mask, mode.
    // Four different characters make any swap visible.
    qr.qr_model_char = '2', qr.qr_mask_char = '0', qr.qr_ecc_char = 'M', qr.qr_mode_char = 'A';
    EXPECT_EQ(qr.get_special(), "2M0A");

    // Truncation, level, row height, rows, columns and the column count once more: ten characters.
    CBarcodeFieldFormatPDF417 pdf;
    // Level "2" is one character, while row height, rows and both column counts take two each: 1 +
    // 1 + 2 + 2 + 2 + 2 = 10.
    pdf.truncate_text = "F", pdf.security_level_text = "2", pdf.row_height_text = "03", pdf.rows_text = "10";
    pdf.columns_text = "04", pdf.data_columns_text = "04";
    EXPECT_EQ(pdf.get_special(), "F203100404");

    CBarcodeFieldFormatTelepen tel;
    // Start and stop lead, the check text and the flag give "11", and the 0 before the mode word
    // comes from something not set here.
    tel.start_text = "_", tel.stop_text = "z", tel.check_text = "1", tel.option_flag_b = 1, tel.mode_text = "DIGIT";
    EXPECT_EQ(tel.get_special(), "_z110DIGIT");

    CBarcodeFieldFormatCodabar cb;
    // The flag holds 5 but prints as 1, so any non-zero value must be reduced to a single digit.
    cb.start_char = "a", cb.stop_char = "d", cb.option_flag_b = 5;
    EXPECT_EQ(cb.get_special(), "ad1");

    CBarcodeFieldFormatEANUPC2digit add2;
    // The option is the Base64 form of the main object's name: seven bytes give twelve characters,
    // the last two of them padding.
    add2.main_object_name = "EAN13-1";
    EXPECT_EQ(add2.get_special(), "RUFOMTMtMQ==");
    // Without a main object name the add-on has nothing to encode, and the text stays empty.
    EXPECT_EQ(CBarcodeFieldFormatEANUPC5digit().get_special(), "");

    CBarcodeFieldFormatUPCE upce;
    // The variant text is handed through whole, without being split into its parts.
    upce.variant_text = "1BIT5BIT6UCC";
    EXPECT_EQ(upce.get_special(), "1BIT5BIT6UCC");
    CBarcodeFieldFormatMaxiCode maxi;
    maxi.mode_text = "4";
    EXPECT_EQ(maxi.get_special(), "4");
    CBarcodeFieldFormatKIX4SCC kix;
    // The two values are the reverse of the AP4SCC defaults, which gave "01" above, so the pair
    // shows which digit belongs to which field.
    kix.option_flag_b = 1, kix.hold_to_specification = 0;
    EXPECT_EQ(kix.get_special(), "10");
}

TEST(FieldFormats, PrinterDigits) {
    // The cases sit on the edges of each range: 9 and 10 where digits turn into letters, 24 and 25
    // where letters end, and -1 below zero.
    struct Case {
        int v;
        char c;
    } digits[] = {{0, '0'}, {9, '9'}, {10, 'A'}, {24, 'O'}, {25, ' '}, {-1, ' '}};
    for (const Case& c : digits) EXPECT_EQ(digit_char(c.v), c.c) << c.v;
    EXPECT_EQ(four_digits(42), "0042");
    // 12345 / 1000 is 12, which prints as C, so five-digit values still fit four places.
    EXPECT_EQ(four_digits(12345), "C345");
    EXPECT_EQ(four_digits(10250), "A250");
    // The first three places truncate to 0, and the units place is -5, which has no character and
    // prints as a blank.
    EXPECT_EQ(four_digits(-5), "000 ");
    // The places are 0, -1, -5 and 0, so the two negative ones turn into blanks between zeros.
    EXPECT_EQ(four_digits(-150), "0  0");
    EXPECT_EQ(three_digits(59), "059");
    EXPECT_EQ(mm_to_hundredths(20.0), 79);
    // 104.5 mm gives 411.42 + 0.5 = 411.92, which truncates to 411.
    EXPECT_EQ(mm_to_hundredths(104.5), 411);
    // A value far outside int must hit the upper bound, because converting it directly would be
    // undefined.
    EXPECT_EQ(mm_to_hundredths(1e300), 1000000000);
}

} // namespace
} // namespace zelmark
