// The property sheet through the real canvas and document: which pages a selection gets, the
// apply order and undo step of OK, Cancel, a refused name, and pages never shown.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "tests/common/DialogChecks.h"
#include "tests/common/PropertyTestSupport.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/editing/CCommandEditor.h"
#include "zelmark/model/CEllipse.h"
#include "zelmark/model/Symbologies.h"
#include "zelmark/properties/CAdvancePropertySheet.h"
#include "zelmark/properties/CDataSourceProperty.h"
#include "zelmark/properties/CDrawTabCtrl.h"
#include "zelmark/properties/CEllipseProperty.h"
#include "zelmark/properties/CLineNumberEdit.h"
#include "zelmark/properties/CRegularProperty.h"

using namespace zelmark;
using namespace proptest;

namespace {

// Holds one environment and one board built on it. GoogleTest builds a new fixture for each test,
// so undo counts, messages and selected objects never carry over from one test to the next.
class SheetTest : public ::testing::Test {
protected:
    // Declared before the board because members are built in this order and destroyed in reverse:
    // the board takes env in its constructor and has to be gone before env is.
    Environment env;
    Board board{env};
};

// At scale 1.0 the width comes in tenths of a millimetre, so 400 is returned as 40.0, the figure
// typed into the page's width field.
double width_mm(const CEllipse* e) { return e->get_scaled_width(1.0) / 10; }

} // namespace

// Types a width and then leaves the sheet in two ways, OnCancel on the first pass and the close
// button on the second. The saved text of the whole document is compared, so a change to something
// other than the ellipse would show too.
TEST_F(SheetTest, CancelAndClosingLeaveTheLabelAsItWas) {
    CDrawBase* e = board.make("ellipse", 2600, 2600, 2800, 2700);
    ASSERT_NE(e, nullptr);
    board.select({e});
    const std::string before = board.save();
    const int steps = board.steps();
    for (int way = 0; way < 2; ++way) {
        board.properties(e, [&](CDrawPropertySheet& sheet) {
            auto* page = show<CEllipseProperty>(sheet, CPropertyPage::kEllipse);
            // An ASSERT inside the callback returns from the lambda alone. The test goes on after
            // board.properties, so the checks below it still run.
            ASSERT_NE(page, nullptr);
            type_text(page->width_edit(), "40");
            if (way == 0) sheet.OnCancel();
            else sheet.click_close_button();
        });
    }
    // Two sheets must have opened. Without this count the two checks below would also pass if no
    // sheet had come up at all.
    EXPECT_EQ(board.host.sheets, 2);
    EXPECT_EQ(board.save(), before);
    EXPECT_EQ(board.steps(), steps);
}

// Changes two fields on one page and expects a single undo step for both, then walks that step
// back and forward again.
TEST_F(SheetTest, OkAppliesInOneUndoStep) {
    auto* e = dynamic_cast<CEllipse*>(board.make("ellipse", 2600, 2600, 2800, 2700));
    ASSERT_NE(e, nullptr);
    board.select({e});
    const int steps = board.steps();
    // Puts the corners and the line width into one list of whole numbers, so that undo and redo
    // can be compared exactly; a line width of 1.5 becomes 150. It reads through e each time, so
    // the ellipse has to stay the same object across OK, undo and redo.
    auto geometry = [&] {
        std::vector<int> g;
        for (const auto& c : e->corner) g.push_back(c.x), g.push_back(c.y);
        g.push_back(int(e->line_width * 100));
        return g;
    };
    const std::vector<int> before = geometry();
    board.properties(e, [&](CDrawPropertySheet& sheet) {
        auto* page = show<CEllipseProperty>(sheet, CPropertyPage::kEllipse);
        type_text(page->width_edit(), "40");
        type_text(page->line_width_edit(), "1.5");
        sheet.OnOK();
    });
    EXPECT_EQ(board.host.tabs, (std::vector<std::string>{"Ellipse", "Position", "Regular"}));
    // The corners are whole numbers, so the typed width may land slightly off; the line width is
    // held as a double and must match.
    EXPECT_NEAR(width_mm(e), 40.0, 0.15);
    EXPECT_DOUBLE_EQ(e->line_width, 1.5);
    EXPECT_EQ(board.steps(), steps + 1);
    // Taken before the undo, since geometry() reads the live object and the redo needs the applied
    // state to compare with.
    const std::vector<int> after = geometry();
    board.canvas.undo(&board.dc, &board.view);
    EXPECT_EQ(geometry(), before);
    board.canvas.redo(&board.dc, &board.view);
    EXPECT_EQ(geometry(), after);
}

