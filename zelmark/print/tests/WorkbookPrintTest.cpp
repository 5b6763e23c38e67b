// A workbook a spreadsheet program saved, as the Excel database of a label printed to the "PDF file"
// printer: each label's text shows its record's price, the one the sheet computes by a formula too.
#include <gtest/gtest.h>

#include <map>

#include "tests/common/LiveTest.h"
#include "tests/common/PdfPages.h"
#include "tests/common/PrintTestSupport.h"
#include "zelfeed/database/CEachDataBase_excel.h"
#include "zelmark/model/CDataSourceBase.h"

using namespace zelmark;
using printtest::Environment;
using printtest::Label;

TEST(WorkbookPrint, EveryPriceOfTheSheetPrintsTheFormulasResultIncluded) {
    if (!testsupport::have_poppler()) ZM_LIVE_UNAVAILABLE("pdftotext is not installed (package poppler-utils)");
    Environment env;
    Label label{env};
    // 2 x 5 labels of 100 x 55 mm on A4, 5 mm from the left and 10 mm from the top.
    label.layout(210, 297, 5, 2, 100, 55, 5, 10);
    auto* xls = static_cast<zelfeed::CEachDataBase_excel*>(label.doc.database_set.NewEachDataBase_Base(1));
    ASSERT_NE(xls, nullptr);
    xls->alias = "Excel1";
    xls->connection_text =
        "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" ZM_TEST_DATA "/excel4.xls;Extended Properties=Excel 8.0";
    xls->get_setting_from_wizard({}, {});
    ASSERT_EQ(xls->setup_connection(), 0) << xls->connection.last_error();
    zelfeed::CEachTable* table = nullptr;
    ASSERT_EQ(xls->create_table(zelfeed::TableInfo{"Labels$", "TABLE", ""}, "Labels$", &table), 0);
    xls->cut_connection();
    CDrawBase* text = label.make("text", 2600, 2600, 0, 0);
    ASSERT_NE(text, nullptr);
    text->data_sources.set_value_at(0, "Price ");
    CDataSourceBase* field = nullptr;
    text->data_sources.insert_source(CDataSourceBase::kDataBase, -1, &field);
    field->set_value("Labels__price");

    CPrinter_setting& printer = label.doc.paper_format.printer;
    printer.printer_name = platform::DesktopPrinterBackend::kPdfPrinter;
    printer.LoadDriverDevMode();
    printer.resolution = 0;
    const std::string out = (label.dir / "prices.pdf").string();
    label.host.files.push_back(out);
    ASSERT_EQ(label.job->PreparePrintData(), 0) << ::testing::PrintToString(env.texts());
    ASSERT_EQ(label.job->record_count, 4);
    ASSERT_TRUE(label.job->run_print(false));

    // The words of each label's cell, spaces left out.
    std::map<int, std::string> cells;
    for (const testsupport::PdfWord& w : testsupport::pdf_words(out)) {
        const int column = static_cast<int>((w.x0 - 5) / 100), row = static_cast<int>((w.y0 - 10) / 55);
        cells[row * 2 + column] += w.text;
    }
    EXPECT_EQ(cells, (std::map<int, std::string>{{0, "Price1.75"}, {1, "Price3"}, {2, "Price4.25"}, {3, "Price5.5"}}));
    EXPECT_TRUE(env.texts().empty()) << env.texts().front();
}
