// The data page through the real sheet: the working copy written back on OK and untouched on
// Cancel, basic and advanced edits of the kinds, label-object candidates, date offset clamps.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <map>

#include "platform/resources/DialogBuilder.h"
#include "tests/common/PropertyTestSupport.h"
#include "zelmark/model/CDataSource_Date.h"
#include "zelmark/model/CDataSource_Label.h"
#include "zelmark/model/CDataSource_Time.h"
#include "zelmark/properties/CDataSourceProperty.h"
#include "zelmark/properties/PageControls.h"

using namespace zelmark;
using namespace proptest;

namespace {

// Drives the data page inside an opened property sheet and checks what reaches the object's
// sources. A test makes objects on the board, selects them, and passes a script that runs against
// the open sheet: it shows the page, works its controls and ends with OnOK or OnCancel. Edits
// collect in the page's working copy, so checks inside the script read widgets or that copy, while
// checks after it read the object itself. Kinds appear as plain numbers: 0 screen data, 1 database
// field, 2 date, 3 time, 4 label. Two tests call the date arithmetic and the label-chain walk
// directly.
class DataPageTest : public ::testing::Test {
protected:
    // Objects made here differ only in x and name; the name tells them apart where one object
    // follows another through a label source.
    CDrawBase* text(int x, const std::string& name) {
        CDrawBase* t = board.make("text", x, 2700, 0, 0);
        t->name = name;
        return t;
    }
    // Inserting at index get_count() appends, so sources already on the object keep their indexes.
    // The new source comes back through the out parameter.
    static CDataSourceBase* add(CDrawBase* o, int kind) {
        CDataSourceBase* s = nullptr;
        o->data_sources.insert_source(kind, o->data_sources.get_count(), &s);
        return s;
    }
    static std::vector<int> kinds(CDrawBase* o) {
        std::vector<int> out;
        for (int i = 0; i < o->data_sources.get_count(); ++i) {
            CDataSourceBase* s = nullptr;
            o->data_sources.get_at(i, &s);
            out.push_back(s->get_kind());
        }
        return out;
    }
    // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the signal
    // is sent by hand. Without it, slots connected to activated would not run and the page would
    // keep its old kind.
    static void choose(QComboBox* box, int index) {
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    std::vector<std::string> message_texts() const {
        std::vector<std::string> out;
        for (const auto& m : env.messages.messages) out.push_back(m.text);
        return out;
    }

    // Must stay declared before board: members are built in declaration order and board is
    // constructed from env. Destruction runs the other way, so env outlives board.
    Environment env;
    Board board{env};
};

} // namespace

TEST_F(DataPageTest, BasicEditsAreWrittenOnOkAndNotOnCancel) {
    CDrawBase* t = text(2700, "T1");
    board.select({t});
    // The saved form of the whole board is compared, so a stray change to something other than the
    // source text would show up too.
    const std::string before = board.save();
    const std::string original = t->data_sources.get_text();
    // Cancel after editing leaves the saved label as it was.
    board.properties(t, [&](CDrawPropertySheet& sheet) {
        auto* page = show<CDataSourceProperty>(sheet, CPropertyPage::kDatasource);
        // A failed ASSERT inside the lambda returns from the lambda alone; the test body goes on
        // after board.properties.
        ASSERT_NE(page, nullptr);
        EXPECT_FALSE(page->advanced_mode());
        EXPECT_EQ(pagectl::text_of(page->mode_button()), "<<Advance");
        page->basic_panel()->editor(0)->value_edit->setText("CANCELLED");
        sheet.OnCancel();
    });
    EXPECT_EQ(board.save(), before);

    // A page never opened keeps the sources.
    board.properties(t, [&](CDrawPropertySheet& sheet) { sheet.OnOK(); });
    EXPECT_EQ(t->data_sources.get_text(), original);
    // Opening the sheet and pressing OK without showing the data page must not rebuild the list:
    // still one source, of kind 0.
    EXPECT_EQ(kinds(t), std::vector<int>{0});

    board.properties(t, [&](CDrawPropertySheet& sheet) {
        auto* page = show<CDataSourceProperty>(sheet, CPropertyPage::kDatasource);
        page->basic_panel()->editor(0)->value_edit->setText("HELLO");
        sheet.OnOK();
    });
    EXPECT_EQ(t->data_sources.get_text(), "HELLO");
    EXPECT_NE(board.save(), before);

    // An empty screen value stores "<Empty>".
    board.properties(t, [&](CDrawPropertySheet& sheet) {
        auto* page = show<CDataSourceProperty>(sheet, CPropertyPage::kDatasource);
        page->basic_panel()->editor(0)->value_edit->clear();
        sheet.OnOK();
    });
    EXPECT_EQ(t->data_sources.get_text(), "<Empty>");
}

TEST_F(DataPageTest, BasicKindChangesReplaceTheFirstSource) {
    CDrawBase* t = text(2700, "T1");
    board.select({t});
    board.properties(t, [&](CDrawPropertySheet& sheet) {
        auto* page = show<CDataSourceProperty>(sheet, CPropertyPage::kDatasource);
        auto* basic = page->basic_panel();
        basic->editor(0)->value_edit->setText("OLD");
        // The new kind takes the place of source 0, so "OLD" is gone. Going back to kind 0 below
        // gives a fresh screen source with its default "12345678", not the earlier text.
        choose(basic->kind_box, 2);
        // The more button follows the chosen kind: off for a date, on again for screen data.
        EXPECT_FALSE(page->more_button()->isEnabled());
        choose(basic->kind_box, 0);
        EXPECT_TRUE(page->more_button()->isEnabled());
        EXPECT_EQ(pagectl::text_of(basic->editor(0)->value_edit), "12345678");
        choose(basic->kind_box, 3);
        auto* e = basic->editor(3);
        e->time_hours->setText("2");
        e->time_minutes->setText("30");
        // The list index is stored unchanged as the layout, so choosing entry 12 must give layout
        // 12 on the saved source.
        choose(e->time_layouts, 12);
        sheet.OnOK();
    });
    // Three kind changes in a row still leave a single source, which shows that a change replaces
    // and does not append.
    ASSERT_EQ(kinds(t), std::vector<int>{3});
    CDataSourceBase* s = nullptr;
    t->data_sources.get_at(0, &s);
    auto* time = dynamic_cast<CDataSource_Time*>(s);
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->offset_hours, 2);
    EXPECT_EQ(time->offset_minutes, 30);
    EXPECT_EQ(time->layout, 12);
}

