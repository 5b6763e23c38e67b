// The new-label wizard on the fake printer backend: every road through its pages, Back along the
// road taken, what Finish leaves in the application's paper format, and the "A4" rule.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "platform/printing/FakePrinterBackend.h"
#include "platform/resources/DialogBuilder.h"
#include "tests/common/DialogChecks.h"
#include "tests/common/ModelServices.h"
#include "tests/common/TestSupport.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/label_setup/CWzdDlg_AppInit.h"
#include "zelmark/label_setup/resource.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CPaperFormat.h"
#include "zelmark/model/CZelmarkDoc.h"
#include "zelmark/services/CShellDialogs.h"

using namespace zelmark;

namespace {

// Drives the wizard by calling its button handlers and clicking or typing in its page controls,
// then reads the outcome from the paper format it was given. A test first adds printers to the
// fake backend, then start() selects the default one into `app` and builds the wizard on it, and
// next_until_finish() walks the pages. The pages write to `app` as they go, so some tests read it
// before OnOK. A printer with a paper named "A4" leads down the sheet road, another one down the
// roll road. Papers are given in tenths of a millimetre, the format in millimetres.
platform::PaperInfo a4() { return {platform::DMPAPER_A4, "A4", 2100, 2970}; }
platform::PaperInfo letter() { return {platform::DMPAPER_LETTER, "Letter", 2159, 2794}; }
platform::PaperInfo roll_4x6() { return {300, "4x6", 1016, 1524}; }
platform::PaperInfo roll_2x1() { return {301, "2x1", 508, 254}; }

// The guard is declared after the backend it points to, so it is destroyed first. Wizards are
// locals of the test bodies and are gone before `app`, which they write to.
struct WizardFixture : ::testing::Test {
    platform::FakePrinterBackend fake;
    platform::ScopedPrinterBackend backend_guard{&fake};
    testsupport::RecordingMessages messages;
    CPaperFormat app;

    // Both set-ups install the same two printers; the order of the add calls fixes the rows of the
    // printer list, and default_name picks the road.
    void sheet_printer() {
        fake.add("Office", {a4(), letter()});
        fake.add("Labeller", {roll_4x6(), roll_2x1()});
        fake.default_name = "Office";
    }
    void roll_printer() {
        fake.add("Labeller", {roll_4x6(), roll_2x1()});
        fake.add("Office", {a4(), letter()});
        fake.default_name = "Labeller";
    }

    // The printers must be in the backend by now, since the default is looked up here.
    // OnInitDialog is called by hand because no dialog loop runs to do it.
    std::unique_ptr<CWzdDlg_AppInit> start(int mode = 0) {
        app.printer.SelectDefaultPrinter();
        auto w = std::make_unique<CWzdDlg_AppInit>(mode, app);
        w->OnInitDialog();
        return w;
    }

    // Gives 0 when no page is shown, so a comparison with a page id fails cleanly instead of
    // reading through null.
    static int page(const CWzdDlg_AppInit& w) { return w.current_page() ? w.current_page()->dialog_id : 0; }
    // A failed ASSERT leaves this helper only; the calling test goes on with the failure recorded.
    static void click(QWidget* page, int id) {
        auto* b = platform::resources::control<QAbstractButton>(page, id);
        ASSERT_NE(b, nullptr) << id;
        b->click();
    }
    static void type(QWidget* page, int id, const char* text) {
        auto* e = platform::resources::control<QLineEdit>(page, id);
        ASSERT_NE(e, nullptr) << id;
        // With the old text selected, the first key replaces it. The keys arrive one by one, so
        // the page sees each partial text: "215.9" passes through "2", "21" and "215".
        e->selectAll();
        QTest::keyClicks(e, text);
    }
    // Next through the wizard, recording the pages shown.
    static std::vector<int> next_until_finish(CWzdDlg_AppInit& w, const std::function<void(int)>& on_page = {}) {
        std::vector<int> road{page(w)};
        // The limit of 20 stops a wizard that no longer moves from looping for good; its road then
        // shows the same page repeated. The callback runs before Next, so it can change the page's
        // choices, and it isn't called for the finish page.
        for (int guard = 0; guard < 20 && page(w) != IDD_WZ_FINISH; ++guard) {
            if (on_page) on_page(page(w));
            w.OnNext();
            road.push_back(page(w));
        }
        return road;
    }
};

} // namespace

