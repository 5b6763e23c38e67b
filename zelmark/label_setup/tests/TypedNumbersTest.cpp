// Every numeric edit of the label setup sheet and of the new-label wizard takes a value typed one
// key at a time: the text stays as typed and the value reaches the paper format.
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/printing/FakePrinterBackend.h"
#include "platform/resources/DialogBuilder.h"
#include "platform/text/Text.h"
#include "tests/common/TestSupport.h"
#include "zelmark/label_setup/CLabelSettingLayout.h"
#include "zelmark/label_setup/CLabelSettingPage.h"
#include "zelmark/label_setup/CLabelSettingPropertySheet.h"
#include "zelmark/label_setup/CWzdDlg_AppInit.h"
#include "zelmark/label_setup/resource.h"
#include "zelmark/model/CPaperFormat.h"

using namespace zelmark;

namespace {

// Typed key by key, these pass through unfinished texts such as "0.", "0.0" and "10.", which a
// page must not rewrite while the user is still typing.
const std::vector<const char*> kLengths = {"3.2", "10.5", "100.5", "12.7", "0.05"};
const std::vector<const char*> kCounts = {"12", "7", "105"};
// The side margins of a roll go up to 100 mm.
const std::vector<const char*> kSideMargins = {"3.2", "10.5", "99.5", "12.7", "0.05"};

// Replaces the edit's text the way a person does: Ctrl+A, then one key event per character.
void type_keys(QLineEdit* e, const std::string& text) {
    // With the whole text selected, the first key replaces the old value, so nothing of it mixes
    // with the new one.
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    for (char c : text) QTest::keyClick(e, c);
}

// The click goes through the button's own handling, so a check box toggles and a disabled button
// does nothing. A failed ASSERT returns from this helper alone, and the calling test goes on.
void click(QWidget* page, int id) {
    auto* b = platform::resources::control<QAbstractButton>(page, id);
    ASSERT_NE(b, nullptr) << id;
    b->click();
}

// The guard holds the address of fake, so fake must be declared first. Members are destroyed in
// reverse order, which ends the guard while the backend still exists.
struct TypedFixture : ::testing::Test {
    platform::FakePrinterBackend fake;
    platform::ScopedPrinterBackend backend_guard{&fake};
    testsupport::RecordingMessages messages;

    // Types each value into the edit and checks the text and what `stored` reads.
    static void check(const char* where, QWidget* page, int id, const std::vector<const char*>& values,
                      const std::function<double()>& stored) {
        auto* e = platform::resources::control<QLineEdit>(page, id);
        ASSERT_NE(e, nullptr) << where;
        // Edits for typed sizes and gaps are expected to be enabled by their check box, so a
        // missed click shows up here and not as a wrong value.
        ASSERT_TRUE(e->isEnabled()) << where;
        for (const char* v : values) {
            type_keys(e, v);
            // If a handler reformatted the text halfway, say "0." to "0", the remaining keys would
            // build another number and this comparison would fail.
            EXPECT_EQ(e->text().toStdString(), v) << where;
            // The value is read through a function after each typing, so it is the current one and
            // not a copy taken before the keys were sent.
            EXPECT_NEAR(stored(), platform::text::to_double(v), 1e-6) << where << " typed " << v;
        }
    }
};

} // namespace