TEST_F(DataPageTest, AdvancedModeInsertsDeletesAndMovesSubstrings) {
    CDrawBase* t = text(2700, "T1");
    t->data_sources.set_value_at(0, "A");
    add(t, CDataSourceBase::kScreenData)->set_value("B");
    board.select({t});
    const std::string before = board.save();
    // Run twice, first ending in Cancel and then in OK. The steps count on starting from A, B, so
    // the second run works only if Cancel really left the object alone, which the comparison with
    // before checks in between.
    auto script = [&](CDrawPropertySheet& sheet, bool ok) {
        auto* page = show<CDataSourceProperty>(sheet, CPropertyPage::kDatasource);
        ASSERT_TRUE(page->advanced_mode());
        auto* adv = page->advanced_panel();
        // With two sources the page opens in advanced mode and the way back to basic is closed,
        // since the basic panel edits just the first source.
        EXPECT_FALSE(page->mode_button()->isEnabled());
        EXPECT_FALSE(adv->up_button->isEnabled());
        EXPECT_EQ(pagectl::text_of(adv->total), "AB");
        // New at line 1, then Date: the date source sits between A and B.
        adv->list->setCurrentRow(1);
        adv->new_button->click();
        EXPECT_EQ(adv->kind_box->itemText(0), "Cancel");
        // While an insert is pending, "Cancel" takes index 0 and shifts the kinds by one, so the
        // date, kind 2, is at index 3. Once a kind is chosen the extra entry is gone again.
        choose(adv->kind_box, 3); // "Date" with "Cancel" first
        EXPECT_EQ(page->working_copy().get_count(), 3);
        EXPECT_EQ(adv->list->currentRow(), 1);
        EXPECT_NE(adv->kind_box->itemText(0), "Cancel");
        // New then closed on "Cancel" leaves the list as it was.
        adv->new_button->click();
        // Called directly in place of a popup closing. "Cancel" is still the current entry, so the
        // pending insert is dropped and the count stays at 3.
        adv->on_source_closeup();
        EXPECT_EQ(adv->list->count(), 3);
        // Move B up, edit it through the advanced screen editor.
        adv->list->setCurrentRow(2);
        // Row 2 is B, so A, date, B becomes A, B, date. The selection moves along with B to row 1,
        // which is why the editor below changes B and not the date.
        adv->up_button->click();
        EXPECT_EQ(adv->list->currentRow(), 1);
        adv->editor(0)->value_edit->setText("C");
        EXPECT_EQ(adv->list->item(1)->text().toStdString(), "C");
        // Delete A.
        adv->list->setCurrentRow(0);
        adv->del_button->click();
        EXPECT_EQ(page->working_copy().get_count(), 2);
        adv->list->setCurrentRow(0);
        if (ok) sheet.OnOK();
        else sheet.OnCancel();
    };
    board.properties(t, [&](CDrawPropertySheet& sheet) { script(sheet, false); });
    EXPECT_EQ(board.save(), before);
    board.properties(t, [&](CDrawPropertySheet& sheet) { script(sheet, true); });
    // After B became "C" and A was deleted, what remains is C, date: kinds 0 and 2.
    EXPECT_EQ(kinds(t), (std::vector<int>{0, 2}));
    CDataSourceBase* first = nullptr;
    t->data_sources.get_at(0, &first);
    EXPECT_EQ(first->get_text(), "C");
}

