/*
 * Drives a tab strip whose tabs can be switched off and a grid whose columns can be limited to a
 * list of texts, through real widgets and Qt events. The tab cases send keys, clicks and direct
 * calls, then compare the selected index with the number of notifications that reached the parent
 * widget. The grid cases write cells through items, choice indexes and in-place editors, then read
 * the texts back. Most cases build on the state left by the steps before them, so the order of the
 * statements matters.
 */
#include "zelmark/widgets/CComboGridCtrl.h"
#include "zelmark/widgets/CTabCtrlEx.h"

#include "platform/resources/DialogBuilder.h"
#include "tests/common/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

using namespace zelmark;

namespace {

// A page holder that counts the selection-change notifications of its tab strip.
class TabOwner : public QWidget {
public:
    int changes = 0;

protected:
    // The type is tested before the cast, because only a NotifyEvent has the hdr that is read
    // next. A selection change is counted and consumed by returning true; everything else goes on
    // to QWidget, which the owner still needs for showing, focus and painting.
    bool event(QEvent* e) override {
        if (e->type() == NotifyEvent::notify_type() &&
            static_cast<NotifyEvent*>(e)->hdr.code == CTabCtrlEx::TCN_SELCHANGE) {
            ++changes;
            return true;
        }
        return QWidget::event(e);
    }
};

// The strip is created as a child of owner, so owner's destructor deletes it and the raw pointer
// must not be deleted here.
struct TabStrip {
    TabOwner owner;
    CTabCtrlEx* tabs;
    explicit TabStrip(int n) {
        tabs = new CTabCtrlEx(&owner);
        for (int i = 0; i < n; ++i) tabs->addTab(QString("Page %1").arg(i));
        owner.resize(600, 60);
        tabs->setGeometry(0, 0, 600, 30);
        owner.show();
    }
    void key(int k) {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(tabs, &e);
    }
    // Sends a full press and release at the centre of the tab, in the strip's own coordinates with
    // the matching global point. The release reports no buttons held, since the left one has just
    // gone up. sendEvent delivers synchronously, so the selection can be checked as soon as this
    // returns.
    void click(int index) {
        const QPoint at = tabs->tabRect(index).center();
        QMouseEvent down(QEvent::MouseButtonPress, QPointF(at), QPointF(tabs->mapToGlobal(at)), Qt::LeftButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tabs, &down);
        QMouseEvent up(QEvent::MouseButtonRelease, QPointF(at), QPointF(tabs->mapToGlobal(at)), Qt::LeftButton,
                       Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(tabs, &up);
    }
};

} // namespace

TEST(CTabCtrlEx, SwitchingTabsOffAndOn) {
    TabStrip s(4);
    CTabCtrlEx& t = *s.tabs;
    EXPECT_FALSE(t.show_tab(4, false));
    EXPECT_FALSE(t.show_tab(-1, true));
    EXPECT_FALSE(t.is_tab_visible(4));
    EXPECT_FALSE(t.is_tab_visible(-1));
    EXPECT_TRUE(t.show_tab(2, true)); // already on
    EXPECT_TRUE(t.show_tab(2, false));
    EXPECT_TRUE(t.show_tab(1, false));
    int pos = -1;
    EXPECT_FALSE(t.is_tab_visible(1, &pos));
    // The position counts within the list of switched-off tabs, which keeps the order of switching
    // off: 2 went first, so tab 1 is at position 1.
    EXPECT_EQ(pos, 1);
    EXPECT_EQ(t.switched_off(), (std::vector<int>{2, 1}));
    // The search starts beside the given tab and passes over switched-off ones: forward from 1
    // skips 2 and gives 3, backward from 2 skips 1 and gives 0.
    EXPECT_EQ(t.next_visible_tab(1, true), 3);
    EXPECT_EQ(t.next_visible_tab(2, false), 0);
    // Switching off the selected last tab moves the selection to the first switched-on tab.
    t.setCurrentIndex(3);
    EXPECT_TRUE(t.show_tab(3, false));
    EXPECT_EQ(t.currentIndex(), 0);
    // The only switched-on tab stays on.
    EXPECT_FALSE(t.show_tab(0, false));
    EXPECT_TRUE(t.is_tab_visible(0));
    // With 1, 2 and 3 off, the forward search runs past the last tab and wraps round to 0.
    EXPECT_EQ(t.next_visible_tab(1, true), 0);
    t.show_all_tabs();
    EXPECT_TRUE(t.switched_off().empty());
    EXPECT_TRUE(t.is_tab_visible(3));
}

TEST(CTabCtrlEx, KeysAndClicksSkipSwitchedOffTabs) {
    TabStrip s(5);
    CTabCtrlEx& t = *s.tabs;
    t.show_tab(2, false);
    // One input and the tab expected after it. A key of 0 marks a click step; key steps carry -1
    // as their unused click index. Each step starts from the tab the previous one selected.
    struct Step {
        const char* what;
        int key;
        int click;
        int selected;
    };
    const Step steps[] = {
        {"right to 1", Qt::Key_Right, -1, 1},
        {"right over the switched-off 2", Qt::Key_Right, -1, 3},
        {"left back over 2", Qt::Key_Left, -1, 1},
        {"click on switched-off 2", 0, 2, 1},
        {"click on 4", 0, 4, 4},
        {"down wraps to 0", Qt::Key_Down, -1, 0},
        {"up wraps to 4", Qt::Key_Up, -1, 4},
    };
    for (const Step& st : steps) {
        if (st.key) s.key(st.key);
        else s.click(st.click);
        EXPECT_EQ(t.currentIndex(), st.selected) << st.what;
    }
    // Seven steps give six changes, because the click on switched-off tab 2 leaves the selection
    // at 1 and sends nothing.
    EXPECT_EQ(s.owner.changes, 6);
    // Selection by message: a switched-off neighbour is redirected (forward for a step right
    // or a jump back to the first, backward otherwise); a far target is refused.
    struct Msg {
        int from, target, answer, selected;
    };
    // Tab 2 is off in all four rows. The tab reached is the first switched-on one met when walking
    // from the old selection towards 2: 3 goes to 1, 1 to 3, 0 to 1 and 4 to 3. Each redirected
    // call answers 0.
    for (Msg m : {Msg{3, 2, 0, 1}, Msg{1, 2, 0, 3}, Msg{0, 2, 0, 1}, Msg{4, 2, 0, 3}}) {
        t.setCurrentIndex(m.from);
        EXPECT_EQ(t.SetCurSel(m.target), m.answer) << m.from << "->" << m.target;
        EXPECT_EQ(t.currentIndex(), m.selected) << m.from << "->" << m.target;
    }
    t.setCurrentIndex(1);
    t.show_tab(3, false);
    EXPECT_EQ(t.SetCurSel(3), -1);
    EXPECT_EQ(t.currentIndex(), 1);
    EXPECT_EQ(t.SetCurSel(4), 1); // switched on: selected, answers the previous one
    EXPECT_EQ(t.currentIndex(), 4);
}

TEST(CTabCtrlEx, TheSheetKeysTurnOverSwitchedOffTabsAndTheFocusShows) {
    TabStrip s(5);
    CTabCtrlEx& t = *s.tabs;
    auto* edit = new QLineEdit(&s.owner);
    edit->setGeometry(0, 32, 100, 20);
    edit->show();
    t.add_sheet_keys(&s.owner);
    s.owner.activateWindow();
    // Keyboard focus belongs to the active window, so without this wait the later focusWidget
    // check could fail for reasons unrelated to the tabs.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s.owner));
    edit->setFocus();
    t.show_tab(1, false);
    t.show_tab(2, false);
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        int selected;
    } turns[] = {
        {Qt::Key_Tab, Qt::ControlModifier, 3},      {Qt::Key_PageDown, Qt::ControlModifier, 4},
        {Qt::Key_PageDown, Qt::ControlModifier, 0}, {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 4},
        {Qt::Key_PageUp, Qt::ControlModifier, 3},   {Qt::Key_PageUp, Qt::ControlModifier, 0}};
    for (const auto& k : turns) {
        // The keys go to the line edit, not the strip, so they turn tabs only through what
        // add_sheet_keys set up on the owner. With 1 and 2 off the cycle is 0, 3, 4: the second
        // PageDown wraps from 4 to 0, and Backtab wraps back to 4.
        QTest::keyClick(edit, Qt::Key(k.key), k.modifiers);
        EXPECT_EQ(t.currentIndex(), k.selected) << k.key;
    }
    EXPECT_EQ(s.owner.changes, 6);
    EXPECT_EQ(QApplication::focusWidget(), edit);
    // The strip with the focus frames its selected tab.
    const QImage plain = t.grab().toImage();
    t.setFocus(Qt::TabFocusReason);
    EXPECT_NE(t.grab().toImage(), plain);
}

