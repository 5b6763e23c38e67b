/*
 * Builds the printers a test asked for on the fake backend and makes sure the barcode classes are
 * registered. The office set stops after one printer; the desktop set goes on to the ODBC registry
 * and a second printer.
 */
#include "tests/common/LabelEnvironment.h"

#include "tests/common/OdbcRegistry.h"
#include "zelmark/barcode/CBarcodeList.h"

namespace testsupport {

namespace {
// The static local runs the registration once per process, however many environments the tests
// create.
bool barcodes_registered() {
    static const int n = zelmark::CBarcodeList::register_classes();
    return n > 0;
}
} // namespace

// The guard needs the address of a finished backend, which holds because printer_guard_ is
// declared after both of them.
LabelEnvironment::LabelEnvironment(Printers set)
    : printer_guard_(set == Printers::desktop ? static_cast<platform::PrinterBackend*>(&desktop) : &printers) {
    barcodes_registered();
    if (set == Printers::office) {
        auto& p = printers.add("Office", {{9, "A4", 2100, 2970}});
        p.dpi_x = p.dpi_y = 300;
        printers.default_name = "Office";
        return;
    }
    use_test_odbc();
    auto& office = printers.add("Office", {{9, "A4", 2100, 2970}, {1, "Letter", 2159, 2794}});
    office.dpi_x = office.dpi_y = 300;
    office.info.port = "socket://127.0.0.1:9100";
    office.info.driver = "Office Driver";
    auto& label = printers.add("Label", {{300, "4 x 6 in", 1016, 1524}});
    label.dpi_x = label.dpi_y = 203;
    label.min_extent = std::make_pair(254, 254);
    label.max_extent = std::make_pair(2159, 3556);
    printers.default_name = "Office";
}

LabelEnvironment::~LabelEnvironment() = default;

std::vector<std::string> LabelEnvironment::texts() const {
    std::vector<std::string> out;
    for (const auto& m : messages.messages) out.push_back(m.text);
    return out;
}

} // namespace testsupport
