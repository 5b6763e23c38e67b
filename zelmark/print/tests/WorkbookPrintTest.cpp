// A workbook a spreadsheet program saved, as the Excel database of a label printed to the "PDF file"
// printer: each label's text shows its record's price, the one the sheet computes by a formula too.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTreeWidget>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/resources/DialogBuilder.h"
#include "tests/common/LiveTest.h"
#include "tests/common/PdfPages.h"
#include "tests/common/PrintJobOf.h"
#include "tests/common/PrintTestSupport.h"
#include "tests/common/XlsBuilder.h"
#include "zelfeed/database/CCtrlDatasource_SQLite.h"
#include "zelfeed/database/CEachDataBase_excel.h"
#include "zelfeed/translation/CErrorDlg.h"
#include "zelfeed/translation/resource.h"
#include "zelmark/model/CDataSourceBase.h"

using namespace zelmark;
using printtest::Environment;
using printtest::Label;

namespace {

std::string excel_text(const std::string& path) {
    return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path + ";Extended Properties=Excel 8.0";
}

// A label of 2 x 5 labels of 100 x 55 mm on A4, 5 mm from the left and 10 mm from the top, printed to
// the "PDF file" printer: one text of "Price " and field `field` of sheet `sheet` of the workbook.
struct WorkbookLabel {
    WorkbookLabel(Environment& env, const std::string& workbook, const std::string& sheet, const std::string& field)
        : label(env) {
        label.layout(210, 297, 5, 2, 100, 55, 5, 10);
        auto* xls = static_cast<zelfeed::CEachDataBase_excel*>(label.doc.database_set.NewEachDataBase_Base(1));
        EXPECT_NE(xls, nullptr);
        xls->alias = "Excel1";
        xls->connection_text = excel_text(workbook);
        xls->get_setting_from_wizard({}, {});
        EXPECT_EQ(xls->setup_connection(), 0) << xls->connection.last_error();
        zelfeed::CEachTable* table = nullptr;
        EXPECT_EQ(xls->create_table(zelfeed::TableInfo{sheet + "$", "TABLE", ""}, sheet + "$", &table), 0);
        xls->cut_connection();
        CDrawBase* text = label.make("text", 2600, 2600, 0, 0);
        EXPECT_NE(text, nullptr);
        text->data_sources.set_value_at(0, "Price ");
        CDataSourceBase* source = nullptr;
        text->data_sources.insert_source(CDataSourceBase::kDataBase, -1, &source);
        source->set_value(field);
        CPrinter_setting& printer = label.doc.paper_format.printer;
        printer.printer_name = platform::DesktopPrinterBackend::kPdfPrinter;
        printer.LoadDriverDevMode();
        printer.resolution = 0;
    }

    // The words of each label's cell of the printed PDF, spaces left out; `command` prints as File >
    // Print Direct does.
    std::map<int, std::string> print(bool command = false) {
        const std::string out = (label.dir / "prices.pdf").string();
        std::filesystem::remove(out);
        label.host.files.push_back(out);
        std::map<int, std::string> cells;
        if (command) label.job->OnFilePrintDirect();
        else if (label.job->PreparePrintData() != 0 || !label.job->run_print(false)) return cells;
        for (const testsupport::PdfWord& w : testsupport::pdf_words(out)) {
            const int column = static_cast<int>((w.x0 - 5) / 100), row = static_cast<int>((w.y0 - 10) / 55);
            cells[row * 2 + column] += w.text;
        }
        return cells;
    }

    Label label;
};

} // namespace

// The workbook a spreadsheet program saved and its twin saved as an Excel 5.0/95 workbook: each
// label's text shows its record's price, the one the sheet computes by a formula too.
TEST(WorkbookPrint, EveryPriceOfTheSheetPrintsTheFormulasResultIncluded) {
    if (!testsupport::have_poppler()) ZM_LIVE_UNAVAILABLE("pdftotext is not installed (package poppler-utils)");
    for (const char* file : {"excel4.xls", "excel4-95.xls"}) {
        Environment env;
        WorkbookLabel label(env, std::string(ZM_TEST_DATA "/") + file, "Labels", "Labels__price");
        EXPECT_EQ(label.print(),
                  (std::map<int, std::string>{{0, "Price1.75"}, {1, "Price3"}, {2, "Price4.25"}, {3, "Price5.5"}}))
            << file;
        EXPECT_EQ(label.label.job->record_count, 4) << file;
        EXPECT_EQ(env.texts(), std::vector<std::string>()) << file;
    }
}

