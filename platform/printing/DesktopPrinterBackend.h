#pragma once
// The printers of a desktop: those of another backend (the CUPS printers in the program) and one
// more, "PDF file", which is always listed and prints into a PDF file the user names. It has the
// paper sizes of Qt's page-size table ("A4" first and named exactly so) in Qt's whole points (A4 is
// 595 x 842), prints at 300 dpi without unprintable margins, and is the default printer when the
// other backend has none.
// The other backend's printer list and default printer are asked once and kept until
// refresh_printers(): each question is a round trip to the print server.
#include <memory>
#include <optional>

#include "platform/printing/PrinterBackend.h"
#include "zmplatform_export.h"

namespace platform {

class ZMPLATFORM_EXPORT DesktopPrinterBackend : public PrinterBackend {
public:
    static constexpr const char* kPdfPrinter = "PDF file";
    static constexpr int kPdfResolution = 300;

    // `devices` (not owned) answers for every printer but "PDF file".
    explicit DesktopPrinterBackend(PrinterBackend* devices) : devices_(devices) {}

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
    std::unique_ptr<RawJobSender> raw_sender(const std::string& printer) override;
    std::optional<PrintableMargins> printable_margins(const std::string& printer, int width, int length) override;
    std::optional<PaperPoints> paper_points(const std::string& printer, int width, int length) override;
    std::optional<PaperInfo> substitute_paper(const std::string& printer, int width, int length) override;
    bool prints_to_file(const std::string& printer) override;
    RawJobResult print_document(const std::string& printer, const DocumentJob& job) override;
    bool merge_devmode(const std::string& printer, DevMode& dm) override;
    void refresh_printers() override;

    // The papers of the "PDF file" printer.
    static const std::vector<PaperInfo>& pdf_papers();

private:
    static bool is_pdf(const std::string& printer) { return printer == kPdfPrinter; }
    PrinterBackend* devices_;
    std::optional<std::vector<std::string>> printers_;
    std::optional<std::string> default_;
};

} // namespace platform
