// The option areas of the barcode page: entries and defaults of newly chosen symbologies, their
// write-back, the two-dimensional options, and the default barcode replaced in apply mode 0.
#include <QAbstractButton>
#include <QComboBox>
#include <QSpinBox>
#include <gtest/gtest.h>

#include "tests/common/PropertyTestSupport.h"
#include "zelmark/barcode/CBarcodeBase.h"
#include "zelmark/barcode/CBarcode_Code128.h"
#include "zelmark/barcode/CBarcode_DataMatrix.h"
#include "zelmark/barcode/CBarcode_MaxiCode.h"
#include "zelmark/barcode/CBarcode_Pdf417.h"
#include "zelmark/barcode/CBarcode_QrCode.h"
#include "zelmark/barcode/CBarcode_UPCA.h"
#include "zelmark/model/Symbologies.h"
#include "zelmark/properties/CBarcodeProperty.h"
#include "zelmark/properties/CLineNumberEdit.h"
#include "zelmark/properties/PageControls.h"
#include "zelmark/properties/resource.h"

using namespace zelmark;
using namespace proptest;

namespace {

// Drives the option areas of the barcode page as a user would and checks what they leave in the
// label. A test puts a barcode on the board, opens the sheet on it, works the page inside a
// callback and closes with OK. A change of symbology puts another object in place of the barcode,
// so `run` fetches the result from the document afterwards instead of keeping the pointer it
// started with. Tests that keep the symbology hold on to their own pointer. `env` is declared
// before `board` because the board is built from it and has to be destroyed first.
class BarcodeOptionsTest : public ::testing::Test {
protected:
    Environment env;
    Board board{env};

    static void pick(CBarcodeProperty* page, int index) {
        // Setting the index from code doesn't emit `activated`, which Qt keeps for choices made by
        // the user, so the signal is emitted by hand after the index is in place.
        page->symbology_list()->setCurrentIndex(index);
        emit page->symbology_list()->activated(index);
    }
    static std::vector<std::string> entries(QComboBox* list) {
        std::vector<std::string> out;
        // A null list gives an empty vector, so a missing option shows up as a failed comparison
        // and not as a crash.
        for (int i = 0; list && i < list->count(); ++i) out.push_back(list->itemText(i).toStdString());
        return out;
    }
    // Opens the sheet on a new barcode of `type`, picks `chosen` and runs `script` before OK.
    CBarcodeBase* run(int type, int chosen, const std::function<void(CBarcodeProperty*)>& script) {
        CDrawBase* b = board.make_barcode(type, 2700, 2700, "12345");
        board.select({b});
        board.properties(b, [&](CDrawPropertySheet& sheet) {
            auto* page = show<CBarcodeProperty>(sheet, CPropertyPage::kBarcode);
            // A negative `chosen` leaves the symbology alone. The pick comes before the script, so
            // the script sees the defaults of the new symbology and its own changes are not
            // overwritten by them.
            if (chosen >= 0) pick(page, chosen);
            script(page);
            sheet.OnOK();
        });
        // The object is looked up again because `b` may have been replaced on OK. Barcodes from
        // earlier runs stay in the same document, so the last entry is the one of this run. A
        // result that isn't a barcode comes back as null.
        return dynamic_cast<CBarcodeBase*>(board.doc.barcode_array.list.back().get());
    }
};

} // namespace

TEST_F(BarcodeOptionsTest, PostalDefaultsSwitchTheSizeGroupOffAndSetTheModule) {
    // A row holds the symbology, the height shown and the divisor that turns this height into a
    // module width. For 22 that is 3.2 / 6.3, about 0.508 mm, and for the others 5.1 / 8.8, about
    // 0.580 mm. The check allows half a dot, 25.4 / 300 / 2 or about 0.042 mm: 0.580 mm lies
    // nearest to 7 dots, 0.593 mm, which is 0.013 away.
    for (const auto& postal : {std::tuple{22, "3.2", 6.3}, {18, "5.1", 8.8}, {12, "5.1", 8.8}, {13, "5.1", 8.8}}) {
        const int type = std::get<0>(postal);
        const std::string height = std::get<1>(postal);
        const double per = std::get<2>(postal);
        CBarcodeBase* b = run(symbology::kCode128, type, [&](CBarcodeProperty* page) {
            EXPECT_EQ(pagectl::text_of(page->height_edit()), height) << type;
            EXPECT_FALSE(page->height_edit()->isEnabled()) << type;
            // The size box is left empty, so the module width stored on OK has to come from the
            // height and not from a typed size.
            EXPECT_TRUE(pagectl::text_of(page->size_edit()).empty()) << type;
            EXPECT_FALSE(page->ratio_list()->isEnabled()) << type;
            EXPECT_FALSE(page->size_spin()->isEnabled()) << type;
        });
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->type_index, type);
        // The canvas then puts the module on whole printer dots (300 dpi).
        EXPECT_NEAR(b->narrow_width_mm, std::stod(height) / per, 25.4 / 300 / 2) << type;
    }
}

