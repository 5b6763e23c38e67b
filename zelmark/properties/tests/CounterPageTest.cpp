// The counter page of the data page's "More Data Source Options" sheet: its store rules, its
// enabled controls, and the settings reaching the object's source on OK.
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "platform/resources/DialogBuilder.h"
#include "tests/common/PropertyTestSupport.h"
#include "zelmark/properties/CAdvancePropertySheet.h"
#include "zelmark/properties/CDataSourceMoreOptions_sequence.h"
#include "zelmark/properties/CDataSourceProperty.h"
#include "zelmark/properties/PageControls.h"

using namespace zelmark;
using namespace proptest;
using Page = CDataSourceMoreOptions_sequence;

namespace {

// Plays the counter page, which lives in a second sheet opened from the data page, and checks what
// reaches the sequence settings of the object's first source. `with_counter` opens both sheets,
// hands the two pages to the script and closes the outer sheet with OK or Cancel. Tests set their
// starting values through `first` before the sheet opens and read them through it again
// afterwards, so the object needs a source at index 0. Controls are found by their dialog ids, and
// `click` expects the id of a button.
class CounterPageTest : public ::testing::Test {
protected:
    // Opens the text's data page and its options sheet; `script` plays the counter page.
    void with_counter(CDrawBase* t, const std::function<void(CDataSourceProperty&, Page&)>& script, bool ok) {
        board.select({t});
        board.properties(t, [&](CDrawPropertySheet& sheet) {
            auto* data = show<CDataSourceProperty>(sheet, CPropertyPage::kDatasource);
            ASSERT_NE(data, nullptr);
            data->more_button()->click();
            ASSERT_TRUE(data->options_sheet()->isVisible());
            ASSERT_TRUE(data->counter_page()->has_window());
            script(*data, *data->counter_page());
            if (ok) sheet.OnOK();
            else sheet.OnCancel();
        });
    }
    static QWidget* ctl(Page& p, int id) { return platform::resources::find_control(&p, id); }
    static void click(Page& p, int id) { static_cast<QAbstractButton*>(ctl(p, id))->click(); }
    static CSequenceSetup& first(CDrawBase* t) {
        CDataSourceBase* s = nullptr;
        t->data_sources.get_at(0, &s);
        return s->sequence();
    }

    Environment env;
    Board board{env};
};

} // namespace

TEST_F(CounterPageTest, SerializeOffDisablesEverythingElse) {
    CDrawBase* t = board.make("text", 2700, 2700, 0, 0);
    // Rollover is set in advance so that the limit box has a reason to be enabled once serializing
    // is on. Before that, the switched-off counter has to win over it.
    first(t).rollover = 1;
    with_counter(
        t,
        [&](CDataSourceProperty&, Page& p) {
            EXPECT_TRUE(ctl(p, Page::IDC_SERIALIZE)->isEnabled());
            for (int id :
                 std::initializer_list<int>{Page::IDC_TYPE, Page::IDC_STEP, Page::IDC_EVERY, Page::IDC_ROLLOVER,
                                            Page::IDC_LIMIT, Page::IDC_PRESERVE, Page::IDC_COPIES})
                EXPECT_FALSE(ctl(p, id)->isEnabled()) << id;
            click(p, Page::IDC_SERIALIZE);
            EXPECT_TRUE(ctl(p, Page::IDC_TYPE)->isEnabled());
            EXPECT_TRUE(ctl(p, Page::IDC_LIMIT)->isEnabled()); // rollover is set
            // The sequence box shows its text but stays disabled even while serializing is on.
            EXPECT_FALSE(ctl(p, Page::IDC_SEQUENCE)->isEnabled());
            EXPECT_EQ(pagectl::text_of(ctl(p, Page::IDC_SEQUENCE)), "Digits to Digits,Letters to Letters");
        },
        false);
    // The click on the check box was followed by Cancel, so the source keeps its counter switched
    // off.
    EXPECT_EQ(first(t).counter_on, 0);
}

TEST_F(CounterPageTest, EmptyBoxesStoreTheirDefaultsOnOk) {
    CDrawBase* t = board.make("text", 2700, 2700, 0, 0);
    // The flag is set to 0 beforehand so that a store which filled in a value of its own would be
    // noticed at the end.
    first(t).update_after_print = 0;
    with_counter(
        t,
        [&](CDataSourceProperty& data, Page& p) {
            click(p, Page::IDC_SERIALIZE);
            click(p, Page::IDC_DECREMENT);
            // These boxes are left empty, and each has its own default: 1 for the step, "10000000"
            // for the limit and "1" for the reset value.
            for (int id : std::initializer_list<int>{Page::IDC_STEP, Page::IDC_LIMIT, Page::IDC_RESET})
                pagectl::set_text(ctl(p, id), "");
            // Zero is a number but not a usable interval, so it has to be raised to 1 just as an
            // empty step is.
            pagectl::set_text(ctl(p, Page::IDC_EVERY), "0");
            // The options sheet hidden again: the page's values still reach the source.
            data.options_sheet()->DestroyWindow();
        },
        true);
    const CSequenceSetup& s = first(t);
    EXPECT_EQ(s.counter_on, 1);
    // Direction 1 is counting down, chosen by the click on the decrement button.
    EXPECT_EQ(s.direction, 1);
    EXPECT_EQ(s.step, 1);
    EXPECT_EQ(s.every, 1);
    EXPECT_EQ(s.limit, "10000000");
    EXPECT_EQ(s.reset_value, "1");
    EXPECT_EQ(s.update_after_print, 0); // the hidden flag passes through
}

TEST_F(CounterPageTest, IdenticalCopiesAndDatabaseFieldsFixTheEvery) {
    CDrawBase* t = board.make("text", 2700, 2700, 0, 0);
    first(t).counter_on = 1;
    // An interval of 5 and unit 1 differ from what the page forces later, so both changes can be
    // seen.
    first(t).every = 5;
    first(t).every_unit = 1;
    with_counter(
        t,
        [&](CDataSourceProperty& data, Page& p) {
            auto* unit = static_cast<QComboBox*>(ctl(p, Page::IDC_EVERY_UNIT));
            EXPECT_EQ(unit->currentIndex(), 1);
            // Identical copies fix the interval at 1 and lock its box. The second click takes this
            // back, so the disabled unit checked further down is due to the database field and not
            // to the copies.
            click(p, Page::IDC_COPIES);
            EXPECT_EQ(pagectl::text_of(ctl(p, Page::IDC_EVERY)), "1");
            EXPECT_FALSE(ctl(p, Page::IDC_EVERY)->isEnabled());
            click(p, Page::IDC_COPIES);
            // A database field counts by label only.
            auto* kinds = data.basic_panel()->kind_box;
            // The kind is changed on the data page while the options sheet is open, so the counter
            // page has to follow a change made outside it. The signal is emitted by hand because
            // setting the index doesn't emit it.
            kinds->setCurrentIndex(1);
            emit kinds->activated(1);
            EXPECT_EQ(unit->currentIndex(), 0);
            EXPECT_FALSE(unit->isEnabled());
            // Date and time have no counter: the sheet hides.
            kinds->setCurrentIndex(2);
            emit kinds->activated(2);
            // The button is disabled together with the sheet, so the options can't be opened again
            // for a kind without a counter.
            EXPECT_FALSE(data.more_button()->isEnabled());
            EXPECT_FALSE(data.options_sheet()->isVisible());
        },
        false);
}