// Drives the edits of the sheet's layout page and paper page against one working format. The edits
// share that format, so the order of the steps decides what each later edit starts from.
TEST_F(TypedFixture, LabelSetupSheet) {
    fake.add("Office", {{platform::DMPAPER_A4, "A4", 2100, 2970}, {platform::DMPAPER_USER, "User", 1000, 1500}});
    // Must be set before SelectDefaultPrinter is called on the document below.
    fake.default_name = "Office";
    CPaperFormat doc;
    doc.printer.SelectDefaultPrinter();
    doc.paper_width = 210;
    doc.paper_height = 297;
    doc.paper_name = "A4";
    doc.label_setting.orientation = 1;
    doc.rows = 5;
    doc.columns = 2;
    CLabelSettingPropertySheet sheet("页面设置");
    for (int page : {2, 1, 3, 4}) {
        // The data is handed over first, then the page made last is added to the sheet. All pages
        // are in place before OnInitDialog runs.
        sheet.set_page_data(page, doc);
        sheet.AddPage(sheet.last_made());
    }
    sheet.OnInitDialog();
    // A reference, so the lambdas below read the sheet's live format after every typed value.
    CPaperFormat& w = sheet.working();
    CLabelSettingLayout* layout = sheet.layout_page;
    using L = CLabelSettingLayout;
    click(layout, L::IDC_SIZE_BY_HAND);
    // Rows and columns come first and are left at their last value, 105. The sizes typed later
    // therefore cannot fit on the A4 paper, and they must still be stored as typed.
    const struct {
        const char* where;
        int id;
        std::vector<const char*> values;
        std::function<double()> stored;
    } layout_edits[] = {
        {"layout rows", L::IDC_ROWS, kCounts, [&] { return w.rows; }},
        {"layout columns", L::IDC_COLUMNS, kCounts, [&] { return w.columns; }},
        {"layout top", L::IDC_TOP, kLengths, [&] { return w.margin_top; }},
        {"layout bottom", L::IDC_BOTTOM, kLengths, [&] { return w.margin_bottom; }},
        {"layout left", L::IDC_LEFT, kLengths, [&] { return w.margin_left; }},
        {"layout right", L::IDC_RIGHT, kLengths, [&] { return w.margin_right; }},
        {"layout width", L::IDC_WIDTH, kLengths, [&] { return w.label_setting.label_width; }},
        {"layout height", L::IDC_HEIGHT, kLengths, [&] { return w.label_setting.label_height; }},
    };
    for (const auto& row : layout_edits) check(row.where, layout, row.id, row.values, row.stored);
    // Gaps are typed with the size computed.
    click(layout, L::IDC_SIZE_BY_HAND);
    // The click above turned the typed size off again, and this one opens the gap edits.
    click(layout, L::IDC_GAPS_BY_HAND);
    check("layout gap h", layout, L::IDC_GAP_H, kLengths, [&] { return w.gap_h; });
    check("layout gap v", layout, L::IDC_GAP_V, kLengths, [&] { return w.gap_v; });

    CLabelSettingPage* page = sheet.page_page;
    page->paper_list->setCurrentIndex(1);
    // Setting the index from code does not send activated, which Qt keeps for a choice made by the
    // user. It is emitted by hand so that the page reacts to the new paper.
    emit page->paper_list->activated(1);
    check("page width", page, CLabelSettingPage::IDC_WIDTH, kLengths, [&] { return w.paper_width; });
    check("page height", page, CLabelSettingPage::IDC_HEIGHT, kLengths, [&] { return w.paper_height; });
}