TEST_F(BarcodeOptionsTest, LinearDefaultsAndWriteBack) {
    CBarcodeBase* b = run(symbology::kCode39, symbology::kCode128, [&](CBarcodeProperty* page) {
        EXPECT_EQ(entries(page->option_list(IDC_OPT_CODE_SET)),
                  (std::vector<std::string>{"A", "B", "C", "Auto", "Auto A"}));
        // Entry 3 is "Auto", and the stored mode uses the same number as the entry, as the check
        // after OK shows.
        EXPECT_EQ(page->option_list(IDC_OPT_CODE_SET)->currentIndex(), 3);
    });
    ASSERT_NE(dynamic_cast<CBarcode_Code128*>(b), nullptr);
    EXPECT_EQ(dynamic_cast<CBarcode_Code128*>(b)->code_set_mode, 3);

    // `b` now points to a second barcode; the Code 128 one stays in the document.
    b = run(symbology::kCode39, symbology::kEAN13, [&](CBarcodeProperty* page) {
        EXPECT_EQ(pagectl::text_of(page->option(IDC_OPT_GUARD_BARS)), "1.7");
        EXPECT_EQ(page->option_list(IDC_OPT_ADDON_LENGTH)->currentText().toStdString(), "None");
        // With the add-on length at "None" there is no pattern to choose, so the list is disabled
        // and has no current entry, index -1, instead of showing a stale one.
        EXPECT_FALSE(page->option_list(IDC_OPT_ADDON_PATTERN)->isEnabled());
        EXPECT_EQ(page->option_list(IDC_OPT_ADDON_PATTERN)->currentIndex(), -1);
    });
    // An EAN-13 barcode is held by the UPC-A class, so this cast is the right one for it.
    auto* ean = dynamic_cast<CBarcode_UPCA*>(b);
    ASSERT_NE(ean, nullptr);
    EXPECT_EQ(ean->addon_kind, 0);
    EXPECT_DOUBLE_EQ(ean->guard_extension_mm, 1.7);
}

TEST_F(BarcodeOptionsTest, TwoDimensionalEntriesAndWriteBack) {
    CBarcodeBase* b = run(symbology::kCode128, symbology::kPdf417, [&](CBarcodeProperty* page) {
        EXPECT_EQ(page->option_list(IDC_OPT_ECC_LEVEL)->currentText().toStdString(), "Auto");
        EXPECT_EQ(page->option_list(IDC_OPT_ROW_HEIGHT)->currentText().toStdString(), "2 X");
        // Entry 5 is later stored as 5 columns, so entries 1 to 30 cover the 30 data columns that
        // PDF417 allows, and entry 0 is the one left over.
        EXPECT_EQ(page->option_list(IDC_OPT_COLUMNS)->count(), 31);
        EXPECT_EQ(pagectl::get_check(page->option_box(IDC_OPT_TRUNCATE)), 0);
        EXPECT_TRUE(pagectl::text_of(page->density_edit()).empty());
        EXPECT_TRUE(page->size_spin()->isEnabled());
        // The level is stored as one less than its entry, so entry 4 becomes level 3, while the
        // column entry is stored unchanged. Choosing either also has to switch off its automatic
        // flag, or the chosen number would have no effect.
        page->option_list(IDC_OPT_ECC_LEVEL)->setCurrentIndex(4);
        page->option_list(IDC_OPT_COLUMNS)->setCurrentIndex(5);
    });
    auto* pdf = dynamic_cast<CBarcode_Pdf417*>(b);
    ASSERT_NE(pdf, nullptr);
    EXPECT_EQ(pdf->auto_level, 0);
    EXPECT_EQ(pdf->security_level(), 3);
    EXPECT_EQ(pdf->auto_columns, 0);
    EXPECT_EQ(pdf->columns(), 5);
    // This row height was not touched by the script: it is the default "2 X" written back as the
    // number 2.
    EXPECT_DOUBLE_EQ(pdf->row_height, 2.0);

    b = run(symbology::kCode128, symbology::kMicroQr, [&](CBarcodeProperty* page) {
        EXPECT_EQ(entries(page->option_list(IDC_OPT_ECC_LEVEL)),
                  (std::vector<std::string>{"L- resume 7%", "M- resume 15%"}));
    });
    // Micro QR shares its class with QR, so the shorter list of levels is what tells the two apart
    // on the page.
    ASSERT_NE(dynamic_cast<CBarcode_QrCode*>(b), nullptr);

    b = run(symbology::kCode128, symbology::kDataMatrix, [&](CBarcodeProperty* page) {
        EXPECT_EQ(page->option_list(IDC_OPT_DATAMATRIX_SIZE)->count(), 30);
        EXPECT_EQ(page->option_list(IDC_OPT_DATAMATRIX_SIZE)->currentText().toStdString(), "Auto - square");
        // The text goes in through the Qt property, which works whatever widget class `size_edit`
        // returns. At 300 dpi a dot is about 0.0847 mm, so 0.254 mm is three whole dots and lies
        // within half a dot of the 0.25 expected below.
        page->size_edit()->setProperty("text", QString("0.254 mm"));
        page->option_list(IDC_OPT_DATAMATRIX_SIZE)
            ->setCurrentIndex(page->option_list(IDC_OPT_DATAMATRIX_SIZE)->findText("12 x 26"));
    });
    auto* dm = dynamic_cast<CBarcode_DataMatrix*>(b);
    ASSERT_NE(dm, nullptr);
    EXPECT_EQ(dm->shape, CBarcode_DataMatrix::kFixed);
    // The entry text gives rows first: "12 x 26" is 12 rows by 26 columns. Swapped numbers would
    // ask for a different symbol.
    EXPECT_EQ(dm->layout.rows, 12);
    EXPECT_EQ(dm->layout.columns, 26);
    EXPECT_NEAR(dm->narrow_width_mm, 0.25, 25.4 / 300 / 2);
}

