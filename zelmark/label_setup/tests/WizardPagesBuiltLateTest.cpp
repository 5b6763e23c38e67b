// The new-label wizard builds most page windows when they are first shown. Every road through it
// must end as it does with every page built with the frame: the same paper format, and each page
// showing the same controls and values when it is entered.
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/printing/FakePrinterBackend.h"
#include "platform/resources/DialogBuilder.h"
#include "tests/common/TestSupport.h"
#include "zelmark/label_setup/CWzdDlg_AppInit.h"
#include "zelmark/label_setup/resource.h"
#include "zelmark/model/CPaperFormat.h"

using namespace zelmark;
namespace res = platform::resources;

namespace {

// The same wizard with every page's window built with the frame.
struct UpFrontWizard : CWzdDlg_AppInit {
    using CWzdDlg_AppInit::CWzdDlg_AppInit;
    // The index is ignored, so no page is left for later. This is the only difference from the
    // class under test, so a mismatch between the two runs comes from when the windows are built.
    bool build_up_front(int) const override { return true; }
};

// Everything a finished wizard leaves in the format, saved fields and the rest.
std::string format_state(CPaperFormat& f) {
    // The archive gives the text that Serialize writes. The paper name, layout, printer and label
    // size values are added by hand, so a difference in them shows whether or not Serialize covers
    // them.
    platform::CArchive ar(platform::CArchive::store);
    f.Serialize(ar);
    const platform::DevMode& dm = f.printer.devmode;
    return ar.GetBuffer() + "|" + f.paper_name + "|" + std::to_string(f.layout_mode) + "|" +
           std::to_string(f.layout_flag) + "|" + f.printer.printer_name + "|" + f.printer.port + "|" +
           std::to_string(dm.orientation()) + "|" + std::to_string(dm.paper_width()) + "|" +
           std::to_string(dm.paper_length()) + "|" + std::to_string(dm.paper_size()) + "|" +
           std::to_string(f.label_setting.label_width) + "|" + std::to_string(f.label_setting.label_height);
}

// What a page shows: every control's kind, id, state and text, in the order they were made.
std::string page_state(const QWidget* page) {
    std::string out;
    for (const QWidget* w : page->findChildren<QWidget*>()) {
        const std::optional<int> id = res::control_id(w);
        // Widgets without a control id, such as the viewport Qt makes inside a list, are not
        // controls of the page and are left out.
        if (!id) continue;
        // isVisibleTo(page) tells whether the control would show if the page did, so the result
        // does not depend on the wizard window being on the screen, which these tests never show
        // themselves.
        out += std::string(w->metaObject()->className()) + " " + std::to_string(*id) + " e" +
               std::to_string(w->isEnabled()) + " v" + std::to_string(w->isVisibleTo(page)) + " '" +
               res::window_text(w) + "'";
        if (auto* b = qobject_cast<const QAbstractButton*>(w)) out += " c" + std::to_string(b->isChecked());
        if (auto* c = qobject_cast<const QComboBox*>(w))
            out += " n" + std::to_string(c->count()) + " i" + std::to_string(c->currentIndex());
        // The row texts are compared as well as the count and the current row, so two lists of
        // equal length with different entries do not pass as equal.
        if (auto* l = qobject_cast<const QListWidget*>(w)) {
            out += " n" + std::to_string(l->count()) + " r" + std::to_string(l->currentRow());
            for (int i = 0; i < l->count(); ++i) out += " [" + l->item(i)->text().toStdString() + "]";
        }
        out += "\n";
    }
    return out;
}

// What one run leaves behind, held as plain values so that it outlives the wizard, the format and
// the fake printers, which are gone once run returns.
struct Outcome {
    std::string format;
    std::vector<std::string> pages; // each page entered, as it showed
    int end = 0;
    int finished = 0;
    bool operator==(const Outcome&) const = default;
};

using Script = std::function<void(CWzdDlg_AppInit&, const std::function<void()>& record)>;

// Gives 0 when there is no current page, so the loops below can compare ids without a null check
// of their own.
int current(const CWzdDlg_AppInit& w) { return w.current_page() ? w.current_page()->dialog_id : 0; }

// Types as a user does: the old text is selected first so that the keys replace it, and real key
// events make the edit send its usual signals. A missing control fails the test and ends only this
// helper, not the script that called it.
void type(QWidget* page, int id, const char* text) {
    auto* e = res::control<QLineEdit>(page, id);
    ASSERT_NE(e, nullptr) << id;
    e->selectAll();
    QTest::keyClicks(e, text);
}

// Presses Next until the finish page is current, and records each page after the move, the finish
// page included. on_page gets the id of the page about to be left, so what it types is there when
// OnNext handles that page. The limit of 20 steps ends the loop if the wizard stops moving
// forward.
void next_to_finish(CWzdDlg_AppInit& w, const std::function<void()>& record,
                    const std::function<void(int)>& on_page = {}) {
    for (int guard = 0; guard < 20 && current(w) != IDD_WZ_FINISH; ++guard) {
        if (on_page) on_page(current(w));
        w.OnNext();
        record();
    }
}

// The way back, recorded like the way forward. The page it starts from is not recorded again,
// since record runs only after a move.
void back_to_start(CWzdDlg_AppInit& w, const std::function<void()>& record) {
    for (int guard = 0; guard < 20 && current(w) != IDD_WZ_SELECT_LABEL; ++guard) {
        w.OnBack();
        record();
    }
}

// Runs one script on a fresh wizard. Printers, messages and format are all made anew here, so both
// wizard classes start from the same state and nothing carries over from one run to the next.
template <class Wizard> Outcome run(bool sheet, const Script& script) {
    platform::FakePrinterBackend fake;
    // The fake printers must be in place before SelectDefaultPrinter and the wizard ask for any.
    // The guard is declared after the backend it points to, so it is destroyed first.
    platform::ScopedPrinterBackend guard(&fake);
    testsupport::RecordingMessages messages;
    // Sizes are in tenths of a millimetre: A4 is 2100 by 2970 for 210 by 297 mm, and a 4 by 6 inch
    // label is 1016 by 1524.
    const platform::PaperInfo a4{platform::DMPAPER_A4, "A4", 2100, 2970};
    const platform::PaperInfo letter{platform::DMPAPER_LETTER, "Letter", 2159, 2794};
    const platform::PaperInfo roll_4x6{300, "4x6", 1016, 1524}, roll_2x1{301, "2x1", 508, 254};
    fake.add("Office", {a4, letter});
    fake.add("Labeller", {roll_4x6, roll_2x1});
    fake.default_name = sheet ? "Office" : "Labeller";
    CPaperFormat app;
    app.printer.SelectDefaultPrinter();
    // A format left computed by hand: the wizard starts it computed again.
    app.layout_mode = 1;
    app.layout_flag = 1;
    Wizard w(1, app);
    w.OnInitDialog();
    Outcome out;
    // Each entry starts with the page id, so two pages that happen to show the same controls still
    // differ.
    const auto record = [&] {
        QWidget* page = w.current_page();
        out.pages.push_back(std::to_string(current(w)) + "\n" + (page ? page_state(page) : std::string()));
    };
    // The first page is recorded before the script runs, so even the script that does nothing has
    // one page to compare.
    record();
    script(w, record);
    // The result is read from app, the same object the wizard was given, so this sees only what
    // the wizard has written through to it.
    out.format = format_state(app);
    out.end = w.end_result();
    out.finished = w.finished;
    return out;
}

} // namespace

