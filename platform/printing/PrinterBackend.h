#pragma once
// What the program asks of the print system: the printer list, the default printer, a printer's
// papers, extents, printable margins, resolution, state, port and resident fonts, its DEVMODE, raw
// jobs and document jobs. The program uses the desktop backend (DesktopPrinterBackend.h: the CUPS
// printers and the "PDF file" printer); tests install the fake (FakePrinterBackend.h).
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/printing/DevMode.h"
#include "zmplatform_export.h"

namespace platform {

// One paper of a printer, as the paper lists give it.
struct PaperInfo {
    short code = 0;   // paper code (DMPAPER_*; printer-specific papers above 256)
    std::string name; // at most 63 bytes
    int width = 0;    // tenths of a millimetre
    int length = 0;   // tenths of a millimetre
    bool operator==(const PaperInfo&) const = default;
};

// Status bits of a printer, with the values the program shows.
enum PrinterStatusBits : std::uint32_t {
    PRINTER_STATUS_PAUSED = 0x1,
    PRINTER_STATUS_ERROR = 0x2,
    PRINTER_STATUS_PENDING_DELETION = 0x4,
    PRINTER_STATUS_PAPER_JAM = 0x8,
    PRINTER_STATUS_PAPER_OUT = 0x10,
    PRINTER_STATUS_MANUAL_FEED = 0x20,
    PRINTER_STATUS_PAPER_PROBLEM = 0x40,
    PRINTER_STATUS_OFFLINE = 0x80,
    PRINTER_STATUS_IO_ACTIVE = 0x100,
    PRINTER_STATUS_BUSY = 0x200,
    PRINTER_STATUS_PRINTING = 0x400,
    PRINTER_STATUS_OUTPUT_BIN_FULL = 0x800,
    PRINTER_STATUS_NOT_AVAILABLE = 0x1000,
    PRINTER_STATUS_WAITING = 0x2000,
    PRINTER_STATUS_PROCESSING = 0x4000,
    PRINTER_STATUS_INITIALIZING = 0x8000,
    PRINTER_STATUS_WARMING_UP = 0x10000,
    PRINTER_STATUS_TONER_LOW = 0x20000,
    PRINTER_STATUS_NO_TONER = 0x40000,
    PRINTER_STATUS_PAGE_PUNT = 0x80000,
    PRINTER_STATUS_USER_INTERVENTION = 0x100000,
    PRINTER_STATUS_OUT_OF_MEMORY = 0x200000,
    PRINTER_STATUS_DOOR_OPEN = 0x400000,
    PRINTER_STATUS_SERVER_UNKNOWN = 0x800000,
    PRINTER_STATUS_POWER_SAVE = 0x1000000,
};

// A printer's description (what PRINTER_INFO_2 carries for the program).
struct PrinterInfo {
    std::string name;
    std::string port;   // the device the queue prints to, without any user or password
    std::string driver; // make and model
    std::string comment;
    std::string location;
    std::uint32_t status = 0; // PrinterStatusBits
    int jobs = 0;             // jobs waiting in the queue
};

// Resident font faces of a label printer and the code page its commands use (0 = not known).
struct ResidentFonts {
    std::vector<std::string> faces;
    int code_page = 0;
    bool operator==(const ResidentFonts&) const = default;
};

// A label printer's profile in the program's ini, section [Printer:<name>]: Language (the command
// language it takes, "DPL" or none), Resolution (dots per inch) and ResidentFonts (faces separated
// by ";"). A raw queue reports none of this, so the profile stands in for it.
struct LabelPrinterProfile {
    std::string language; // "DPL", or empty for a printer that takes no printer commands
    int dpi = 0;          // 0: not set
    std::vector<std::string> faces;
    bool operator==(const LabelPrinterProfile&) const = default;
};

// A paper's size in points, upright.
struct PaperPoints {
    double width = 0, length = 0;
    bool operator==(const PaperPoints&) const = default;
};

// The unprintable margins of a paper, in tenths of a millimetre, with the paper upright.
struct PrintableMargins {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const PrintableMargins&) const = default;
};

// One document printed as one job: a PDF file the program wrote.
struct DocumentJob {
    std::string document_name;
    std::string pdf_path;
    // The paper, in tenths of a millimetre, upright; 0 when the document's own page size holds.
    int paper_width = 0, paper_length = 0;
    // The document's page in points, upright (a paper the printer makes to measure is named so);
    // 0 when not known.
    PaperPoints page;
    // A printer that prints into a file (prints_to_file) writes this file, which the user named.
    std::string output_file;
};

// The file a printer that prints into a file writes for the path the user named.
struct OutputFile {
    std::string path;    // the path with its symbolic links followed (the link is kept, its file written)
    bool exists = false; // a regular file is there now, whose permission bits the new one keeps
    unsigned mode = 0;   // those bits
    std::string error;   // why nothing can be written there; empty when it can
};
// Follows the symbolic links of `path` (one that leads nowhere names the file to create) and says
// why no file can be written there: something that is not a regular file (a folder, a FIFO, a
// device, a socket) is refused, never opened, and so is a path whose folder is not there.
ZMPLATFORM_EXPORT OutputFile output_file(const std::string& path);

// The outcome of one raw job.
struct RawJobResult {
    bool ok = false;         // every byte was taken by the spooler
    std::size_t written = 0; // bytes the spooler took
    std::string error;       // why not, for the log; empty on success
    bool busy = false;       // the queue holds as many jobs as it may: the job can be sent again later
};

