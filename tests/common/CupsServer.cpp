/*
 * Gives print tests queues on a private CUPS server and reads back what those queues deliver.
 * CupsServer takes the server's address from the shared facts, points the CUPS client at it and
 * makes queues by running lpadmin with a PPD text built here. A job sent to a CapturePrinter's
 * queue ends as a file in its folder, which the printer polls and reads; raster_pages turns raster
 * bytes into grey images. The environment variables belong to the whole process and the
 * constructor removes the server's queues, so only one CupsServer may live at a time.
 */
#include "tests/common/CupsServer.h"

#include <cups/cups.h>
#include <cups/raster.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "tests/common/TestServers.h"

#ifdef __SANITIZE_ADDRESS__
// LeakSanitizer's interface (gcc ships the functions without their header).
extern "C" {
void __lsan_disable();
void __lsan_enable();
}
#endif

namespace printtest {

namespace fs = std::filesystem;

CapturePrinter::CapturePrinter() = default;

std::vector<fs::path> CapturePrinter::job_files() const {
    // "job-<id>" appears whole (the backend renames it into place); sorted by job id.
    std::vector<std::pair<long, fs::path>> found;
    // With an error code, a folder that cannot be opened gives an end iterator and so no jobs,
    // where the plain constructor would throw.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir_.path(), ec)) {
        std::string name = e.path().filename().string();
        // The id is kept as a number so that job-9 sorts before job-10; sorting by name would put
        // them the other way round. The options files in the same folder do not match the prefix.
        if (name.rfind("job-", 0) == 0) found.emplace_back(std::atol(name.c_str() + 4), e.path());
    }
    std::sort(found.begin(), found.end());
    std::vector<fs::path> files;
    for (auto& f : found) files.push_back(f.second);
    return files;
}

bool CapturePrinter::wait_jobs(std::size_t n, int seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    // More than n jobs also count as success. The files are counted before the clock is read, so
    // even a wait of 0 seconds looks once.
    while (job_files().size() < n) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::vector<std::string> CapturePrinter::jobs() const {
    std::vector<std::string> out;
    for (const fs::path& f : job_files()) out.push_back(testsupport::read_file(f));
    return out;
}

std::vector<std::string> CapturePrinter::job_options() const {
    std::vector<std::string> out;
    // Dropping the four characters of "job-" leaves the id, so job-12 is paired with options-12
    // beside it.
    for (const fs::path& f : job_files())
        out.push_back(testsupport::read_file(f.parent_path() / ("options-" + f.filename().string().substr(4))));
    return out;
}

// pdf_ppd edits this text by exact substrings. A change to the filter line, the resolution names
// or the imageable areas here needs the same change there, because a replacement that finds
// nothing passes without notice.
std::string test_ppd() {
    return R"PPD(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "ZMLABEL.PPD"
*Manufacturer: "Zelmark"
*Product: "(Test Label Printer)"
*ModelName: "Zelmark Test Label"
*ShortNickName: "Zelmark Test Label"
*NickName: "Zelmark Test Label"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsVersion: 2.4
*cupsFilter: "application/vnd.cups-raw 0 -"
*OpenUI *Resolution/Resolution: PickOne
*OrderDependency: 10 AnySetup *Resolution
*DefaultResolution: 203dpi
*Resolution 203dpi/203 dpi: ""
*CloseUI: *Resolution
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: ""
*PageSize Letter/US Letter: ""
*PageSize w288h432/4 x 6 in: ""
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: ""
*PageRegion Letter/US Letter: ""
*PageRegion w288h432/4 x 6 in: ""
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "0 0 595 842"
*ImageableArea Letter/US Letter: "0 0 612 792"
*ImageableArea w288h432/4 x 6 in: "0 0 288 432"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
*PaperDimension Letter/US Letter: "612 792"
*PaperDimension w288h432/4 x 6 in: "288 432"
*HWMargins: 0 0 0 0
*CustomPageSize True: ""
*MaxMediaWidth: "612"
*MaxMediaHeight: "1008"
*ParamCustomPageSize Width: 1 points 72 612
*ParamCustomPageSize Height: 2 points 72 1008
*ParamCustomPageSize WidthOffset: 3 points 0 0
*ParamCustomPageSize HeightOffset: 4 points 0 0
*ParamCustomPageSize Orientation: 5 int 0 0
*DefaultFont: Courier
*Font Courier: Standard "(002.004S)" Standard ROM
*Font Zadorev-Triumvirate: Standard "(001.000)" Standard ROM
)PPD";
}

