// The barcode page: the size group's formula and lists, the symbology change with the tabs it
// rearranges, the option templates' entries and write-back, through the real sheet and canvas.
#include <cmath>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/text/Text.h"
#include "tests/common/PropertyTestSupport.h"
#include "zelmark/barcode/CBarcodeBase.h"
#include "zelmark/barcode/CBarcode_Code128.h"
#include "zelmark/barcode/CBarcode_I2of5.h"
#include "zelmark/barcode/CBarcode_MSI.h"
#include "zelmark/barcode/CBarcode_QrCode.h"
#include "zelmark/model/Symbologies.h"
#include "zelmark/properties/CBarcodeProperty.h"
#include "zelmark/properties/CDrawTabCtrl.h"
#include "zelmark/properties/CLineNumberEdit.h"
#include "zelmark/properties/PageControls.h"
#include "zelmark/properties/resource.h"

using namespace zelmark;
using namespace proptest;

namespace {

// Checks the arithmetic of the size group by itself, then the barcode page inside a working sheet.
// The first test calls the static functions and a page without a sheet; the tests of the fixture
// open the sheet on a barcode, act on the page in a callback and look at the label after OK. Where
// the symbology changes, the barcode is fetched again from the document because another object has
// taken its place. Expected sizes and densities are mostly computed through the page's own
// functions, so the sheet tests check the wiring and the first test checks the figures.
class BarcodePageTest : public ::testing::Test {
protected:
    Environment env;
    Board board{env};

    std::vector<std::string> tabs(CDrawPropertySheet& sheet) {
        std::vector<std::string> out;
        for (int i = 0; i < sheet.GetTabControl()->count(); ++i)
            out.push_back(sheet.GetTabControl()->tabText(i).toStdString());
        return out;
    }
    // The user picks an entry of the symbology list.
    static void pick(CBarcodeProperty* page, int index) {
        page->symbology_list()->setCurrentIndex(index);
        emit page->symbology_list()->activated(index);
    }
    std::vector<std::string> entries(QComboBox* list) {
        std::vector<std::string> out;
        for (int i = 0; list && i < list->count(); ++i) out.push_back(list->itemText(i).toStdString());
        return out;
    }
};

} // namespace

TEST(BarcodeSizeGroup, DensityRatioAndModuleSizes) {
    // The expected density is one over the width of a character. For 0.5 mm and 11 modules that is
    // 1 / 5.5, or 0.182 per mm; for 0.254 mm and 16 modules it is 1 / 4.064, or 0.246. The last
    // three rows have no density and must give 0: a width that is too small, a symbology without
    // one and no symbology at all.
    struct {
        double x, r;
        int type;
        double density;
    } cases[] = {{0.254, 3.0, 1, 0.328}, {0.5, 1.0, 5, 0.182}, {0.254, 3.0, 3, 0.246}, {0.3, 2.0, 11, 0.476},
                 {0.005, 3.0, 1, 0.0},   {0.25, 3.0, 17, 0.0}, {0.25, 3.0, -1, 0.0}};
    for (const auto& c : cases) {
        // Starts at -1 so that a call which left the result unwritten would fail the rows that
        // expect 0.
        double d = -1;
        CBarcodeProperty::compute_density(&d, c.x, c.r, c.type);
        EXPECT_NEAR(d, c.density, 0.0005) << c.type << " " << c.x;
    }
    double d = 0;
    // A width of 0.005 is also reported through the return value, so a caller can tell this zero
    // from an ordinary result.
    EXPECT_EQ(CBarcodeProperty::compute_density(&d, 0.005, 3.0, 1), 0x3000F);

    // "Auto" means 3.0. A number below 1 is raised to 1, and a text without a number also gives 1.
    // The Chinese word for automatic counts as such a text, so the match is on the English word.
    struct {
        const char* text;
        double ratio;
    } ratios[] = {{"Auto", 3.0}, {"2.5", 2.5}, {"0.5", 1.0}, {"", 1.0}, {"自动", 1.0}};
    for (const auto& c : ratios) {
        double r = 0;
        CBarcodeProperty::parse_ratio(&r, c.text);
        EXPECT_DOUBLE_EQ(r, c.ratio) << c.text;
    }
    // Entry 1 is ratio 2.0 and the entries go up by tenths, so 3.0 is 1 + 10 = 11. A value between
    // two tenths takes the lower one, as 3.05 does. Ratios outside the list, such as 1.95 and 3.1,
    // fall back to entry 0.
    for (auto [ratio, entry] : {std::pair{3.0, 11}, {3.05, 11}, {2.0, 1}, {1.95, 0}, {1.0, 0}, {3.1, 0}})
        EXPECT_EQ(CBarcodeProperty::ratio_entry(ratio), entry) << ratio;

    CBarcodeProperty page;
    // Size k is k + 1 printer dots. At 203 dpi a dot is 0.12512 mm, so size 49 is 50 dots or 6.256
    // mm. Multiplying the rounded 0.125 would give 6.250, the result that belongs to the exact
    // 0.125 mm dot further down.
    page.fill_module_sizes(25.4 / 203);
    EXPECT_EQ(page.module_size(0), "0.125");
    EXPECT_EQ(page.module_size(1), "0.250");
    EXPECT_EQ(page.module_size(49), "6.256");
    page.fill_module_sizes(25.4 / 300);
    EXPECT_EQ(page.module_size(2), "0.254");
    page.fill_module_sizes(0.125);
    EXPECT_EQ(page.module_size(49), "6.250");
}

