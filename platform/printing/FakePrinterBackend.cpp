#include "platform/printing/FakePrinterBackend.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace platform {

FakePrinterBackend::Printer& FakePrinterBackend::add(const std::string& name, std::vector<PaperInfo> papers) {
    if (std::find(order.begin(), order.end(), name) == order.end()) order.push_back(name);
    Printer& p = printers_by_name[name];
    p.info.name = name;
    p.papers = std::move(papers);
    return p;
}

FakePrinterBackend::Printer* FakePrinterBackend::find(const std::string& name) {
    auto it = printers_by_name.find(name);
    return it == printers_by_name.end() ? nullptr : &it->second;
}

std::vector<std::string> FakePrinterBackend::printers() {
    std::vector<std::string> out;
    for (const std::string& n : order)
        if (printers_by_name.count(n)) out.push_back(n);
    return out;
}

std::string FakePrinterBackend::default_printer() { return default_name; }

std::optional<PrinterInfo> FakePrinterBackend::printer_info(const std::string& printer) {
    Printer* p = find(printer);
    if (!p) return std::nullopt;
    PrinterInfo info = p->info;
    info.name = printer;
    return info;
}

std::vector<PaperInfo> FakePrinterBackend::papers(const std::string& printer) {
    Printer* p = find(printer);
    return p ? p->papers : std::vector<PaperInfo>{};
}

std::optional<std::pair<int, int>> FakePrinterBackend::paper_extent(const std::string& printer, bool maximum) {
    Printer* p = find(printer);
    if (!p) return std::nullopt;
    return maximum ? p->max_extent : p->min_extent;
}

std::pair<int, int> FakePrinterBackend::resolution(const std::string& printer) {
    Printer* p = find(printer);
    return p ? std::make_pair(p->dpi_x, p->dpi_y) : std::make_pair(0, 0);
}

DevMode FakePrinterBackend::devmode(const std::string& printer) {
    Printer* p = find(printer);
    if (!p) return {};
    if (!p->devmode.empty()) return p->devmode;
    if (p->papers.empty()) return DevMode::make_default(printer, 0, 0, 0, static_cast<short>(p->dpi_y));
    const PaperInfo& first = p->papers.front();
    return DevMode::make_default(printer, first.code, static_cast<short>(first.width), static_cast<short>(first.length),
                                 static_cast<short>(p->dpi_y), first.name);
}

ResidentFonts FakePrinterBackend::resident_fonts(const std::string& printer) {
    Printer* p = find(printer);
    return p ? p->fonts : ResidentFonts{};
}

RawJobResult FakePrinterBackend::print_raw(const std::string& printer, const std::string& document_name,
                                           std::string_view bytes) {
    RawJobResult r;
    Printer* p = find(printer);
    if (!p) {
        r.error = "unknown printer";
        return r;
    }
    if (!p->accept_jobs) {
        r.error = "printer does not accept jobs";
        return r;
    }
    if (p->busy_jobs > 0) {
        --p->busy_jobs;
        r.error = "too many jobs";
        r.busy = true;
        return r;
    }
    std::size_t n = std::min(bytes.size(), p->take_at_most);
    jobs.push_back({printer, document_name, std::string(bytes.substr(0, n))});
    r.written = n;
    r.ok = n == bytes.size();
    if (!r.ok) r.error = "not every byte was taken";
    return r;
}

LabelPrinterProfile FakePrinterBackend::label_profile(const std::string& printer) {
    Printer* p = find(printer);
    if (!p) return {};
    return {p->language, p->dpi_y, p->fonts.faces};
}

std::optional<PrintableMargins> FakePrinterBackend::printable_margins(const std::string& printer, int, int) {
    Printer* p = find(printer);
    if (!p) return std::nullopt;
    return p->margins;
}

RawJobResult FakePrinterBackend::print_document(const std::string& printer, const DocumentJob& job) {
    RawJobResult r;
    Printer* p = find(printer);
    if (!p) {
        r.error = "unknown printer";
        return r;
    }
    if (!p->accept_jobs) {
        r.error = "printer does not accept jobs";
        return r;
    }
    if (p->busy_jobs > 0) {
        --p->busy_jobs;
        r.error = "too many jobs";
        r.busy = true;
        return r;
    }
    std::ifstream in(job.pdf_path, std::ios::binary);
    if (!in) {
        r.error = "cannot read the document";
        return r;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    r.written = bytes.size();
    r.ok = true;
    documents.push_back({printer, job, std::move(bytes)});
    return r;
}

} // namespace platform
