// The database wizard reached from a text's data page on an X server (registered to run under
// Xvfb; skipped elsewhere): "Database setup" on the page opens the Database set dialog of a new
// label; its first wizard is closed, Add runs the wizard again and an SQLite data source with its
// table is picked with the mouse; Finish and OK put the database into the label, the page offers
// its fields, one is chosen, and the print preview draws one record on each label.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "platform/resources/DialogBuilder.h"
#include "tests/common/PrintJobOf.h"
#include "tests/common/PropertyTestSupport.h"
#include "zelmark/datasource_ui/CDatasourceServices.h"
#include "zelmark/datasource_ui/CDatasource_property_dialog.h"
#include "zelmark/datasource_ui/CDatasource_tree_ctrl.h"
#include "zelmark/datasource_ui/CWzdDlg_Datasource.h"
#include "zelmark/datasource_ui/tests/DatasourceFixture.h"
#include "zelmark/model/CDataSource_DataBase.h"
#include "zelmark/print/CPrintHost.h"
#include "zelmark/print/CPrintJob.h"
#include "zelmark/print/CPrint_PreView.h"
#include "zelmark/properties/CDataSourceProperty.h"
#include "zelmark/properties/PageControls.h"
#include "zelmark/services/CDataSourceService.h"
#include "zelmark/widgets/CMyButton.h"

using namespace zelmark;
namespace res = platform::resources;

namespace {

void show_and_wait(QWidget& w) {
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    dstest::pump();
}

void click(QWidget* w) {
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isEnabled());
    QTest::mouseClick(w, Qt::LeftButton);
    dstest::pump();
}

void double_click_row(QTreeWidget& list, const std::string& text) {
    auto found = list.findItems(QString::fromStdString(text), Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << text;
    const QPoint at = list.visualItemRect(found.front()).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
    dstest::pump();
}

std::vector<std::string> items(const QComboBox* box) {
    std::vector<std::string> out;
    for (int i = 0; i < box->count(); ++i) out.push_back(box->itemText(i).toStdString());
    return out;
}

void choose(QComboBox* box, int index) {
    box->setCurrentIndex(index);
    emit box->activated(index);
    dstest::pump();
}

// The preview takes the place of the documents: the host keeps it.
class PreviewHost : public CPrintHost {
public:
    void show_preview(QWidget* preview) override {
        shown = preview;
        CPrintHost::show_preview(preview);
    }
    QWidget* shown = nullptr;
};

// Keeps, for each label the page loop draws, its page and the text of `object` on it.
class RecordingJob : public CPrintJob {
public:
    RecordingJob(CCanvasView* view, CDrawBase* object, CPrintHost* host)
        : CPrintJob(testsupport::document_of(*view), testsupport::canvas_geometry(), host), object_(object) {}
    void RenderLabelForPrint(CPrintPage* page, CPrint_ControlInfo* list, int width, int height,
                             zelfeed::CAllDataBase_SQLite* cache, CPrintInfo* info) override {
        drawn.emplace_back(info->m_nCurPage, object_->data_sources.get_print_text(CLabelContext{list, cache}));
        CPrintJob::RenderLabelForPrint(page, list, width, height, cache, info);
    }
    std::vector<std::pair<int, std::string>> drawn;

private:
    CDrawBase* object_;
};

int ink(const QImage& page) {
    int n = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) n += qGray(page.pixel(x, y)) < 128;
    return n;
}

} // namespace

