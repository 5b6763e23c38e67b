// A label file saved with a printer that is not installed here opens at its stored paper and
// label size, on the default printer.
#include <gtest/gtest.h>

#include "platform/printing/FakePrinterBackend.h"
#include "tests/common/ModelServices.h"
#include "tests/common/TestSupport.h"
#include "zelmark/model/CPaperFormat.h"
#include "zelmark/model/CZelmarkDoc.h"

using namespace zelmark;

namespace {

// Saves a small roll label under a given printer name, then loads it into a document whose printer
// is already set to the default, and checks which printer and which paper win. The fake backend
// starts with one printer, "Office", which has A4 and a 100 x 60 mm paper. A test calls save() and
// passes the returned path to open(). The name given to save() decides the case: one the backend
// doesn't know keeps the size in the file, a known one yields to the default printer's own paper.
struct UnknownPrinter : ::testing::Test {
    platform::FakePrinterBackend fake;
    platform::ScopedPrinterBackend guard{&fake};
    testsupport::RecordingMessages messages;
    testsupport::TempDir dir;

    void SetUp() override {
        fake.add("Office", {{platform::DMPAPER_A4, "A4", 2100, 2970}, {300, "100 x 60", 1000, 600}});
        fake.default_name = "Office";
    }

    // A 100 x 60 mm roll label saved on the printer `printer`.
    std::string save(const std::string& printer, int orientation = 1) {
        CZelmarkDoc doc(testsupport::default_document_services(), "roll");
        CPaperFormat& pf = doc.paper_format;
        pf.printer.printer_name = printer;
        // Driver sizes are in tenths of a millimetre, so 1000 x 600 is the same paper as the 100 x
        // 60 written to the format below.
        pf.printer.devmode = platform::DevMode::make_default(printer, platform::DMPAPER_USER, 1000, 600);
        pf.printer.devmode.set_orientation(short(orientation));
        pf.printer.devmode_size = int(pf.printer.devmode.size());
        pf.paper_width = 100;
        pf.paper_height = 60;
        pf.rows = pf.columns = 1;
        pf.margin_left = pf.margin_right = pf.margin_top = pf.margin_bottom = 0;
        pf.label_setting.label_width = 100;
        pf.label_setting.label_height = 60;
        pf.label_setting.orientation = orientation;
        const std::string path = (dir / (printer + ".sav")).string();
        EXPECT_TRUE(doc.OnSaveDocument(path));
        return path;
    }

    std::unique_ptr<CZelmarkDoc> open(const std::string& path) {
        auto doc = std::make_unique<CZelmarkDoc>(testsupport::default_document_services());
        // Must come before the load: it makes "Office" the current printer that the file's printer
        // is weighed against.
        doc->paper_format.printer.SelectDefaultPrinter();
        EXPECT_TRUE(doc->OnOpenDocument(path));
        return doc;
    }
};

} // namespace

TEST_F(UnknownPrinter, OpensAtTheStoredSizeOnTheDefaultPrinter) {
    const auto doc = open(save("Ghost"));
    const CPaperFormat& pf = doc->paper_format;
    EXPECT_DOUBLE_EQ(pf.paper_width, 100);
    EXPECT_DOUBLE_EQ(pf.paper_height, 60);
    EXPECT_DOUBLE_EQ(pf.label_setting.label_width, 100);
    EXPECT_DOUBLE_EQ(pf.label_setting.label_height, 60);
    EXPECT_EQ(pf.printer.printer_name, "Office");
    // The default printer's paper of that size is chosen.
    EXPECT_EQ(pf.printer.devmode.paper_size(), 300);
    EXPECT_EQ(pf.printer.devmode.paper_width(), 1000);
    EXPECT_EQ(pf.printer.devmode.paper_length(), 600);
}

TEST_F(UnknownPrinter, KeepsTheStoredOrientationAndAUserSizeWhenNoPaperMatches) {
    // Drops the 100 x 60 paper, the last one added, so only A4 is left and nothing matches 1000 x
    // 600.
    fake.printers_by_name["Office"].papers.pop_back();
    const auto doc = open(save("Ghost", 2));
    const CPaperFormat& pf = doc->paper_format;
    EXPECT_DOUBLE_EQ(pf.paper_width, 100);
    EXPECT_DOUBLE_EQ(pf.label_setting.label_height, 60);
    EXPECT_EQ(pf.printer.devmode.orientation(), 2);
    EXPECT_EQ(pf.printer.devmode.paper_size(), platform::DMPAPER_USER);
    // Orientation 2 doesn't swap the sides: the width is still 1000.
    EXPECT_EQ(pf.printer.devmode.paper_width(), 1000);
}

TEST_F(UnknownPrinter, AnInstalledPrinterStillGivesWayToTheRememberedOne) {
    fake.add("Labeller", {{300, "100 x 60", 1000, 600}});
    const auto doc = open(save("Labeller"));
    // The remembered printer (the default) stays, with its own paper.
    EXPECT_EQ(doc->paper_format.printer.printer_name, "Office");
    // The file says 100 mm, yet the result is A4's 2100 tenths, although "Office" also has a 100 x
    // 60 paper.
    EXPECT_DOUBLE_EQ(doc->paper_format.paper_width, 210);
}