TEST_F(WizardFixture, StartsOnTheSelectLabelPageWithBackDisabled) {
    sheet_printer();
    auto w = start(1);
    EXPECT_EQ(page(*w), IDD_WZ_SELECT_LABEL);
    EXPECT_FALSE(w->button(CWzdDlg::IDC_BACK)->isEnabled());
    EXPECT_TRUE(w->button(CWzdDlg::IDC_NEXT)->isEnabled());
    EXPECT_EQ(w->windowTitle(), "Zelmark Start");
    EXPECT_EQ(w->page_count(), 14);
    EXPECT_EQ(w->page_template(13), unsigned(IDD_WZ_FINISH));
    // The printer page lists the default printer first, then every printer.
    QListWidget* list = w->select_printer.printer_list();
    // Two printers make three rows, because the default one appears twice: marked in row 0 and
    // under its plain name in row 1.
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text().toStdString(), "（默认）Office");
    EXPECT_EQ(list->item(1)->text().toStdString(), "Office");
}

TEST_F(WizardFixture, SheetPrinterRoadWithSeveralColumnsAndBackRetracesIt) {
    sheet_printer();
    auto w = start();
    const std::vector<int> road = next_until_finish(*w);
    const std::vector<int> expected{IDD_WZ_SELECT_LABEL, IDD_WZ_SELECT_PRINTER, IDD_WZ_SELECT_VOLUME, IDD_WZ_PAPER_SIZE,
                                    IDD_WZ_LABEL_SHAPE,  IDD_WZ_PAGE_MARGIN,    IDD_WZ_ROWS_COLUMNS,  IDD_WZ_LABEL_SIZE,
                                    IDD_WZ_SEQUENCE,     IDD_WZ_FINISH};
    EXPECT_EQ(road, expected);
    EXPECT_FALSE(w->button(CWzdDlg::IDC_NEXT)->isEnabled());
    // Back returns along the same road, and Back stays enabled on every page but the first.
    for (std::size_t i = expected.size() - 1; i > 0; --i) {
        EXPECT_TRUE(w->button(CWzdDlg::IDC_BACK)->isEnabled()) << expected[i];
        w->OnBack();
        EXPECT_EQ(page(*w), expected[i - 1]);
    }
    EXPECT_FALSE(w->button(CWzdDlg::IDC_BACK)->isEnabled());
}

TEST_F(WizardFixture, EnterPressesTheDefaultButtonOfEachPageAndEscapeCancels) {
    sheet_printer();
    // A key typed in a control of the page: its first edit, the printer page's "Document setting"
    // (the focus it takes), else the page itself.
    auto key = [](CWzdDlg_AppInit& w, Qt::Key k) {
        QWidget* page = w.current_page();
        // findChild returns null on a page without an edit, and the key then goes to the page
        // itself.
        QWidget* control = page->findChild<QLineEdit*>();
        if (page == &w.select_printer) control = platform::resources::control<QPushButton>(page, 1086);
        QTest::keyClick(control ? control : page, k);
    };
    auto w = start();
    int document_settings = 0;
    // Counts the calls and answers as a cancelled dialog, so the printer's settings stay as they
    // were. The count shows later whether Enter pressed the page's own button instead of the
    // wizard's default one.
    w->document_properties = [&](const std::string&, platform::DevMode&) {
        ++document_settings;
        return int(platform::IDCANCEL);
    };
    w->show();
    std::vector<int> road{page(*w)};
    for (int guard = 0; guard < 20 && w->end_result() == 0; ++guard) {
        // Next is the default button while it is offered, then Finish.
        QPushButton* next = w->button(CWzdDlg::IDC_NEXT);
        QPushButton* finish = w->button(CWzdDlg::IDC_FINISH);
        EXPECT_EQ(w->default_button(), next->isEnabled() ? next : finish) << page(*w);
        EXPECT_EQ(next->isDefault(), next->isEnabled()) << page(*w);
        EXPECT_EQ(finish->isDefault(), !next->isEnabled()) << page(*w);
        key(*w, Qt::Key_Return);
        // The Enter that finishes the wizard adds no page. Nine Enters move on and the tenth ends
        // it, so the road has ten entries, the first being the start page.
        if (w->end_result() == 0) road.push_back(page(*w));
    }
    EXPECT_EQ(road, (std::vector<int>{IDD_WZ_SELECT_LABEL, IDD_WZ_SELECT_PRINTER, IDD_WZ_SELECT_VOLUME,
                                      IDD_WZ_PAPER_SIZE, IDD_WZ_LABEL_SHAPE, IDD_WZ_PAGE_MARGIN, IDD_WZ_ROWS_COLUMNS,
                                      IDD_WZ_LABEL_SIZE, IDD_WZ_SEQUENCE, IDD_WZ_FINISH}));
    EXPECT_EQ(w->end_result(), platform::IDOK);
    EXPECT_EQ(w->finished, 1);
    EXPECT_EQ(app.rows, 5);
    // Enter was typed with the focus target set to the "Document setting" button, and still it
    // went to Next.
    EXPECT_EQ(document_settings, 0);
    // Space presses a page's own button; Escape on a page cancels the wizard.
    auto again = start();
    // The copied callback refers to the same counter, so the one press of Space below takes it
    // from 0 to 1.
    again->document_properties = w->document_properties;
    again->show();
    key(*again, Qt::Key_Return);
    ASSERT_EQ(page(*again), IDD_WZ_SELECT_PRINTER);
    QTest::keyClick(platform::resources::control<QPushButton>(&again->select_printer, 1086), Qt::Key_Space);
    EXPECT_EQ(document_settings, 1);
    QTest::keyClick(again->select_printer.printer_list(), Qt::Key_Escape);
    EXPECT_EQ(again->end_result(), platform::IDCANCEL);
    // Cancelling leaves this at 0, where finishing set it to 1.
    EXPECT_EQ(again->finished, 0);
}

