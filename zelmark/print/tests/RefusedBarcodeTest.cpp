// A label whose barcode cannot carry a record's data: the print job ends at that label with the
// symbology's reason and sends nothing, rather than printing the invalid mark (or, before, the
// symbol of the record before it) in the barcode's place.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/printing/DesktopPrinterBackend.h"
#include "tests/common/PrintTestSupport.h"
#include "zelmark/barcode/CBarcodeBase.h"
#include "zelmark/barcode/CBarcode_MaxiCode.h"
#include "zelmark/model/CDataSource_DataBase.h"
#include "zelmark/model/Symbologies.h"

using namespace zelmark;

namespace {

struct RefusedCase {
    const char* what;
    int symbology;
    std::string csv;
    std::string message; // the message: a line of the label and the symbology, then the reason
};

// One label a record of `csv` (a field "Data") to the "PDF file" printer, the barcode bound to
// the field; whether the job printed, and its messages.
bool print_records(printtest::Environment& env, const RefusedCase& c, std::string* pdf) {
    printtest::Label label(env);
    label.layout(210, 297, 5, 2, 100, 55, 5, 10);
    label.add_csv_database(c.csv);
    auto* b = dynamic_cast<CBarcodeBase*>(label.make_barcode(c.symbology, 2600, 2600, "x"));
    if (!b) return false;
    if (auto* maxi = dynamic_cast<CBarcode_MaxiCode*>(b)) maxi->mode = "4";
    b->data_sources.remove_all();
    CDataSourceBase* field = nullptr;
    b->data_sources.insert_source(CDataSourceBase::kDataBase, -1, &field);
    field->set_value("Items_Data");
    CPrinter_setting& printer = label.doc.paper_format.printer;
    printer.printer_name = platform::DesktopPrinterBackend::kPdfPrinter;
    printer.LoadDriverDevMode();
    printer.resolution = 0;
    *pdf = (label.dir / "labels.pdf").string();
    label.host.files.push_back(*pdf);
    EXPECT_EQ(label.job->PreparePrintData(), 0);
    const bool printed = label.job->run_print(false);
    EXPECT_EQ(std::filesystem::exists(*pdf), printed);
    return printed;
}

} // namespace

TEST(RefusedBarcode, TheJobEndsAtTheLabelWithTheReason) {
    const RefusedCase cases[] = {
        // A MaxiCode field a double quote would break, after a record that was taken.
        {"MaxiCode", symbology::kMaxiCode, "Code,Data\nT1,WORLD\nT2,\"say \"\"hi\"\"\"\n",
         "Label 2: the MaxiCode cannot be encoded.\nA MaxiCode field holds a double quote or a line break"},
        // 100,000 characters for a Micro QR Code, which holds 35 digits at most: refused before
        // the encoder spends seconds and gigabytes on them.
        {"Micro QR Code", symbology::kMicroQr, "Code,Data\nT1," + std::string(100000, 'A') + "\n",
         "Label 1: the Micro QR Code cannot be encoded.\nThe data is too long for the symbol"},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.what);
        printtest::Environment env;
        std::string pdf;
        EXPECT_FALSE(print_records(env, c, &pdf));
        EXPECT_EQ(env.texts(), std::vector<std::string>{c.message});
    }
    // The records it can carry print.
    printtest::Environment env;
    std::string pdf;
    EXPECT_TRUE(print_records(env, {"taken", symbology::kMaxiCode, "Code,Data\nT1,WORLD\nT2,HELLO\n", ""}, &pdf));
    EXPECT_TRUE(env.texts().empty());
}
