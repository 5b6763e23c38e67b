#pragma once
// The test run's private CUPS server on 127.0.0.1 (tests/common/TestServers.h), and a printer that
// keeps the jobs it receives. The server's own ServerBin has the "zmcapture" backend, so its queues
// need nothing beyond Debian's cups-daemon and cups-client.
#include <filesystem>
#include <string>
#include <vector>

#include <QImage>

#include "tests/common/TestSupport.h"

namespace printtest {

// The device of a test queue: the capture backend keeps each job as a file in a folder of its own.
class CapturePrinter {
public:
    CapturePrinter();
    std::string uri() const { return "zmcapture:" + dir_.str(); }
    // Waits until `n` jobs have arrived whole; false on timeout.
    bool wait_jobs(std::size_t n, int seconds);
    // The bytes of each job, in the order the server took them.
    std::vector<std::string> jobs() const;
    // The options each job reached the printer with ("PageSize=A4 print-scaling=none ..."), in the
    // same order.
    std::vector<std::string> job_options() const;

private:
    std::vector<std::filesystem::path> job_files() const;
    testsupport::TempDir dir_;
};

// Points the CUPS client of this process at the server for the object's lifetime; the server has
// no queues when the object is made and when it ends.
class CupsServer {
public:
    CupsServer();
    ~CupsServer();
    CupsServer(const CupsServer&) = delete;
    CupsServer& operator=(const CupsServer&) = delete;
    // Not empty when CUPS is not installed here: the tests that need it cannot run.
    const std::string& unavailable() const { return unavailable_; }
    // Not empty when there is no server although CUPS is installed.
    const std::string& error() const { return error_; }
    const std::string& address() const { return address_; }
    // Runs a CUPS admin command (lpadmin, cupsdisable...) against this server; true on success.
    bool admin(const std::string& command);
    // Adds a queue with the test PPD on `device_uri`, enabled and accepting jobs.
    bool add_queue(const std::string& name, const std::string& device_uri);
    // Adds a queue with the given PPD text on `device_uri`, enabled and accepting jobs.
    bool add_queue_with_ppd(const std::string& name, const std::string& device_uri, const std::string& ppd);
    // Adds a queue that prints to queue `printer` of this server as CUPS sets up a driverless (IPP
    // Everywhere) printer: `lpadmin -m everywhere` makes its PPD from the printer's attributes, its
    // papers the printer's media in hundredths of a millimetre. True once the queue has its PPD.
    bool add_driverless_queue(const std::string& name, const std::string& printer);
    // The PPD of a queue as the server keeps it; empty when it has none.
    std::string ppd(const std::string& name) const;
    // How many jobs the server has taken for a queue, printed or not (a queue's jobs go with it):
    // a job that was not sent is not there, however long one waits for it.
    std::size_t jobs_taken(const std::string& name) const;
    const testsupport::TempDir& dir() const { return dir_; }

private:
    bool remove_queues();
    testsupport::TempDir dir_;
    std::string address_, server_root_;
    bool attached_ = false;
    std::string error_, unavailable_;
    std::string old_server_, old_root_;
};

// Leak checks of this thread off for the object's life. libcups 2.4 never frees the presets of a
// PPD's cache, which Qt's printer support makes each time it opens a driverless queue's PPD (its
// "APPrinterPreset" lines): what asks Qt of such a queue is not checked for leaks, as it is elsewhere.
class LibcupsPresetsLeak {
public:
    LibcupsPresetsLeak();
    ~LibcupsPresetsLeak();
    LibcupsPresetsLeak(const LibcupsPresetsLeak&) = delete;
    LibcupsPresetsLeak& operator=(const LibcupsPresetsLeak&) = delete;
};

// The PPD of the test queues: raw pass-through, A4, Letter, a 4 x 6 in label, custom sizes,
// 203 dpi, two resident fonts.
std::string test_ppd();
// The PPD of a queue that takes PDF documents as they are, as a driverless printer does: the
// papers of the test PPD, 300 dpi, and unprintable margins of 1/4 in at the sides and 1/2 in at
// top and bottom.
std::string pdf_ppd();

// The PPD of a desktop printer that takes CUPS raster, 300 dpi black and white, so that a PDF job
// goes through the filters of cups-filters (pdftopdf, then a PDF-to-raster filter): A4 only, with
// unprintable margins of 1/4 in at the sides and 1/2 in at top and bottom.
std::string raster_ppd();
// The PPD of a desktop printer: A4 and A6 in whole points as most PPDs give them (595 x 842 and
// 297 x 420), or, `fractional`, to the hundredth of a point as a driverless printer's PPD does
// (595.28 x 841.89 and 297.64 x 419.53), and a roll of labels 150 mm wide and 100 mm long
// ("Roll150x100", 425 x 283); `default_paper` the queue's default; unprintable margins of 1/4 in at
// the sides and 1/2 in at top and bottom, 300 dpi black and white. A PDF job's pages go through pdftopdf and then
// `raster_filter` of cups-filters ("pdftoraster", "gstoraster" or "mupdftoraster").
std::string office_ppd(const std::string& raster_filter, bool fractional = false,
                       const std::string& default_paper = "A4");
// The PPD of a label printer that takes sheets as well, 300 dpi black and white through pdftopdf and
// `raster_filter`: rolls of 62 x 100 mm (its default), 62 x 29 mm and 57 x 80 mm and 4 x 6 in, in
// whole points with no unprintable margins ("Roll62x100", 176 x 283), and A4, A5, A6 and Letter in
// whole points with the office margins.
std::string label_ppd(const std::string& raster_filter);
// Empty when the filters of a raster queue are installed; else what is missing.
std::string raster_filters_missing();

// One page of a CUPS raster job: its pixels in grey (black 0, white 255) and where on the paper
// its first pixel lies, in millimetres from the paper's top left corner.
struct RasterPage {
    QImage image;
    int dpi = 0;
    double left_mm = 0, top_mm = 0;
};
// The pages of a CUPS raster stream; empty when it is none.
std::vector<RasterPage> raster_pages(const std::string& bytes);

} // namespace printtest