TEST_F(WizardFixture, SheetPrinterFinishGivesTheTwoByFiveA4Layout) {
    sheet_printer();
    auto w = start();
    next_until_finish(*w);
    w->OnOK();
    EXPECT_EQ(w->end_result(), platform::IDOK);
    EXPECT_EQ(w->finished, 1);
    EXPECT_EQ(app.printer.printer_name, "Office");
    EXPECT_EQ(app.paper_name, "A4");
    EXPECT_DOUBLE_EQ(app.paper_width, 210);
    EXPECT_DOUBLE_EQ(app.paper_height, 297);
    EXPECT_EQ(app.rows, 5);
    EXPECT_EQ(app.columns, 2);
    EXPECT_DOUBLE_EQ(app.margin_left, 6.4);
    EXPECT_DOUBLE_EQ(app.margin_top, 12.7);
    // A new document copies the format: its labels fill the paper.
    CPaperFormat doc;
    doc = app;
    // The margins count on both sides: 2 x 6.4 = 12.8 leaves 197.2 mm for two columns, 98.6 each,
    // and 2 x 12.7 = 25.4 leaves 271.6 mm for five rows, 54.32 each. There is no gap to take off.
    EXPECT_NEAR(doc.label_setting.label_width, (210 - 12.8) / 2, 1e-4);
    EXPECT_NEAR(doc.label_setting.label_height, (297 - 25.4) / 5, 1e-4);
    EXPECT_EQ(doc.gap_h, 0);
    // The summary names the format, the printer and the sizes.
    const std::vector<std::string> summary = w->finish.summary();
    ASSERT_EQ(summary.size(), 4u);
    EXPECT_EQ(summary[0], "标签格式: 空");
    EXPECT_EQ(summary[1], "打印机名称：Office");
    EXPECT_EQ(summary[2], "纸张大小：210.0 × 297.0 毫米");
    // One decimal is shown, so the height of 54.32 reads 54.3.
    EXPECT_EQ(summary[3], "标签大小：98.6 × 54.3 毫米"); // as the label prints
}

