#include "zelmark/export/dpl/DplPrinter.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/printing/PrinterBackend.h"
#include "platform/text/Text.h"

namespace zelmark::dpl {

bool takes_dpl(const std::string& printer) {
    return !printer.empty() &&
           platform::text::iequals(platform::printer_backend().label_profile(printer).language, "DPL");
}

std::string refusal(const std::string& printer) {
    if (takes_dpl(printer)) return {};
    return "the printer \"" + printer +
           "\" takes no DPL printer commands (its label-printer profile has no Language=DPL)";
}

bool send_raw(const std::string& printer, const std::string& document_name, std::string_view bytes,
              std::string* error) {
    if (!takes_dpl(printer)) {
        if (error) *error = refusal(printer);
        return false;
    }
    platform::PrinterBackend& backend = platform::printer_backend();
    platform::RawJobResult r = backend.print_raw(printer, document_name, bytes);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(10);
    for (int pause = 10; r.busy && std::chrono::steady_clock::now() < give_up; pause = std::min(pause * 2, 500)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(pause));
        r = backend.print_raw(printer, document_name, bytes);
    }
    const bool ok = r.ok && r.written == bytes.size();
    if (error) *error = ok ? std::string() : r.error;
    return ok;
}

} // namespace zelmark::dpl