// OK goes through the sheet with one page shown and the name page never built. The text set on the
// object must survive, and so must everything the shown Ellipse page holds when it is applied with
// its values untouched.
TEST_F(SheetTest, APageNeverShownWritesNothing) {
    auto* e = dynamic_cast<CEllipse*>(board.make("ellipse", 2600, 2600, 2800, 2700));
    board.select({e});
    e->property_text = "kept";
    const std::string before = board.save();
    // The first page (Ellipse) is shown as the sheet opens; the name page never is.
    board.properties(e, [&](CDrawPropertySheet& sheet) {
        // slot_page hands out the page without bringing it into view, where show would give it a
        // window and defeat the test.
        auto* regular = sheet.slot_page<CRegularProperty>(CPropertyPage::kRegular);
        ASSERT_NE(regular, nullptr);
        EXPECT_FALSE(regular->has_window());
        // With no window there is nothing the user could have entered, so apply has to report
        // success (1); OK could not go through on a page that refused.
        EXPECT_EQ(regular->apply(nullptr), 1);
        sheet.OnOK();
    });
    EXPECT_EQ(e->property_text, "kept");
    EXPECT_EQ(board.save(), before);
}

TEST_F(SheetTest, PagesFollowTheSelection) {
    CDrawBase* code128 = board.make_barcode(symbology::kCode128, 2700, 2700, "A1");
    CDrawBase* qr = board.make_barcode(symbology::kQrCode, 3000, 2700, "A1");
    CDrawBase* text = board.make("text", 2700, 3000, 0, 0);
    CDrawBase* line = board.make("line", 2600, 3200, 2800, 3200);
    CDrawBase* ellipse = board.make("ellipse", 2600, 3300, 2800, 3400);
    CDrawBase* rect = board.make("rect", 2900, 3300, 3100, 3400);
    ASSERT_TRUE(code128 && qr && text && line && ellipse && rect);
    using Tabs = std::vector<std::string>;
    // The pages come in one fixed order, whatever the order of the selection, and are the union of
    // what the selected kinds need. For example rect, ellipse, line and text, selected in that
    // order, give Font and Datasource first and Rectangle after Line and Ellipse. The Code 128
    // barcode adds Readable and Font even when the QR code is selected ahead of it.
    const struct {
        std::vector<CDrawBase*> selection;
        Tabs tabs;
    } cases[] = {
        {{code128}, {"Barcode", "Readable", "Font", "Datasource", "Position", "Regular"}},
        {{qr}, {"Barcode", "Datasource", "Position", "Regular"}},
        {{qr, code128}, {"Barcode", "Readable", "Font", "Datasource", "Position", "Regular"}},
        {{text}, {"Font", "Datasource", "Position", "Regular"}},
        {{line}, {"Line", "Position", "Regular"}},
        {{ellipse}, {"Ellipse", "Position", "Regular"}},
        {{rect}, {"Rectangle", "Position", "Regular"}},
        {{line, code128}, {"Barcode", "Readable", "Font", "Datasource", "Line", "Position", "Regular"}},
        {{rect, ellipse, line, text}, {"Font", "Datasource", "Line", "Ellipse", "Rectangle", "Position", "Regular"}},
    };
    for (const auto& c : cases) {
        board.select(c.selection);
        board.properties(c.selection.front(), [](CDrawPropertySheet& sheet) { sheet.OnCancel(); });
        // The host keeps the tab names of the sheet just closed, so they can be checked after
        // Cancel. The message gives the first expected tab and the selection size to tell the
        // cases apart.
        EXPECT_EQ(board.host.tabs, c.tabs) << c.tabs.front() << " " << c.selection.size();
    }
}

// The sheet for a kind's defaults edits the document's prototype instead of an object on the
// label, so OK changes prototype_ellipse and leaves the undo count alone. The width field is
// disabled here, while the line width can be set.
TEST_F(SheetTest, DefaultObjectRecordsNoUndoStep) {
    const int steps = board.steps();
    board.default_properties(4, [&](CDrawPropertySheet& sheet) {
        auto* page = show<CEllipseProperty>(sheet, CPropertyPage::kEllipse);
        ASSERT_NE(page, nullptr);
        EXPECT_FALSE(page->width_edit()->isEnabled());
        type_text(page->line_width_edit(), "0.7");
        sheet.OnOK();
    });
    EXPECT_EQ(board.steps(), steps);
    EXPECT_DOUBLE_EQ(board.doc.prototype_ellipse->line_width, 0.7);
}