TEST(CTabCtrlEx, APageThatMustNotBeLeftKeepsItsTab) {
    TabStrip s(3);
    CTabCtrlEx& t = *s.tabs;
    bool allow = false;
    // The check captures allow by reference, so setting the flag later changes its answer without
    // installing it again.
    t.set_leave_check([&] { return allow; });
    s.key(Qt::Key_Right);
    s.click(2);
    EXPECT_FALSE(t.set_active_tab(1));
    EXPECT_EQ(t.currentIndex(), 0);
    EXPECT_EQ(s.owner.changes, 0);
    allow = true;
    s.click(2);
    EXPECT_EQ(t.currentIndex(), 2);
    // Index 3 equals the number of tabs and is refused although leaving is now allowed, so the
    // count stays at the one change made by the click.
    EXPECT_FALSE(t.set_active_tab(3));
    EXPECT_EQ(s.owner.changes, 1);
}

namespace {

// A 3 by 3 grid with one fixed row and one fixed column, which leaves rows 1 to 2 and columns 1 to
// 2 as data cells.
struct ComboGrid {
    CComboGridCtrl grid;
    ComboGrid() {
        grid.SetColumnCount(3);
        grid.SetRowCount(3);
        grid.SetFixedRowCount(1);
        grid.SetFixedColumnCount(1);
        grid.SetItemText(0, 1, "Field");
        grid.SetItemText(0, 2, "Operator");
        grid.SetItemText(1, 0, "1");
        grid.SetItemText(2, 0, "2");
        grid.resize(400, 200);
    }
    // Colour and lParam are filled in on every call, but the mask names them only when the caller
    // adds GVIF_BKCLR or GVIF_PARAM.
    bool set_text(int row, int col, const std::string& text, unsigned extra_mask = 0) {
        GV_ITEM item;
        item.row = row;
        item.col = col;
        item.mask = GVIF_TEXT | extra_mask;
        item.strText = text;
        item.crBkClr = platform::RGB(255, 0, 0);
        item.lParam = 99;
        return grid.SetItem(&item);
    }
};

} // namespace

