// The font page through the real sheet: what it shows of a text, the size snapping of device
// fonts, and what OK writes (and leaves) in texts and barcodes.
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

#include "platform/gdi/FontFamilies.h"
#include "tests/common/PropertyTestSupport.h"
#include "zelmark/barcode/CBarcodeBase.h"
#include "zelmark/model/CFontPropertyData.h"
#include "zelmark/model/CText.h"
#include "zelmark/model/Symbologies.h"
#include "zelmark/properties/CFontProperty.h"

using namespace zelmark;
using namespace proptest;

namespace {

// Checks how the font page shows the font of a text or barcode and what OK stores. One test calls
// the size snapping directly; the others open the sheet on selected objects, read or set the
// page's combo boxes, and then look at the objects. The font list belongs to the board's document,
// so tests that depend on its contents fill it before the sheet opens.
class FontPageTest : public ::testing::Test {
protected:
    Environment env;
    Board board{env};
};

} // namespace

TEST(FontPage, DeviceSizesSnapToTheList) {
    const std::vector<int> sizes{8, 10, 12, 14};
    // A size goes down to the nearest list entry not above it, so 13 gives 12 and 11 gives 10.
    // Below the first entry it goes up to that entry, 6 to 8, and past the end it stops at the
    // last, 20 to 14.
    for (auto [size, snapped] : {std::pair{13, 12}, {6, 8}, {20, 14}, {14, 14}, {8, 8}, {11, 10}})
        EXPECT_EQ(CFontProperty::snap_size(size, sizes), snapped) << size;
    // With no list there is nothing to snap to, and the size comes back unchanged.
    EXPECT_EQ(CFontProperty::snap_size(13, {}), 13);
    EXPECT_EQ(CFontProperty::snap_size(3, {9}), 9);
}

TEST_F(FontPageTest, ShowsATextAndWritesTheStyle) {
    CDrawBase* t = board.make("text", 2700, 2700, 0, 0);
    ASSERT_NE(t, nullptr);
    auto* text = dynamic_cast<CText*>(t);
    text->font_info.size = 12;
    text->font.lfUnderline = 1;
    board.select({t});
    board.properties(t, [&](CDrawPropertySheet& sheet) {
        EXPECT_EQ(board.host.tabs, (std::vector<std::string>{"Font", "Datasource", "Position", "Regular"}));
        auto* page = show<CFontProperty>(sheet, CPropertyPage::kFont);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->size_list()->currentText().toStdString(), "12");
        EXPECT_EQ(page->scale_list()->currentText().toStdString(), "100.0%");
        EXPECT_EQ(page->sample()->text().toStdString(), "AABBCC");
        EXPECT_EQ(page->underline_box()->isChecked(), true);
        // The size box takes free text; the fraction is cut, not rounded, so "10.7" is stored as
        // 10.
        page->size_list()->setEditText("10.7");
        page->style_list()->setEditText("Italic");
        sheet.OnOK();
    });
    EXPECT_EQ(text->font_info.size, 10);
    EXPECT_EQ(text->font.lfItalic, 1);
    // "Italic" sets the slant and a normal weight of 400 together. The underline is separate from
    // the style and keeps its value.
    EXPECT_EQ(text->font.lfWeight, 400);
    EXPECT_EQ(text->font.lfUnderline, 1);
}

TEST_F(FontPageTest, OnlyBarcodesWithAReadableLineChange) {
    auto* linear = dynamic_cast<CBarcodeBase*>(board.make_barcode(symbology::kCode128, 2700, 2700, "A1"));
    auto* qr = dynamic_cast<CBarcodeBase*>(board.make_barcode(symbology::kQrCode, 3000, 2700, "A1"));
    ASSERT_TRUE(linear && qr);
    // Noted before the sheet opens, because OK runs over both selected barcodes and the QR code,
    // which has no readable line, must come out with this same size.
    const int qr_size = qr->readable_font.size;
    board.select({linear, qr});
    board.properties(linear, [&](CDrawPropertySheet& sheet) {
        auto* page = show<CFontProperty>(sheet, CPropertyPage::kFont);
        ASSERT_NE(page, nullptr);
        page->size_list()->setEditText("20");
        sheet.OnOK();
    });
    EXPECT_EQ(linear->readable_font.size, 20);
    EXPECT_EQ(qr->readable_font.size, qr_size);
}

TEST_F(FontPageTest, AFaceNotInAOneEntryListFallsBackToThatEntry) {
    // Replacing the document's list before the sheet opens leaves a single face to offer, and the
    // text is then given a face that is not in it.
    board.doc.font_list.clear();
    auto face = std::make_unique<CFontPropertyData>();
    face->name = "Only Face";
    face->styles = {"Regular"};
    face->sizes = {8, 10, 12};
    board.doc.font_list.push_back(std::move(face));
    const std::string only = "Only Face";
    auto* text = dynamic_cast<CText*>(board.make("text", 2700, 2700, 0, 0));
    ASSERT_NE(text, nullptr);
    platform::set_face_name(text->font, "No Such Face");
    board.select({text});
    board.properties(text, [&](CDrawPropertySheet& sheet) {
        auto* page = show<CFontProperty>(sheet, CPropertyPage::kFont);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->face_list()->count(), 1);
        // The index is checked along with the text: the entry must really be selected, not just
        // shown in the edit field.
        EXPECT_EQ(page->face_list()->currentIndex(), 0);
        EXPECT_EQ(page->face_list()->currentText().toStdString(), only);
        sheet.OnCancel();
    });
}

// A face the machine lacks (a new text's printer face) is shown as the family it is drawn with, in
// its own weight and size; a visit that changes only the size keeps the stored face.
TEST_F(FontPageTest, ShowsTheFaceATextIsDrawnWith) {
    board.doc.load_printer_fonts();
    ASSERT_FALSE(board.doc.font_list.empty());
    // 400 and 700 are the regular and bold weights. Adding the weight to y also puts the two texts
    // in different places.
    for (int weight : {400, 700}) {
        auto* text = dynamic_cast<CText*>(board.make("text", 2700, 2700 + weight, 0, 0));
        ASSERT_NE(text, nullptr);
        const std::string stored = text->font.lfFaceName;
        ASSERT_EQ(stored, CText::kDefaultFace);
        text->font.lfWeight = weight;
        const std::string drawn = platform::drawn_family(text->font);
        // Guards the premise: if the machine had the stored face, drawn and stored names would
        // agree and the checks below would prove nothing.
        ASSERT_NE(drawn, stored);
        board.select({text});
        board.properties(text, [&](CDrawPropertySheet& sheet) {
            auto* page = show<CFontProperty>(sheet, CPropertyPage::kFont);
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(page->face_list()->currentText().toStdString(), drawn);
            EXPECT_EQ(page->style_list()->currentText().toStdString(), weight == 700 ? "Bold" : "Regular");
            EXPECT_EQ(page->size_list()->currentText().toStdString(), "12");
            // Changing the size gives OK something to write, so the face check below covers a real
            // write and not an untouched page.
            page->size_list()->setEditText("14");
            sheet.OnOK();
        });
        EXPECT_EQ(text->font_info.size, 14);
        // The page displayed the drawn family, yet the stored name must survive OK. Otherwise a
        // size change would silently swap the printer face for a substitute from this machine.
        EXPECT_EQ(std::string(text->font.lfFaceName), stored);
        EXPECT_EQ(text->font.lfWeight, weight);
        EXPECT_EQ(platform::drawn_family(text->font), drawn);
    }
}