TEST_F(BarcodePageTest, SymbologyChangeRearrangesTheTabs) {
    CDrawBase* b = board.make_barcode(symbology::kCode39, 2700, 2700, "ABC");
    ASSERT_NE(b, nullptr);
    board.select({b});
    board.properties(b, [&](CDrawPropertySheet& sheet) {
        EXPECT_EQ(tabs(sheet),
                  (std::vector<std::string>{"Barcode", "Readable", "Font", "Datasource", "Position", "Regular"}));
        auto* page = show<CBarcodeProperty>(sheet, CPropertyPage::kBarcode);
        ASSERT_NE(page, nullptr);
        // Entry 17 is a QR code, which has no readable text, so the two tabs for it go away. The
        // barcode page itself stays, which is why `page` can be used after the change.
        pick(page, 17);
        EXPECT_EQ(tabs(sheet), (std::vector<std::string>{"Barcode", "Datasource", "Position", "Regular"}));
        // Four characters are compared, so the third decimal and the unit don't matter here.
        EXPECT_EQ(page->size_edit()->property("text").toString().toStdString().substr(0, 4), "0.25");
        EXPECT_EQ(page->size_spin()->value(), 2);
        // The density spin runs against the size spin because wider modules mean fewer characters
        // per mm. The two add up to 49, the last index of the 50 sizes: 2 and 47.
        EXPECT_EQ(page->density_spin()->value(), 47);
        EXPECT_FALSE(page->height_edit()->isEnabled());
        EXPECT_EQ(entries(page->option_list(IDC_OPT_ECC_LEVEL)),
                  (std::vector<std::string>{"L- resume 7%", "M- resume 15%", "Q- resume 25%", "H- resume 30%"}));
        // Going back to a linear symbology has to bring both tabs back in their old places, not at
        // the end.
        pick(page, 3);
        EXPECT_EQ(tabs(sheet),
                  (std::vector<std::string>{"Barcode", "Readable", "Font", "Datasource", "Position", "Regular"}));
        EXPECT_FALSE(page->keeps_pages());
        EXPECT_EQ(pagectl::text_of(page->height_edit()), "6.7");
        sheet.OnOK();
    });
}