TEST(CComboGridCtrl, ChoiceColumnsTakeOnlyTheirTexts) {
    ComboGrid g;
    EXPECT_FALSE(g.grid.SetColumnCombo(0, {"a"})); // a fixed column
    EXPECT_EQ(g.grid.column_choices(0), nullptr);
    ASSERT_TRUE(g.grid.SetColumnCombo(2, {"=", "<"}));
    ASSERT_TRUE(g.grid.SetColumnCombo(2, {"=", ">", "LIKE"})); // the second list replaces the first
    EXPECT_EQ(*g.grid.column_choices(2), (std::vector<std::string>{"=", ">", "LIKE"}));

    struct Case {
        int row, col;
        std::string text;
        bool ok;
        std::string after;
    };
    // The rows run in order on one grid: the two refused texts must leave the ">" written by the
    // first row.
    const Case cases[] = {
        {1, 2, ">", true, ">"},
        {1, 2, "<", false, ">"},                // from the first list: gone
        {1, 2, "like", false, ">"},             // case counts
        {0, 2, "anything", true, "anything"},   // the header row takes any text
        {1, 1, "free text", true, "free text"}, // a column without choices
    };
    for (const Case& c : cases) {
        EXPECT_EQ(g.set_text(c.row, c.col, c.text, GVIF_BKCLR | GVIF_PARAM), c.ok) << c.text;
        EXPECT_EQ(g.grid.GetItemText(c.row, c.col), c.after) << c.text;
    }
    // A refused item changes nothing of the cell, not even its other parts.
    ComboGrid h;
    h.grid.SetColumnCombo(2, {"="});
    EXPECT_FALSE(h.set_text(2, 2, "?", GVIF_BKCLR | GVIF_PARAM));
    GV_ITEM read;
    read.row = 2;
    read.col = 2;
    read.mask = GVIF_ALL;
    ASSERT_TRUE(h.grid.GetItem(&read));
    EXPECT_EQ(read.crBkClr, platform::CLR_INVALID);
    EXPECT_EQ(read.lParam, 0);
    EXPECT_EQ(read.strText, "");

    // Choice indexes start at 0, so 2 picks the third text, "LIKE".
    EXPECT_TRUE(g.grid.SetCellChoice(2, 2, 2));
    EXPECT_EQ(g.grid.GetItemText(2, 2), "LIKE");
    EXPECT_FALSE(g.grid.SetCellChoice(2, 2, 3)); // index equal to the count
    EXPECT_FALSE(g.grid.SetCellChoice(2, 1, 0)); // no list
    EXPECT_EQ(g.grid.GetItemText(2, 2), "LIKE");
}