TEST_F(WizardFixture, ThePaperSizeFollowsTheSizeThePageShows) {
    sheet_printer();
    auto w = start();
    // A page of 100 x 150 mm set in the printer's document settings, which no paper of it has.
    w->document_properties = [](const std::string&, platform::DevMode& dm) {
        dm.set_paper_size(platform::DMPAPER_USER);
        dm.set_paper_width(1000);
        dm.set_paper_length(1500);
        dm.set_fields(dm.fields() | platform::DM_PAPERSIZE | platform::DM_PAPERWIDTH | platform::DM_PAPERLENGTH);
        return int(platform::IDOK);
    };
    w->OnNext();
    ASSERT_EQ(page(*w), IDD_WZ_SELECT_PRINTER);
    click(&w->select_printer, CWizard_page_select_printer::IDC_DOCUMENT_SETTING);
    w->OnNext();
    w->OnNext();
    ASSERT_EQ(page(*w), IDD_WZ_PAPER_SIZE);
    QComboBox* papers = w->paper_size.paper_list();
    auto shown = [&](int id) {
        return platform::resources::control<QLineEdit>(&w->paper_size, id)->text().toStdString();
    };
    EXPECT_EQ(shown(CWizard_page_set_size::IDC_WIDTH) + " x " + shown(CWizard_page_set_size::IDC_HEIGHT),
              "100.00 x 150.00");
    // Index -1 means no paper is selected; 1000 x 1500 matches neither A4 nor Letter, and the
    // stored name is empty to agree with that.
    EXPECT_EQ(papers->currentIndex(), -1) << papers->currentText().toStdString();
    EXPECT_EQ(app.paper_name, "");
    // A size typed there: the printer's paper of that size, then none for a size of its own.
    type(&w->paper_size, CWizard_page_set_size::IDC_WIDTH, "215.9");
    type(&w->paper_size, CWizard_page_set_size::IDC_HEIGHT, "279.4");
    EXPECT_EQ(papers->currentText(), "Letter");
    EXPECT_EQ(app.paper_name, "Letter");
    type(&w->paper_size, CWizard_page_set_size::IDC_HEIGHT, "150");
    EXPECT_EQ(papers->currentIndex(), -1);
    // Starts from the paper size page, not from the first one. The checks after it show that the
    // later pages and the finish don't bring a paper name back.
    next_until_finish(*w);
    w->OnOK();
    EXPECT_EQ(app.paper_name, "");
    EXPECT_NEAR(app.paper_height, 150, 1e-9);
}

TEST_F(WizardFixture, EveryPageLeavesItsButtonsFreeAndSpeaksEnglishWithTheEnglishMenus) {
    // Sets the language for the scope of the test; the destructor resets it even when a check
    // returns early, so later tests don't run in English. It must exist before the first wizard is
    // built.
    struct Builtin {
        Builtin() { zelfeed::CLanguage::SetBuiltinLanguage(0x409); }
        ~Builtin() { zelfeed::CLanguage::SetBuiltinLanguage(0); }
    } english;
    // Each page as shown (painted, so its preview writes its captions): nothing over a button,
    // no literal "&", no combo box face over a control, and no Chinese.
    auto check = [](CWzdDlg_AppInit& w) {
        w.grab();
        SCOPED_TRACE(page(w));
        EXPECT_EQ(testsupport::layout_faults(&w), std::vector<std::string>{});
        for (const std::string& text : testsupport::shown_texts(&w)) EXPECT_FALSE(testsupport::has_cjk(text)) << text;
        for (const std::string& text : w.current_page()->preview.drawn_texts())
            EXPECT_FALSE(testsupport::has_cjk(text)) << text;
    };
    sheet_printer();
    for (bool roll : {false, true}) {
        // The printers stay as they are; changing the default is enough, since start() selects it
        // again into the same `app`.
        if (roll) fake.default_name = "Labeller";
        auto w = start();
        w->show();
        next_until_finish(*w, [&](int) { check(*w); });
        // The walk doesn't call back on the finish page, so that page is checked separately.
        check(*w);
        if (!roll) {
            EXPECT_EQ(w->select_printer.printer_list()->item(0)->text().toStdString(), "(Default)Office");
            EXPECT_EQ(w->finish.summary(),
                      (std::vector<std::string>{"Label format: Empty", "Printer name: Office",
                                                "Paper size: 210.0 × 297.0 mm", "Label size: 98.6 × 54.3 mm"}));
        }
        w->OnCancel();
    }
}

TEST_F(WizardFixture, SheetPrinterWithOneColumnLeavesTheLabelSizePageForTheFinish) {
    sheet_printer();
    auto w = start();
    // With one column the sequence page drops out, so the label size page comes right before the
    // finish. With the two columns of the default layout the sequence page stands between them.
    const std::vector<int> road = next_until_finish(*w, [&](int id) {
        if (id == IDD_WZ_ROWS_COLUMNS) {
            type(&w->rows_columns, CWizard_page_set_number_label_rowcolumn::IDC_COLUMNS, "1");
            type(&w->rows_columns, CWizard_page_set_number_label_rowcolumn::IDC_ROWS, "3");
        }
    });
    ASSERT_GE(road.size(), 2u);
    EXPECT_EQ(road[road.size() - 2], IDD_WZ_LABEL_SIZE);
    EXPECT_EQ(road.back(), IDD_WZ_FINISH);
    w->OnOK();
    EXPECT_EQ(app.rows, 3);
    EXPECT_EQ(app.columns, 1);
    CPaperFormat doc;
    doc = app;
    // A single column takes the whole width between the margins, 197.2 mm, and three rows share
    // 271.6 mm, about 90.53 each.
    EXPECT_NEAR(doc.label_setting.label_width, 210 - 12.8, 1e-4);
    EXPECT_NEAR(doc.label_setting.label_height, (297 - 25.4) / 3, 1e-4);
}

