// The database wizard's Excel kind on a workbook saved as ".xlsx": "Test" and "Next", clicked, each
// show their message with the reason and what to do, and the wizard stays on the page.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/common/TestSupport.h"
#include "tests/xtest/Steps.h"

using namespace xtest;
namespace fs = std::filesystem;

namespace {

enum {
    kFile = 1301, // Excel page: the workbook's path
    kTest = 1339, // Excel page: "Test"
};

} // namespace

TEST(WorkbookWizard, AnXlsxIsRefusedWithTheReasonByTestAndByNext) {
    testsupport::TempDir work;
    Session s(work.path());
    const fs::path xlsx = s.work() / "files" / "prices.xlsx";
    fs::create_directories(xlsx.parent_path());
    fs::copy_file(ZM_XTEST_WORKBOOK, xlsx);
    const std::string reason = "The file \"" + xlsx.string() +
                               "\" is an Excel 2007 or later workbook (.xlsx), which cannot be read here. Save it in "
                               "Excel as \"Excel 97-2003 Workbook (*.xls)\" or as CSV and choose that file.";
    run_guarded(s, "workbook_wizard", [&] {
        s.start();
        cancel_startup_wizard(s);
        Window w = open_database_kind(s, "Microsoft Excel", "the Excel page");
        const Widget* file = w.by_cid(kFile, "QLineEdit");
        if (!file) throw Failure("the Excel page has no file box:\n" + s.snap().describe());
        s.type_into(*file, QString::fromStdString(xlsx.string()));

        press(s, kTest);
        EXPECT_EQ(answer_message(s, "the message of Test"), "Test failed!\n" + reason);
        press(s, kNext);
        EXPECT_EQ(answer_message(s, "the message of Next"), "Fail to open connections!\n" + reason);
        w = modal_window(s, "the Excel page again");
        EXPECT_NE(w.by_cid(kFile, "QLineEdit"), nullptr) << "the wizard left the Excel page";
        press(s, kCancel);
    });
}
