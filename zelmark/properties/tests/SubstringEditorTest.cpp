// The substring editor page attached to a data page in advanced mode: each kind's controls built
// from its template into the page, and its handlers writing the owner's current substring.
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <gtest/gtest.h>

#include "platform/resources/DialogBuilder.h"
#include "tests/common/PropertyTestSupport.h"
#include "zelmark/model/CDataSource_Date.h"
#include "zelmark/model/CDataSource_Label.h"
#include "zelmark/model/CDataSource_Time.h"
#include "zelmark/properties/CDataSourceProperty.h"
#include "zelmark/properties/CDataSource_Advance_Tab_Dlg.h"
#include "zelmark/properties/PageControls.h"

using namespace zelmark;
using namespace proptest;
namespace res = platform::resources;

namespace {

// Gives null when the control is missing or is of another class than T. Most callers use the
// result at once, so the ids and types here have to match the template of the kind being shown.
template <class T> T* control(QWidget* page, int id) { return dynamic_cast<T*>(res::find_control(page, id)); }

// Reads the page's working copy, not the sources of the object on the label, because the edits are
// checked before any OK. The result is null if get_at supplies nothing.
CDataSourceBase* source_at(CDataSourceProperty* page, int index) {
    CDataSourceBase* s = nullptr;
    page->working_copy().get_at(index, &s);
    return s;
}

} // namespace

// Builds a text object with four substrings, at rows 0 to 3: typed text, date, time and a label
// reference. It then edits one after another through a single editor page, so switching between
// kinds is tested as well.
TEST(SubstringEditor, KindsEditTheOwnersCurrentSubstring) {
    Environment env;
    Board board{env};
    CDrawBase* other = board.make("text", 2600, 2700, 0, 0);
    other->name = "Other";
    CDrawBase* t = board.make("text", 2800, 2700, 0, 0);
    t->name = "T1";
    t->data_sources.set_value_at(0, "A");
    CDataSourceBase* s = nullptr;
    t->data_sources.insert_source(CDataSourceBase::kDate, 1, &s);
    t->data_sources.insert_source(CDataSourceBase::kTime, 2, &s);
    t->data_sources.insert_source(CDataSourceBase::kLabel, 3, &s);
    board.select({t});
    board.properties(t, [&](CDrawPropertySheet& sheet) {
        auto* page = show<CDataSourceProperty>(sheet, CPropertyPage::kDatasource);
        ASSERT_TRUE(page->advanced_mode());
        QListWidget* list = page->advanced_panel()->list;
        // Built by the test on the stack with the data page as parent. It is destroyed when the
        // callback ends, while the page still exists, and Qt then takes it off the parent's list
        // of children.
        CDataSource_Advance_Tab_Dlg tab(page);
        ASSERT_TRUE(tab.OnInitDialog());
        ASSERT_NE(res::find_control(&tab, CDataSource_Advance_Tab_Dlg::IDC_AREA), nullptr);
        tab.attach(1, page);
        EXPECT_EQ(tab.is_advanced(), 1);

        // Screen data: every change reaches the substring.
        list->setCurrentRow(0);
        // The row is chosen first, because it decides which substring the handlers write to;
        // show_kind then brings up the controls for it. Kind numbers are not row numbers: rows 0
        // to 3 use kinds 0, 2, 3 and 4.
        tab.show_kind(0);
        control<QLineEdit>(&tab, 1360)->setText("B");
        EXPECT_EQ(source_at(page, 0)->get_text(), "B");

        // Date: 39 layouts; months past the range are clamped with their message and handed on.
        list->setCurrentRow(1);
        tab.show_kind(2);
        EXPECT_EQ(control<QComboBox>(&tab, 1284)->count(), kDateLayouts);
        control<QAbstractButton>(&tab, 1246)->click();
        EXPECT_EQ(tab.offset_checked, 1);
        EXPECT_TRUE(res::find_control(&tab, 1283)->isEnabled());
        control<QComboBox>(&tab, 1252)->setCurrentIndex(1);
        // Emptied so that the count of one below stands for the range message alone.
        env.messages.messages.clear();
        // One past the upper limit: 10000 is cut to 9999, which has to appear both in the field
        // and in the substring, with one message.
        pagectl::set_text(res::find_control(&tab, 1283), "10000");
        tab.apply_date_offset();
        tab.notify_date_offset();
        ASSERT_EQ(env.messages.messages.size(), 1u);
        EXPECT_EQ(env.messages.messages[0].text, "The number range exceeded,re-enter the numbers among (-490)-(9999)!");
        EXPECT_EQ(pagectl::text_of(res::find_control(&tab, 1283)), "9999");
        auto* date = dynamic_cast<CDataSource_Date*>(source_at(page, 1));
        ASSERT_NE(date, nullptr);
        EXPECT_EQ(date->offset_amount, 9999);
        EXPECT_EQ(date->offset_unit, 1);

        // Time: 22 layouts; hours and minutes clamped and stored.
        list->setCurrentRow(2);
        tab.show_kind(3);
        EXPECT_EQ(control<QComboBox>(&tab, 1245)->count(), kTimeLayouts);
        control<QAbstractButton>(&tab, 1286)->click();
        pagectl::set_text(res::find_control(&tab, 1285), "5");
        // One past the lower limit for minutes, so -999 is stored; the 5 hours are in range and
        // stay as typed.
        pagectl::set_text(res::find_control(&tab, 1242), "-1000");
        tab.apply_time_offset();
        tab.notify_time_offset();
        auto* time = dynamic_cast<CDataSource_Time*>(source_at(page, 2));
        ASSERT_NE(time, nullptr);
        EXPECT_EQ(time->offset_hours, 5);
        EXPECT_EQ(time->offset_minutes, -999);

        // Label object string: the chosen name designates the object.
        list->setCurrentRow(3);
        tab.show_kind(4);
        auto* objects = control<QComboBox>(&tab, 1225);
        objects->addItem("Other");
        objects->setCurrentIndex(0);
        // Qt emits activated for a user's pick but not for setCurrentIndex, so the test emits it
        // to run the page's handler.
        emit objects->activated(0);
        auto* follows = dynamic_cast<CDataSource_Label*>(source_at(page, 3));
        ASSERT_NE(follows, nullptr);
        EXPECT_EQ(follows->get_source_object(), other);
        EXPECT_EQ(list->item(3)->text().toStdString(), other->data_sources.get_text()); // the followed text

        // Alt+letter mnemonics find the kind's controls.
        EXPECT_TRUE(tab.focus_mnemonic(Qt::Key_O));
        EXPECT_FALSE(tab.focus_mnemonic(Qt::Key_H)); // the time controls went with their kind
        // Leaves without applying, as all the checks were made on the working copy.
        sheet.OnCancel();
    });
}