TEST_F(WizardFixture, RowsAndColumnsAreClampedToTheirRange) {
    sheet_printer();
    auto w = start();
    next_until_finish(*w, [&](int id) {
        if (id == IDD_WZ_ROWS_COLUMNS) {
            type(&w->rows_columns, CWizard_page_set_number_label_rowcolumn::IDC_ROWS, "0");
            type(&w->rows_columns, CWizard_page_set_number_label_rowcolumn::IDC_COLUMNS, "10000");
        }
    });
    // 0 is raised to 1 and 10000 is lowered to 9999. OnOK hasn't run yet: the clamped values are
    // in `app` once the walk has left the page.
    EXPECT_EQ(app.rows, 1);
    EXPECT_EQ(app.columns, 9999);
}

TEST_F(WizardFixture, RollPrinterSingleLabelRoad) {
    roll_printer();
    auto w = start();
    const std::vector<int> road = next_until_finish(*w);
    // On a roll the single-or-multiple page takes the place where a sheet printer has the paper
    // size page, and one label across needs neither the rows and columns page nor the sequence
    // page.
    const std::vector<int> expected{IDD_WZ_SELECT_LABEL,    IDD_WZ_SELECT_PRINTER, IDD_WZ_SELECT_VOLUME,
                                    IDD_WZ_SINGLE_MULTI,    IDD_WZ_SIDE_MARGIN,    IDD_WZ_LABEL_SHAPE,
                                    IDD_WZ_ROLL_LABEL_SIZE, IDD_WZ_FINISH};
    EXPECT_EQ(road, expected);
    w->OnOK();
    EXPECT_EQ(w->end_result(), platform::IDOK);
    EXPECT_EQ(app.printer.printer_name, "Labeller");
    EXPECT_EQ(app.rows, 1);
    EXPECT_EQ(app.columns, 1);
    EXPECT_DOUBLE_EQ(app.margin_left, 1.3);
    EXPECT_DOUBLE_EQ(app.margin_top, 0);
    // The 4x6 paper is 1016 x 1524 tenths, or 101.6 x 152.4 mm. The fraction is dropped, not
    // rounded: rounding would give a width of 102.
    EXPECT_DOUBLE_EQ(app.paper_width, 101);
    EXPECT_DOUBLE_EQ(app.paper_height, 152);
    // A roll summary holds only the format and the printer.
    EXPECT_EQ(w->finish.summary().size(), 2u);
}

TEST_F(WizardFixture, RollPrinterWithSeveralColumnsTakesThePaperAndLabelSizePages) {
    roll_printer();
    auto w = start();
    const std::vector<int> road = next_until_finish(*w, [&](int id) {
        if (id == IDD_WZ_SINGLE_MULTI) {
            // The choice is made while the page is shown, before Next picks the page to follow.
            click(&w->single_multi, CWizard_page_select_label_single_multi::IDC_MULTIPLE);
            type(&w->single_multi, CWizard_page_select_label_single_multi::IDC_COLUMNS, "2");
        }
    });
    // Two columns bring in the paper size, label size and sequence pages, and the roll label size
    // page goes.
    const std::vector<int> expected{
        IDD_WZ_SELECT_LABEL, IDD_WZ_SELECT_PRINTER, IDD_WZ_SELECT_VOLUME, IDD_WZ_SINGLE_MULTI, IDD_WZ_SIDE_MARGIN,
        IDD_WZ_PAPER_SIZE,   IDD_WZ_LABEL_SHAPE,    IDD_WZ_LABEL_SIZE,    IDD_WZ_SEQUENCE,     IDD_WZ_FINISH};
    EXPECT_EQ(road, expected);
    EXPECT_EQ(app.columns, 2);
    // Back has to follow the branch that was taken, not the shorter road of a single label.
    for (std::size_t i = expected.size() - 1; i > 0; --i) {
        w->OnBack();
        EXPECT_EQ(page(*w), expected[i - 1]);
    }
}