std::string pdf_ppd() {
    std::string ppd = test_ppd();
    auto replace = [&](const std::string& from, const std::string& to) {
        // The search goes on behind the inserted text, so a replacement that contains its own
        // search text is not found again.
        for (std::size_t at = ppd.find(from); at != std::string::npos; at = ppd.find(from, at + to.size()))
            ppd.replace(at, from.size(), to);
    };
    replace("*cupsFilter: \"application/vnd.cups-raw 0 -\"", "*cupsFilter: \"application/pdf 0 -\"");
    replace("ZMLABEL.PPD", "ZMPDF.PPD");
    // The choice "203dpi" and its label "203 dpi" are spelt differently, so each needs a pass of
    // its own. This one changes the default and the choice together, which have to name the same
    // thing.
    replace("203dpi", "300dpi");
    replace("203 dpi", "300 dpi");
    // The area is given as lower left and upper right corner in points: 595 - 18 = 577 and 842 -
    // 36 = 806. The leading "0 0" in the search text keeps the PaperDimension line, which holds
    // just "595 842", as it is.
    replace("\"0 0 595 842\"", "\"18 36 577 806\"");
    replace("\"0 0 612 792\"", "\"18 36 594 756\"");
    replace("\"0 0 288 432\"", "\"18 36 270 396\"");
    replace("*HWMargins: 0 0 0 0", "*HWMargins: 18 36 18 36");
    return ppd;
}

// raster_pages reads pages of 1 or 8 bits per pixel, so the bits asked for in the Resolution line
// must stay within that.
std::string raster_ppd() {
    return R"PPD(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "ZMRASTER.PPD"
*Manufacturer: "Zelmark"
*Product: "(Test Office Printer)"
*ModelName: "Zelmark Test Office"
*ShortNickName: "Zelmark Test Office"
*NickName: "Zelmark Test Office"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsVersion: 2.4
*cupsFilter: "application/vnd.cups-raster 0 -"
*OpenUI *Resolution/Resolution: PickOne
*OrderDependency: 10 AnySetup *Resolution
*DefaultResolution: 300dpi
*Resolution 300dpi/300 dpi: "<</HWResolution[300 300]/cupsBitsPerColor 1/cupsColorOrder 0/cupsColorSpace 3>>setpagedevice"
*CloseUI: *Resolution
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595.28 841.89]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595.28 841.89]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "17.99 35.99 577.28 805.89"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595.28 841.89"
*DefaultFont: Courier
*Font Courier: Standard "(002.004S)" Standard ROM
)PPD";
}

namespace {

// A paper of a desktop PPD: name, size and the printable area's corner and far corner, in points.
struct DeskPaper {
    // The two corners are counted from the paper's lower left, as PPDs do, and each is a pair such
    // as "18 36". desk_ppd pastes the strings unchanged.
    std::string name, size, near, far;
};

// The PPD of a desktop printer of `papers`, 300 dpi black and white, whose PDF jobs go through
// pdftopdf and then `raster_filter`; `default_paper` its default.
std::string desk_ppd(const std::string& raster_filter, const std::vector<DeskPaper>& papers,
                     const std::string& default_paper) {
    std::string ppd = R"PPD(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "ZMDESK.PPD"
*Manufacturer: "Zelmark"
*Product: "(Test Desk Printer)"
*ModelName: "Zelmark Test Desk"
*ShortNickName: "Zelmark Test Desk"
*NickName: "Zelmark Test Desk"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsVersion: 2.4
*OpenUI *Resolution/Resolution: PickOne
*OrderDependency: 10 AnySetup *Resolution
*DefaultResolution: 300dpi
*Resolution 300dpi/300 dpi: "<</HWResolution[300 300]/cupsBitsPerColor 1/cupsColorOrder 0/cupsColorSpace 3>>setpagedevice"
*CloseUI: *Resolution
*DefaultFont: Courier
*Font Courier: Standard "(002.004S)" Standard ROM
)PPD";
    // The name is pasted without a check, so default_paper must be one of the names in papers.
    ppd += "*DefaultImageableArea: " + default_paper + "\n*DefaultPaperDimension: " + default_paper + "\n";
    // cupsFilter2 names both the type the filter takes and the type it produces. The filter thus
    // follows pdftopdf, whose output is application/vnd.cups-pdf, and the device receives raster.
    ppd += "*cupsFilter2: \"application/vnd.cups-pdf application/vnd.cups-raster 0 " + raster_filter + "\"\n";
    // PageSize and PageRegion have to offer the same papers, so one loop writes both groups.
    for (const char* option : {"PageSize", "PageRegion"}) {
        ppd += std::string("*OpenUI *") + option + ": PickOne\n*OrderDependency: 10 AnySetup *" + option +
               "\n*Default" + option + ": " + default_paper + "\n";
        for (const DeskPaper& p : papers)
            ppd += std::string("*") + option + " " + p.name + "/" + p.name + ": \"<</PageSize[" + p.size +
                   "]/ImagingBBox null>>setpagedevice\"\n";
        ppd += std::string("*CloseUI: *") + option + "\n";
    }
    // For A5 in label_ppd this writes the area "18 36 402 559" and the dimension "420 595".
    for (const DeskPaper& p : papers) {
        ppd += "*ImageableArea " + p.name + "/" + p.name + ": \"" + p.near + " " + p.far + "\"\n";
        ppd += "*PaperDimension " + p.name + "/" + p.name + ": \"" + p.size + "\"\n";
    }
    return ppd;
}

} // namespace