// A header "x,x3,x" as a spreadsheet program saved it: its third column, named "x33", prints.
TEST(WorkbookPrint, AColumnWhoseNameCollidedPrints) {
    if (!testsupport::have_poppler()) ZM_LIVE_UNAVAILABLE("pdftotext is not installed (package poppler-utils)");
    Environment env;
    WorkbookLabel label(env, ZM_TEST_DATA "/dup-names.xls", "dup-names", "dup-names__x33");
    EXPECT_EQ(label.print(), (std::map<int, std::string>{{0, "Price3"}, {1, "Price6"}}));
    EXPECT_EQ(env.texts(), std::vector<std::string>());
}

// A sheet named "Prices 2.0" (listed, as its select names it, "Prices 2#0$") and headers "No.",
// "Art.Nr." and "Price (incl. VAT)": every record prints its field, the labels in record order.
TEST(WorkbookPrint, SheetsAndHeadersWithDotsPrintEveryRecord) {
    if (!testsupport::have_poppler()) ZM_LIVE_UNAVAILABLE("pdftotext is not installed (package poppler-utils)");
    struct Case {
        const char* file;
        const char* sheet;
        const char* field;
        const char* printed; // the words of the labels in order, spaces left out
    };
    const Case cases[] = {
        {"dot-sheet.xls", "Prices 2#0", "Prices_2#0__name", "Pricename1Pricename2Pricename3"},
        {"dot-heads.xls", "Labels", "Labels__Art.Nr.", "PriceA-001PriceA-002PriceA-003"},
        {"dot-heads.xls", "Labels", "Labels__Price (incl. VAT)", "Price1.99Price2.99Price3.99"},
        {"dot-heads.xls", "Labels", "Labels__No.", "Price1Price2Price3"},
    };
    for (const Case& c : cases) {
        Environment env;
        WorkbookLabel label(env, std::string(ZM_TEST_DATA "/") + c.file, c.sheet, c.field);
        std::string printed;
        for (const auto& [cell, words] : label.print()) printed += words;
        EXPECT_EQ(printed, c.printed) << c.field;
        EXPECT_EQ(label.label.job->record_count, 3) << c.field;
        EXPECT_EQ(env.texts(), std::vector<std::string>()) << c.field;
    }
}

// Two labels on one workbook, as two windows hold them (one on sheet "Prices 2.0", one on "Orders"),
// each printed twice in turn: each print reads its own records, none waits on the cache of the
// other's job, and each job's cache is gone when its print ends.
TEST(WorkbookPrint, TwoLabelsOnOneWorkbookPrintInTurn) {
    if (!testsupport::have_poppler()) ZM_LIVE_UNAVAILABLE("pdftotext is not installed (package poppler-utils)");
    Environment env;
    const std::string shop = ZM_TEST_DATA "/shop.xls";
    WorkbookLabel prices(env, shop, "Prices 2#0", "Prices_2#0__Name");
    WorkbookLabel orders(env, shop, "Orders", "Orders__Customer");
    EXPECT_NE(prices.label.job->cache_file(), orders.label.job->cache_file());
    std::map<int, std::string> first_prices, first_orders;
    for (int round = 0; round < 2; ++round) {
        // The first round as the tests print (the job's cache open after it), the second as the
        // command does.
        const std::map<int, std::string> p = prices.print(round == 1), o = orders.print(round == 1);
        if (round == 1) {
            EXPECT_FALSE(std::filesystem::exists(prices.label.job->cache_file()));
            EXPECT_FALSE(std::filesystem::exists(orders.label.job->cache_file()));
        }
        if (round == 0) {
            first_prices = p;
            first_orders = o;
            continue;
        }
        EXPECT_EQ(p, first_prices);
        EXPECT_EQ(o, first_orders);
    }
    // The first record of each sheet is printed.
    std::string prices_words, orders_words;
    for (const auto& [cell, words] : first_prices) prices_words += words;
    for (const auto& [cell, words] : first_orders) orders_words += words;
    EXPECT_NE(prices_words.find("Bio-\u00c4pfelElstar1kg"), std::string::npos) << prices_words;
    EXPECT_NE(orders_words.find("Zo\u00ebAdler"), std::string::npos) << orders_words;
    EXPECT_EQ(env.texts(), std::vector<std::string>());
}