TEST_F(SheetTest, RefusedNameKeepsTheSheetOpenUntilCorrected) {
    CDrawBase* a = board.make("ellipse", 2600, 2600, 2800, 2700);
    CDrawBase* b = board.make("rect", 2900, 2600, 3000, 2700);
    CDrawBase* gone = board.make("line", 2600, 2800, 2800, 2800);
    gone->name = "Deleted one";
    // The object is marked as deleted but stays in the document, so its name still counts as
    // taken.
    gone->deleted = 1;
    board.select({a});
    // Starts at -1, a value that is neither Accepted nor the 0 of a sheet still open, so a
    // callback that stops early cannot pass for an accepted sheet.
    int accepted = -1;
    board.properties(a, [&](CDrawPropertySheet& sheet) {
        auto* page = show<CRegularProperty>(sheet, CPropertyPage::kRegular);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->name_edit()->text().toStdString(), a->name);
        // Another kind's name, a deleted object's name, then a free one (the case differs).
        for (const std::string& taken : {b->name, std::string("Deleted one")}) {
            page->name_edit()->setText(QString::fromStdString(taken));
            sheet.OnOK();
            // A result of 0 after OnOK means the sheet was not accepted and is still open for
            // another try.
            EXPECT_EQ(sheet.result(), 0) << taken;
            EXPECT_EQ(page->name_unique, 0);
        }
        // Back to its own name: accepted, though no walk of the objects sets the flag again.
        page->name_edit()->setText(QString::fromStdString(a->name));
        sheet.OnOK();
        accepted = sheet.result();
    });
    EXPECT_EQ(accepted, QDialog::Accepted);
    // One message for each of the two refused names, and none for the accepted one. The list is
    // not cleared, so the same count at the end shows that the second sheet raised no message.
    EXPECT_EQ(env.messages.messages.size(), 2u);
    accepted = -1;
    board.properties(a, [&](CDrawPropertySheet& sheet) {
        auto* page = show<CRegularProperty>(sheet, CPropertyPage::kRegular);
        // Differs from the deleted object's name in its first letter alone, so it is accepted only
        // if names are compared with regard to case.
        page->name_edit()->setText("deleted one");
        sheet.OnOK();
        accepted = sheet.result();
    });
    EXPECT_EQ(accepted, QDialog::Accepted);
    EXPECT_EQ(a->name, "deleted one");
    EXPECT_EQ(env.messages.messages.size(), 2u);
}

// Where the objects differ, the page shows an empty text and a half-checked box. OK must read
// these as "leave alone": writing them out would erase both texts and give both objects the same
// printable flag.
TEST_F(SheetTest, SeveralObjectsKeepDifferingFlagsAndTexts) {
    CDrawBase* a = board.make("rect", 2600, 2600, 2800, 2700);
    CDrawBase* b = board.make("rect", 2900, 2600, 3000, 2700);
    a->property_text = "first";
    b->property_text = "second";
    b->printable = 0;
    board.select({a, b});
    board.properties(a, [&](CDrawPropertySheet& sheet) {
        auto* page = show<CRegularProperty>(sheet, CPropertyPage::kRegular);
        EXPECT_TRUE(page->property_edit()->toPlainText().isEmpty());
        EXPECT_EQ(page->non_print_box()->checkState(), Qt::PartiallyChecked);
        // Both objects agree on this flag, so the box shows a definite state.
        EXPECT_EQ(page->no_preview_box()->checkState(), Qt::Unchecked);
        sheet.OnOK();
    });
    EXPECT_EQ(a->property_text, "first");
    EXPECT_EQ(b->property_text, "second");
    EXPECT_EQ(a->printable, 1);
    EXPECT_EQ(b->printable, 0);
}