TEST(OnXvfb, DataPageSetupAddsAnSqliteTableWhoseFieldThePreviewShowsPerLabel) {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "runs on an X server (the Xvfb registration)";
    proptest::Environment env;
    dstest::Messages messages; // the dialogs the code opens, played below
    proptest::Board board(env);
    // The program's data-source dialogs, handed to the property sheet's pages.
    CDatasourceServices services(board.host.dialogs);
    services.dialog_services.active_document = [&env] { return env.shell.active_document(); };
    board.host.runner = CPropertySheetRunner(board.host.dialogs, services);
    dstest::make_sqlite_dsn("zm_dp_screen", {"CREATE TABLE parts (id INTEGER, name TEXT)",
                                             "INSERT INTO parts VALUES (1, 'nut'), (2, 'bolt'), (3, 'gear')"});
    CDrawBase* text = board.make("text", 2700, 2700, 0, 0);
    ASSERT_NE(text, nullptr);

    // The new label has no database: the dialog starts the wizard at once; it is closed.
    int wizards = 0;
    messages.on_next<CWzdDlg_Datasource>("CWzdDlg_Datasource", [&](CWzdDlg_Datasource* w) -> int {
        ++wizards;
        show_and_wait(*w);
        click(w->cancel_button);
        return w->result();
    });
    // Add: the kind "ODBC datasource", the source and its one table, Finish.
    messages.on_next<CWzdDlg_Datasource>("CWzdDlg_Datasource", [&](CWzdDlg_Datasource* w) -> int {
        ++wizards;
        show_and_wait(*w);
        if (w->current_index == 0) click(w->next_button);
        double_click_row(*w->kind_page.list, "ODBC datasource");
        EXPECT_EQ(w->current_index, 5);
        auto* sources = res::control<QListWidget>(&w->odbc_page, CWizard_datasource_select_ODBC::IDC_LIST);
        EXPECT_NE(sources, nullptr);
        if (!sources) return platform::IDCANCEL;
        auto found = sources->findItems("zm_dp_screen", Qt::MatchExactly);
        EXPECT_EQ(found.size(), 1);
        if (found.isEmpty()) return platform::IDCANCEL;
        QTest::mouseClick(sources->viewport(), Qt::LeftButton, {}, sources->visualItemRect(found.front()).center());
        dstest::pump();
        click(w->next_button);
        EXPECT_EQ(w->current_index, 6) << ::testing::PrintToString(messages.texts());
        EXPECT_EQ(w->odbc_table_page.chosen_list->topLevelItemCount(), 1);
        click(w->finish_button);
        return w->result();
    });
    bool dialog_ran = false;
    messages.on_next<CDatasource_property_dialog>(
        "CDatasource_property_dialog", [&](CDatasource_property_dialog* dlg) -> int {
            dialog_ran = true;
            show_and_wait(*dlg);
            EXPECT_EQ(wizards, 1);
            EXPECT_EQ(dlg->working_set.GetEachDatabaseCount(), 0);
            click(dlg->add_button);
            EXPECT_EQ(wizards, 2);
            QTreeWidgetItem* node = dlg->tree->currentItem();
            EXPECT_NE(node, nullptr);
            if (node) {
                EXPECT_EQ(node->text(0), "zm_dp_screen");
                EXPECT_EQ(dstest::children(node), std::vector<std::string>{"parts"});
            }
            click(dlg->ok_button);
            return dlg->result();
        });

    board.select({text});
    board.properties(text, [&](CDrawPropertySheet& sheet) {
        show_and_wait(sheet);
        auto* page = proptest::show<CDataSourceProperty>(sheet, CPropertyPage::kDatasource);
        ASSERT_NE(page, nullptr);
        dstest::pump();
        choose(page->basic_panel()->kind_box, 1); // a database field
        auto* e = page->basic_panel()->editor(1);
        EXPECT_EQ(e->field_box->count(), 0);
        click(e->setup_button);
        EXPECT_TRUE(dialog_ran);
        EXPECT_EQ(items(e->field_box), (std::vector<std::string>{"parts_id", "parts_name"}));
        choose(e->field_box, 1);
        EXPECT_EQ(pagectl::text_of(e->sample_edit), "nut");
        sheet.OnOK();
    });
    EXPECT_EQ(wizards, 2);
    ASSERT_EQ(board.doc.database_set.GetEachDatabaseCount(), 1);
    CDataSourceBase* source = nullptr;
    text->data_sources.get_at(0, &source);
    auto* field = dynamic_cast<CDataSource_DataBase*>(source);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->field_name, "parts_name");

    // The preview of the label on the 300 dpi printer: its pages draw one record per label.
    board.doc.paper_format.printer.printer_name = "Office";
    board.doc.paper_format.printer.LoadDriverDevMode();
    PreviewHost host;
    RecordingJob job(&board.view, text, &host);
    job.OnFilePrintPreview();
    auto* preview = dynamic_cast<CPrint_PreView*>(host.shown);
    ASSERT_NE(preview, nullptr) << ::testing::PrintToString(messages.texts());
    show_and_wait(*preview);
    // Zoomed in, every page is drawn afresh.
    EXPECT_TRUE(preview->OnCmdMsg(CPrint_PreView::AFX_ID_PREVIEW_ZOOMIN));
    job.drawn.clear();
    const int pages = preview->print_info().GetMaxPage();
    ASSERT_GE(pages, 1);
    std::vector<std::string> labels;
    for (int p = 1; p <= pages; ++p) {
        const size_t before = job.drawn.size();
        const QImage image = preview->page_image(p);
        ASSERT_FALSE(image.isNull());
        ASSERT_GT(job.drawn.size(), before) << "page " << p << " was not drawn";
        EXPECT_GT(ink(image), 0) << "page " << p;
        for (size_t i = before; i < job.drawn.size(); ++i) {
            EXPECT_EQ(job.drawn[i].first, p);
            labels.push_back(job.drawn[i].second);
        }
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"nut", "bolt", "gear"}));
    preview->close_preview();
    dstest::pump();
    EXPECT_TRUE(messages.messages.empty()) << messages.messages.front().text;
}