// The workbook of a label damaged since it was chosen, or become a pipe: printing stops without
// waiting on the pipe, and the error dialog of the failed copy says that the file cannot be read,
// and why.
TEST(WorkbookPrint, AWorkbookThatCannotBeReadSaysWhy) {
    for (const bool pipe : {false, true}) {
        Environment env;
        testsupport::TempDir dir;
        const std::string path = (dir / "prices.xls").string();
        testsupport::write_file(path, testsupport::read_file(ZM_TEST_DATA "/excel4.xls"));
        WorkbookLabel label(env, path, "Labels", "Labels__price");
        std::optional<testsupport::UnwrittenPipe> fifo;
        if (pipe) {
            std::filesystem::remove(path);
            fifo.emplace(path);
        } else {
            testsupport::write_file(path, testsupport::read_file(ZM_TEST_DATA "/record-length.xls"));
        }
        // The place text and the description of each error dialog.
        std::vector<std::string> described;
        env.messages.on_dialog = [&](const std::string& name) {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (!dynamic_cast<zelfeed::CErrorDlg*>(w)) continue;
                QWidget* place = platform::resources::find_control(w, IDC_ERRORDLG_PLACE);
                auto* list = dynamic_cast<QTreeWidget*>(platform::resources::find_control(w, IDC_ERRORDLG_LIST));
                QTreeWidgetItem* row = list ? list->topLevelItem(0) : nullptr;
                described.push_back(name + " " + (place ? platform::resources::window_text(place) : std::string()) +
                                    ": " + (row ? row->text(2).toStdString() : std::string()));
            }
        };
        EXPECT_NE(label.label.job->PreparePrintData(), 0);
        EXPECT_EQ(env.texts(), std::vector<std::string>{"The database records for printing could not be prepared."});
        const std::string reason = pipe ? "it is a pipe (FIFO), not a regular file"
                                        : "the file is damaged: the record at byte 1936 of its workbook stream runs "
                                          "past the stream's end";
        ASSERT_FALSE(described.empty());
        for (const std::string& d : described) {
            EXPECT_EQ(d, std::string("CErrorDlg Connect Database Failed!: The connection is closed.\nThe file \"")
                                 .append(path)
                                 .append("\" cannot be read: ")
                                 .append(reason) +
                             ".");
        }
        EXPECT_FALSE(fifo && fifo->waited());
    }
}

namespace {

// A print job that calls `reached` before it draws label `at` (counted from 1).
class JobStoppingAt : public CPrintJob {
public:
    JobStoppingAt(Label& label, int at, std::function<void()> reached)
        : CPrintJob(testsupport::document_of(label.view), testsupport::canvas_geometry(), &label.host), at_(at),
          reached_(std::move(reached)) {}
    void RenderLabelForPrint(CPrintPage* page, CPrint_ControlInfo* list, int width, int height,
                             zelfeed::CAllDataBase_SQLite* cache, CPrintInfo* info) override {
        if (++drawn_ == at_) reached_();
        CPrintJob::RenderLabelForPrint(page, list, width, height, cache, info);
    }

private:
    int at_, drawn_ = 0;
    std::function<void()> reached_;
};

// The folders in `folder` with the names of the files each holds.
using Folders = std::map<std::string, std::set<std::string>>;
Folders folders_in(const std::filesystem::path& folder) {
    Folders out;
    for (const auto& f : std::filesystem::directory_iterator(folder)) {
        std::set<std::string>& names = out[f.path().filename().string()];
        for (const auto& e : std::filesystem::directory_iterator(f.path())) names.insert(e.path().filename().string());
    }
    return out;
}

// Whether a folder of `folders` holds a file whose name begins with `name`.
bool holds(const Folders& folders, const std::string& name) {
    for (const auto& [folder, names] : folders)
        for (const std::string& n : names)
            if (n.rfind(name, 0) == 0) return true;
    return false;
}

Folders without(Folders all, const Folders& gone) {
    for (const auto& [name, files] : gone) all.erase(name);
    return all;
}

} // namespace

