// The checks before a job and what a failed one leaves, the preview (pages, page texts, paging,
// printing from it, its end), the print setup dialog on the fake printers, the label-paper setup
// and the print margins.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <filesystem>

#include <ZXing/ReadBarcode.h>

#include "platform/resources/DialogBuilder.h"
#include "printalk/Printalk.h"
#include "tests/common/ChildProcess.h"
#include "tests/common/DialogChecks.h"
#include "tests/common/LiveTest.h"
#include "tests/common/OdbcRegistry.h"
#include "tests/common/PdfPages.h"
#include "tests/common/PrintTestSupport.h"
#include "tests/common/TestServers.h"
#include "zelfeed/database/CAllDataBase_SQLite.h"
#include "zelfeed/database/CEachDataBase_ODBC.h"
#include "zelfeed/database/TextRecords.h"
#include "zelmark/barcode/CBarcodeBase.h"
#include "zelmark/model/CDataSource_DataBase.h"
#include "zelmark/print/CPrintPage.h"
#include "zelmark/print/CPrintSetup.h"
#include "zelmark/print/CPrint_PreView.h"
#include "zelmark/print/resource.h"

using namespace zelmark;
using printtest::Environment;
using printtest::Label;
namespace res = platform::resources;

namespace {

struct JobFixture : ::testing::Test {
    JobFixture() {
        label.layout(210, 297, 2, 2, 100, 100, 5, 10);
        text = label.make("text", 2600, 2600, 0, 0);
    }
    // A database field source on the text.
    CDataSource_DataBase* add_field(const std::string& name) {
        CDataSourceBase* s = nullptr;
        text->data_sources.insert_source(CDataSourceBase::kDataBase, -1, &s);
        s->set_value(name);
        return static_cast<CDataSource_DataBase*>(s);
    }
    std::size_t dialogs(const std::string& name) const {
        return static_cast<std::size_t>(std::count(env.messages.dialogs.begin(), env.messages.dialogs.end(), name));
    }
    Environment env;
    Label label{env};
    CDrawBase* text = nullptr;
};

TEST_F(JobFixture, FailedChecksStopPrintAndPreviewWithTheirMessage) {
    // A field that the label's databases do not have.
    label.add_csv_database("Id,Name\nA1,One\n");
    add_field("Items_Nope");
    label.job->OnFilePrint();
    label.job->OnFilePrintPreview();
    // The message names the field.
    EXPECT_EQ(env.texts(),
              (std::vector<std::string>{"Invalid database field\nItems_Nope", "Invalid database field\nItems_Nope"}));
    EXPECT_EQ(dialogs("CPrintSetup"), 0u);
    EXPECT_EQ(label.host.shown, nullptr);
    EXPECT_TRUE(env.printers.documents.empty());

    // Serialized labels without a counter anywhere.
    text->data_sources.remove_at(1);
    label.doc.paper_format.printer.serialized_count = 2;
    EXPECT_EQ(label.job->PreparePrintData(), 1);
    EXPECT_EQ(env.texts().back(), "No date source is seris");
    label.doc.paper_format.printer.serialized_count = 1;

    // A database whose file is gone has no records: there is nothing to print, and the message
    // says which file and why.
    add_field("Items_Id");
    std::filesystem::remove(label.dir / "Items.txt");
    label.job->OnFilePrint();
    EXPECT_EQ(env.texts().back(),
              "There are no records to print.\n" + (label.dir / "Items.txt").string() + ": " + std::strerror(ENOENT));
    EXPECT_EQ(dialogs("CPrintSetup"), 0u);

    // Two databases without a join between them: the cache says why, and the job stops.
    testsupport::write_file(label.dir / "Items.txt", "Id,Name\nA1,One\n");
    label.add_csv_database("Id\nB1\n", "Other");
    const std::size_t before = env.texts().size();
    label.job->OnFilePrintPreview();
    EXPECT_EQ(env.texts().size(), before + 1);
    EXPECT_EQ(label.host.shown, nullptr);

    // No printer at all.
    label.doc.paper_format.printer.printer_name.clear();
    EXPECT_EQ(label.job->PreparePrintData(), 1);
    EXPECT_EQ(env.texts().back(), "Can not find printer!");
}

// A label whose text-file database is a device (a label file naming /dev/zero) or a pipe: the print
// refuses the file at once, without reading from it, and says why.
TEST(PrintJobDatabasePath, DeviceOrPipeIsRefusedWithItsReason) {
    Environment env;
    Label label(env);
    ASSERT_TRUE(label.doc.OnOpenDocument(ZM_TEST_DATA "/label_database_dev_zero.sav"));
    ASSERT_EQ(label.doc.database_set.database_list.size(), 1u);
    EXPECT_EQ(label.doc.database_set.database_list.front()->source, "/dev/zero");
    EXPECT_EQ(label.job->PreparePrintData(), 1);
    ASSERT_FALSE(env.texts().empty());
    EXPECT_EQ(env.texts().back(), "There are no records to print.\n/dev/zero: it is a device, not a regular file");

    const std::string fifo = (label.dir / "pipe.csv").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    label.doc.database_set.database_list.front()->source = fifo;
    label.job->OnFilePrint();
    EXPECT_EQ(env.texts().back(),
              "There are no records to print.\n" + fifo + ": it is a pipe (FIFO), not a regular file");
    EXPECT_TRUE(env.printers.documents.empty());
    EXPECT_FALSE(std::filesystem::exists(fifo + ".bak"));
}

namespace {

// Why the text reader stops reading the file at `path` ("" when it reads it to its end).
std::string reader_failure(const std::filesystem::path& path) {
    zelfeed::TextRecords reader(",");
    if (!reader.open(path.string())) return reader.failure();
    std::string_view record;
    std::vector<std::string_view> values;
    while (reader.next(record, values)) {}
    return reader.failure();
}

} // namespace

// A text file whose bytes go bad 80 KB in, past what the reader judges at open: the job does not
// start, and its box says why after the printing's own message. Attached while good and replaced
// before the print, there are no records to print; bad when its fields were read, it has no fields.
TEST_F(JobFixture, ATextFileThatGoesBadLateStopsTheJobWithItsReason) {
    const std::filesystem::path items = label.dir / "Items.txt";
    label.add_csv_database(testsupport::list_going_bad(3600, 0));
    ASSERT_EQ(label.doc.database_set.database_list.front()->tables.front()->fields.size(), 3u);
    add_field("Items_name");
    testsupport::write_file(items, testsupport::list_going_bad(3600, 3500));
    const std::string why = reader_failure(items);
    ASSERT_FALSE(why.empty());
    label.job->OnFilePrint();
    EXPECT_EQ(env.texts(), std::vector<std::string>{"There are no records to print.\n" + items.string() + ": " + why});
    label.job->OnFilePrintPreview();
    EXPECT_EQ(env.texts().back(), "There are no records to print.\n" + items.string() + ": " + why);
    EXPECT_EQ(dialogs("CPrintSetup"), 0u);
    EXPECT_EQ(label.host.shown, nullptr);
    EXPECT_TRUE(env.printers.documents.empty());

    // Bad already when the label's database read its fields: it has none.
    label.doc.database_set.database_list.clear();
    label.add_csv_database(testsupport::list_going_bad(3600, 3500));
    EXPECT_TRUE(label.doc.database_set.database_list.front()->tables.front()->fields.empty());
    label.job->OnFilePrint();
    EXPECT_EQ(env.texts().back(), "Invalid database field\nItems_name\n" + items.string() + ": " + why);
    EXPECT_EQ(dialogs("CPrintSetup"), 0u);
    EXPECT_TRUE(env.printers.documents.empty());

    // Good again: every record prints.
    testsupport::write_file(items, testsupport::list_going_bad(3600, 0));
    label.doc.database_set.database_list.front()->init_field_name_type_size_Array(nullptr);
    EXPECT_EQ(label.job->PreparePrintData(), 0);
    EXPECT_EQ(label.job->record_count, 3600);
}

// A MariaDB server that keeps its sessions in latin1: a label's database on it whose fields could
// not be read (the server refused the session) has none, and the print says why after the field.
TEST_F(JobFixture, ADatabaseTheServerRefusesSaysWhyAfterTheInvalidField) {
    const testservers::Facts& facts = testservers::server("mariadb-latin1");
    if (facts.count("unavailable")) ZM_LIVE_UNAVAILABLE(facts.at("unavailable"));
    ASSERT_FALSE(facts.count("error")) << facts.at("error");
    testsupport::use_test_odbc().add_dsn(
        "zm_print_latin1", {{"Driver", "MariaDB Unicode"}, {"SOCKET", facts.at("socket")}, {"USER", facts.at("user")}});
    auto* shop = dynamic_cast<zelfeed::CEachDataBase_ODBC*>(label.doc.database_set.NewEachDataBase_Base(5));
    ASSERT_NE(shop, nullptr);
    shop->alias = shop->name = shop->data_source_name = "zm_print_latin1";
    shop->driver = "MariaDB Unicode";
    shop->connection_text = "DSN=zm_print_latin1;";
    zelfeed::CEachTable* items = nullptr;
    EXPECT_NE(shop->create_table(zelfeed::TableInfo{"items", "TABLE", ""}, "items", &items), 0);
    ASSERT_NE(items, nullptr);
    EXPECT_TRUE(items->fields.empty());
    add_field("items_name");
    env.messages.messages.clear();
    label.job->OnFilePrint();
    ASSERT_EQ(env.texts().size(), 1u);
    EXPECT_EQ(env.texts()[0].rfind("Invalid database field\nitems_name\nzm_print_latin1: ", 0), 0u) << env.texts()[0];
    EXPECT_NE(env.texts()[0].find("character set latin1, not in utf8mb4"), std::string::npos) << env.texts()[0];
    EXPECT_EQ(dialogs("CPrintSetup"), 0u);
}

// A cache that cannot be opened: the message gives the cache file and the driver's reason.
TEST_F(JobFixture, CacheThatCannotOpenSaysWhereAndWhy) {
    label.add_csv_database("Id,Name\nA1,One\n");
    add_field("Items_Id");
    // A folder in the cache file's place (it stays: the job removes only a file).
    const std::filesystem::path cache = label.job->cache_file();
    std::filesystem::remove(cache);
    std::filesystem::create_directories(cache / "kept");
    EXPECT_EQ(label.job->PreparePrintData(), 1);
    std::filesystem::remove_all(cache);
    ASSERT_FALSE(env.texts().empty());
    const std::string text = env.texts().back();
    EXPECT_EQ(text.rfind("Open database failed!\n" + cache.string() + ":\n", 0), 0u) << text;
    EXPECT_GT(text.size(), ("Open database failed!\n" + cache.string() + ":\n").size()) << text;
    // With the cache's place free again the job prepares.
    EXPECT_EQ(label.job->PreparePrintData(), 0);
}

// A cache that the system lets grow no further (here a limit of file sizes, RLIMIT_FSIZE, in a
// process of its own): printing names the cache file, SQLite's reason and the system's.
TEST_F(JobFixture, ACacheTheSystemLetsGrowNoFurtherSaysTheSystemsReason) {
    std::string csv = "Id,Name\n";
    for (int i = 0; i < 400; ++i) csv += std::to_string(i) + "," + std::string(1000, 'n') + "\n";
    label.add_csv_database(csv);
    add_field("Items_Name");
    const std::string report = testsupport::in_child([&]() -> std::string {
        std::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails instead of ending the process
        const rlimit limit{256 * 1024, 256 * 1024};
        std::string report = ::setrlimit(RLIMIT_FSIZE, &limit) == 0 ? std::to_string(label.job->PreparePrintData())
                                                                    : std::string("no limit");
        for (const std::string& t : env.texts()) report += "\x1e" + t;
        return report;
    });
    std::vector<std::string> parts;
    for (std::size_t at = 0;;) {
        const std::size_t end = report.find('\x1e', at);
        parts.push_back(report.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    ASSERT_GE(parts.size(), 3u) << report;
    EXPECT_EQ(parts[0], "1");
    // The messages end with the cache's, then the job's.
    const std::string& cache = parts[parts.size() - 2];
    const std::string file = label.job->cache_file();
    EXPECT_EQ(cache.rfind("AddRecord failed!\n" + file + ":\n[SQLite]", 0), 0u) << cache;
    EXPECT_EQ(cache.substr(cache.rfind('\n') + 1), std::strerror(EFBIG)) << cache;
    EXPECT_EQ(parts.back(), "The database records for printing could not be prepared.");
}

TEST_F(JobFixture, SerializedLabelsWithoutACounterOpenTheDialogWhereTheCountIsSet) {
    CPrinter_setting& printer = label.doc.paper_format.printer;
    printer.serialized_count = 3;
    // The dialog cancelled: the message, the dialog, nothing printed.
    env.messages.dialog_answer = platform::IDCANCEL;
    label.job->OnFilePrint();
    EXPECT_EQ(env.texts(), std::vector<std::string>{"No date source is seris"});
    EXPECT_EQ(dialogs("CPrintSetup"), 1u);
    EXPECT_TRUE(env.printers.documents.empty());
    // Printed from the dialog with the count left as it is: the check runs again and says so.
    env.messages.dialog_answer = platform::IDOK;
    label.job->OnFilePrint();
    EXPECT_EQ(env.texts(), std::vector<std::string>(3, "No date source is seris"));
    EXPECT_EQ(dialogs("CPrintSetup"), 2u);
    EXPECT_TRUE(env.printers.documents.empty());
    // The count set to 1 in the dialog: the job prints, as does the preview.
    env.messages.on_dialog = [&](const std::string& name) {
        if (name == "CPrintSetup") printer.serialized_count = 1;
    };
    label.job->OnFilePrint();
    EXPECT_EQ(dialogs("CPrintSetup"), 3u);
    EXPECT_EQ(env.printers.documents.size(), 1u);
    printer.serialized_count = 2;
    label.job->OnFilePrintPreview();
    EXPECT_EQ(dialogs("CPrintSetup"), 4u);
    EXPECT_NE(label.host.shown, nullptr);
    EXPECT_EQ(env.texts(), std::vector<std::string>(5, "No date source is seris"));
    auto* preview = dynamic_cast<CPrint_PreView*>(label.host.shown);
    ASSERT_NE(preview, nullptr);
    preview->OnCmdMsg(CPrint_PreView::AFX_ID_PREVIEW_CLOSE);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(JobFixture, CacheOnlyForLabelsWithFieldsAndAnEmptyFieldNamePasses) {
    label.add_csv_database("Id,Name\nA1,One\nA2,Two\nA3,Three\n");
    add_field("Items_Id");
    add_field("");
    ASSERT_EQ(label.job->PreparePrintData(), 0);
    ASSERT_NE(label.job->print_cache, nullptr);
    EXPECT_EQ(label.job->record_count, 3);
    EXPECT_EQ(label.job->total_labels, 3);
    // Without database fields the old cache is dropped and the job has one record.
    text->data_sources.remove_at(2);
    text->data_sources.remove_at(1);
    ASSERT_EQ(label.job->PreparePrintData(), 0);
    EXPECT_EQ(label.job->print_cache, nullptr);
    EXPECT_EQ(label.job->record_count, 1);
    label.doc.paper_format.printer.identical_copies = 3;
    CPrintInfo info;
    ASSERT_TRUE(label.job->OnPreparePrinting(&info));
    EXPECT_EQ(label.job->total_labels, 3);
    EXPECT_EQ(label.job->sequence_mode, 2); // taken before the copies changed
    EXPECT_TRUE(env.texts().empty());
}

// A page that keeps the label pictures placed on it.
class KeepingPage : public CPrintPage {
public:
    int dpi() const override { return 300; }
    bool draw_label(int, int, const QImage& label, bool) override {
        labels.push_back(label.convertToFormat(QImage::Format_Grayscale8));
        return true;
    }
    std::vector<QImage> labels;
};

std::string read_code128(const QImage& gray) {
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                                static_cast<int>(gray.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::Code128);
    const ZXing::Result r = ZXing::ReadBarcode(view, hints);
    return r.isValid() ? r.text() : std::string("(none)");
}

TEST_F(JobFixture, BarcodeCountersStepPerLabelWithoutADatabase) {
    auto* code = dynamic_cast<CBarcodeBase*>(label.make_barcode(5, 2600, 2700, "1007"));
    ASSERT_NE(code, nullptr);
    code->readable_hidden = 1;
    code->bar_height_mm = 8.0;
    code->narrow_width_mm = 3 * 25.4 / 300;
    CDataSourceBase* counter = nullptr;
    code->data_sources.get_at(0, &counter);
    counter->sequence().counter_on = 1;
    label.doc.paper_format.printer.serialized_count = 3;
    ASSERT_EQ(label.job->PreparePrintData(), 0);
    EXPECT_EQ(label.job->print_cache, nullptr);
    CPrintInfo info;
    ASSERT_TRUE(label.job->OnPreparePrinting(&info));
    KeepingPage page;
    info.m_nCurPage = 1;
    label.job->OnPrint(&page, &info);
    ASSERT_EQ(page.labels.size(), 3u);
    std::vector<std::string> read;
    for (const QImage& l : page.labels) read.push_back(read_code128(l));
    EXPECT_EQ(read, (std::vector<std::string>{"1007", "1008", "1009"}));
}

TEST_F(JobFixture, PreviewPagesTextsPrintingAndEnd) {
    label.add_csv_database("Id,Name\nA1,One\nA2,Two\nA3,Three\nA4,Four\nA5,Five\n");
    add_field("Items_Name");
    label.job->OnFilePrintPreview();
    ASSERT_NE(label.host.shown, nullptr);
    auto* preview = dynamic_cast<CPrint_PreView*>(label.host.shown);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(label.host.preview_open, 1);
    EXPECT_EQ(preview->print_info().GetMaxPage(), 2);
    preview->resize(800, 600);
    preview->show();
    QCoreApplication::processEvents();

    // The first page shows its four labels; the second one label.
    auto ink = [](const QImage& page) {
        int n = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) n += qGray(page.pixel(x, y)) < 128;
        return n;
    };
    const QImage first = preview->page_image(1), second = preview->page_image(2);
    ASSERT_FALSE(first.isNull());
    EXPECT_NEAR(static_cast<double>(first.width()) / first.height(), 210.0 / 297, 0.01);
    EXPECT_GT(ink(first), 3 * ink(second));
    EXPECT_GT(ink(second), 0);

    preview->grab(); // paints: the page text goes to the status bar
    ASSERT_FALSE(label.host.status.empty());
    EXPECT_EQ(label.host.status.back(), "Page 1");
    EXPECT_FALSE(preview->is_enabled(CPrint_PreView::AFX_ID_PREVIEW_PREV));
    EXPECT_TRUE(preview->OnCmdMsg(CPrint_PreView::AFX_ID_PREVIEW_NEXT));
    preview->grab();
    EXPECT_EQ(label.host.status.back(), "Page 2");
    EXPECT_FALSE(preview->OnCmdMsg(CPrint_PreView::AFX_ID_PREVIEW_NEXT));
    EXPECT_TRUE(preview->OnCmdMsg(CPrint_PreView::AFX_ID_PREVIEW_PREV));
    EXPECT_TRUE(preview->OnCmdMsg(CPrint_PreView::AFX_ID_PREVIEW_NUMPAGE));
    preview->grab();
    EXPECT_EQ(label.host.status.back(), "Pages 1-2");
    EXPECT_TRUE(preview->OnCmdMsg(CPrint_PreView::AFX_ID_PREVIEW_ZOOMIN));
    EXPECT_GT(preview->page_image(1).width(), first.width());

    // Print from the preview: the preview ends, then the Print command runs.
    EXPECT_TRUE(preview->OnCmdMsg(CPrint_PreView::AFX_ID_PREVIEW_PRINT));
    EXPECT_EQ(label.host.shown, nullptr);
    EXPECT_EQ(label.host.preview_open, 0);
    EXPECT_EQ(dialogs("CPrintSetup"), 1u);
    ASSERT_EQ(env.printers.documents.size(), 1u);
    EXPECT_EQ(env.printers.documents[0].printer, "Office");
    EXPECT_EQ(env.printers.documents[0].bytes.rfind("%PDF", 0), 0u);
    EXPECT_TRUE(env.texts().empty());
}

// On a printer with unprintable margins (1/4 in at the sides, 1/2 in at top and bottom) the labels
// are laid from the paper's corner, where the sheet's margins are measured from: each label's
// frame, 8 mm inside it, is where the sheet puts it in the printed document and in the preview.
TEST_F(JobFixture, PrintAndPreviewLayTheLabelsFromThePapersCorner) {
    if (!testsupport::have_poppler()) ZM_LIVE_UNAVAILABLE("pdftoppm is not installed (package poppler-utils)");
    env.printers.printers_by_name["Office"].margins = {64, 127, 64, 127};
    label.doc.paper_format.printer.identical_copies = 4;
    text->deleted = 1;
    CDrawBase* frame = label.make("rect", 2580, 2580, 3420, 3420);
    ASSERT_NE(frame, nullptr);
    // The ink of each label of a picture of the page at `dpi`: within `tolerance` mm of its frame.
    auto check = [&](const QImage& page, double dpi, double tolerance, const char* what) {
        ASSERT_FALSE(page.isNull()) << what;
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c) {
                const double x = 5 + c * 100, y = 10 + r * 100, half = frame->line_width / 2;
                auto px = [&](double mm) { return static_cast<int>(mm / 25.4 * dpi); };
                int x0 = INT_MAX, y0 = INT_MAX, x1 = -1, y1 = -1;
                for (int py = px(y); py < std::min(px(y + 100), page.height()); ++py)
                    for (int qx = px(x); qx < std::min(px(x + 100), page.width()); ++qx)
                        if (qGray(page.pixel(qx, py)) < 128) {
                            x0 = std::min(x0, qx), y0 = std::min(y0, py), x1 = std::max(x1, qx), y1 = std::max(y1, py);
                        }
                ASSERT_GE(x1, 0) << what << " label " << r << "," << c;
                const double mm = 25.4 / dpi;
                EXPECT_NEAR(x0 * mm, x + 8 - half, tolerance) << what << " label " << r << "," << c;
                EXPECT_NEAR(y0 * mm, y + 8 - half, tolerance) << what << " label " << r << "," << c;
                EXPECT_NEAR((x1 + 1) * mm, x + 92 + half, tolerance) << what << " label " << r << "," << c;
                EXPECT_NEAR((y1 + 1) * mm, y + 92 + half, tolerance) << what << " label " << r << "," << c;
            }
    };
    ASSERT_TRUE(label.job->run_print(true));
    ASSERT_EQ(env.printers.documents.size(), 1u);
    const std::string pdf = (label.dir / "printed.pdf").string();
    testsupport::write_file(pdf, env.printers.documents[0].bytes);
    check(testsupport::render_page(pdf, 1, 300), 300, 0.3, "print");

    label.job->OnFilePrintPreview();
    auto* preview = dynamic_cast<CPrint_PreView*>(label.host.shown);
    ASSERT_NE(preview, nullptr);
    preview->resize(800, 600);
    EXPECT_TRUE(preview->OnCmdMsg(CPrint_PreView::AFX_ID_PREVIEW_ZOOMIN));
    const QImage page = preview->page_image(1);
    const double dpi = page.width() / (210 / 25.4);
    // A picture of the page on screen: within a pixel and a half.
    check(page, dpi, 1.5 * 25.4 / dpi, "preview");
    preview->close_preview();
    EXPECT_TRUE(env.texts().empty());
}

TEST_F(JobFixture, EndOfPreviewDeletesTheCache) {
    label.add_csv_database("Id\nA1\nA2\n");
    add_field("Items_Id");
    label.job->OnFilePrintPreview();
    auto* preview = dynamic_cast<CPrint_PreView*>(label.host.shown);
    ASSERT_NE(preview, nullptr);
    preview->page_image(1);
    EXPECT_TRUE(std::filesystem::exists(label.job->cache_file()));
    preview->OnCmdMsg(CPrint_PreView::AFX_ID_PREVIEW_CLOSE);
    EXPECT_EQ(label.host.ended, 1);
    EXPECT_EQ(label.host.invalidations, 1);
    EXPECT_FALSE(std::filesystem::exists(label.job->cache_file()));
    EXPECT_NE(label.job->print_cache, nullptr); // the object stays until the next job
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A view that ends while its preview is open takes the preview with it.
    label.job->OnFilePrintPreview();
    ASSERT_NE(label.host.shown, nullptr);
    label.job.reset();
    EXPECT_EQ(label.host.shown, nullptr);
    EXPECT_EQ(label.host.preview_open, 0);
}

TEST(PreviewText, OnePageOrARange) {
    const std::string d = "Page %u\nPages %u-%u\n";
    EXPECT_EQ(CPrint_PreView::page_text(d, 3, 2), "Pages 3-4");
    EXPECT_EQ(CPrint_PreView::page_text(d, 3, 1), "Page 3");
    EXPECT_EQ(CPrint_PreView::page_text("Page %u\n", 3, 2), "");
    EXPECT_EQ(CPrint_PreView::page_text("", 1, 1), "");
}

TEST_F(JobFixture, ALabelThatCannotBeDrawnFailsTheJobWithItsReason) {
    // Labels of 0 x 0 mm and of a twentieth of a millimetre have no dots at the printer's resolution.
    for (const double width : {0.0, 0.05}) {
        env.messages.messages.clear();
        env.printers.documents.clear();
        label.layout(210, 297, 1, 2, width, width == 0 ? 0 : 20);
        ASSERT_EQ(label.job->PreparePrintData(), 0);
        EXPECT_FALSE(label.job->run_print(true)) << width;
        ASSERT_EQ(env.texts().size(), 1u) << width;
        EXPECT_EQ(env.texts()[0].rfind("Fail to create DC memory!\n", 0), 0u) << env.texts()[0];
        EXPECT_NE(env.texts()[0].find(" mm is 0 x "), std::string::npos) << env.texts()[0];
        EXPECT_TRUE(env.printers.documents.empty()) << width;
    }
    // A label that can be drawn prints again.
    env.messages.messages.clear();
    label.layout(210, 297, 1, 2, 50, 20);
    ASSERT_EQ(label.job->PreparePrintData(), 0);
    EXPECT_TRUE(label.job->run_print(true));
    EXPECT_TRUE(env.texts().empty());
    EXPECT_EQ(env.printers.documents.size(), 1u);
}

TEST_F(JobFixture, PictureThatCannotBeMadeLeavesTheCellBlankAndTheJobGoesOn) {
    // A label of no width: the preview's label picture cannot be made.
    label.layout(210, 297, 1, 2, 0.05, 20);
    label.job->OnFilePrintPreview();
    auto* preview = dynamic_cast<CPrint_PreView*>(label.host.shown);
    ASSERT_NE(preview, nullptr);
    EXPECT_FALSE(preview->page_image(1).isNull());
    ASSERT_EQ(env.texts().size(), 1u);
    EXPECT_EQ(env.texts()[0].rfind("Fail to create DC memory!\n", 0), 0u) << env.texts()[0];
    preview->OnCmdMsg(CPrint_PreView::AFX_ID_PREVIEW_CLOSE);
    // Printed, a label narrower than a millimetre is drawn all the same.
    label.layout(210, 297, 1, 2, 0.5, 20);
    ASSERT_EQ(label.job->PreparePrintData(), 0);
    EXPECT_TRUE(label.job->run_print(true));
    EXPECT_EQ(env.texts().size(), 1u);
    EXPECT_EQ(env.printers.documents.size(), 1u);
}

TEST_F(JobFixture, LabelCountsFromTheFileAreCheckedAndAJobTooLargeIsRefused) {
    CDataSourceBase* counter = nullptr;
    text->data_sources.get_at(0, &counter);
    counter->sequence().counter_on = 1;
    CPrinter_setting& printer = label.doc.paper_format.printer;
    const std::string file = (label.dir / "counts.sav").string();
    auto save_and_reopen = [&](int copies, int serials) {
        printer.identical_copies = copies;
        printer.serialized_count = serials;
        EXPECT_TRUE(label.doc.OnSaveDocument(file));
        env.messages.messages.clear();
        return label.doc.OnOpenDocument(file);
    };
    // 50,000 copies of 50,000 serialized labels: 2.5 thousand million labels, more than a job's
    // 32-bit label numbers hold. Preparing the print refuses it and says why.
    ASSERT_TRUE(save_and_reopen(50000, 50000));
    EXPECT_EQ(printer.identical_copies, 50000);
    ASSERT_EQ(label.job->PreparePrintData(), 0);
    CPrintInfo info;
    EXPECT_FALSE(label.job->OnPreparePrinting(&info));
    ASSERT_EQ(env.texts().size(), 1u);
    EXPECT_NE(env.texts()[0].find("2500000000 labels"), std::string::npos) << env.texts()[0];
    EXPECT_FALSE(label.job->run_print(true));
    EXPECT_TRUE(env.printers.documents.empty());
    // Within the limit the counts multiply as they are.
    ASSERT_TRUE(save_and_reopen(99, 99));
    ASSERT_EQ(label.job->PreparePrintData(), 0);
    ASSERT_TRUE(label.job->OnPreparePrinting(&info));
    EXPECT_EQ(label.job->total_labels, 99 * 99);
    EXPECT_EQ(label.job->page_count, (99 * 99 + 3) / 4); // 2 x 2 labels a page
    // Counts no print setup makes are a damaged file: it does not open.
    for (const auto& [copies, serials] : {std::pair{-1, 1}, {1, -7}, {100000, 1}, {1, 2147483647}}) {
        EXPECT_FALSE(save_and_reopen(copies, serials)) << copies << " " << serials;
        ASSERT_EQ(env.texts().size(), 1u);
        EXPECT_NE(env.texts()[0].find(file), std::string::npos);
    }
}

// ---- Print setup ------------------------------------------------------------------------------------

struct SetupFixture : JobFixture {
    SetupFixture() {
        dialog.set_job(label.job->document(), &label.job->host());
        dialog.OnInitDialog();
    }
    QComboBox& list() { return *dialog.page().printer_list(); }
    std::vector<std::string> items() {
        std::vector<std::string> out;
        for (int i = 0; i < list().count(); ++i) out.push_back(list().itemText(i).toStdString());
        return out;
    }
    void choose(const std::string& text) {
        list().setCurrentIndex(list().findText(QString::fromStdString(text)));
        dialog.page().OnSelchangePrinter();
    }
    void set_edit(int id, const std::string& text) {
        res::control<QLineEdit>(&dialog.page(), id)->setText(QString::fromStdString(text));
    }
    CPrintSetup dialog;
};

TEST_F(SetupFixture, PrinterListStatusAndCounts) {
    EXPECT_EQ(items(), (std::vector<std::string>{"(Default)Office", "Label", "Office", "PDF file"}));
    EXPECT_EQ(list().currentText(), "Office");
    list().setCurrentIndex(0);
    std::string name;
    EXPECT_EQ(dialog.page().get_printer_name(&name), 0);
    EXPECT_EQ(name, "Office");
    EXPECT_EQ(res::control<QLineEdit>(&dialog.page(), IDC_PRINTER_STATUS)->text(), "Ready");
    EXPECT_EQ(res::control<QLineEdit>(&dialog.page(), IDC_PRINTER_PORT)->text(), "socket://127.0.0.1:9100");
    EXPECT_EQ(res::control<QLineEdit>(&dialog.page(), IDC_COPIES_EDIT)->text(), "1");

    EXPECT_EQ(CPrintSetup_PrintSetup::status_text(0), "Ready");
    EXPECT_EQ(
        CPrintSetup_PrintSetup::status_text(platform::PRINTER_STATUS_PAPER_OUT | platform::PRINTER_STATUS_OFFLINE),
        "OfflinePaper Out");

    // Close keeps the counts and prints nothing; Cancel drops them.
    set_edit(IDC_COPIES_EDIT, "3");
    set_edit(IDC_SERIALIZED_EDIT, "2 labels");
    dialog.OnClose();
    EXPECT_EQ(dialog.result_code(), platform::IDCANCEL);
    EXPECT_EQ(label.doc.paper_format.printer.identical_copies, 3);
    EXPECT_EQ(label.doc.paper_format.printer.serialized_count, 2);
    CPrintSetup again;
    again.set_job(label.job->document(), &label.job->host());
    again.OnInitDialog();
    res::control<QLineEdit>(&again.page(), IDC_COPIES_EDIT)->setText("7");
    again.OnCancel();
    EXPECT_EQ(label.doc.paper_format.printer.identical_copies, 3);
    EXPECT_TRUE(env.printers.documents.empty());
    EXPECT_TRUE(env.texts().empty());
}

TEST_F(SetupFixture, PageLeavesTheButtonsFreeAndItsTextsShowAsSet) {
    // The page stays inside the tab control: Print, Close and Cancel are the widgets under their
    // centres, the printer list's face stays off "Status:" and "Port:", "&Port:" underlines its P.
    dialog.show();
    EXPECT_EQ(testsupport::layout_faults(&dialog), std::vector<std::string>{});
    for (int id : {int(platform::IDOK), IDC_PRINT_SETUP_CLOSE, int(platform::IDCANCEL)}) {
        auto* button = res::control<QPushButton>(&dialog, id);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(dialog.childAt(button->geometry().center()), button) << id;
    }
    auto* port = res::control<QLabel>(&dialog.page(), IDC_PORT_LABEL);
    EXPECT_EQ(port->buddy(), res::find_control(&dialog.page(), IDC_PRINTER_PORT));
    const QRect face = list().geometry();
    EXPECT_LT(face.bottom(), res::find_control(&dialog.page(), IDC_STATUS_LABEL)->geometry().top());
}

TEST_F(SetupFixture, ChosenPrinterTakesTheLabelsPaper) {
    // A user size on "Office" carried to "Label", which takes user sizes.
    CPrinter_setting& printer = label.doc.paper_format.printer;
    printer.devmode = platform::DevMode::make_default("Office", platform::DMPAPER_USER, 1016, 1524, 300);
    choose("Label");
    EXPECT_EQ(dialog.page().prepared.paper_size(), platform::DMPAPER_USER);
    EXPECT_EQ(res::control<QLineEdit>(&dialog.page(), IDC_PRINTER_TYPE)->text(), "Label");
    dialog.OnOK();
    EXPECT_EQ(dialog.result_code(), platform::IDOK);
    EXPECT_EQ(printer.printer_name, "Label");
    EXPECT_DOUBLE_EQ(label.doc.paper_format.paper_width, 101.6);
    EXPECT_DOUBLE_EQ(label.doc.paper_format.paper_height, 152.4);
    EXPECT_EQ(label.host.fits, 1);

    // Letter on "Office" goes to "PDF file" by its code; a paper the other printer has only by
    // its size goes by size.
    CPrintSetup to_pdf;
    to_pdf.set_job(label.job->document(), &label.job->host());
    printer.printer_name = "Office";
    printer.devmode = platform::DevMode::make_default("Office", platform::DMPAPER_LETTER, 2159, 2794, 300);
    to_pdf.OnInitDialog();
    to_pdf.page().printer_list()->setCurrentIndex(to_pdf.page().printer_list()->findText("PDF file"));
    to_pdf.page().OnSelchangePrinter();
    EXPECT_EQ(to_pdf.page().prepared.paper_size(), platform::DMPAPER_LETTER);
    platform::DevMode target = platform::DevMode::make_default("Label");
    int found = 0;
    CPrintSetup_PrintSetup::match_paper_by_size(1016, 1524, printer.devmode, target, "Label", "", &found);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(target.paper_size(), 300);
    found = 0;
    CPrintSetup_PrintSetup::match_paper_by_code(printer.devmode, target, "Label", "", &found);
    EXPECT_EQ(found, 0);

    // A print quality that is a quality code is no resolution: the printer is asked again.
    to_pdf.page().prepared.set_print_quality(-3);
    to_pdf.OnOK();
    EXPECT_EQ(printer.printer_name, "PDF file");
    EXPECT_EQ(printer.resolution, 0);
    int dpi = 0;
    printer.GetPrinterResolution(&dpi);
    EXPECT_EQ(dpi, 300);
}

// The page's numbers typed one key at a time reach the document; a number out of range keeps the
// dialog open with a message and changes nothing, however many digits it has.
TEST_F(SetupFixture, CountsTypedKeyByKeyAndCheckedAgainstTheirRange) {
    const auto type_keys = [&](int id, const std::string& text) {
        auto* e = res::control<QLineEdit>(&dialog.page(), id);
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        for (char c : text) QTest::keyClick(e, c);
        EXPECT_EQ(e->text().toStdString(), text);
    };
    type_keys(IDC_COPIES_EDIT, "12");
    type_keys(IDC_SERIALIZED_EDIT, "99");
    type_keys(IDC_WAIT_SECONDS, "105");
    dialog.OnClose();
    CPrinter_setting& printer = label.doc.paper_format.printer;
    EXPECT_EQ(dialog.result_code(), platform::IDCANCEL);
    EXPECT_EQ(printer.identical_copies, 12);
    EXPECT_EQ(printer.serialized_count, 99);
    EXPECT_EQ(printer.wait_seconds, 105);
    EXPECT_TRUE(env.texts().empty());

    struct {
        int id;
        const char* typed;
        const char* message;
    } refused[] = {
        {IDC_COPIES_EDIT, "99999999999999999999", "Please enter a number between 1 and 99."},
        {IDC_COPIES_EDIT, "0", "Please enter a number between 1 and 99."},
        {IDC_SERIALIZED_EDIT, "100", "Please enter a number between 1 and 99."},
        {IDC_SERIALIZED_EDIT, "", "Please enter a number between 1 and 99."},
        {IDC_WAIT_SECONDS, "4294967296", "Please enter a whole number of seconds."},
        {IDC_WAIT_SECONDS, "5s", "Please enter a whole number of seconds."},
    };
    for (const auto& r : refused) {
        CPrintSetup again;
        again.set_job(label.job->document(), &label.job->host());
        again.OnInitDialog();
        env.messages.messages.clear();
        auto* e = res::control<QLineEdit>(&again.page(), r.id);
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        for (const char* c = r.typed; *c; ++c) QTest::keyClick(e, *c);
        if (!*r.typed) QTest::keyClick(e, Qt::Key_Backspace);
        again.OnOK();
        EXPECT_EQ(env.texts(), std::vector<std::string>{r.message}) << r.typed;
        EXPECT_EQ(again.result(), 0) << r.typed; // not closed
        EXPECT_EQ(printer.identical_copies, 12) << r.typed;
        EXPECT_EQ(printer.serialized_count, 99) << r.typed;
        EXPECT_EQ(printer.wait_seconds, 105) << r.typed;
        again.OnCancel();
    }
}

TEST(PrintSetupWithoutPrinters, EmptyListAndNoProperties) {
    Environment env;
    Label label(env);
    platform::FakePrinterBackend none;
    platform::ScopedPrinterBackend guard(&none);
    CPrintSetup dialog;
    dialog.set_job(label.job->document(), &label.job->host());
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.page().printer_list()->count(), 0);
    EXPECT_EQ(dialog.page().fill_printer_list(), CPrinter_setting::kNoDefaultPrinter);
    EXPECT_FALSE(res::control<QPushButton>(&dialog.page(), IDC_DOCUMENT_PROPERTIES)->isEnabled());
    res::control<QLineEdit>(&dialog.page(), IDC_COPIES_EDIT)->setText("4");
    dialog.OnOK();
    EXPECT_EQ(label.doc.paper_format.printer.identical_copies, 4);
}

// ---- Label printers ------------------------------------------------------------------------------

TEST_F(JobFixture, LabelPaperOfTheLabelsSize) {
    env.printers.printers_by_name["Label"].papers.push_back({platform::DMPAPER_USER, "USER", 0, 0});
    CPrinter_setting& printer = label.doc.paper_format.printer;
    printer.printer_name = "Label";
    printer.devmode = platform::DevMode::make_default("Label", platform::DMPAPER_USER, 500, 300, 203);
    label.doc.paper_format.label_setting.label_width = 60.5;
    label.doc.paper_format.label_setting.label_height = 40.2;
    EXPECT_EQ(label.job->setup_label_paper(), 0);
    EXPECT_EQ(dialogs("QPageSetupDialog"), 1u);
    EXPECT_EQ(printer.devmode.paper_size(), platform::DMPAPER_USER);
    EXPECT_EQ(printer.devmode.paper_width(), 605);
    EXPECT_EQ(printer.devmode.paper_length(), 402);
    EXPECT_DOUBLE_EQ(label.doc.paper_format.label_setting.label_width, 60.5);
    EXPECT_EQ(printer.resolution, 203);
    EXPECT_EQ(label.host.fits, 1);

    // A named paper is kept by its code.
    printer.devmode = platform::DevMode::make_default("Label", 300, 1016, 1524, 203);
    EXPECT_EQ(label.job->setup_label_paper(), 0);
    EXPECT_EQ(printer.devmode.paper_size(), 300);
    EXPECT_DOUBLE_EQ(label.doc.paper_format.label_setting.label_width, 101.6);
}

TEST_F(JobFixture, PrinterCommandJobGoesToPrintalk) {
    const std::string folder = label.dir.str() + "/";
    const std::string xml = folder + "command.xml", command = folder + "command.zel";
    printalk::PrintalkJob record;
    record.xml_path = xml.c_str();
    record.command_file = command.c_str();
    record.command_folder = folder.c_str();
    record.job_name = "Label";
    record.printer_name = "Office";
    // No command XML: nothing is printed and the library says why.
    EXPECT_EQ(label.job->run_printalk_job(&record), printalk::kJobBadCommandXml);
    EXPECT_TRUE(env.printers.jobs.empty());
}

TEST_F(JobFixture, PrintMarginsRiseToWhatThePrinterCannotPrint) {
    env.printers.printers_by_name["Office"].margins = {64, 127, 64, 127};
    CPrintInfo info;
    ASSERT_TRUE(label.job->OnPreparePrinting(&info));
    const CPrintJob::Margins printable{0, 0, 2100 - 128, 2970 - 254};
    struct Case {
        int l, t, r, b;
        CPrintJob::Margins expected;
    };
    for (const Case& c : {Case{0, 0, 0, 0, printable},
                          {64, 127, 64, 127, printable},
                          {100, 200, 64, 127, {36, 73, 2100 - 128, 2970 - 254}},
                          {64, 127, 164, 327, {0, 0, 2100 - 228, 2970 - 454}}}) {
        CPrintJob::Margins rect = printable;
        label.job->set_print_margins(info, &rect, c.l, c.t, c.r, c.b);
        EXPECT_EQ(rect, c.expected) << c.l << " " << c.t << " " << c.r << " " << c.b;
    }
    EXPECT_EQ(label.job->unprintable, (CPrintJob::Margins{64, 127, 64, 127}));
}

} // namespace
