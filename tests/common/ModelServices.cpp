/*
 * Supplies process-wide default document services and a shell whose A4 paper format, 210 by 297,
 * is created on first use and then kept.
 */
#include "tests/common/ModelServices.h"

namespace testsupport {

zelmark::CDocumentServices& default_document_services() {
    static zelmark::CDefaultDocumentServices defaults;
    return defaults.services;
}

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
