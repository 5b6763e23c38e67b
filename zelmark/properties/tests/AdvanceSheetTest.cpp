// The modeless advanced sheet: it only hides, its Close button (inside the window) and painted
// close button hide it, and its push-pin decides whether another window of the same owner closes it.
#include <QDialog>
#include <gtest/gtest.h>

#include "zelmark/properties/CAdvancePropertySheet.h"
#include "zelmark/properties/CDrawTabCtrl.h"
#include "zelmark/properties/CPropertyPage.h"
#include "zelmark/properties/resource.h"
#include "zelmark/widgets/CMyButton.h"
#include "zelmark/widgets/CPushPinButton.h"

using namespace zelmark;

namespace {

// A page standing in for the counter page.
class CounterPage : public CPropertyPage {
public:
    CounterPage() : CPropertyPage(IDD_REGULAR_PROPERTY) {}
    int page_kind() const override { return 0; }
    int apply(CCommand*) override { return 0; }
};

} // namespace

TEST(AdvanceSheet, ClosingOnlyHidesAndThePinDecides) {
    QWidget owner;
    CounterPage page;
    CAdvancePropertySheet sheet("More Data Source Options", &owner, 0);
    sheet.set_counter_page(&page);
    sheet.AddPage(&page);
    sheet.show_sheet();
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_TRUE(page.has_window());
    EXPECT_EQ(sheet.GetTabControl()->tabText(0).toStdString(), "Serialize");
    EXPECT_EQ(sheet.close_button()->text().toStdString(), "Close");
    EXPECT_TRUE(sheet.pin_button()->is_pinned());
    // The Close band is inside the window, below the tab control: a person can reach its buttons.
    for (QWidget* b : {static_cast<QWidget*>(sheet.close_button()), static_cast<QWidget*>(sheet.pin_button())}) {
        EXPECT_TRUE(sheet.rect().contains(b->geometry())) << "a button lies outside the sheet";
        EXPECT_GE(b->geometry().top(), sheet.GetTabControl()->geometry().bottom());
    }

    sheet.close_button()->click();
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_TRUE(page.has_window());
    sheet.show_sheet();
    sheet.click_close_button();
    EXPECT_FALSE(sheet.isVisible());

    // Pinned, another window of the owner leaves it open; unpinned, it closes it.
    sheet.show_sheet();
    QDialog other(&owner);
    sheet.on_deactivated(&other);
    EXPECT_TRUE(sheet.isVisible());
    sheet.pin_button()->set_pinned(false);
    QWidget stranger;
    sheet.on_deactivated(&stranger);
    EXPECT_TRUE(sheet.isVisible());
    sheet.on_deactivated(&other);
    EXPECT_FALSE(sheet.isVisible());
    sheet.RemovePage(&page);
}