LibcupsPresetsLeak::LibcupsPresetsLeak() {
#ifdef __SANITIZE_ADDRESS__
    // LeakSanitizer counts these calls per thread, so the object must end on the thread that made
    // it. Objects may nest, and checks resume when the outermost one ends.
    __lsan_disable();
#endif
}

LibcupsPresetsLeak::~LibcupsPresetsLeak() {
#ifdef __SANITIZE_ADDRESS__
    __lsan_enable();
#endif
}

std::string office_ppd(const std::string& raster_filter, bool fractional, const std::string& default_paper) {
    const std::vector<DeskPaper> papers = {
        {"A4", fractional ? "595.28 841.89" : "595 842", "18 36", fractional ? "577.28 805.89" : "577 806"},
        {"A6", fractional ? "297.64 419.53" : "297 420", "18 36", fractional ? "279.64 383.53" : "279 384"},
        {"Roll150x100", "425 283", "18 36", "407 247"},
    };
    return desk_ppd(raster_filter, papers, default_paper);
}

// Millimetres become points rounded to whole numbers: 62 / 25.4 * 72 = 175.7 gives 176, and 100 mm
// gives 283. A near corner of "0 0" with the far corner equal to the size means no margins.
std::string label_ppd(const std::string& raster_filter) {
    const std::vector<DeskPaper> papers = {
        {"Roll62x100", "176 283", "0 0", "176 283"}, {"Roll62x29", "176 82", "0 0", "176 82"},
        {"Roll57x80", "162 227", "0 0", "162 227"},  {"4x6", "288 432", "0 0", "288 432"},
        {"A4", "595 842", "18 36", "577 806"},       {"A5", "420 595", "18 36", "402 559"},
        {"A6", "297 420", "18 36", "279 384"},       {"Letter", "612 792", "18 36", "594 756"},
    };
    return desk_ppd(raster_filter, papers, "Roll62x100");
}

std::string raster_filters_missing() {
    // cupsd runs the filters of its ServerBin, which the test server links to the system's.
    std::string missing;
    // A file that exists but may not be executed counts as missing too. With pdftopdf and gs
    // absent the result begins "pdftopdf, gs not installed".
    for (const char* filter : {"pdftopdf", "gstoraster", "pdftoraster", "mupdftoraster"})
        if (access((std::string("/usr/lib/cups/filter/") + filter).c_str(), X_OK) != 0)
            missing += std::string(missing.empty() ? "" : ", ") + filter;
    for (const char* program : {"gs", "mutool"})
        if (access((std::string("/usr/bin/") + program).c_str(), X_OK) != 0)
            missing += std::string(missing.empty() ? "" : ", ") + program;
    return missing.empty() ? missing : missing + " not installed (packages cups-filters, ghostscript, mupdf-tools)";
}

namespace {

// Holds only a reference, so the string must live as long as the raster stream reads from it.
struct RasterSource {
    const std::string& bytes;
    std::size_t at = 0;
};

// libcups calls this whenever it needs more input. With 10 bytes left and 64 asked for, it copies
// 10; after that it returns 0, which ends the stream. Since at never passes the end of the bytes,
// the subtraction cannot wrap.
ssize_t read_raster(void* context, unsigned char* buffer, size_t size) {
    auto* source = static_cast<RasterSource*>(context);
    const std::size_t n = std::min(size, source->bytes.size() - source->at);
    std::memcpy(buffer, source->bytes.data() + source->at, n);
    source->at += n;
    return static_cast<ssize_t>(n);
}

} // namespace