TEST_F(WizardFixture, CatalogueStockGoesStraightToTheFinish) {
    sheet_printer();
    auto w = start();
    w->OnNext();
    w->OnNext();
    ASSERT_EQ(page(*w), IDD_WZ_SELECT_VOLUME);
    click(&w->select_volume, CWizard_page_select_volume::IDC_CATALOGUE);
    auto* makers = platform::resources::control<QComboBox>(&w->select_volume, CWizard_page_select_volume::IDC_MAKERS);
    ASSERT_EQ(makers->count(), 3);
    EXPECT_EQ(makers->itemText(1).toStdString(), "Pellard Stock");
    // Switching to the catalogue selects a stock by itself, so Next works without a choice in the
    // lists.
    ASSERT_NE(w->select_volume.selected_stock, nullptr);
    EXPECT_EQ(w->select_volume.selected_stock_name(), ".75 circle");
    // Choosing it again lists every maker twice.
    click(&w->select_volume, CWizard_page_select_volume::IDC_CATALOGUE);
    EXPECT_EQ(makers->count(), 6);
    // A stock skips the size and layout pages on the way out, and Back returns straight to the
    // stock page rather than to one that was never shown.
    w->OnNext();
    EXPECT_EQ(page(*w), IDD_WZ_FINISH);
    const std::vector<std::string> summary = w->finish.summary();
    ASSERT_GE(summary.size(), 3u);
    // The trailing space belongs to the text and is part of the comparison.
    EXPECT_EQ(summary[2], "卷名：.75 circle ");
    w->OnBack();
    EXPECT_EQ(page(*w), IDD_WZ_SELECT_VOLUME);
}

TEST_F(WizardFixture, FinishOnTheStockPageWithCustomSettingsStoresTheDefaultRecord) {
    sheet_printer();
    // Values unlike those of the default record, set before the wizard is built, so the checks can
    // tell a record that was stored from fields left untouched.
    app.label_setting.label_width = 20;
    app.label_setting.shape = 3;
    auto w = start();
    w->OnNext();
    w->OnNext();
    ASSERT_EQ(page(*w), IDD_WZ_SELECT_VOLUME);
    // Finishes from the third page, without walking the pages after it.
    w->OnOK();
    EXPECT_DOUBLE_EQ(app.label_setting.label_width, 101.5);
    EXPECT_DOUBLE_EQ(app.label_setting.label_height, 152.4);
    EXPECT_EQ(app.label_setting.shape, 0);
}

TEST_F(WizardFixture, NoDefaultPrinterKeepsNextDisabledOnThePrinterPage) {
    fake.add("Office", {a4()});
    // A printer is installed but none is the default. The list then stays empty, so there is
    // nothing to choose and the wizard can't go past this page.
    fake.default_name.clear();
    auto w = start();
    EXPECT_EQ(w->select_printer.printer_list()->count(), 0);
    w->OnNext();
    EXPECT_EQ(page(*w), IDD_WZ_SELECT_PRINTER);
    EXPECT_FALSE(w->button(CWzdDlg::IDC_NEXT)->isEnabled());
}

TEST(WizardA4Rule, OnlyAPaperNamedExactlyA4MakesASheetPrinter) {
    struct Case {
        const char* name;
        int sheet;
    };
    // The paper's id and size are the same in each case, so the name alone decides: a trailing
    // space, a small letter or an added word makes it a roll printer.
    for (const Case c : {Case{"A4", 1}, Case{"A4 ", 0}, Case{"a4", 0}, Case{"A4 Extra", 0}, Case{"Letter", 0}}) {
        platform::FakePrinterBackend fake;
        platform::ScopedPrinterBackend guard(&fake);
        testsupport::RecordingMessages messages;
        // The A4 paper comes second, so the rule has to look beyond the printer's first paper.
        fake.add("P", {letter(), {platform::DMPAPER_A4, c.name, 2100, 2970}});
        fake.default_name = "P";
        CPaperFormat app;
        app.printer.SelectDefaultPrinter();
        CWzdDlg_AppInit w(0, app);
        w.OnInitDialog();
        // Neither answer of the rule, so a flag that was never written would show up as a failure.
        int a4_flag = -1;
        w.select_printer.is_a4_printer(&a4_flag);
        EXPECT_EQ(a4_flag, c.sheet) << c.name;
        // The default layout of the chosen printer.
        EXPECT_EQ(app.rows, c.sheet ? 5 : 1) << c.name;
        EXPECT_EQ(app.columns, c.sheet ? 2 : 1) << c.name;
        EXPECT_DOUBLE_EQ(app.margin_left, c.sheet ? 6.4 : 1.3) << c.name;
        EXPECT_DOUBLE_EQ(app.margin_bottom, c.sheet ? 12.7 : 0) << c.name;
    }
}