// Raw jobs to one printer, one after another: a sender of many jobs keeps the connection and what
// it knows of the printer (asked again once a second) between them.
class ZMPLATFORM_EXPORT RawJobSender {
public:
    virtual ~RawJobSender() = default;
    // As PrinterBackend::print_raw.
    virtual RawJobResult send(const std::string& document_name, std::string_view bytes) = 0;
    // After a busy result: waits until the queue may take a job again, at most `limit`.
    virtual void wait_for_room(std::chrono::milliseconds limit) = 0;
};

class ZMPLATFORM_EXPORT PrinterBackend {
public:
    virtual ~PrinterBackend() = default;

    // Names of all printers, in the print system's order.
    virtual std::vector<std::string> printers() = 0;
    // The default printer; empty when none is set.
    virtual std::string default_printer() = 0;
    // The printer's description; none when the printer is not known.
    virtual std::optional<PrinterInfo> printer_info(const std::string& printer) = 0;
    // The printer's papers in its own order; empty when the printer is not known.
    virtual std::vector<PaperInfo> papers(const std::string& printer) = 0;
    // The smallest (maximum false) or largest paper extent in tenths of a millimetre, as
    // (width, length); none when the printer does not report it.
    virtual std::optional<std::pair<int, int>> paper_extent(const std::string& printer, bool maximum) = 0;
    // Resolution in dots per inch (horizontal, vertical); (0, 0) when the printer is not known.
    virtual std::pair<int, int> resolution(const std::string& printer) = 0;
    // The printer's current document settings; an empty block when the printer is not known.
    virtual DevMode devmode(const std::string& printer) = 0;
    virtual ResidentFonts resident_fonts(const std::string& printer) = 0;
    // Sends `bytes` as one raw job named `document_name` to `printer`. No bytes: nothing is
    // sent, and the result says whether the printer would have taken the job.
    virtual RawJobResult print_raw(const std::string& printer, const std::string& document_name,
                                   std::string_view bytes) = 0;
    // A sender of raw jobs to `printer`; by default each job is a print_raw and a busy queue is
    // waited for with growing pauses.
    virtual std::unique_ptr<RawJobSender> raw_sender(const std::string& printer);

    // The printer's label-printer profile from the program's ini.
    virtual LabelPrinterProfile label_profile(const std::string& printer);
    // The margins a printer cannot print in on a paper of `width` x `length` tenths of a
    // millimetre (upright); none when the printer is not known.
    virtual std::optional<PrintableMargins> printable_margins(const std::string& printer, int width, int length);
    // The size in points the printer gives its own paper of `width` x `length` tenths of a
    // millimetre (upright), as the page is laid on it: a page of exactly this size prints where it
    // is drawn, where one a fraction of a point off is moved to the paper's middle. A queue whose
    // own filters lay the page has its PPD's size; one that sends the document on (a driverless
    // printer's) whole points, a standard paper's as PPDs and Qt give it (A6 297 x 420). None when
    // the printer gives no size of its own for such a paper (the base: none).
    virtual std::optional<PaperPoints> paper_points(const std::string& printer, int width, int length);
    // The paper a printer prints a job of `width` x `length` tenths of a millimetre (upright) on
    // when it has no paper of that size and makes none to measure: a queue's default paper. None
    // when it takes the size or cannot tell (the base: none).
    virtual std::optional<PaperInfo> substitute_paper(const std::string& printer, int width, int length);
    // True for a printer that prints into a file the user names instead of to a device.
    virtual bool prints_to_file(const std::string& printer);
    // Prints a PDF file as one job named after the document. The result is ok only when the
    // whole document was taken; a stopped queue, a printer that refuses jobs and an unknown
    // printer are failures with their reason.
    virtual RawJobResult print_document(const std::string& printer, const DocumentJob& job);

    // Forgets what the backend keeps of the printer list and the default printer, so that the
    // next question asks the print system again (when the user opens a choice of printers).
    virtual void refresh_printers() {}

    // The default printer as the [windows] "device" profile value has it: name, driver and port
    // separated by commas; empty when there is no default printer.
    std::string default_device();

    // Makes `dm` valid for the printer, the way a driver merges an input DEVMODE: a known paper
    // code takes that paper's width and length; an unknown one (other than DMPAPER_USER) falls
    // back to the printer's default paper. Returns false when the printer is not known.
    virtual bool merge_devmode(const std::string& printer, DevMode& dm);
};

// The backend of this process: the desktop backend (the CUPS printers and "PDF file") unless
// another one is installed.
ZMPLATFORM_EXPORT PrinterBackend& printer_backend();
// Installs a backend (not owned) and returns the previous one; nullptr restores the desktop one.
ZMPLATFORM_EXPORT PrinterBackend* set_printer_backend(PrinterBackend* backend);

// Installs a backend for the lifetime of the guard.
class ScopedPrinterBackend {
public:
    explicit ScopedPrinterBackend(PrinterBackend* backend) : prev_(set_printer_backend(backend)) {}
    ~ScopedPrinterBackend() { set_printer_backend(prev_); }
    ScopedPrinterBackend(const ScopedPrinterBackend&) = delete;
    ScopedPrinterBackend& operator=(const ScopedPrinterBackend&) = delete;

private:
    PrinterBackend* prev_;
};

} // namespace platform
