// PPD files of print queues: the input is the PPD's text; its resident fonts, its papers' sizes in
// points, its default paper, whether it takes sizes made to measure and whether its queue sends a
// PDF on as it is are read as the CUPS backend reads them.
// Every paper read has a name and positive finite sizes; the default is one of the papers.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/printing/CupsPrinterBackend.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setup();
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const std::string& face : platform::CupsPrinterBackend::ppd_fonts(text))
        if (face.empty()) __builtin_trap();
    const auto papers = platform::CupsPrinterBackend::ppd_paper_dimensions(text);
    for (const auto& [name, p] : papers)
        if (name.empty() || !(std::isfinite(p.width) && std::isfinite(p.length) && p.width > 0 && p.length > 0))
            __builtin_trap();
    if (const auto paper = platform::CupsPrinterBackend::ppd_default_paper(text))
        if (std::find(papers.begin(), papers.end(), *paper) == papers.end()) __builtin_trap();
    (void)platform::CupsPrinterBackend::ppd_takes_custom_sizes(text);
    (void)platform::CupsPrinterBackend::ppd_passes_pdf_on(text);
    return 0;
}
