// Two labels on one workbook, open in two windows, each printed twice to "PDF file" in turn, as a
// shop prints its price labels and its shipping labels: every print ends with its PDF written, the
// window never waiting on the other's cache, and the four PDFs hold the sheet's records. Then the
// window behind brought to the front and printed from its preview: it stays in front. The
// program's start has removed the work folder a killed job left, and kept one a running process
// holds.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <vector>

#include "platform/paths/Paths.h"
#include "tests/common/ChildProcess.h"
#include "tests/common/LiveTest.h"
#include "tests/common/PdfPages.h"
#include "tests/common/TestSupport.h"
#include "tests/xtest/Session.h"
#include "tests/xtest/Steps.h"

using namespace xtest;
namespace fs = std::filesystem;

namespace {

enum { kWorkbookFile = 1301 }; // Excel page: the workbook's path

// The label window in front: the one under the middle of the windows' area.
double front_label_window(Session& s) {
    const Snapshot n = s.settle();
    const Window* m = n.main();
    const Widget* area = m ? m->find([](const Widget& w) { return w.is("QMdiArea"); }) : nullptr;
    if (!area) throw Failure("no area of label windows:\n" + n.describe());
    for (const Widget* w = n.widget(s.widget_under(area->centre(), n)); w; w = n.widget(w->json["parent"].toDouble()))
        if (w->is("QMdiSubWindow")) return w->id;
    throw Failure("no label window in front:\n" + n.describe());
}

// The words of a printed PDF, spaces left out, in reading order.
std::string printed_words(const fs::path& pdf) {
    std::string out;
    for (const testsupport::PdfWord& w : testsupport::pdf_words(pdf)) out += w.text;
    return out;
}

} // namespace

TEST(WorkbookLabels, TwoWindowsOnOneWorkbookEachPrintTwiceInTurn) {
    if (!testsupport::have_poppler()) ZM_LIVE_UNAVAILABLE("poppler-utils is not installed");
    testsupport::TempDir work;
    Session s(work.path());
    const fs::path files = s.work() / "files";
    fs::create_directories(files);
    const fs::path shop = files / "shop.xls", first = files / "prices.sav", second = files / "prices-2.sav";
    fs::copy_file(ZM_XTEST_SHOP_XLS, shop);
    std::string first_name;
    // In the program's runtime folder, what a killed job left and the work folder of a process that
    // runs (this one): the start removes the first and keeps the second.
    const fs::path run = s.work() / "run";
    const testsupport::ScopedEnv in_run("XDG_RUNTIME_DIR", run.c_str());
    testsupport::in_child([] {
        const platform::paths::WorkFolder job;
        testsupport::write_file(job / "sqlitedbtest-1.db3", "cache");
        std::raise(SIGKILL);
        return std::string();
    });
    const std::vector<fs::path> left{fs::directory_iterator(run), fs::directory_iterator()};
    ASSERT_EQ(left.size(), 1u);
    const fs::path& killed = left.front();
    const platform::paths::WorkFolder held;
    run_guarded(s, "workbook_labels", [&] {
        s.start();
        cancel_startup_wizard(s);
        EXPECT_FALSE(fs::exists(killed)) << "what the killed job left";
        EXPECT_TRUE(fs::is_directory(held.path())) << "the folder of a process that runs";
        // A text of the Name field of sheet "Prices 2.0", through the database wizard's Excel kind.
        Window w = open_database_kind(s, "Microsoft Excel", "the Excel page");
        const Widget* file = w.by_cid(kWorkbookFile, "QLineEdit");
        if (!file) throw Failure("the Excel page has no file box:\n" + s.snap().describe());
        s.type_into(*file, QString::fromStdString(shop.string()));
        press(s, kNext);
        add_table_and_finish(s, "Prices 2#0$");
        first_name = bind_text_to_field(s, "Name");
        save_label(s, first);

        // The same label as a second file, opened in a second window.
        fs::copy_file(first, second);
        s.menu({"File", "Open..."});
        s.answer_file_dialog(second);
        s.wait([&](const Snapshot& n) { return !n.modal() && s.viewports().size() == 2; }, "the second label");

        // Each window printed twice, the windows in turn: second, first, second, first.
        for (int round = 1; round <= 2; ++round) {
            for (int window : {2, 1}) {
                s.menu({"Window", QString("%1 prices").arg(window)});
                s.settle();
                print_to_pdf(s, files / ("window" + std::to_string(window) + "-" + std::to_string(round) + ".pdf"));
            }
        }
        // The first window, put behind the second, brought to the front again and its preview
        // printed: that window stays in front.
        s.menu({"Window", "2 prices"});
        s.settle();
        s.menu({"Window", "1 prices"});
        const double previewed = front_label_window(s);
        s.menu({"File", "Print Preview"});
        auto print_button = [](const Snapshot& n) {
            return n.main() ? n.main()->find([](const Widget& w) { return w.button && w.shown() == "Print..."; })
                            : nullptr;
        };
        const Snapshot preview = s.wait([&](const Snapshot& n) { return print_button(n) != nullptr; }, "the preview");
        s.click_button(*print_button(preview));
        modal_window(s, "the Print dialog of the preview");
        press(s, "Print");
        s.answer_file_dialog(files / "preview.pdf");
        wait_for_printed_file(s, files / "preview.pdf");
        EXPECT_EQ(front_label_window(s), previewed) << "another label's window came to the front";
        s.menu({"File", "Exit"});
        ASSERT_TRUE(s.wait_exit(60s).has_value()) << "the program did not end after File > Exit";
    });
    ASSERT_FALSE(first_name.empty());
    std::string name_words = first_name;
    std::erase(name_words, ' ');
    const std::string printed = printed_words(files / "window2-1.pdf");
    EXPECT_EQ(printed.rfind(name_words, 0), 0u) << printed;
    for (const char* pdf : {"window1-1.pdf", "window2-2.pdf", "window1-2.pdf", "preview.pdf"})
        EXPECT_EQ(printed_words(files / pdf), printed) << pdf;
}
