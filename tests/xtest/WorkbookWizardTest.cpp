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
    kSourceKind = 1428,    // data page: the kind of the one source
    kDatabaseSetup = 1220, // data page: "Database setup"
    kKinds = 1443,         // database wizard: the list of database kinds
    kFile = 1301,          // Excel page: the workbook's path
    kTest = 1339,          // Excel page: "Test"
};

// The message box on top: its text; OK closes it.
std::string answer_message(Session& s, const std::string& what) {
    const Snapshot shown =
        s.wait([](const Snapshot& n) { return n.modal() && n.modal()->base == "QMessageBox"; }, what);
    const Widget* text = shown.modal()->find([](const Widget& w) { return w.name == "qt_msgbox_label"; });
    if (!text) throw Failure(what + " shows no text:\n" + shown.describe());
    std::string out = text->text.toStdString();
    const double id = shown.modal()->id;
    press(s, "OK");
    s.wait([&](const Snapshot& n) { return !n.window(id); }, what + " to close");
    return out;
}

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
        const Sheet sheet = new_label(s);
        const LabelOnScreen label = s.label_on_screen(sheet.width_mm, sheet.height_mm);
        const QRect text = draw(s, {"Draw", "Text"}, label.at(22, 6), label.rect);
        open_properties(s, text.center());
        show_tab(s, "Datasource");
        s.choose(control(s, kSourceKind, "QComboBox"), "Database field");
        // The label has no database: "Database setup" runs the wizard.
        press(s, kDatabaseSetup);
        Window w = modal_window(s, "the database wizard");
        if (!w.by_cid(kNext)) press(s, "Add");
        w = modal_window(s, "the database wizard");
        if (!w.by_cid(kKinds)) press(s, kNext);
        w = modal_window(s, "the database wizard");
        const Widget* kinds = w.by_cid(kKinds);
        if (!kinds) throw Failure("the wizard shows no kinds:\n" + s.snap().describe());
        bool chosen = false;
        for (const Item& r : kinds->rows()) {
            if (r.text != "Microsoft Excel" || chosen) continue;
            s.click_at(r.rect.center());
            chosen = true;
        }
        if (!chosen) throw Failure("the wizard offers no \"Microsoft Excel\"");
        s.wait(
            [&](const Snapshot& n) {
                const Widget* k = n.widget(kinds->id);
                if (!k) return false;
                for (const Item& r : k->rows())
                    if (r.text == "Microsoft Excel") return r.selected || r.current;
                return false;
            },
            "\"Microsoft Excel\" to be chosen");
        press(s, kNext);
        w = modal_window(s, "the Excel page");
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