// A workbook job to "PDF file" killed (SIGKILL) on its second page leaves its work folders (its
// cache file, its print file) and its workbook copy; the next start removes them, while a job that
// runs in another process at the same time, stopped on its second page, keeps its own and prints
// every label after.
TEST(WorkbookPrint, TheNextStartRemovesWhatAKilledJobLeftAndKeepsARunningJobsFiles) {
    if (!testsupport::have_poppler()) ZM_LIVE_UNAVAILABLE("pdftotext is not installed (package poppler-utils)");
    namespace fs = std::filesystem;
    // The folders of the test; the killed job's process (this test run again in a new process, as a
    // death test runs, with nothing of this process's) takes the one this process made.
    const char* given = std::getenv("ZM_TEST_LEFTOVERS");
    std::optional<testsupport::TempDir> made;
    if (!given) made.emplace();
    const fs::path dir = given ? fs::path(given) : made->path();
    const testsupport::ScopedEnv mark("ZM_TEST_LEFTOVERS", dir.c_str());
    const fs::path run = dir / "run", tmp = dir / "tmp", workbook = dir / "items.xls";
    const testsupport::ScopedEnv runtime("XDG_RUNTIME_DIR", run.c_str()), temporary("TMPDIR", tmp.c_str());
    // 12 records: two pages of 2 x 5 labels.
    auto print_until = [&](int at, const std::function<void()>& reached) {
        Environment env;
        WorkbookLabel label(env, workbook.string(), "Items", "Items__name");
        label.label.job = std::make_unique<JobStoppingAt>(label.label, at, reached);
        std::string printed;
        for (const auto& [cell, words] : label.print()) printed += words;
        return printed;
    };
    if (!given) {
        fs::create_directories(run);
        fs::create_directories(tmp);
        fs::permissions(run, fs::perms::owner_all, fs::perm_options::replace);
        xlstest::Workbook book;
        std::string cells = xlstest::label(0, 0, "name");
        for (unsigned r = 1; r <= 12; ++r) cells += xlstest::label(r, 0, "item" + std::to_string(100 + r));
        book.sheet("Items", 13, 1, cells);
        book.write(workbook);
    }
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(print_until(11, [] { std::raise(SIGKILL); }), ::testing::KilledBySignal(SIGKILL), "");
    const Folders killed_run = folders_in(run), killed_tmp = folders_in(tmp);
    EXPECT_TRUE(holds(killed_run, "print.pdf")) << ::testing::PrintToString(killed_run);
    EXPECT_TRUE(holds(killed_run, "sqlitedbtest-")) << ::testing::PrintToString(killed_run);
    EXPECT_TRUE(holds(killed_tmp, "workbook.db3")) << ::testing::PrintToString(killed_tmp);

    // The job that runs meanwhile, stopped before label 11 until told to go on: its words.
    int stopped[2], go_on[2];
    ASSERT_EQ(::pipe(stopped), 0);
    ASSERT_EQ(::pipe(go_on), 0);
    const pid_t running = ::fork();
    ASSERT_GE(running, 0);
    if (running == 0) {
        const std::string printed = print_until(11, [&] {
            char c = 's';
            if (::write(stopped[1], &c, 1) != 1 || ::read(go_on[0], &c, 1) != 1) ::_exit(2);
        });
        const bool written =
            ::write(stopped[1], printed.data(), printed.size()) == static_cast<ssize_t>(printed.size());
        ::_exit(written ? 0 : 1);
    }
    ::close(stopped[1]);
    ::close(go_on[0]);
    char c = 0;
    ASSERT_EQ(::read(stopped[0], &c, 1), 1);
    const Folders its_run = without(folders_in(run), killed_run), its_tmp = without(folders_in(tmp), killed_tmp);
    EXPECT_TRUE(holds(its_run, "print.pdf")) << ::testing::PrintToString(its_run);
    EXPECT_TRUE(holds(its_tmp, "workbook.db3")) << ::testing::PrintToString(its_tmp);

    // The start; the test's own folders of the killed process ("zmtest-") are not the program's.
    zelfeed::CCtrlDatasource_SQLite::remove_left_work_files();
    Folders kept_tmp = its_tmp;
    for (const auto& [name, files] : killed_tmp)
        if (name.rfind("zmtest-", 0) == 0) kept_tmp[name] = files;
    EXPECT_EQ(folders_in(run), its_run);
    EXPECT_EQ(folders_in(tmp), kept_tmp);

    EXPECT_EQ(::write(go_on[1], "g", 1), 1);
    ::close(go_on[1]);
    const std::string printed = testsupport::read_to_end(stopped[0]);
    ::close(stopped[0]);
    int status = 0;
    ::waitpid(running, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    for (int r = 1; r <= 12; ++r)
        EXPECT_NE(printed.find("item" + std::to_string(100 + r)), std::string::npos) << printed;
    GTEST_FLAG_SET(death_test_style, style);
}