TEST_F(DataPageTest, TextTypedInOneModeIsShownInTheOther) {
    CDrawBase* t = text(2700, "T1");
    board.select({t});
    board.properties(t, [&](CDrawPropertySheet& sheet) {
        auto* page = show<CDataSourceProperty>(sheet, CPropertyPage::kDatasource);
        QLineEdit* basic = page->basic_panel()->editor(0)->value_edit;
        auto* adv = page->advanced_panel();
        // The two panels have separate line edits for the same source, and both exist from the
        // start. The pointers are therefore fetched once and stay in use across the mode switches.
        QLineEdit* advanced = adv->editor(0)->value_edit;
        // Sends a real mouse press and release to the button, so switching goes through the same
        // event path as a user's click.
        auto toggle = [&] { QTest::mouseClick(page->mode_button(), Qt::LeftButton); };
        // Typed, then "<<Advance": the substring, its editor and the total show it.
        type_text(basic, "Typed in basic");
        toggle();
        ASSERT_TRUE(page->advanced_mode());
        EXPECT_EQ(pagectl::text_of(advanced), "Typed in basic");
        ASSERT_EQ(adv->list->count(), 1);
        EXPECT_EQ(adv->list->item(0)->text().toStdString(), "Typed in basic");
        EXPECT_EQ(pagectl::text_of(adv->total), "Typed in basic");
        // And back with "Basic>>".
        type_text(advanced, "Typed in advanced");
        toggle();
        ASSERT_FALSE(page->advanced_mode());
        EXPECT_EQ(pagectl::text_of(basic), "Typed in advanced");
        // An emptied text stays empty across; only OK makes it "<Empty>".
        type_text(basic, "");
        toggle();
        // The empty text has to cross as it is; if the placeholder were put in on a mode switch,
        // the user would find "<Empty>" in the editor.
        EXPECT_EQ(pagectl::text_of(advanced), "");
        toggle();
        type_text(basic, "Kept");
        // A round trip with no edit in the advanced panel: the text must survive both copies,
        // there and back.
        toggle();
        toggle();
        EXPECT_EQ(pagectl::text_of(basic), "Kept");
        sheet.OnOK();
    });
    EXPECT_EQ(t->data_sources.get_text(), "Kept");
}