TEST_F(WizardFixture, ChoosingAnotherPrinterAppliesItsPaperAndLayout) {
    sheet_printer();
    auto w = start();
    w->OnNext();
    ASSERT_EQ(page(*w), IDD_WZ_SELECT_PRINTER);
    // Row 0 is the marked default and row 1 is "Office" again, so "Labeller" is row 2. Moving the
    // selection changes `app` at once, without Next.
    w->select_printer.printer_list()->setCurrentRow(2); // "Labeller"
    EXPECT_EQ(app.printer.printer_name, "Labeller");
    EXPECT_EQ(app.rows, 1);
    EXPECT_DOUBLE_EQ(app.paper_width, 101);
    w->OnNext();
    EXPECT_EQ(page(*w), IDD_WZ_SELECT_VOLUME);
    w->OnNext();
    // The road follows the printer now chosen, although the default is still the sheet printer.
    EXPECT_EQ(page(*w), IDD_WZ_SINGLE_MULTI);
}

namespace {

// The file dialog answers with a chosen path.
struct PickFile : CShellDialogs {
    std::string path;
    // An empty path answers like a cancelled dialog.
    bool run_file_dialog(file_dialog_request& r) override {
        r.path = path;
        return !path.empty();
    }
};

// A label file on the labeller: 1 x 1 roll, 50 x 30 label.
std::string write_label_file(const std::filesystem::path& path, const std::string& printer) {
    CZelmarkDoc doc(testsupport::default_document_services(), "stock");
    doc.paper_format.printer.printer_name = printer;
    // Takes no argument, so the printer name has to be set before it, and the test must already
    // have added that printer to the backend.
    doc.paper_format.printer.LoadDriverDevMode();
    doc.paper_format.paper_width = 50;
    doc.paper_format.paper_height = 30;
    doc.paper_format.rows = doc.paper_format.columns = 1;
    doc.paper_format.margin_left = doc.paper_format.margin_right = 0;
    doc.paper_format.margin_top = doc.paper_format.margin_bottom = 0;
    doc.paper_format.layout_mode = 1;
    doc.paper_format.label_setting.label_width = 50;
    doc.paper_format.label_setting.label_height = 30;
    EXPECT_TRUE(doc.OnSaveDocument(path.string()));
    return path.string();
}

} // namespace

TEST_F(WizardFixture, ExistingLabelFileRoadOpensTheFileAndEndsWithCancel) {
    roll_printer();
    testsupport::TempDir dir;
    PickFile pick;
    pick.path = write_label_file(dir / "stock.sav", "Labeller");
    auto w = start();
    // The hooks hold references to locals declared before them. This one replaces the file dialog,
    // and open_document below records the path instead of opening a document.
    w->choose_file = [&](file_dialog_request& r) { return pick.run_file_dialog(r); };
    std::vector<std::string> opened;
    w->open_document = [&](const std::string& p) {
        opened.push_back(p);
        return true;
    };
    click(&w->select_label, CWizard_page_select_label::IDC_EXISTING);
    // Choosing an existing label blocks Next until a file has been loaded; Browse below loads it
    // and frees the button.
    EXPECT_FALSE(w->button(CWzdDlg::IDC_NEXT)->isEnabled());
    click(&w->select_label, CWizard_page_select_label::IDC_BROWSE);
    EXPECT_EQ(w->select_label.loaded, 1);
    EXPECT_TRUE(w->button(CWzdDlg::IDC_NEXT)->isEnabled());
    // Browse alone has copied the file's printer and sizes into `app`; no Next was needed.
    EXPECT_EQ(app.printer.printer_name, "Labeller");
    EXPECT_DOUBLE_EQ(app.label_setting.label_width, 50);
    EXPECT_DOUBLE_EQ(app.paper_width, 50);
    w->OnNext();
    ASSERT_EQ(page(*w), IDD_WZ_SELECT_PRINTER);
    // The file's printer, the default one, ends selected under its plain name.
    EXPECT_EQ(w->select_printer.printer_list()->currentItem()->text().toStdString(), "Labeller");
    w->OnNext();
    // The file already holds the sizes, so the printer page leads straight to the finish.
    EXPECT_EQ(page(*w), IDD_WZ_FINISH);
    w->OnOK();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], pick.path);
    // OnOK passes the path to open_document once and still ends with IDCANCEL, so a caller can't
    // read this result as "nothing happened".
    EXPECT_EQ(w->end_result(), platform::IDCANCEL);
}