TEST_F(BarcodeOptionsTest, DataMatrixWithoutASizeKeepsItsShapeAndSize) {
    auto* dm = dynamic_cast<CBarcode_DataMatrix*>(board.make_barcode(symbology::kDataMatrix, 2700, 2700, "ABC"));
    ASSERT_NE(dm, nullptr);
    dm->shape = CBarcode_DataMatrix::kFixed;
    // Three letters would fit a much smaller symbol, so 36 x 36 makes it visible if the page were
    // to choose a size by itself.
    ASSERT_TRUE(dm->encode(CBarcode_DataMatrix::kFixed, 36, 36));
    board.select({dm});
    board.properties(dm, [&](CDrawPropertySheet& sheet) {
        auto* page = show<CBarcodeProperty>(sheet, CPropertyPage::kBarcode);
        // The page opens with no size chosen for this barcode. OK must read index -1 as "leave it
        // alone" and not as a size or as one of the automatic entries.
        EXPECT_EQ(page->option_list(IDC_OPT_DATAMATRIX_SIZE)->currentIndex(), -1);
        sheet.OnOK();
    });
    EXPECT_EQ(dm->shape, CBarcode_DataMatrix::kFixed);
    EXPECT_EQ(dm->layout.rows, 36);
    EXPECT_EQ(dm->layout.columns, 36);
}

TEST_F(BarcodeOptionsTest, MaxiCodeReaderProgrammingIsModeSix) {
    auto* m = dynamic_cast<CBarcode_MaxiCode*>(board.make_barcode(symbology::kMaxiCode, 2700, 2700, "ABC"));
    ASSERT_NE(m, nullptr);
    m->mode = "6";
    board.select({m});
    board.properties(m, [&](CDrawPropertySheet& sheet) {
        auto* page = show<CBarcodeProperty>(sheet, CPropertyPage::kBarcode);
        // MaxiCode has no entry selected in the symbology list, yet its own options are still
        // shown and filled.
        EXPECT_EQ(page->symbology_list()->currentIndex(), -1);
        // The entry number is not the mode: entry 3 stands for mode "6", which is held as text.
        EXPECT_EQ(page->option_list(IDC_OPT_MAXICODE_MODE)->currentIndex(), 3);
        EXPECT_FALSE(page->size_edit()->isEnabled());
        // The write-back of the entry stores mode 6.
        m->mode = "2";
        page->write_options_to_object(m);
        EXPECT_EQ(m->mode, "6");
        // Another entry is chosen just before OK, so a write-back that ran in spite of the missing
        // symbology would change the mode and fail the last check.
        page->option_list(IDC_OPT_MAXICODE_MODE)->setCurrentIndex(2);
        sheet.OnOK();
    });
    // No symbology chosen: OK writes nothing of the page.
    EXPECT_EQ(m->mode, "6");
}

TEST_F(BarcodeOptionsTest, TheDefaultBarcodeIsReplacedAndFollowed) {
    // Kept for the comparison of addresses below. The object may be gone once the sheet has
    // closed, so it must not be dereferenced.
    CDrawBase* old = board.doc.prototype_barcode.get();
    board.default_properties(0, [&](CDrawPropertySheet& sheet) {
        auto* page = show<CBarcodeProperty>(sheet, CPropertyPage::kBarcode);
        pick(page, 17);
        sheet.OnOK();
    });
    CDrawBase* now = board.doc.prototype_barcode.get();
    ASSERT_NE(dynamic_cast<CBarcode_QrCode*>(now), nullptr);
    EXPECT_NE(now, old);
    // The host and the canvas both have to move to the new object, or they would keep pointing at
    // the one that was replaced.
    EXPECT_EQ(board.host.target_after, now);
    EXPECT_EQ(board.canvas.get_property_request().target, now);
    // The next sheet of the default barcode opens on the new one.
    board.default_properties(0, [&](CDrawPropertySheet& sheet) {
        auto* page = show<CBarcodeProperty>(sheet, CPropertyPage::kBarcode);
        EXPECT_EQ(page->symbology_list()->currentIndex(), 17);
        sheet.OnOK();
    });
}