TEST_F(DataPageTest, LabelObjectCandidatesLeaveOutFollowersDeletedObjectsAndEndOnCycles) {
    CDrawBase* a = text(2600, "A");
    CDrawBase* b = text(2700, "B");
    CDrawBase* c = text(2800, "C");
    CDrawBase* d = text(2900, "D");
    CDrawBase* x = text(3000, "X");
    CDrawBase* y = text(3100, "Y");
    // Appends a label source next to the one the text already has, so a follower holds two sources
    // and its label is not the first. The walk along a chain must therefore look beyond index 0.
    auto follow = [&](CDrawBase* who, CDrawBase* whom) {
        auto* l = dynamic_cast<CDataSource_Label*>(add(who, CDataSourceBase::kLabel));
        l->set_source_object(whom);
    };
    follow(b, a);
    follow(c, b);
    follow(x, y); // a cycle off A's chain
    follow(y, x);
    d->set_deleted(1);
    // The walk from C goes C, B, A and finds A. From X it goes X, Y, X and so on without meeting
    // A, so it must notice the loop and return 0 instead of running on.
    EXPECT_EQ(CDataSourceProperty::leads_to_object(c, a), 1);
    EXPECT_EQ(CDataSourceProperty::leads_to_object(x, a), 0);
    board.select({a});
    board.properties(a, [&](CDrawPropertySheet& sheet) {
        auto* page = show<CDataSourceProperty>(sheet, CPropertyPage::kDatasource);
        choose(page->basic_panel()->kind_box, 4);
        // A itself is out, B and C lead back to A and would close a loop, and D is deleted. X and
        // Y stay, in board order, although they follow each other.
        EXPECT_EQ(page->candidates(), (std::vector<CDrawBase*>{x, y}));
        // Index 1 in the box matches index 1 of the candidates, which is Y.
        choose(page->basic_panel()->editor(4)->object_box, 1);
        sheet.OnOK();
    });
    ASSERT_EQ(kinds(a), std::vector<int>{4});
    CDataSourceBase* s = nullptr;
    a->data_sources.get_at(0, &s);
    EXPECT_EQ(dynamic_cast<CDataSource_Label*>(s)->get_source_object(), y);
}

TEST_F(DataPageTest, NoLabelObjectToFollowKeepsTheOldSources) {
    CDrawBase* t = text(2700, "T1");
    board.select({t});
    board.properties(t, [&](CDrawPropertySheet& sheet) {
        auto* page = show<CDataSourceProperty>(sheet, CPropertyPage::kDatasource);
        choose(page->basic_panel()->kind_box, 4);
        // Cleared after the kind is chosen and right before OK, so the check below counts just the
        // messages that OK brings up.
        env.messages.messages.clear();
        sheet.OnOK();
        EXPECT_EQ(message_texts(), std::vector<std::string>{"NO Label Object String!"});
    });
    // T1 is the sole object on the board, so the label kind has nothing to point at. OK then
    // reports it and leaves the original screen source in place.
    EXPECT_EQ(kinds(t), std::vector<int>{0});
}

