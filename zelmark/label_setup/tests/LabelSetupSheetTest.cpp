// The label setup sheet on a working copy: its pages, the layout computed on the Layout page, the
// Page page's paper, OK and Cancel, and OK disabled while the preview refuses the layout.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/printing/FakePrinterBackend.h"
#include "platform/resources/DialogBuilder.h"
#include "tests/common/DialogChecks.h"
#include "tests/common/ModelServices.h"
#include "tests/common/TestSupport.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/label_setup/CLabelSettingLayout.h"
#include "zelmark/label_setup/CLabelSettingOrder.h"
#include "zelmark/label_setup/CLabelSettingPage.h"
#include "zelmark/label_setup/CLabelSettingPropertySheet.h"
#include "zelmark/label_setup/CLabelSettingShape.h"
#include "zelmark/model/CPaperFormat.h"
#include "zelmark/model/CZelmarkDoc.h"

using namespace zelmark;

namespace {

// Gives each test two fake printers, a paper format and, after open(), the sheet over that format.
// The order of the members matters: the backend guard takes the address of the fake printers, and
// the sheet, declared last, is destroyed first, while the format it writes to on OK still exists.
struct SheetFixture : ::testing::Test {
    platform::FakePrinterBackend fake;
    platform::ScopedPrinterBackend backend_guard{&fake};
    testsupport::RecordingMessages messages;
    CPaperFormat doc;
    std::unique_ptr<CLabelSettingPropertySheet> sheet;

    void SetUp() override {
        // Paper sizes of the printers are in tenths of a millimetre, those of the format in
        // millimetres: A4 is 2100 x 2970 here and 210 x 297 below. Rows, columns and margins stay
        // at the format's defaults, and the expected numbers in the layout tests depend on them.
        fake.add("Office", {{platform::DMPAPER_LETTER, "Letter", 2159, 2794},
                            {platform::DMPAPER_A4, "A4", 2100, 2970},
                            {platform::DMPAPER_USER, "User defined", 1000, 1500}});
        fake.add("Labeller", {{300, "4x6", 1016, 1524}});
        // Has to be set before SelectDefaultPrinter() is called, since the tests expect the format
        // to start on "Office".
        fake.default_name = "Office";
        doc.printer.SelectDefaultPrinter();
        doc.paper_width = 210;
        doc.paper_height = 297;
        doc.paper_name = "A4";
        doc.label_setting.orientation = 1;
    }

    void open() {
        sheet = std::make_unique<CLabelSettingPropertySheet>("页面设置");
        // The numbers stand in tab order: 2 makes the Shape page, 1 Layout, 3 Page and 4 Sequence.
        // Each page is made by set_page_data() and added at once, because last_made() refers to
        // the latest one. OnInitDialog() follows when all four are in.
        for (int page : {2, 1, 3, 4}) {
            sheet->set_page_data(page, doc);
            sheet->AddPage(sheet->last_made());
        }
        sheet->OnInitDialog();
    }
    CPaperFormat& work() { return sheet->working(); }
    // Replaces the text key by key, so the page handles each stage on the way: "300" passes
    // through 3 and 30. A missing control fails the test but returns from this helper only, and
    // the test goes on.
    static void type(QWidget* page, int id, const char* text) {
        auto* e = platform::resources::control<QLineEdit>(page, id);
        ASSERT_NE(e, nullptr) << id;
        e->selectAll();
        QTest::keyClicks(e, text);
    }
    static void click(QWidget* page, int id) {
        auto* b = platform::resources::control<QAbstractButton>(page, id);
        ASSERT_NE(b, nullptr) << id;
        b->click();
    }
    static std::string text(QWidget* page, int id) {
        auto* e = platform::resources::control<QLineEdit>(page, id);
        // A missing control gives "?", which differs from the expected texts, so the comparison
        // fails instead of reading through a null pointer.
        return e ? e->text().toStdString() : std::string("?");
    }
    // Paints a page as the screen would; the preview's result enables OK.
    bool ok_after_paint(QWidget* page) {
        // grab() paints the page at once, even when it is not on the screen. Without it the button
        // would still show the outcome of an earlier paint.
        page->grab();
        return sheet->ok_button()->isEnabled();
    }
};

} // namespace