TEST_F(WizardFixture, AFileWithACapitalExtensionIsRefused) {
    sheet_printer();
    testsupport::TempDir dir;
    PickFile pick;
    // The content is a complete label file on an installed printer; only the case of the extension
    // differs from a file that loads.
    pick.path = write_label_file(dir / "stock.SAV", "Office");
    auto w = start();
    w->choose_file = [&](file_dialog_request& r) { return pick.run_file_dialog(r); };
    click(&w->select_label, CWizard_page_select_label::IDC_EXISTING);
    click(&w->select_label, CWizard_page_select_label::IDC_BROWSE);
    EXPECT_EQ(w->select_label.loaded, 0);
    ASSERT_FALSE(messages.messages.empty());
    EXPECT_EQ(messages.messages.back().text, " 必须为sav文件! ");
}

TEST_F(WizardFixture, ADamagedLabelFileLeavesTheDefaultFormatWhole) {
    sheet_printer();
    testsupport::TempDir dir;
    // Saved with another printer and a 50 x 30 label, so any field that leaked from the damaged
    // file into `app` would differ from the values noted below.
    const std::string good = write_label_file(dir / "good.sav", "Labeller");
    std::string bytes = testsupport::read_file(good);
    // Cut inside the paper format's record, after the printer block.
    const std::filesystem::path damaged = dir / "damaged.sav";
    // Keeps the smaller of half the file and 400 bytes: 1000 bytes are cut to 400, 600 bytes to
    // 300.
    testsupport::write_file(damaged, bytes.substr(0, bytes.size() / 2 < 400 ? bytes.size() / 2 : 400));
    PickFile pick;
    pick.path = damaged.string();
    auto w = start();
    w->choose_file = [&](file_dialog_request& r) { return pick.run_file_dialog(r); };
    // Noted after start(), which has already put the default printer and its layout into `app`.
    const double width = app.paper_width, label_w = app.label_setting.label_width;
    const int rows = app.rows;
    const std::string printer = app.printer.printer_name;
    click(&w->select_label, CWizard_page_select_label::IDC_EXISTING);
    click(&w->select_label, CWizard_page_select_label::IDC_BROWSE);
    EXPECT_EQ(w->select_label.loaded, 0);
    EXPECT_TRUE(w->select_label.file_title.empty());
    EXPECT_DOUBLE_EQ(app.paper_width, width);
    EXPECT_DOUBLE_EQ(app.label_setting.label_width, label_w);
    EXPECT_EQ(app.rows, rows);
    EXPECT_EQ(app.printer.printer_name, printer);
    EXPECT_FALSE(messages.messages.empty()); // the error box
    // Nothing was loaded, so Next stays blocked as it was before Browse.
    EXPECT_FALSE(w->button(CWzdDlg::IDC_NEXT)->isEnabled());
}

TEST_F(WizardFixture, ALabelMadeByTheWizardIsSavedAndReopened) {
    sheet_printer();
    auto w = start();
    next_until_finish(*w, [&](int id) {
        if (id == IDD_WZ_LABEL_SHAPE) click(&w->label_shape, CWizard_page_set_label_shape::IDC_SQUARE);
    });
    w->OnOK();
    ASSERT_EQ(w->end_result(), platform::IDOK);
    testsupport::TempDir dir;
    CZelmarkDoc doc(testsupport::default_document_services(), "wizard");
    doc.paper_format = app;
    ASSERT_TRUE(doc.OnSaveDocument((dir / "wizard.sav").string()));
    CZelmarkDoc read(testsupport::default_document_services());
    // Gives the reading document the same remembered printer as the file, "Office", before it
    // opens it.
    read.paper_format = app;
    ASSERT_TRUE(read.OnOpenDocument((dir / "wizard.sav").string()));
    const CPaperFormat& pf = read.paper_format;
    EXPECT_EQ(pf.rows, 5);
    EXPECT_EQ(pf.columns, 2);
    EXPECT_EQ(pf.printer.printer_name, "Office");
    // The square picked on the shape page has come through the finish, the copy, the save and the
    // load.
    EXPECT_EQ(pf.label_setting.shape, 1);
    EXPECT_NEAR(pf.label_setting.label_width, 98.6, 1e-4);
    // The full 271.6 / 5 is kept in the file, not the 54.3 that the summary shows.
    EXPECT_NEAR(pf.label_setting.label_height, 54.32, 1e-4);
    EXPECT_DOUBLE_EQ(pf.paper_width, 210);
}