// Reads pages until the stream ends or one cannot be used. The pages before that one are returned,
// and the unusable page and whatever follows it are left out.
std::vector<RasterPage> raster_pages(const std::string& bytes) {
    std::vector<RasterPage> pages;
    RasterSource source{bytes};
    cups_raster_t* raster = cupsRasterOpenIO(read_raster, &source, CUPS_RASTER_READ);
    if (!raster) return pages;
    cups_page_header2_t h;
    while (cupsRasterReadHeader2(raster, &h)) {
        // Black and white (1 bit) or grey (8 bits) of one colour: what the test PPDs ask for.
        const bool bits = h.cupsBitsPerPixel == 1, grey = h.cupsBitsPerPixel == 8;
        const bool ink_is_one = h.cupsColorSpace == CUPS_CSPACE_K;
        // RasterPage has a single dpi, so a page whose two resolutions differ ends the reading, as
        // does a pixel depth the loop below cannot unpack.
        if ((!bits && !grey) || h.cupsWidth == 0 || h.cupsHeight == 0 || h.HWResolution[0] != h.HWResolution[1]) break;
        RasterPage page;
        page.dpi = static_cast<int>(h.HWResolution[0]);
        page.left_mm = h.cupsImagingBBox[0] * 25.4 / 72;
        // The box counts upwards from the bottom of the page, so the top margin is the paper's
        // height less the box's upper edge: 841.89 - 805.89 = 36 points, or 12.7 mm.
        page.top_mm = (h.cupsPageSize[1] - h.cupsImagingBBox[3]) * 25.4 / 72;
        page.image = QImage(static_cast<int>(h.cupsWidth), static_cast<int>(h.cupsHeight), QImage::Format_Grayscale8);
        std::vector<unsigned char> line(h.cupsBytesPerLine);
        bool whole = true;
        for (unsigned y = 0; y < h.cupsHeight && whole; ++y) {
            // A short read means the data ended inside the page; the loop stops after this line
            // and the page is dropped below.
            whole = cupsRasterReadPixels(raster, line.data(), h.cupsBytesPerLine) == h.cupsBytesPerLine;
            uchar* out = page.image.scanLine(static_cast<int>(y));
            for (unsigned x = 0; x < h.cupsWidth; ++x) {
                // The leftmost pixel sits in the highest bit: pixel 10 is bit 7 - 10 % 8 = 5 of
                // byte 1.
                const int v = bits ? (line[x / 8] >> (7 - x % 8)) & 1 : line[x];
                const int full = bits ? v * 255 : v;
                // In the K colour space high values are ink, so a set bit becomes 255 and then 255
                // - 255 = 0, black. Other spaces are taken as light and keep their values.
                out[x] = static_cast<uchar>(ink_is_one ? 255 - full : full);
            }
        }
        if (!whole) break;
        pages.push_back(std::move(page));
    }
    cupsRasterClose(raster);
    return pages;
}

CupsServer::CupsServer() {
    const testservers::Facts& facts = testservers::server("cups");
    // An absent fact reads as an empty string, so a server that reports neither "unavailable" nor
    // "error" goes on to be used.
    auto get = [&](const char* key) {
        auto it = facts.find(key);
        return it == facts.end() ? std::string() : it->second;
    };
    unavailable_ = get("unavailable");
    error_ = get("error");
    // Nothing has been changed yet and attached_ is still false, so the destructor will leave the
    // environment alone.
    if (!unavailable_.empty() || !error_.empty()) return;
    address_ = get("address");
    if (address_.empty()) {
        error_ = "the facts of the CUPS server name no address";
        return;
    }
    // add_queue hands this file to lpadmin, so it has to exist before the first queue is made.
    testsupport::write_file(dir_ / "test.ppd", test_ppd());
    // The old values are saved before setenv overwrites them; the destructor puts them back.
    if (const char* v = std::getenv("CUPS_SERVER")) old_server_ = v;
    if (const char* v = std::getenv("CUPS_SERVERROOT")) old_root_ = v;
    setenv("CUPS_SERVER", address_.c_str(), 1);
    server_root_ = get("serverroot");
    setenv("CUPS_SERVERROOT", server_root_.c_str(), 1);
    // libcups keeps the server separately for each thread, so this switches the calling thread.
    // Child processes and threads that have not yet chosen a server go by the variable set above.
    cupsSetServer(address_.c_str());
    // Set before the queues are removed, so that the destructor restores the environment even when
    // the removal fails.
    attached_ = true;
    // The server outlives this object: start from no queues, whatever an earlier test left.
    if (!remove_queues()) error_ = "cannot remove the queues of the CUPS server at " + address_;
}