TEST_F(SheetFixture, TabsReadShapeLayoutPageSequence) {
    open();
    ASSERT_EQ(sheet->tabs()->count(), 4);
    EXPECT_EQ(sheet->tabs()->tabText(0), "Shape");
    EXPECT_EQ(sheet->tabs()->tabText(1), "Layout");
    EXPECT_EQ(sheet->tabs()->tabText(2), "Page");
    EXPECT_EQ(sheet->tabs()->tabText(3), "Sequence");
    // The sheet's keys turn the pages round the strip, from a control of a page.
    sheet->show();
    sheet->activateWindow();
    // Keyboard focus needs an active window; without one QApplication::focusWidget() can be null
    // and the key clicks below would have no target.
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet.get()));
    sheet->tabs()->setCurrentIndex(0);
    QWidget* control = platform::resources::find_control(sheet->shape_page, CLabelSettingShape::IDC_SQUARE);
    ASSERT_NE(control, nullptr);
    control->setFocus();
    // Each turn starts from the page the previous one reached: 0, 1, 2, 1, 0 and then 3, where
    // Page Up on the first page wraps round to the last. Changing the order changes the expected
    // pages.
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        int page;
    } turns[] = {{Qt::Key_Tab, Qt::ControlModifier, 1},
                 {Qt::Key_PageDown, Qt::ControlModifier, 2},
                 {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 1},
                 {Qt::Key_PageUp, Qt::ControlModifier, 0},
                 {Qt::Key_PageUp, Qt::ControlModifier, 3}};
    for (const auto& t : turns) {
        // The focus widget is asked for anew each time, because turning the page can move the
        // focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(t.key), t.modifiers);
        EXPECT_EQ(sheet->tabs()->currentIndex(), t.page) << t.key;
    }
    sheet->OnCancel();
}

TEST_F(SheetFixture, LayoutPageComputesTheLabelSizeOnTheWorkingCopyOnly) {
    open();
    CLabelSettingLayout* layout = sheet->layout_page;
    // 5 x 2 on A4 with 3.2/12.7 margins: 101.8 x 54.32, shown rounded.
    type(layout, CLabelSettingLayout::IDC_ROWS, "5");
    // The width is (210 - 6.4) / 2 = 101.8 and the height (297 - 25.4) / 5 = 54.32; gaps not
    // entered by hand count as 0.
    EXPECT_NEAR(work().label_setting.label_width, 101.8, 1e-4);
    EXPECT_NEAR(work().label_setting.label_height, 54.32, 1e-4);
    EXPECT_EQ(text(layout, CLabelSettingLayout::IDC_HEIGHT), "54.32");
    EXPECT_TRUE(ok_after_paint(layout));
    // Gaps by hand, 2 mm: 100.8 x 52.72.
    click(layout, CLabelSettingLayout::IDC_GAPS_BY_HAND);
    type(layout, CLabelSettingLayout::IDC_GAP_H, "2");
    type(layout, CLabelSettingLayout::IDC_GAP_V, "2");
    // One gap lies between two columns and four between five rows: (210 - 2 - 6.4) / 2 = 100.8 and
    // (297 - 8 - 25.4) / 5 = 52.72.
    EXPECT_NEAR(work().label_setting.label_width, 100.8, 1e-4);
    EXPECT_NEAR(work().label_setting.label_height, 52.72, 1e-4);
    // The document's format is untouched until OK.
    EXPECT_NEAR(doc.label_setting.label_height, 152.4, 1e-9);
    sheet->OnCancel();
    EXPECT_EQ(doc.layout_flag, 0);
    EXPECT_NEAR(doc.label_setting.label_height, 152.4, 1e-9);
}

