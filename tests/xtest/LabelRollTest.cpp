// A driverless label printer as a person meets it: a queue CUPS made by "lpadmin -m everywhere" over
// a label printer whose default paper is a roll of 62 x 100 mm with no margins, which the queue's
// PPD lists only as "62.09x99.84mm.Borderless". Chosen in the start-up wizard's list of printers,
// the queue gives the new label its roll; a Code 128 drawn on the label and printed with Ctrl+P and
// Enter reaches the printer with no question, on the roll (its PageSize) as one page of the roll's
// size (733 x 1179 dots at 300 dpi) out of Ghostscript's raster filter, where the Code 128 reads.
#include <gtest/gtest.h>

#include "tests/common/CupsServer.h"
#include "tests/common/LiveTest.h"
#include "tests/common/PdfPages.h"
#include "tests/common/TestSupport.h"
#include "tests/xtest/ControlIds.h"
#include "tests/xtest/Session.h"
#include "tests/xtest/Steps.h"

using namespace xtest;

namespace {

constexpr const char* kRoll = "62.09x99.84mm.Borderless";

// What the new-label wizard's pages showed: the paper, and the size of the label.
struct NewLabel {
    QString paper;
    double paper_width_mm = 0, paper_height_mm = 0, width_mm = 0, height_mm = 0;
};

// The new-label wizard on top, page by page to its end: `printer` clicked in the list of printers,
// everything else as the wizard offers it.
NewLabel new_label_on(Session& s, const QString& printer) {
    NewLabel made;
    for (int page = 0; page < 14; ++page) {
        const Window w = modal_window(s, "the new-label wizard");
        if (const Widget* list = w.by_cid(kPrinterList, "QListWidget")) {
            auto chosen = [&](const Snapshot& n, bool click) {
                const Widget* l = n.widget(list->id);
                for (const Item& r : l ? l->rows() : std::vector<Item>{})
                    if (r.text == printer) {
                        if (click && !r.selected) s.click_at(r.rect.center());
                        return r.selected;
                    }
                return false;
            };
            if (!chosen(s.snap(), true))
                s.wait([&](const Snapshot& n) { return chosen(n, false); },
                       "\"" + printer.toStdString() + "\" to be chosen in " + list->describe());
        } else if (const Widget* paper = w.by_cid(kPaperList, "QComboBox")) {
            made.paper = paper->text;
            made.paper_width_mm = w.by_cid(kPaperWidth)->text.toDouble();
            made.paper_height_mm = w.by_cid(kPaperHeight)->text.toDouble();
        } else if (w.by_cid(kLabelWidth)) {
            made.width_mm = w.by_cid(kLabelWidth)->text.toDouble();
            made.height_mm = w.by_cid(kLabelHeight)->text.toDouble();
        }
        const Widget* next = w.by_cid(kNext);
        const Widget* finish = w.by_cid(kFinish);
        if (next && next->enabled) {
            s.click_button(*next);
            continue;
        }
        if (!finish || !finish->enabled)
            throw Failure("the wizard page has neither Next nor Finish enabled:\n" + s.snap().describe());
        s.click_button(*finish);
        s.wait(
            [](const Snapshot& n) {
                const Window* m = n.main();
                return !n.modal() && m && m->find([](const Widget& x) { return x.is("QMdiSubWindow"); });
            },
            "the new label's window");
        return made;
    }
    throw Failure("the new-label wizard did not reach its end");
}

class LabelRoll : public ::testing::Test {
protected:
    void SetUp() override {
        if (!server.unavailable().empty()) ZM_LIVE_UNAVAILABLE("CUPS cannot run here: " + server.unavailable());
        if (const std::string missing = ::printtest::raster_filters_missing(); !missing.empty())
            ZM_LIVE_UNAVAILABLE(missing);
        ASSERT_EQ(server.error(), "");
    }

    testsupport::TempDir work;
    ::printtest::CupsServer server;
};

} // namespace

TEST_F(LabelRoll, ADriverlessLabelPrintersRollIsTheNewLabelsPaperAndItsJobs) {
    ::printtest::CapturePrinter device;
    ASSERT_TRUE(server.add_queue_with_ppd("ZmLabelPrinter", device.uri(), ::printtest::label_ppd("gstoraster")));
    ASSERT_TRUE(server.add_driverless_queue("ZmLabelIpp", "ZmLabelPrinter"));
    Session s(work.path());
    s.use_print_server(server.address());
    run_guarded(s, "label_roll", [&] {
        s.start();
        const NewLabel made = new_label_on(s, "ZmLabelIpp");
        // The roll, not the queue's first paper (4 x 6 in).
        EXPECT_EQ(made.paper.toStdString(), kRoll);
        EXPECT_NEAR(made.paper_width_mm, 62.09, 1);
        EXPECT_NEAR(made.paper_height_mm, 99.84, 1);
        const LabelOnScreen label = s.label_on_screen(made.width_mm, made.height_mm);
        draw(s, {"Draw", "Barcode", "Code128"}, label.at(4, 10), label.rect);

        s.key("p", {"Control_L"});
        const Window print = modal_window(s, "the Print dialog");
        const Widget* printer = print.by_cid(kPrintPrinter, "QComboBox");
        if (!printer || printer->text != "ZmLabelIpp")
            throw Failure("the Print dialog does not print to \"ZmLabelIpp\":\n" + s.snap().describe());
        s.key("Return");
        // Nothing is asked: the job reaches the printer with no message box before it.
        const Snapshot done = s.wait(
            [&](const Snapshot& n) {
                return device.wait_jobs(1, 0) || (n.modal() && n.modal()->base == "QMessageBox");
            },
            "the job at the printer", 120s);
        if (!device.wait_jobs(1, 0)) throw Failure("the program asks before printing:\n" + done.describe());
    });
    ASSERT_TRUE(device.wait_jobs(1, 0)) << "no job reached the printer";
    const std::string options = device.job_options().front();
    EXPECT_NE(options.find(std::string("PageSize=") + kRoll + " "), std::string::npos) << options;
    const std::vector<::printtest::RasterPage> pages = ::printtest::raster_pages(device.jobs().front());
    ASSERT_EQ(pages.size(), 1u);
    // 176 x 283 points.
    EXPECT_NEAR(pages.front().image.width(), 733, 1);
    EXPECT_NEAR(pages.front().image.height(), 1179, 1);
    // The Code 128's own data.
    EXPECT_EQ(testsupport::read_symbol(pages.front().image, ZXing::BarcodeFormat::Code128), "12345678");
}