CupsServer::~CupsServer() {
    if (!attached_) return;
    // Runs while libcups still points at the test server; after the lines below the request would
    // go elsewhere.
    remove_queues();
    if (old_server_.empty()) unsetenv("CUPS_SERVER");
    else setenv("CUPS_SERVER", old_server_.c_str(), 1);
    if (old_root_.empty()) unsetenv("CUPS_SERVERROOT");
    else setenv("CUPS_SERVERROOT", old_root_.c_str(), 1);
    cupsSetServer(nullptr);
}

// Asks the server for the names of its queues and deletes them one by one. A server without queues
// gives an empty list and counts as success.
bool CupsServer::remove_queues() {
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-name");
    // cupsDoRequest frees the request; the response is left for the caller to delete.
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    if (!response) return false;
    // The names are copied because ippGetString points into the response, which is deleted before
    // they are used.
    std::vector<std::string> names;
    for (ipp_attribute_t* a = ippFindAttribute(response, "printer-name", IPP_TAG_NAME); a;
         a = ippFindNextAttribute(response, "printer-name", IPP_TAG_NAME))
        names.emplace_back(ippGetString(a, 0, nullptr));
    ippDelete(response);
    bool ok = true;
    // admin stands to the left of && so that one failed removal does not keep the remaining queues
    // from being tried.
    for (const std::string& name : names) ok = admin("/usr/sbin/lpadmin -x '" + name + "'") && ok;
    return ok;
}

bool CupsServer::admin(const std::string& command) {
    // The shell parses the whole line, so callers quote what needs it. Output of both kinds is
    // appended to admin.log in the object's folder, which is where the reason for a false result
    // is found.
    std::string cmd = "CUPS_SERVER=" + address() + " " + command + " >>'" + dir_.str() + "/admin.log' 2>&1";
    return std::system(cmd.c_str()) == 0;
}

bool CupsServer::add_queue_with_ppd(const std::string& name, const std::string& device_uri, const std::string& ppd) {
    // The queue's name becomes a file name and an unquoted shell word, so it has to be plain,
    // without spaces or slashes.
    const std::string path = dir_.str() + "/" + name + ".ppd";
    testsupport::write_file(path, ppd);
    return admin("/usr/sbin/lpadmin -p " + name + " -E -v '" + device_uri + "' -P '" + path + "'");
}

bool CupsServer::add_driverless_queue(const std::string& name, const std::string& printer) {
    if (!admin("/usr/sbin/lpadmin -p " + name + " -E -v 'ipp://" + address_ + "/printers/" + printer +
               "' -m everywhere"))
        return false;
    // The server makes the PPD after lpadmin ends, in the background: the queue is ready when it
    // reports the PPD's make and model.
    const std::string uri = "ipp://" + address_ + "/printers/" + name;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                     "printer-make-and-model");
        ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
        // ippFindAttribute returns null for a null response, so a request that failed counts as
        // not ready and is tried again until the ten seconds are over.
        ipp_attribute_t* model = ippFindAttribute(response, "printer-make-and-model", IPP_TAG_TEXT);
        const char* text = model ? ippGetString(model, 0, nullptr) : nullptr;
        // Worked out before ippDelete, because text points into the response.
        const bool ready = text && std::strstr(text, "IPP Everywhere");
        ippDelete(response);
        if (ready) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Reads cupsd's own file: queue "q" is ppd/q.ppd under the server root. Without a known root there
// is nowhere to look, and the result is empty.
std::string CupsServer::ppd(const std::string& name) const {
    return server_root_.empty() ? std::string()
                                : testsupport::read_file(fs::path(server_root_) / "ppd" / (name + ".ppd"));
}

std::size_t CupsServer::jobs_taken(const std::string& name) const {
    cups_job_t* jobs = nullptr;
    // The 0 asks for the jobs of every user, not just the caller's. On failure the count is -1,
    // which is returned as 0, so an unreachable server looks like one that took no jobs.
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, name.c_str(), 0, CUPS_WHICHJOBS_ALL);
    cupsFreeJobs(n, jobs);
    return n > 0 ? static_cast<std::size_t>(n) : 0;
}

bool CupsServer::add_queue(const std::string& name, const std::string& device_uri) {
    return admin("/usr/sbin/lpadmin -p " + name + " -E -v '" + device_uri + "' -P '" + dir_.str() + "/test.ppd'");
}

} // namespace printtest