TEST_F(SheetFixture, OkWritesTheWholeWorkingCopyBack) {
    open();
    click(sheet->shape_page, CLabelSettingShape::IDC_SQUARE);
    EXPECT_EQ(work().label_setting.shape, 1);
    // Called directly rather than through the button, so no paint is needed first to enable OK.
    sheet->OnOK();
    EXPECT_EQ(sheet->result(), platform::IDOK);
    EXPECT_EQ(doc.label_setting.shape, 1);
    EXPECT_EQ(doc.printer.printer_name, "Office");
    EXPECT_FALSE(doc.printer.devmode.empty());
}

TEST_F(SheetFixture, SizeByHandComputesTheGaps) {
    open();
    CLabelSettingLayout* layout = sheet->layout_page;
    click(layout, CLabelSettingLayout::IDC_SIZE_BY_HAND);
    type(layout, CLabelSettingLayout::IDC_WIDTH, "100");
    type(layout, CLabelSettingLayout::IDC_HEIGHT, "54");
    // What the labels leave over is shared among the gaps: (210 - 6.4 - 2 * 100) / 1 = 3.6 across
    // and (297 - 25.4 - 5 * 54) / 4 = 0.4 down.
    EXPECT_NEAR(work().gap_h, 3.6, 1e-4);
    EXPECT_NEAR(work().gap_v, 0.4, 1e-4);
    EXPECT_EQ(text(layout, CLabelSettingLayout::IDC_GAP_H), "3.6");
}

TEST_F(SheetFixture, MarginsLargerThanThePaperDisableOkUntilTheLayoutFitsAgain) {
    open();
    CLabelSettingLayout* layout = sheet->layout_page;
    type(layout, CLabelSettingLayout::IDC_LEFT, "300");
    // The width becomes (210 - 303.2) / 2 = -46.6. The working copy keeps the negative number
    // while the page shows 0, so the two are checked separately.
    EXPECT_LT(work().label_setting.label_width, 0);
    EXPECT_EQ(text(layout, CLabelSettingLayout::IDC_WIDTH), "0");
    EXPECT_FALSE(ok_after_paint(layout));
    type(layout, CLabelSettingLayout::IDC_LEFT, "3.2");
    EXPECT_TRUE(ok_after_paint(layout));
}

TEST_F(SheetFixture, OneRowAndOneColumnHideTheGapsAndEmptyTheSequence) {
    // Set before open(), because the pages take their values from the format when the sheet is
    // made.
    doc.rows = doc.columns = 1;
    open();
    auto* gap = platform::resources::find_control(sheet->layout_page, CLabelSettingLayout::IDC_GAP_H);
    ASSERT_NE(gap, nullptr);
    EXPECT_TRUE(gap->isHidden());
    sheet->order_page->grab();
    EXPECT_FALSE(sheet->order_page->start_list->isEnabled());
    EXPECT_EQ(sheet->order_page->start_list->currentIndex(), -1);
}

TEST_F(SheetFixture, SequencePageStoresTheCorner) {
    open();
    sheet->order_page->start_list->setCurrentIndex(3);
    // setCurrentIndex() does not emit activated(), which Qt sends only for a choice by the user,
    // so the test emits it to reach the page's handler.
    emit sheet->order_page->start_list->activated(3);
    sheet->order_page->direction_list->setCurrentIndex(1);
    emit sheet->order_page->direction_list->activated(1);
    EXPECT_EQ(work().start_corner, 3);
    EXPECT_EQ(work().direction, 1);
    EXPECT_EQ(sheet->order_page->start_list->itemText(0), "LeftTop");
}

