#include "tests/common/ModelServices.h"

namespace testsupport {

zelmark::CPaperFormat& TestShell::default_paper_format() {
    if (!format) {
        format = std::make_unique<zelmark::CPaperFormat>();
        format->paper_width = 210.0;
        format->paper_height = 297.0;
        format->paper_name = "A4";
    }
    return *format;
}

} // namespace testsupport