TEST_F(BarcodePageTest, TheSizeBoxTakesATypedWidthAndTheArrowKeys) {
    CDrawBase* b = board.make_barcode(symbology::kCode128, 2700, 2700, "HELLO");
    ASSERT_NE(b, nullptr);
    board.select({b});
    board.properties(b, [&](CDrawPropertySheet& sheet) {
        auto* page = show<CBarcodeProperty>(sheet, CPropertyPage::kBarcode);
        auto* size = qobject_cast<QLineEdit*>(page->size_edit());
        ASSERT_NE(size, nullptr);
        // Works out the expected text from the ratio the list shows at that moment, with the
        // page's own functions. A mistake in the formula would not be noticed here; that is left
        // to the size group test.
        auto density_of = [&](double width) {
            double ratio = 0, density = 0;
            CBarcodeProperty::parse_ratio(&ratio, pagectl::text_of(page->ratio_list()));
            CBarcodeProperty::compute_density(&density, width, ratio, symbology::kCode128);
            return platform::text::format("%.3f", density) + " char/mm";
        };
        // Typed one key at a time: the box keeps the text, the density follows, and the spins go
        // to the module size nearest it.
        QTest::keyClick(size, Qt::Key_A, Qt::ControlModifier);
        // The selection made by Ctrl+A is replaced by the first key, so the box ends up holding
        // just the new number.
        QTest::keyClicks(size, "0.3");
        EXPECT_EQ(size->text().toStdString(), "0.3");
        EXPECT_EQ(pagectl::text_of(page->density_edit()), density_of(0.3));
        int nearest = 0;
        // The strict comparison keeps the smaller size when two are equally near. With a 300 dpi
        // printer 0.3 lies between 0.254 and 0.339 mm, and index 3 wins with a distance of 0.039
        // against 0.046.
        for (int k = 0; k < CBarcodeProperty::kModuleSizes; ++k)
            if (std::abs(pagectl::number_of(page->module_size(k)) - 0.3) <
                std::abs(pagectl::number_of(page->module_size(nearest)) - 0.3))
                nearest = k;
        EXPECT_EQ(page->size_spin()->value(), nearest);
        // Up and Down step through the module sizes from there, as the spin does.
        QTest::keyClick(size, Qt::Key_Up);
        EXPECT_EQ(size->text().toStdString(), page->module_size(nearest + 1) + " mm");
        // The size spin now stands at nearest + 1, and 49 less that is `kModuleSizes` - 2 -
        // nearest.
        EXPECT_EQ(page->density_spin()->value(), CBarcodeProperty::kModuleSizes - 2 - nearest);
        QTest::keyClick(size, Qt::Key_Down);
        QTest::keyClick(size, Qt::Key_Down);
        // Two steps down from nearest + 1 end one below the starting point, so `nearest` has to be
        // at least 1.
        EXPECT_EQ(size->text().toStdString(), page->module_size(nearest - 1) + " mm");
        EXPECT_EQ(pagectl::text_of(page->density_edit()),
                  density_of(pagectl::number_of(page->module_size(nearest - 1))));
        // A width typed without its unit is the one OK writes.
        QTest::keyClick(size, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(size, "0.42");
        sheet.OnOK();
    });
    // The width is kept exactly as typed, although 0.42 mm is about 4.96 dots at 300 dpi. The
    // symbology was not changed, so `b` is still the object in the label.
    EXPECT_DOUBLE_EQ(dynamic_cast<CBarcodeBase*>(b)->narrow_width_mm, 0.42);
}

TEST_F(BarcodePageTest, QrLevelWrittenOnOkAndUndone) {
    CDrawBase* b = board.make_barcode(symbology::kCode128, 2700, 2700, "HELLO");
    ASSERT_NE(b, nullptr);
    board.select({b});
    // The whole saved label is kept so that undo can be compared in full, not just by the type of
    // the barcode.
    const std::string before = board.save();
    board.properties(b, [&](CDrawPropertySheet& sheet) {
        auto* page = show<CBarcodeProperty>(sheet, CPropertyPage::kBarcode);
        pick(page, 17);
        page->option_list(IDC_OPT_ECC_LEVEL)->setCurrentIndex(2); // Q
        sheet.OnOK();
    });
    ASSERT_EQ(board.doc.barcode_array.list.size(), 1u);
    auto* qr = dynamic_cast<CBarcode_QrCode*>(board.doc.barcode_array.list.front().get());
    ASSERT_NE(qr, nullptr);
    // The entry index is not what is stored: Q is entry 2 in the list and level 3 in the object.
    EXPECT_EQ(qr->error_level, 3);
    // A positive column count shows that the new barcode has been encoded and not merely created.
    EXPECT_GT(qr->layout.columns, 0);
    board.canvas.undo(&board.dc, &board.view);
    board.paint();
    // Undo puts a Code 128 object back, so it is read from the list again; `b` and `qr` must not
    // be used from here on.
    EXPECT_NE(dynamic_cast<CBarcode_Code128*>(board.doc.barcode_array.list.front().get()), nullptr);
    EXPECT_EQ(board.save(), before);
}

TEST_F(BarcodePageTest, MsiCheckDigitWithoutATypeWritesModuloTen) {
    CDrawBase* b = board.make_barcode(symbology::kMSI, 2700, 2700, "1234");
    ASSERT_NE(b, nullptr);
    auto* msi = dynamic_cast<CBarcode_MSI*>(b);
    // Both values start out different from the expected ones, so a write-back that did nothing
    // would be noticed.
    msi->msi_check_on = 0;
    msi->msi_check_variant = 1;
    board.select({b});
    board.properties(b, [&](CDrawPropertySheet& sheet) {
        auto* page = show<CBarcodeProperty>(sheet, CPropertyPage::kBarcode);
        QAbstractButton* box = page->option_box(IDC_OPT_MSI_CHECK_DIGIT);
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(page->option_list(IDC_OPT_MSI_CHECK_TYPE)->isEnabled());
        box->click();
        EXPECT_EQ(page->option_list(IDC_OPT_MSI_CHECK_TYPE)->currentIndex(), 0);
        // Ticking the box has chosen entry 0; this takes the choice away again. OK then has to
        // store variant 0, not -1 and not the old 1.
        page->option_list(IDC_OPT_MSI_CHECK_TYPE)->setCurrentIndex(-1);
        sheet.OnOK();
    });
    EXPECT_EQ(msi->msi_check_on, 1);
    EXPECT_EQ(msi->msi_check_variant, 0);
}

TEST_F(BarcodePageTest, BearerEntriesAtBothUnitsSurviveAnUntouchedOk) {
    CDrawBase* b = board.make_barcode(symbology::kI2of5, 2700, 2700, "123456");
    ASSERT_NE(b, nullptr);
    auto* i2of5 = dynamic_cast<CBarcode_I2of5*>(b);
    board.select({b});
    for (double units : {2.54, 2.0}) {
        i2of5->layout.measures.narrow_width = units;
        i2of5->bearer_style = 2;
        // The margin list starts at 0 modules and the width list at 1, so 3 modules is entry 3
        // while 2 modules is entry 1. The cut to whole units loses something at 2.54: 3 modules
        // become 7 and 2 become 5, and 7 / 2.54 is about 2.76, which would drop to 2 if it were
        // cut once more. At 2.0 the values are exactly 6 and 4.
        i2of5->bearer_margin_modules = 3, i2of5->bearer_margin = int(3 * units);
        i2of5->bearer_width_modules = 2, i2of5->bearer_width = int(2 * units);
        board.properties(b, [&](CDrawPropertySheet& sheet) {
            auto* page = show<CBarcodeProperty>(sheet, CPropertyPage::kBarcode);
            EXPECT_EQ(page->option_list(IDC_OPT_BEARER_MARGIN)->currentIndex(), 3) << units;
            EXPECT_EQ(page->option_list(IDC_OPT_BEARER_WIDTH)->currentIndex(), 1) << units;
            // The write-back takes the unit of the barcode as it stands.
            sheet.OnOK();
        });
        EXPECT_EQ(i2of5->bearer_margin_modules, 3) << units;
        EXPECT_EQ(i2of5->bearer_width_modules, 2) << units;
    }
}