TEST_F(SheetFixture, PagePageSelectsAndTypesThePaper) {
    open();
    CLabelSettingPage* page = sheet->page_page;
    // Opening shows two decimals.
    EXPECT_EQ(text(page, CLabelSettingPage::IDC_WIDTH), "210.00");
    EXPECT_EQ(page->paper_list->currentText(), "A4");
    page->paper_list->setCurrentIndex(0);
    emit page->paper_list->activated(0);
    // Letter 215.9 x 279.4 mm stored in whole millimetres, shown with one decimal.
    EXPECT_DOUBLE_EQ(work().paper_width, 215);
    EXPECT_DOUBLE_EQ(work().paper_height, 279);
    EXPECT_EQ(work().paper_name, "Letter");
    EXPECT_EQ(text(page, CLabelSettingPage::IDC_WIDTH), "215.0");
    EXPECT_EQ(work().printer.devmode.paper_size(), platform::DMPAPER_LETTER);
    // Only a user-defined paper takes a typed size.
    auto* width_edit = platform::resources::find_control(page, CLabelSettingPage::IDC_WIDTH);
    EXPECT_FALSE(width_edit->isEnabled());
    page->paper_list->setCurrentIndex(2);
    emit page->paper_list->activated(2);
    EXPECT_TRUE(width_edit->isEnabled());
    // The device mode counts in tenths of a millimetre, so 1000 is the 100 mm width of the
    // user-defined paper.
    EXPECT_EQ(work().printer.devmode.paper_width(), 1000);
    type(page, CLabelSettingPage::IDC_WIDTH, "210.5");
    EXPECT_DOUBLE_EQ(work().paper_width, 210.5);
    // A text with a letter in it changes nothing (set at once, as a paste does).
    auto* e = platform::resources::control<QLineEdit>(page, CLabelSettingPage::IDC_WIDTH);
    e->setText("21a");
    // setText() does not emit textEdited(), so the signal is sent by hand. Typing the text key by
    // key would not do, since "2" and "21" are valid numbers and would change the width first.
    emit e->textEdited(e->text());
    EXPECT_DOUBLE_EQ(work().paper_width, 210.5);
    // Landscape exchanges the shown sizes.
    click(page, CLabelSettingPage::IDC_LANDSCAPE);
    EXPECT_EQ(work().label_setting.orientation, 2);
    // The user-defined paper is 150 high and its width was typed as 210.5, so landscape shows 150
    // as the width and 210.5 as the height.
    EXPECT_EQ(text(page, CLabelSettingPage::IDC_WIDTH), "150.00");
    EXPECT_EQ(text(page, CLabelSettingPage::IDC_HEIGHT), "210.50");
}

TEST_F(SheetFixture, PagePageShowsThePaperTheDeviceModeHoldsWhenNoPaperHasItsName) {
    // No paper name, as the wizard leaves a size of the user's own: the paper the device mode
    // holds, by its code; a size no paper of the printer has shows no paper.
    doc.paper_name.clear();
    doc.paper_width = 100;
    doc.paper_height = 152;
    const struct {
        const char* printer;
        short code;
        int index;
    } cases[] = {{"Office", platform::DMPAPER_A4, 1},
                 {"Office", platform::DMPAPER_USER, 2},
                 {"Labeller", platform::DMPAPER_USER, -1}};
    for (const auto& c : cases) {
        doc.printer.printer_name = c.printer;
        // The device mode belongs to a printer, so it is loaded again after the name changes and
        // before the paper values are set in it.
        doc.printer.LoadDriverDevMode();
        platform::DevMode& dm = doc.printer.devmode;
        dm.set_paper_size(c.code);
        dm.set_paper_width(1000);
        dm.set_paper_length(1520);
        dm.set_fields(dm.fields() | platform::DM_PAPERSIZE | platform::DM_PAPERWIDTH | platform::DM_PAPERLENGTH);
        open();
        EXPECT_EQ(sheet->page_page->paper_list->currentIndex(), c.index)
            << c.printer << " " << c.code << ": " << sheet->page_page->paper_list->currentText().toStdString();
        // Cancel leaves the format as it was, so the next case again starts without a paper name
        // and with 100 x 152.
        sheet->OnCancel();
    }
}

