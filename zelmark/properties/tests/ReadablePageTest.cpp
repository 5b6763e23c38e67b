// The readable-text page through the real sheet: one barcode, several barcodes with differing
// values left as they are, and "None" for several barcodes.
#include <QAbstractButton>
#include <QComboBox>
#include <gtest/gtest.h>

#include "tests/common/PropertyTestSupport.h"
#include "zelmark/barcode/CBarcodeBase.h"
#include "zelmark/model/Symbologies.h"
#include "zelmark/properties/CLineNumberEdit.h"
#include "zelmark/properties/CReadableProperty.h"
#include "zelmark/properties/PageControls.h"

using namespace zelmark;
using namespace proptest;

namespace {

// Puts Code 128 barcodes with chosen readable-text values on a board, opens the sheet on them and
// checks what the page shows and what OK writes back. With several barcodes selected, a value that
// differs between them is shown as an empty field or as no list entry, and OK has to leave such a
// value alone in each barcode. The values are set on the objects before the sheet opens, because
// the page is filled from them.
class ReadablePageTest : public ::testing::Test {
protected:
    Environment env;
    Board board{env};

    // The barcodes stand one below the other, 300 units (30 mm) apart, and start with equal
    // values; a test then sets those it wants to differ.
    std::vector<CBarcodeBase*> code128s(int n) {
        std::vector<CBarcodeBase*> out;
        for (int i = 0; i < n; ++i)
            out.push_back(
                dynamic_cast<CBarcodeBase*>(board.make_barcode(symbology::kCode128, 2600, 2600 + 300 * i, "A1")));
        return out;
    }
};

} // namespace

TEST_F(ReadablePageTest, OneHiddenLineShowsNoneAndCompletelyBringsItsValuesBack) {
    auto* b = code128s(1).front();
    b->readable_hidden = 1;
    b->readable_position = 1;
    b->readable_v_offset_mm = 2.5;
    board.select({b});
    board.properties(b, [&](CDrawPropertySheet& sheet) {
        auto* page = show<CReadableProperty>(sheet, CPropertyPage::kReadable);
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->none_button()->isChecked());
        EXPECT_FALSE(page->side_list()->isEnabled());
        // The page blanks the offset while the text is hidden, but the barcode keeps its 2.5,
        // which the click below brings back.
        EXPECT_TRUE(pagectl::text_of(page->v_offset_edit()).empty());
        page->completely_button()->click();
        // The list's order is not that of the stored numbers: position 1 is shown as entry 0.
        EXPECT_EQ(page->side_list()->currentIndex(), 0);
        EXPECT_EQ(pagectl::text_of(page->v_offset_edit()), "2.5");
        sheet.OnOK();
    });
    EXPECT_EQ(b->readable_hidden, 0);
    EXPECT_DOUBLE_EQ(b->readable_v_offset_mm, 2.5);
}

TEST_F(ReadablePageTest, SeveralBarcodesKeepWhatDiffersOnAnUntouchedOk) {
    auto bs = code128s(3);
    bs[0]->readable_v_offset_mm = 1.0, bs[1]->readable_v_offset_mm = 2.0, bs[2]->readable_v_offset_mm = 3.0;
    // Two of the three agree, yet one that differs is enough for the list to show no entry.
    bs[0]->readable_position = 0, bs[1]->readable_position = 1, bs[2]->readable_position = 0;
    for (auto* b : bs) b->template_on = 1;
    bs[0]->readable_template = "A", bs[1]->readable_template = "B", bs[2]->readable_template = "C";
    board.select({bs.begin(), bs.end()});
    board.properties(bs[0], [&](CDrawPropertySheet& sheet) {
        auto* page = show<CReadableProperty>(sheet, CPropertyPage::kReadable);
        EXPECT_EQ(page->side_list()->currentIndex(), -1);
        EXPECT_TRUE(pagectl::text_of(page->v_offset_edit()).empty());
        sheet.OnOK();
    });
    // The second and third barcodes are checked because the sheet was opened on the first, whose
    // values a faulty OK would copy to the others.
    EXPECT_DOUBLE_EQ(bs[1]->readable_v_offset_mm, 2.0);
    EXPECT_EQ(bs[1]->readable_position, 1);
    EXPECT_EQ(bs[2]->readable_template, "C");
    EXPECT_EQ(bs[2]->template_on, 1);
}

TEST_F(ReadablePageTest, NoneForSeveralBarcodesKeepsOffsetsThatDiffered) {
    auto bs = code128s(2);
    bs[0]->readable_v_offset_mm = 1.5, bs[1]->readable_v_offset_mm = 4.0;
    bs[0]->readable_h_offset_mm = bs[1]->readable_h_offset_mm = 0.5;
    board.select({bs.begin(), bs.end()});
    board.properties(bs[0], [&](CDrawPropertySheet& sheet) {
        auto* page = show<CReadableProperty>(sheet, CPropertyPage::kReadable);
        page->none_button()->click();
        sheet.OnOK();
    });
    for (auto* b : bs) EXPECT_EQ(b->readable_hidden, 1);
    EXPECT_DOUBLE_EQ(bs[0]->readable_v_offset_mm, 1.5);
    EXPECT_DOUBLE_EQ(bs[1]->readable_v_offset_mm, 4.0);
    // The offset both barcodes share has to survive too: hiding the text must not write a blanked
    // field back as 0.
    EXPECT_DOUBLE_EQ(bs[1]->readable_h_offset_mm, 0.5);
}