TEST_F(DataPageTest, DateOffsetsClampInOrderAndDefaultToDays) {
    CDrawBase* t = text(2700, "T1");
    board.select({t});
    board.properties(t, [&](CDrawPropertySheet& sheet) {
        auto* page = show<CDataSourceProperty>(sheet, CPropertyPage::kDatasource);
        choose(page->basic_panel()->kind_box, 2);
        auto* e = page->basic_panel()->editor(2);
        EXPECT_FALSE(e->date_amount->isEnabled());
        e->date_offset_on->click();
        EXPECT_TRUE(e->date_amount->isEnabled());
        // The lower limit depends on the unit: -999 for unit 0, -490 for unit 1, -40 for unit 2.
        // The upper limit is 9999, but 999 for unit 2, so "1000" is cut to "999" there.
        struct {
            int unit;
            const char* typed;
            const char* kept;
        } cases[] = {
            {0, "-1000", "-999"}, {1, "-500", "-490"}, {2, "1000", "999"}, {0, "10000", "9999"}, {2, "5", "5"}};
        env.messages.messages.clear();
        for (const auto& c : cases) {
            // Changing the unit from code brings no message of its own, even though the kept -999
            // lies below the next unit's -490. The four expected messages come from the four
            // out-of-range entries; the last, "5", is accepted silently.
            e->date_unit->setCurrentIndex(c.unit);
            type_text(e->date_amount, c.typed);
            EXPECT_EQ(pagectl::text_of(e->date_amount), c.kept) << c.typed;
        }
        EXPECT_EQ(message_texts(),
                  (std::vector<std::string>{"The number range exceeded,re-enter the numbers among (-999)-(9999)!",
                                            "The number range exceeded,re-enter the numbers among (-490)-(9999)!",
                                            "The number range exceeded,re-enter the numbers among (-40)-(999)!",
                                            "The number range exceeded,re-enter the numbers among (-999)-(9999)!"}));
        // No unit chosen counts in days.
        e->date_unit->setCurrentIndex(-1);
        type_text(e->date_amount, "3");
        CDataSourceBase* s = nullptr;
        // Read before OK: the typed amount and the default unit are already in the working copy.
        page->working_copy().get_at(0, &s);
        EXPECT_EQ(dynamic_cast<CDataSource_Date*>(s)->offset_unit, 0);
        sheet.OnOK();
    });
    CDataSourceBase* s = nullptr;
    t->data_sources.get_at(0, &s);
    auto* date = dynamic_cast<CDataSource_Date*>(s);
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->offset_amount, 3);
    EXPECT_EQ(date->offset_unit, 0);
}

TEST_F(DataPageTest, TimeOffsetsClampHoursBeforeMinutes) {
    CDrawBase* t = text(2700, "T1");
    board.select({t});
    board.properties(t, [&](CDrawPropertySheet& sheet) {
        auto* page = show<CDataSourceProperty>(sheet, CPropertyPage::kDatasource);
        choose(page->basic_panel()->kind_box, 3);
        auto* e = page->basic_panel()->editor(3);
        e->time_offset_on->click();
        env.messages.messages.clear();
        // Both fields are out of range once the hours are typed, and two messages are expected.
        // They read the same because hours and minutes share the limits -999 to 9999.
        e->time_minutes->setText("-1000");
        type_text(e->time_hours, "10000");
        EXPECT_EQ(message_texts(),
                  (std::vector<std::string>{"The number range exceeded,re-enter the numbers among (-999)-(9999)!",
                                            "The number range exceeded,re-enter the numbers among (-999)-(9999)!"}));
        EXPECT_EQ(pagectl::text_of(e->time_hours), "9999");
        EXPECT_EQ(pagectl::text_of(e->time_minutes), "-999");
        // Digits past the int range count as the largest number, not as a negative one.
        type_text(e->time_minutes, "99999999999999999999");
        EXPECT_EQ(pagectl::text_of(e->time_minutes), "9999");
        // The leading digits count and the rest is dropped, so "12abc" is stored as 12 minutes.
        type_text(e->time_minutes, "12abc");
        sheet.OnOK();
    });
    CDataSourceBase* s = nullptr;
    t->data_sources.get_at(0, &s);
    auto* time = dynamic_cast<CDataSource_Time*>(s);
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->offset_hours, 9999);
    EXPECT_EQ(time->offset_minutes, 12);
}