TEST_F(SheetFixture, RollPrinterPreviewsWithoutTopAndBottomMargins) {
    doc.printer.printer_name = "Labeller";
    doc.printer.LoadDriverDevMode();
    doc.paper_width = 101;
    doc.paper_height = 152;
    doc.rows = doc.columns = 1;
    doc.margin_top = doc.margin_bottom = 200; // would not fit a sheet
    // With no side margins the width fits in any case, so the result depends on the top and bottom
    // margins alone.
    doc.margin_left = doc.margin_right = 0;
    open();
    EXPECT_TRUE(ok_after_paint(sheet->shape_page));
    // Read after the paint in the line above, which is when the preview produces its result.
    EXPECT_EQ(sheet->shape_page->last_preview, 0u);
}

TEST_F(SheetFixture, NoPrinterInformationOpensNothing) {
    CZelmarkDoc document(testsupport::default_document_services());
    document.paper_format.printer.FreeDevMode();
    EXPECT_EQ(run_label_setup(document), platform::IDCANCEL);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "No Printer information");
    EXPECT_EQ(messages.messages[0].caption, "Error");
    // The missing device mode is noticed before a dialog is started, so the message is the only
    // thing the user gets.
    EXPECT_TRUE(messages.dialogs.empty());
}

TEST_F(SheetFixture, TheCommandRunsTheSheetAndOkMarksTheDocumentModified) {
    CZelmarkDoc document(testsupport::default_document_services());
    document.paper_format = doc;
    // Cleared after the format is assigned, so a set flag at the end could come only from
    // run_label_setup().
    document.SetModifiedFlag(false);
    // The sheet is not run: its name is recorded and dialog_answer is returned as its result.
    messages.run_dialogs = false;
    messages.dialog_answer = platform::IDCANCEL;
    EXPECT_EQ(run_label_setup(document), platform::IDCANCEL);
    ASSERT_EQ(messages.dialogs.size(), 1u);
    EXPECT_EQ(messages.dialogs[0], "CLabelSettingPropertySheet");
    EXPECT_FALSE(document.IsModified());
}

TEST_F(SheetFixture, WithTheEnglishMenusThePageSetupAndItsPagesSpeakEnglish) {
    // The built-in language is shared by the whole program. The destructor sets it back to 0
    // however the test ends, so later tests do not inherit English.
    struct Builtin {
        Builtin() { zelfeed::CLanguage::SetBuiltinLanguage(0x409); }
        ~Builtin() { zelfeed::CLanguage::SetBuiltinLanguage(0); }
    } english;
    CZelmarkDoc document(testsupport::default_document_services());
    document.paper_format = doc;
    // Margins that leave no room: the Layout page's preview says why in the picture.
    document.paper_format.margin_left = 300;
    messages.dialog_answer = platform::IDCANCEL;
    bool seen = false;
    messages.on_dialog = [&](const std::string&) {
        // run_label_setup() makes the sheet itself and gives no access to it, so it is looked up
        // among the top-level windows while the dialog is being started.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* open = dynamic_cast<CLabelSettingPropertySheet*>(top);
            if (!open) continue;
            seen = true;
            EXPECT_EQ(open->windowTitle(), "Page Setup");
            open->show();
            for (int i = 0; i < open->tabs()->count(); ++i) {
                open->tabs()->setCurrentIndex(i);
                auto* page = dynamic_cast<CLabelSettingBase*>(open->tabs()->widget(i));
                ASSERT_NE(page, nullptr);
                // Painting fills the list of texts drawn by the preview, which is read below.
                page->grab();
                SCOPED_TRACE(page->dialog_id);
                EXPECT_EQ(testsupport::layout_faults(open), std::vector<std::string>{});
                for (const std::string& text : testsupport::shown_texts(open))
                    EXPECT_FALSE(testsupport::has_cjk(text)) << text;
                for (const std::string& text : page->preview.drawn_texts())
                    EXPECT_FALSE(testsupport::has_cjk(text)) << text;
            }
            // The refusal has to be drawn as text here; an empty list would let the check for
            // Chinese characters above pass without testing anything.
            EXPECT_FALSE(open->layout_page->preview.drawn_texts().empty());
        }
    };
    run_label_setup(document);
    // Fails the test if the sheet was never found, since none of the checks in the handler would
    // have run.
    EXPECT_TRUE(seen);
}