TEST_F(SheetTest, TheKeysTurnThePagesAndTheTabsTakeTheFocus) {
    CDrawBase* text = board.make("text", 2700, 3000, 0, 0);
    ASSERT_NE(text, nullptr);
    board.select({text});
    board.properties(text, [&](CDrawPropertySheet& sheet) {
        sheet.show();
        sheet.activateWindow();
        // Qt reports a focus widget only for an active window, and the key presses below go to
        // that widget.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
        CDrawTabCtrl* tabs = sheet.GetTabControl();
        auto tab = [&] { return tabs->tabText(sheet.GetActiveIndex()).toStdString(); };
        // Where the focus is: on the tabs, in the page in view, or elsewhere.
        auto focus = [&] {
            QWidget* f = QApplication::focusWidget();
            if (f == tabs) return std::string("tabs");
            return f && sheet.GetActivePage()->isAncestorOf(f) ? "page " + tab() : std::string("elsewhere");
        };
        // Sends the key to the widget that has the focus, as a real key press would arrive, so the
        // sheet's keys are tested from inside a page's control and not just on the sheet itself.
        auto press = [&](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
            QWidget* f = QApplication::focusWidget();
            QTest::keyClick(f ? f : &sheet, Qt::Key(key), modifiers);
        };
        ASSERT_EQ(tab(), "Font");
        // Into the page, then the sheet's keys from there: the new page's first control takes the
        // focus.
        while (focus() != "page Font") press(Qt::Key_Tab);
        // The pages are Font, Datasource, Position and Regular. The steps go forward twice, back
        // twice, then once more back past the first page to Regular, and forward past the last to
        // Font. Shift+Tab is given as Key_Backtab because Qt reports it so.
        const struct {
            int key;
            Qt::KeyboardModifiers modifiers;
            const char* tab;
        } turns[] = {
            {Qt::Key_Tab, Qt::ControlModifier, "Datasource"},
            {Qt::Key_PageDown, Qt::ControlModifier, "Position"},
            {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, "Datasource"},
            {Qt::Key_PageUp, Qt::ControlModifier, "Font"},
            {Qt::Key_PageUp, Qt::ControlModifier, "Regular"}, // round from the first tab to the last
            {Qt::Key_Tab, Qt::ControlModifier, "Font"},
        };
        for (const auto& t : turns) {
            press(t.key, t.modifiers);
            EXPECT_EQ(tab(), t.tab) << t.key;
            EXPECT_EQ(focus(), std::string("page ") + t.tab) << t.key;
        }
        // Tab reaches the tabs, which show the focus; the arrows and the sheet's keys turn the
        // pages with the focus kept there.
        const QImage unfocused = tabs->grab().toImage();
        // Bounded at 40 presses, so that tabs which cannot be reached fail the next line instead
        // of hanging the test.
        for (int i = 0; i < 40 && focus() != "tabs"; ++i) press(Qt::Key_Tab);
        ASSERT_EQ(focus(), "tabs");
        EXPECT_NE(tabs->grab().toImage(), unfocused) << "the focus does not show on the tabs";
        press(Qt::Key_Right);
        EXPECT_EQ(tab(), "Datasource");
        press(Qt::Key_PageDown, Qt::ControlModifier);
        EXPECT_EQ(tab(), "Position");
        EXPECT_EQ(focus(), "tabs");
        sheet.OnCancel();
    });
}

// Widths of 60 and 61 give the same margin, which pins the rounding. For the colours, a false
// first flag gives grey even when the second is true.
TEST(DrawTabCtrl, TextMarginAndColours) {
    EXPECT_EQ(CDrawTabCtrl::text_margin(60, 6, 6), 12);
    EXPECT_EQ(CDrawTabCtrl::text_margin(61, 6, 6), 12);
    EXPECT_EQ(CDrawTabCtrl::text_margin(30, 6, 6), 5);
    EXPECT_EQ(CDrawTabCtrl::text_color(true, false), QColor(0, 0, 0));
    EXPECT_EQ(CDrawTabCtrl::text_color(true, true), QColor(255, 255, 255));
    EXPECT_EQ(CDrawTabCtrl::text_color(false, true), QColor(150, 150, 150));
}

TEST_F(SheetTest, EveryPageLeavesTheButtonsFreeAndSpeaksEnglishWithTheEnglishMenus) {
    // Sets the language on construction and resets it in the destructor, so an ASSERT that leaves
    // the test early does not leave English on for later tests. 0x409 is the Windows language
    // identifier for US English.
    struct Builtin {
        Builtin() { zelfeed::CLanguage::SetBuiltinLanguage(0x409); }
        ~Builtin() { zelfeed::CLanguage::SetBuiltinLanguage(0); }
    } english;
    // Each page as shown: nothing over a button, no literal "&", no combo box face over another
    // control, no Chinese; for a text also its data page's options sheet with the counter page.
    auto check_pages = [](CSkinnedSheet& sheet, const std::string& what) {
        sheet.show();
        for (int i = 0; i < sheet.GetPageCount(); ++i) {
            sheet.SetActivePage(i);
            // The picture is thrown away; grabbing it makes Qt lay out and paint the page before
            // the checks look at it.
            sheet.grab();
            SCOPED_TRACE(what + " page " + std::to_string(i));
            EXPECT_EQ(testsupport::layout_faults(&sheet), std::vector<std::string>{});
            for (const std::string& text : testsupport::shown_texts(&sheet))
                EXPECT_FALSE(testsupport::has_cjk(text)) << text;
        }
    };
    CDrawBase* code = board.make_barcode(symbology::kCode39, 2700, 2700, "ABC");
    CDrawBase* text = board.make("text", 2700, 3400, 0, 0);
    ASSERT_NE(code, nullptr);
    ASSERT_NE(text, nullptr);
    for (CDrawBase* object : {code, text}) {
        board.select({object});
        board.properties(object, [&](CDrawPropertySheet& sheet) {
            check_pages(sheet, object == code ? "barcode" : "text");
            if (object == text) {
                // check_pages leaves the last page in view, so the data page has to be brought
                // back before its button is clicked.
                auto* data = show<CDataSourceProperty>(sheet, CPropertyPage::kDatasource);
                ASSERT_NE(data, nullptr);
                data->more_button()->click();
                ASSERT_NE(data->options_sheet(), nullptr);
                check_pages(*data->options_sheet(), "data options");
            }
            sheet.OnCancel();
        });
    }
}