TEST_F(DataPageTest, DateOffsetsAcrossMonthEndsAndLeapYears) {
    // Going forward counts the starting month's length, going back that of the month before it. So
    // February 2024 plus 1 is 29 days, March 2024 minus 1 is -29, and December 2023 plus 2 crosses
    // the year with 31 + 31.
    struct {
        int month, year, amount;
        long days;
    } cases[] = {{1, 2024, 1, 31},   {2, 2024, 1, 29},       {2, 2023, 1, 28},
                 {3, 2024, -1, -29}, {12, 2023, 2, 31 + 31}, {1, 2024, -1, -31}};
    for (const auto& c : cases)
        EXPECT_EQ(CDataSource_Date::months_to_days(c.month, c.year, c.amount), c.days)
            << c.month << "/" << c.year << " " << c.amount;
    // What matters is whether February 29, 2024 lies in the span: from January 2024 a year ahead
    // passes it (366), from March 2024 it does not (365), and a year back from March 2024 does
    // (-366).
    EXPECT_EQ(CDataSource_Date::years_to_days(1, 2024, 1), 366);
    EXPECT_EQ(CDataSource_Date::years_to_days(3, 2024, 1), 365);
    EXPECT_EQ(CDataSource_Date::years_to_days(3, 2024, -1), -366);
}

TEST_F(DataPageTest, DatabaseFieldWithoutDatabasesShowsNull) {
    CDrawBase* t = text(2700, "T1");
    board.select({t});
    board.properties(t, [&](CDrawPropertySheet& sheet) {
        auto* page = show<CDataSourceProperty>(sheet, CPropertyPage::kDatasource);
        choose(page->basic_panel()->kind_box, 1);
        auto* e = page->basic_panel()->editor(1);
        EXPECT_EQ(e->field_box->count(), 0);
        EXPECT_EQ(pagectl::text_of(e->sample_edit), "<NULL>");
        // Setup stays enabled even though there is no field to choose.
        EXPECT_TRUE(e->setup_button->isEnabled());
        sheet.OnCancel();
    });
}

TEST_F(DataPageTest, DefaultObjectGainsScreenDataWhenThePageOpens) {
    board.default_properties(1, [&](CDrawPropertySheet& sheet) {
        auto* page = show<CDataSourceProperty>(sheet, CPropertyPage::kDatasource);
        ASSERT_NE(page, nullptr);
        ASSERT_NE(page->property_target(), nullptr);
        EXPECT_GE(page->property_target()->data_sources.get_count(), 1);
        // Equal texts show that the source was given to the target as well, not just to the page's
        // working copy.
        EXPECT_EQ(page->working_copy().get_text(), page->property_target()->data_sources.get_text());
        sheet.OnCancel();
    });
}

TEST_F(DataPageTest, CaptionsAreMnemonicsOfTheControlsTheyName) {
    CDrawBase* t = text(2700, "T1");
    board.select({t});
    board.properties(t, [&](CDrawPropertySheet& sheet) {
        auto* page = show<CDataSourceProperty>(sheet, CPropertyPage::kDatasource);
        ASSERT_NE(page, nullptr);
        // Every caption with an "&" of both panels and every kind's editor has a buddy, so the
        // "&" is underlined and never shown.
        std::map<std::string, int> buddies;
        // findChildren searches the whole subtree, hidden widgets included, so the editors of
        // kinds not on screen are checked too.
        for (const QLabel* l : page->findChildren<QLabel*>()) {
            if (!l->text().contains('&')) continue;
            EXPECT_NE(l->buddy(), nullptr) << l->text().toStdString();
            const auto id = platform::resources::control_id(l->buddy());
            // -1 marks a buddy without a control id. A caption missing from the page is created by
            // operator[] with 0 in the checks below, so both cases fail against the expected ids.
            buddies[l->text().toStdString()] = id ? *id : -1;
        }
        EXPECT_EQ(buddies["&Source:"], 1428);
        EXPECT_EQ(buddies["&Source"], 1203);
        EXPECT_EQ(buddies["Screen &data"], 1360);
        EXPECT_EQ(buddies["Screen &data:"], 1360);
        EXPECT_EQ(buddies["&Field name"], 1218);
        EXPECT_EQ(buddies["S&ample data"], 1219);
        EXPECT_EQ(buddies["&Hour"], 1285);
        sheet.OnCancel();
    });
}