// Each numeric edit gets a wizard of its own: the test picks a printer, steps forward to the page
// that holds the edit, opens the edit if needed and types the values.
TEST_F(TypedFixture, NewLabelWizard) {
    fake.add("Office", {{platform::DMPAPER_A4, "A4", 2100, 2970}});
    fake.add("Labeller", {{300, "4x6", 1016, 1524}});
    using SM = CWizard_page_select_label_single_multi;
    using PM = CWizard_page_set_pagemargin;
    using LS = CWizard_page_set_labelsize;
    using RC = CWizard_page_set_number_label_rowcolumn;
    using PS = CWizard_page_set_size;
    using SD = CWizard_page_set_margin;
    // One edit to test. stored takes the format as an argument because each row works on a new
    // one, and prepare is left empty where the edit is enabled from the start.
    struct Row {
        const char* where;
        const char* printer;
        int page;
        int id;
        std::vector<const char*> values;
        std::function<double(const CPaperFormat&)> stored;
        std::function<void(CWzdDlg_AppInit&)> prepare;
    };
    // The printer decides which pages the wizard passes through, so the sheet edits name Office
    // and the roll edits name Labeller. Label size, gap and roll count edits need a click before
    // they accept keys.
    const Row rows[] = {
        {"paper width",
         "Office",
         IDD_WZ_PAPER_SIZE,
         PS::IDC_WIDTH,
         kLengths,
         [](const CPaperFormat& a) { return a.paper_width; },
         {}},
        {"paper height",
         "Office",
         IDD_WZ_PAPER_SIZE,
         PS::IDC_HEIGHT,
         kLengths,
         [](const CPaperFormat& a) { return a.paper_height; },
         {}},
        {"page margin top",
         "Office",
         IDD_WZ_PAGE_MARGIN,
         PM::IDC_TOP,
         kLengths,
         [](const CPaperFormat& a) { return a.margin_top; },
         {}},
        {"page margin bottom",
         "Office",
         IDD_WZ_PAGE_MARGIN,
         PM::IDC_BOTTOM,
         kLengths,
         [](const CPaperFormat& a) { return a.margin_bottom; },
         {}},
        {"page margin left",
         "Office",
         IDD_WZ_PAGE_MARGIN,
         PM::IDC_LEFT,
         kLengths,
         [](const CPaperFormat& a) { return a.margin_left; },
         {}},
        {"page margin right",
         "Office",
         IDD_WZ_PAGE_MARGIN,
         PM::IDC_RIGHT,
         kLengths,
         [](const CPaperFormat& a) { return a.margin_right; },
         {}},
        {"rows",
         "Office",
         IDD_WZ_ROWS_COLUMNS,
         RC::IDC_ROWS,
         kCounts,
         [](const CPaperFormat& a) { return a.rows; },
         {}},
        {"columns",
         "Office",
         IDD_WZ_ROWS_COLUMNS,
         RC::IDC_COLUMNS,
         kCounts,
         [](const CPaperFormat& a) { return a.columns; },
         {}},
        {"label width", "Office", IDD_WZ_LABEL_SIZE, LS::IDC_WIDTH, kLengths,
         [](const CPaperFormat& a) { return a.label_setting.label_width; },
         [](CWzdDlg_AppInit& w) { click(&w.label_size, LS::IDC_SIZE_BY_HAND); }},
        {"label height", "Office", IDD_WZ_LABEL_SIZE, LS::IDC_HEIGHT, kLengths,
         [](const CPaperFormat& a) { return a.label_setting.label_height; },
         [](CWzdDlg_AppInit& w) { click(&w.label_size, LS::IDC_SIZE_BY_HAND); }},
        {"gap h", "Office", IDD_WZ_LABEL_SIZE, LS::IDC_GAP_H, kLengths, [](const CPaperFormat& a) { return a.gap_h; },
         [](CWzdDlg_AppInit& w) { click(&w.label_size, LS::IDC_GAPS_BY_HAND); }},
        {"gap v", "Office", IDD_WZ_LABEL_SIZE, LS::IDC_GAP_V, kLengths, [](const CPaperFormat& a) { return a.gap_v; },
         [](CWzdDlg_AppInit& w) { click(&w.label_size, LS::IDC_GAPS_BY_HAND); }},
        {"roll rows", "Labeller", IDD_WZ_SINGLE_MULTI, SM::IDC_ROWS, kCounts,
         [](const CPaperFormat& a) { return a.rows; },
         [](CWzdDlg_AppInit& w) { click(&w.single_multi, SM::IDC_MULTIPLE); }},
        {"roll columns", "Labeller", IDD_WZ_SINGLE_MULTI, SM::IDC_COLUMNS, kCounts,
         [](const CPaperFormat& a) { return a.columns; },
         [](CWzdDlg_AppInit& w) { click(&w.single_multi, SM::IDC_MULTIPLE); }},
        {"side margin left",
         "Labeller",
         IDD_WZ_SIDE_MARGIN,
         SD::IDC_LEFT,
         kSideMargins,
         [](const CPaperFormat& a) { return a.margin_left; },
         {}},
        {"side margin right",
         "Labeller",
         IDD_WZ_SIDE_MARGIN,
         SD::IDC_RIGHT,
         kSideMargins,
         [](const CPaperFormat& a) { return a.margin_right; },
         {}},
    };
    for (const Row& row : rows) {
        // The default printer is changed before the new format selects it, so the wizard starts
        // from this row's printer.
        fake.default_name = row.printer;
        // A fresh format and wizard for each row keep values typed for one edit from changing the
        // path or the limits of the next. The format is declared first and so outlives the wizard
        // that works on it.
        CPaperFormat app;
        app.printer.SelectDefaultPrinter();
        CWzdDlg_AppInit w(0, app);
        w.OnInitDialog();
        // Steps forward until the wanted page is current. The limit of 12 steps ends the loop if
        // the wizard refuses to leave a page or never comes to this one.
        for (int guard = 0; guard < 12 && w.current_page() && w.current_page()->dialog_id != row.page; ++guard)
            w.OnNext();
        // Tells a page that was reached from a loop that ran out. A failure here ends the whole
        // test, so the rows after it are not tried.
        ASSERT_TRUE(w.current_page() && w.current_page()->dialog_id == row.page) << row.where;
        // Calling an empty std::function would throw, hence the test first.
        if (row.prepare) row.prepare(w);
        // The value is read from app while the wizard is still open, so each typed value must
        // arrive there without the wizard being finished.
        check(row.where, w.current_page(), row.id, row.values, [&] { return row.stored(app); });
    }
}
