/*
 * Hands raw DPL bytes to the platform's printer backend, but only for a printer whose profile
 * names that language. RawJobs keeps the answer from its construction and one sender for its later
 * jobs, while send_raw sets both up for a single job.
 */
#include "zelmark/export/dpl/DplPrinter.h"

#include <chrono>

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

// takes_dpl reads the member, since the parameter has been moved from by then; this needs printer_
// declared before takes_dpl_.
RawJobs::RawJobs(std::string printer) : printer_(std::move(printer)), takes_dpl_(takes_dpl(printer_)) {}

RawJobs::~RawJobs() = default;

bool RawJobs::send(const std::string& document_name, std::string_view bytes, std::string* error) {
    if (!takes_dpl_) {
        if (error) *error = refusal(printer_);
        return false;
    }
    if (!sender_) sender_ = platform::printer_backend().raw_sender(printer_);
    platform::RawJobResult r = sender_->send(document_name, bytes);
    // The deadline is set once, so all waits together share the ten minutes.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(10);
    while (r.busy) {
        const auto left = give_up - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) break;
        sender_->wait_for_room(std::chrono::duration_cast<std::chrono::milliseconds>(left));
        r = sender_->send(document_name, bytes);
    }
    // A short write counts as a failure even when the backend reports ok.
    const bool ok = r.ok && r.written == bytes.size();
    if (error) *error = ok ? std::string() : r.error;
    return ok;
}

bool send_raw(const std::string& printer, const std::string& document_name, std::string_view bytes,
              std::string* error) {
    return RawJobs(printer).send(document_name, bytes, error);
}

} // namespace zelmark::dpl
