#pragma once
// The CUPS printers of the program's backend: the CUPS server named by the usual CUPS settings
// (CUPS_SERVER, client.conf). Papers, extents and the default paper come from Qt's printer
// support; printer state, port, resolution, printable margins, the papers' own sizes in points,
// fonts, raw jobs and document jobs from the CUPS C API. Resident fonts come from the printer's
// PPD, else from the program's ini file, which also gives the code page of a label printer's
// commands.
#include "platform/printing/PrinterBackend.h"
#include "zmplatform_export.h"

namespace platform {

class ZMPLATFORM_EXPORT CupsPrinterBackend : public PrinterBackend {
public:
    std::vector<std::string> printers() override;
    std::string default_printer() override;
    std::optional<PrinterInfo> printer_info(const std::string& printer) override;
    std::vector<PaperInfo> papers(const std::string& printer) override;
    std::optional<std::pair<int, int>> paper_extent(const std::string& printer, bool maximum) override;
    std::pair<int, int> resolution(const std::string& printer) override;
    // Its paper is the queue's default: Qt's, else the PPD's (ppd_default_paper).
    DevMode devmode(const std::string& printer) override;
    ResidentFonts resident_fonts(const std::string& printer) override;
    RawJobResult print_raw(const std::string& printer, const std::string& document_name,
                           std::string_view bytes) override;
    // Keeps one connection to the server for its jobs and asks the printer's state once a second;
    // a busy queue is waited for by watching its job count.
    std::unique_ptr<RawJobSender> raw_sender(const std::string& printer) override;
    std::optional<PrintableMargins> printable_margins(const std::string& printer, int width, int length) override;
    // The queue's own size of its paper of the size: the PPD's where the queue's filters lay the
    // page on it, else the PPD's or its media list's (in hundredths of a millimetre) in whole
    // points, a standard paper's as Qt gives it; none for a size it would make to measure.
    std::optional<PaperPoints> paper_points(const std::string& printer, int width, int length) override;
    // A queue whose PPD has no paper of the size and makes none to measure: its default paper.
    std::optional<PaperInfo> substitute_paper(const std::string& printer, int width, int length) override;
    // The job names its paper by the PPD's "PageSize" for a queue with a PPD: its paper of the
    // size (a size of its own as well), or a size made to measure in the page's points
    // ("Custom.425x283") where the PPD takes such sizes; else by IPP "media".
    RawJobResult print_document(const std::string& printer, const DocumentJob& job) override;

    // Status bits for a CUPS printer state (3 idle, 4 processing, 5 stopped) and its
    // printer-state-reasons keywords.
    static std::uint32_t map_status(int state, const std::vector<std::string>& reasons, bool accepting_jobs = true);
    // A device URI without user name and password.
    static std::string port_from_device_uri(const std::string& uri);
    // Resident fonts configured in the program's ini file, section "Printer:<name>": key
    // "ResidentFonts" (faces separated by ";") and key "CodePage" (a number); absent = none.
    static ResidentFonts ini_fonts(const std::string& printer);
    // Whether the print system could know of any printer: a server named by the CUPS settings
    // (CUPS_SERVER, client.conf), the local scheduler's socket or port (IPP_PORT, else 631), or
    // the DNS-SD daemon through which CUPS finds network printers. Without any of them the
    // printer list and default printer are empty without loading libcups.
    static bool print_system_present();
    // A paper of a PPD: its keyword (the PageSize option's choice) and its size in points.
    struct PpdPaper {
        std::string name;
        PaperPoints size;
        bool operator==(const PpdPaper&) const = default;
    };
    // The papers of the "*PaperDimension" lines of a PPD text, their sizes as they stand.
    static std::vector<PpdPaper> ppd_paper_dimensions(const std::string& ppd_text);
    // The paper a PPD text names its default ("*DefaultPageSize"): the paper of that name, else of
    // that name with ".Borderless" after it (a driverless queue lists a paper with no margins so
    // only, its default by the plain name); none when it lists neither.
    static std::optional<PpdPaper> ppd_default_paper(const std::string& ppd_text);
    // Whether a queue of a PPD text sends a PDF document on as it is, without a filter of its own
    // ("*cupsFilter2: "application/pdf application/pdf 0 -"", as a driverless printer's queue).
    static bool ppd_passes_pdf_on(const std::string& ppd_text);
    // Whether a PPD text takes papers of any size in a range ("*CustomPageSize True").
    static bool ppd_takes_custom_sizes(const std::string& ppd_text);
    // The resident font faces listed by "*Font" lines of a PPD text.
    static std::vector<std::string> ppd_fonts(const std::string& ppd_text);
};

} // namespace platform
