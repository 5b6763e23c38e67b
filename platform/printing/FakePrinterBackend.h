#pragma once
// A printer backend held in memory, for tests: printers are set up in `printers_by_name`, raw
// jobs are recorded in `jobs`, document jobs with their bytes in `documents`.
#include <cstdint>
#include <map>

#include "platform/printing/PrinterBackend.h"
#include "zmplatform_export.h"

namespace platform {

class ZMPLATFORM_EXPORT FakePrinterBackend : public PrinterBackend {
public:
    struct Printer {
        PrinterInfo info; // info.name is set from the map key
        std::vector<PaperInfo> papers;
        std::optional<std::pair<int, int>> min_extent, max_extent;
        int dpi_x = 203, dpi_y = 203;
        DevMode devmode; // empty: a default block is made from the papers
        ResidentFonts fonts;
        std::string language;                // the label-printer profile's command language ("DPL" or empty)
        PrintableMargins margins;            // the same for every paper
        bool accept_jobs = true;             // false: raw and document jobs fail
        std::size_t take_at_most = SIZE_MAX; // bytes a raw job can take
        int busy_jobs = 0;                   // raw jobs refused as busy before one is taken
    };
    struct Job {
        std::string printer, document_name, bytes;
    };

    std::vector<std::string> order; // printer names in listing order
    std::map<std::string, Printer> printers_by_name;
    std::string default_name;
    std::vector<Job> jobs;
    struct Document {
        std::string printer;
        DocumentJob job;
        std::string bytes; // the document's file as it was when printed
    };
    std::vector<Document> documents;

    // Adds a printer (appended to the order) and returns it for further setup.
    Printer& add(const std::string& name, std::vector<PaperInfo> papers = {});

    std::vector<std::string> printers() override;
    std::string default_printer() override;
    std::optional<PrinterInfo> printer_info(const std::string& printer) override;
    std::vector<PaperInfo> papers(const std::string& printer) override;
    std::optional<std::pair<int, int>> paper_extent(const std::string& printer, bool maximum) override;
    std::pair<int, int> resolution(const std::string& printer) override;
    DevMode devmode(const std::string& printer) override;
    ResidentFonts resident_fonts(const std::string& printer) override;
    RawJobResult print_raw(const std::string& printer, const std::string& document_name,
                           std::string_view bytes) override;
    // The printer's language, resolution and resident faces as its profile.
    LabelPrinterProfile label_profile(const std::string& printer) override;
    std::optional<PrintableMargins> printable_margins(const std::string& printer, int width, int length) override;
    RawJobResult print_document(const std::string& printer, const DocumentJob& job) override;

private:
    Printer* find(const std::string& name);
};

} // namespace platform