TEST(CComboGridCtrl, ItemOutsideTheGridIsShownAndRefused) {
    // Created before the call so that it is in place to record the one message that the refused
    // row 9 causes.
    testsupport::RecordingMessages messages;
    ComboGrid g;
    EXPECT_FALSE(g.set_text(9, 1, "x"));
    EXPECT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(g.grid.GetRowCount(), 3);
}

TEST(CComboGridCtrl, EditingUsesADropDownListInChoiceColumns) {
    ComboGrid g;
    g.grid.SetColumnCombo(2, {"=", ">", "LIKE"});
    g.grid.SetItemText(1, 2, ">");
    g.grid.show();
    g.grid.setCurrentCell(1, 2);
    g.grid.editItem(g.grid.item(1, 2));
    // An open editor is a descendant of the grid, so findChild reaches it; the ASSERT stops the
    // test before a null pointer is used.
    auto* list = g.grid.findChild<QComboBox*>();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(list->currentText(), ">");
    list->setCurrentIndex(2);
    g.grid.setCurrentCell(1, 1); // leaving the cell commits
    EXPECT_EQ(g.grid.GetItemText(1, 2), "LIKE");
    g.grid.editItem(g.grid.item(1, 1));
    auto* edit = g.grid.findChild<QLineEdit*>();
    ASSERT_TRUE(edit);
    edit->setText("amount");
    g.grid.setCurrentCell(2, 1);
    EXPECT_EQ(g.grid.GetItemText(1, 1), "amount");
    // Header cells are not edited.
    EXPECT_FALSE(g.grid.item(0, 2)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(g.grid.item(1, 2)->flags() & Qt::ItemIsEditable);
    g.grid.hide();
}

TEST(CComboGridCtrl, DeleteKeyRemovesTheRowKeepingOneDataRow) {
    ComboGrid g;
    g.grid.SetItemText(1, 1, "first");
    g.grid.SetItemText(2, 1, "second");
    g.grid.show();
    // Sends Delete straight to the grid as a press and a release, acting on the cell that
    // SetFocusCell chose just before.
    auto release = [&] {
        // The press (which carries a text on X11) must not open an editor.
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(QChar(0x7f)));
        QApplication::sendEvent(&g.grid, &down);
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(&g.grid, &up);
    };
    g.grid.SetFocusCell(1, 1);
    release();
    EXPECT_EQ(g.grid.GetRowCount(), 2);
    // Row 1 was removed and the row below moved up, so "second" is now read at row 1.
    EXPECT_EQ(g.grid.GetItemText(1, 1), "second");
    g.grid.SetFocusCell(1, 1);
    release(); // the only data row: a blank row headed " " takes its place
    EXPECT_EQ(g.grid.GetRowCount(), 2);
    EXPECT_EQ(g.grid.GetItemText(1, 0), " ");
    EXPECT_EQ(g.grid.GetItemText(1, 1), "");
    EXPECT_EQ(g.grid.GetItemText(0, 1), "Field");
    g.grid.SetFocusCell(0, 1);
    release(); // the header row stays
    EXPECT_EQ(g.grid.GetRowCount(), 2);
    // Checked after all three key presses: an editor opened by any of them and still present would
    // be found as a line edit inside the grid.
    EXPECT_EQ(g.grid.findChild<QLineEdit*>(), nullptr);
    g.grid.hide();
}
