#include "platform/printing/PrinterBackend.h"

#include <algorithm>
#include <thread>

#include "platform/paths/Paths.h"
#include "platform/profile/Profile.h"
#include "platform/text/Text.h"

namespace platform {

bool PrinterBackend::merge_devmode(const std::string& printer, DevMode& dm) {
    if (dm.size() < DevMode::kPublicSize || !printer_info(printer)) return false;
    std::vector<PaperInfo> list = papers(printer);
    short code = dm.paper_size();
    if (code == DMPAPER_USER) return true;
    const PaperInfo* chosen = nullptr;
    for (const PaperInfo& p : list)
        if (p.code == code) {
            chosen = &p;
            break;
        }
    if (!chosen) {
        DevMode def = devmode(printer);
        for (const PaperInfo& p : list)
            if (p.code == def.paper_size()) {
                chosen = &p;
                break;
            }
        if (!chosen && !list.empty()) chosen = &list.front();
    }
    if (chosen) {
        dm.set_paper_size(chosen->code);
        dm.set_paper_width(static_cast<short>(chosen->width));
        dm.set_paper_length(static_cast<short>(chosen->length));
        dm.set_form_name(chosen->name);
        dm.set_fields(dm.fields() | DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH | DM_FORMNAME);
    }
    return true;
}

LabelPrinterProfile PrinterBackend::label_profile(const std::string& printer) {
    LabelPrinterProfile p;
    if (printer.empty()) return p;
    const std::string ini = paths::program_ini().string();
    const std::string section = "Printer:" + printer;
    p.language = text::trim(profile::GetPrivateProfileString(section, "Language", "", ini));
    if (text::iequals(p.language, "none")) p.language.clear();
    p.dpi = std::max(0, profile::GetPrivateProfileInt(section, "Resolution", 0, ini));
    const std::string list = profile::GetPrivateProfileString(section, "ResidentFonts", "", ini);
    for (std::size_t start = 0; start <= list.size();) {
        std::size_t end = list.find(';', start);
        if (end == std::string::npos) end = list.size();
        const std::string face = text::trim(list.substr(start, end - start));
        if (!face.empty()) p.faces.push_back(face);
        start = end + 1;
    }
    return p;
}

std::optional<PrintableMargins> PrinterBackend::printable_margins(const std::string& printer, int, int) {
    if (!printer_info(printer)) return std::nullopt;
    return PrintableMargins{};
}

std::optional<PaperPoints> PrinterBackend::paper_points(const std::string&, int, int) { return std::nullopt; }

bool PrinterBackend::prints_to_file(const std::string&) { return false; }

RawJobResult PrinterBackend::print_document(const std::string& printer, const DocumentJob&) {
    RawJobResult r;
    r.error = "documents cannot be printed on " + printer;
    return r;
}

std::string PrinterBackend::default_device() {
    std::string name = default_printer();
    if (name.empty()) return {};
    std::optional<PrinterInfo> info = printer_info(name);
    if (!info) return name + ",,";
    return name + "," + info->driver + "," + info->port;
}

namespace {

// print_raw for each job; a busy queue is asked again after 10, 20, 40 ... 500 ms.
class PlainRawJobSender : public RawJobSender {
public:
    PlainRawJobSender(PrinterBackend& backend, std::string printer) : backend_(backend), printer_(std::move(printer)) {}
    RawJobResult send(const std::string& document_name, std::string_view bytes) override {
        RawJobResult r = backend_.print_raw(printer_, document_name, bytes);
        if (!r.busy) pause_ = std::chrono::milliseconds(10);
        return r;
    }
    void wait_for_room(std::chrono::milliseconds limit) override {
        std::this_thread::sleep_for(std::min(pause_, limit));
        pause_ = std::min(pause_ * 2, std::chrono::milliseconds(500));
    }

private:
    PrinterBackend& backend_;
    std::string printer_;
    std::chrono::milliseconds pause_{10};
};

} // namespace

std::unique_ptr<RawJobSender> PrinterBackend::raw_sender(const std::string& printer) {
    return std::make_unique<PlainRawJobSender>(*this, printer);
}

} // namespace platform