// Runs each script with both wizard classes and compares the outcomes, once with a sheet printer
// as the default and once with a roll printer. Eight scripts and two printers make 16 comparisons.
TEST(WizardPagesBuiltLate, EveryRoadEndsAsWithEveryPageBuiltUpFront) {
    struct Case {
        const char* name;
        Script script;
    };
    const std::vector<Case> cases{
        // The start-up run without a user: the wizard is made and its format taken.
        {"nothing", [](CWzdDlg_AppInit&, const auto&) {}},
        {"finish at once", [](CWzdDlg_AppInit& w, const auto&) { w.OnOK(); }},
        {"cancel at once", [](CWzdDlg_AppInit& w, const auto&) { w.OnCancel(); }},
        {"two pages then finish",
         [](CWzdDlg_AppInit& w, const auto& record) {
             w.OnNext();
             record();
             w.OnNext();
             record();
             // Finishes from a page in the middle, so the pages after it have never been shown
             // when the result is taken.
             w.OnOK();
         }},
        {"every page then finish",
         [](CWzdDlg_AppInit& w, const auto& record) {
             next_to_finish(w, record);
             w.OnOK();
         }},
        {"every page, back to the start, every page again",
         [](CWzdDlg_AppInit& w, const auto& record) {
             next_to_finish(w, record);
             back_to_start(w, record);
             // On this second pass the pages have been entered before, so it checks what they show
             // on being entered again, not on being built.
             next_to_finish(w, record);
             w.OnOK();
         }},
        {"every page then cancel",
         [](CWzdDlg_AppInit& w, const auto& record) {
             next_to_finish(w, record);
             w.OnCancel();
         }},
        {"values typed on the way",
         [](CWzdDlg_AppInit& w, const auto& record) {
             next_to_finish(w, record, [&](int id) {
                 if (id == IDD_WZ_ROWS_COLUMNS) {
                     type(&w.rows_columns, CWizard_page_set_number_label_rowcolumn::IDC_ROWS, "4");
                     type(&w.rows_columns, CWizard_page_set_number_label_rowcolumn::IDC_COLUMNS, "3");
                 }
                 if (id == IDD_WZ_SINGLE_MULTI)
                     res::control<QAbstractButton>(&w.single_multi,
                                                   CWizard_page_select_label_single_multi::IDC_MULTIPLE)
                         ->click();
             });
             // Nothing is typed on the way back or on the second pass, so the recorded pages show
             // what the wizard kept of the values from the first pass.
             back_to_start(w, record);
             next_to_finish(w, record);
             w.OnOK();
         }},
    };
    for (const Case& c : cases)
        for (const bool sheet : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (sheet ? ", sheet printer" : ", roll printer"));
            const Outcome late = run<CWzdDlg_AppInit>(sheet, c.script);
            const Outcome up_front = run<UpFrontWizard>(sheet, c.script);
            // The fields are compared one by one, so that a failure prints the part that differs.
            EXPECT_EQ(late.format, up_front.format);
            EXPECT_EQ(late.end, up_front.end);
            EXPECT_EQ(late.finished, up_front.finished);
            // This has to stop the test on a mismatch, because the loop below uses one index for
            // both lists.
            ASSERT_EQ(late.pages.size(), up_front.pages.size());
            for (std::size_t i = 0; i < late.pages.size(); ++i) EXPECT_EQ(late.pages[i], up_front.pages[i]) << i;
        }
}

// Looks at the late building itself: what the format holds after the start, which page windows
// exist then, and what makes the others appear.
TEST(WizardPagesBuiltLate, OnlyTheFirstPagesAreBuiltAtStartAndTheirWritesAreMade) {
    platform::FakePrinterBackend fake;
    platform::ScopedPrinterBackend guard(&fake);
    testsupport::RecordingMessages messages;
    fake.add("Office", {{platform::DMPAPER_A4, "A4", 2100, 2970}});
    fake.add("Labeller", {{300, "4x6", 1016, 1524}});
    fake.default_name = "Office";
    CPaperFormat app;
    app.printer.SelectDefaultPrinter();
    // The format gets values that differ from those expected below, such as 1 row and 1 column
    // against 5 and 2, so the checks pass only if the wizard's start wrote them. The name is
    // cleared after SelectDefaultPrinter, which would otherwise have filled it in.
    app.printer.printer_name.clear();
    app.layout_mode = app.layout_flag = 1;
    app.rows = app.columns = 1;
    CWzdDlg_AppInit w(1, app);
    w.OnInitDialog();
    // What the pages' start wrote into the format is there without their windows: the label size
    // page's unchecked "Manually" boxes and the printer page's default layout.
    EXPECT_EQ(app.layout_mode, 0);
    EXPECT_EQ(app.layout_flag, 0);
    EXPECT_EQ(app.printer.printer_name, "Office");
    EXPECT_EQ(app.rows, 5);
    EXPECT_EQ(app.columns, 2);
    EXPECT_EQ(app.paper_name, "A4");
    EXPECT_DOUBLE_EQ(app.margin_left, 6.4);
    std::vector<unsigned> built;
    for (int i = 0; i < w.page_count(); ++i) {
        QWidget* page = nullptr;
        // A page counts as built once its window is a child of the wizard. The page objects are
        // members of the wizard and exist before that.
        if (w.get_page(i, &page) == 0 && page->parentWidget() == &w) built.push_back(w.page_template(i));
    }
    EXPECT_EQ(built, std::vector<unsigned>{IDD_WZ_SELECT_LABEL});
    // Asking for the printer list builds the printer page, with the default printer selected.
    ASSERT_NE(w.select_printer.printer_list(), nullptr);
    EXPECT_EQ(w.select_printer.parentWidget(), &w);
    // Building a page on request must not show it, as the first page is still the current one.
    EXPECT_TRUE(w.select_printer.isHidden());
    // The list has one row more than the two printers added above.
    EXPECT_EQ(w.select_printer.printer_list()->count(), 3);
    EXPECT_EQ(w.select_printer.printer_list()->currentRow(), 0);
    // The next page is built when it is shown, in the page rectangle.
    w.OnNext();
    w.OnNext();
    ASSERT_EQ(current(w), IDD_WZ_SELECT_VOLUME);
    EXPECT_EQ(w.select_volume.parentWidget(), &w);
    // The first page was built at the start, so its rectangle is the one a page built later has to
    // match.
    EXPECT_EQ(w.select_volume.geometry(), w.select_label.geometry());
}
