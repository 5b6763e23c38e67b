#include "platform/printing/CupsPrinterBackend.h"

#include <arpa/inet.h>
#include <cups/cups.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string_view>
#include <thread>

#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/paths/Paths.h"
#include "platform/printing/QtPapers.h"
#include "platform/process/LoadedLibrary.h"
#include "platform/profile/Profile.h"
#include "platform/text/Text.h"

namespace platform {

namespace {

// libcups and what it pulls in (TLS, Kerberos, DNS-SD) are loaded when the print system is first
// asked, not with the program.
#define ZM_CUPS_FUNCTIONS(X)   \
    X(cupsAddOption)           \
    X(cupsCancelJob2)          \
    X(cupsCopyDestInfo)        \
    X(cupsCreateJob)           \
    X(cupsDoRequest)           \
    X(cupsEncryption)          \
    X(cupsFinishDocument)      \
    X(cupsFreeDestInfo)        \
    X(cupsFreeDests)           \
    X(cupsFreeOptions)         \
    X(cupsGetDestMediaBySize)  \
    X(cupsGetDestMediaDefault) \
    X(cupsGetDests2)           \
    X(cupsGetFd)               \
    X(cupsGetNamedDest)        \
    X(cupsGetResponse)         \
    X(cupsLastError)           \
    X(cupsLastErrorString)     \
    X(cupsSendRequest)         \
    X(cupsServer)              \
    X(cupsStartDocument)       \
    X(cupsUser)                \
    X(cupsWriteRequestData)    \
    X(httpAssembleURIf)        \
    X(httpClose)               \
    X(httpConnect2)            \
    X(ippAddString)            \
    X(ippAddStrings)           \
    X(ippDelete)               \
    X(ippFindAttribute)        \
    X(ippGetBoolean)           \
    X(ippGetCount)             \
    X(ippGetInteger)           \
    X(ippGetResolution)        \
    X(ippGetStatusCode)        \
    X(ippGetString)            \
    X(ippLength)               \
    X(ippNewRequest)           \
    X(ippPort)                 \
    X(pwgMediaForSize)

struct CupsLibrary {
#define ZM_CUPS_POINTER(f) decltype(&::f) f = nullptr;
    ZM_CUPS_FUNCTIONS(ZM_CUPS_POINTER)
#undef ZM_CUPS_POINTER
    bool loaded = false;
};

CupsLibrary load_cups() {
    CupsLibrary lib;
    const LoadedLibrary library(ZM_CUPS_SONAME);
    bool all = true;
#define ZM_CUPS_RESOLVE(f) all = library.find(lib.f, #f) && all;
    ZM_CUPS_FUNCTIONS(ZM_CUPS_RESOLVE)
#undef ZM_CUPS_RESOLVE
    lib.loaded = all;
    return lib;
}

std::atomic<bool> g_cups_loaded{false};

// The library's functions; every pointer is null when it cannot be loaded (no printers then).
const CupsLibrary& cups() {
    static const CupsLibrary lib = [] {
        CupsLibrary l = load_cups();
        g_cups_loaded = l.loaded;
        return l;
    }();
    return lib;
}

bool cups_loaded() { return cups().loaded; }

bool exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

bool accepts_on_loopback(int family, int port) {
    const int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    int rc;
    if (family == AF_INET6) {
        sockaddr_in6 a{};
        a.sin6_family = AF_INET6;
        a.sin6_port = htons(static_cast<std::uint16_t>(port));
        a.sin6_addr = in6addr_loopback;
        rc = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    } else {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<std::uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        rc = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    }
    ::close(fd);
    return rc == 0;
}

constexpr std::size_t kJobNameBytes = 255; // IPP name(MAX)

struct HttpClose {
    void operator()(http_t* h) const { cups().httpClose(h); }
};
using HttpPtr = std::unique_ptr<http_t, HttpClose>;
struct IppDelete {
    void operator()(ipp_t* i) const { cups().ippDelete(i); }
};
using IppPtr = std::unique_ptr<ipp_t, IppDelete>;
struct DestFree {
    void operator()(cups_dest_t* d) const { cups().cupsFreeDests(1, d); }
};
struct DestInfoFree {
    void operator()(cups_dinfo_t* d) const { cups().cupsFreeDestInfo(d); }
};
struct OptionsFree {
    int n;
    void operator()(cups_option_t* o) const { cups().cupsFreeOptions(n, o); }
};
struct DestsFree {
    int n;
    void operator()(cups_dest_t* d) const { cups().cupsFreeDests(n, d); }
};

HttpPtr connect_server() {
    if (!cups_loaded()) return nullptr;
    return HttpPtr(cups().httpConnect2(cups().cupsServer(), cups().ippPort(), nullptr, AF_UNSPEC,
                                       cups().cupsEncryption(), 1, 30000, nullptr));
}

std::string printer_uri(const std::string& name) {
    char uri[HTTP_MAX_URI];
    cups().httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", cups().ippPort(),
                            "/printers/%s", name.c_str());
    return uri;
}

// The attributes of a printer that the backend reads; null when the printer is not known.
IppPtr get_printer_attributes(http_t* http, const std::string& name) {
    static const char* const wanted[] = {
        "printer-state",
        "printer-state-reasons",
        "device-uri",
        "printer-make-and-model",
        "printer-info",
        "printer-location",
        "queued-job-count",
        "printer-is-accepting-jobs",
        "printer-resolution-default",
        "printer-name",
    };
    ipp_t* req = cups().ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    std::string uri = printer_uri(name);
    cups().ippAddString(req, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
    cups().ippAddString(req, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cups().cupsUser());
    cups().ippAddStrings(req, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                         static_cast<int>(sizeof wanted / sizeof *wanted), nullptr, wanted);
    IppPtr resp(cups().cupsDoRequest(http, req, "/"));
    if (!resp || cups().ippGetStatusCode(resp.get()) > IPP_STATUS_OK_EVENTS_COMPLETE) return nullptr;
    return resp;
}

std::string attr_text(ipp_t* resp, const char* name) {
    ipp_attribute_t* a = cups().ippFindAttribute(resp, name, IPP_TAG_ZERO);
    const char* s = a ? cups().ippGetString(a, 0, nullptr) : nullptr;
    return s ? s : std::string();
}

QPrinterInfo qt_printer(const std::string& name) { return QPrinterInfo::printerInfo(QString::fromStdString(name)); }

std::vector<std::string> split_reasons(ipp_t* resp) {
    std::vector<std::string> out;
    if (ipp_attribute_t* a = cups().ippFindAttribute(resp, "printer-state-reasons", IPP_TAG_ZERO))
        for (int i = 0; i < cups().ippGetCount(a); ++i)
            if (const char* s = cups().ippGetString(a, i, nullptr)) out.emplace_back(s);
    return out;
}

// The printer's description from the server on `http`; none when the printer is not known.
std::optional<PrinterInfo> ask_printer(http_t* http, const std::string& printer) {
    IppPtr resp = get_printer_attributes(http, printer);
    if (!resp) return std::nullopt;
    PrinterInfo info;
    info.name = printer;
    info.port = CupsPrinterBackend::port_from_device_uri(attr_text(resp.get(), "device-uri"));
    info.driver = attr_text(resp.get(), "printer-make-and-model");
    info.comment = attr_text(resp.get(), "printer-info");
    info.location = attr_text(resp.get(), "printer-location");
    int state = IPP_PSTATE_IDLE;
    if (ipp_attribute_t* a = cups().ippFindAttribute(resp.get(), "printer-state", IPP_TAG_ENUM))
        state = cups().ippGetInteger(a, 0);
    bool accepting = true;
    if (ipp_attribute_t* a = cups().ippFindAttribute(resp.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
        accepting = cups().ippGetBoolean(a, 0) != 0;
    if (ipp_attribute_t* a = cups().ippFindAttribute(resp.get(), "queued-job-count", IPP_TAG_INTEGER))
        info.jobs = cups().ippGetInteger(a, 0);
    info.status = CupsPrinterBackend::map_status(state, split_reasons(resp.get()), accepting);
    return info;
}

// The PPD of a printer from the server on `http`; empty when it has none or cannot be read.
std::string fetch_ppd(http_t* http, const std::string& printer) {
    FILE* f = std::tmpfile();
    if (!f) return {};
    char resource[1024];
    cups().httpAssembleURIf(HTTP_URI_CODING_ALL, resource, sizeof resource, "ipp", nullptr, "localhost", 0,
                            "/printers/%s.ppd", printer.c_str());
    const char* path = std::strstr(resource, "/printers/");
    std::string text;
    if (path && cups().cupsGetFd(http, path, fileno(f)) == HTTP_STATUS_OK) {
        std::rewind(f);
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    }
    std::fclose(f);
    return text;
}

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Raw jobs on one kept connection. The printer's state is asked before the first job and then at
// most once a second: a job sent into a stopped queue would wait there unprinted.
class CupsRawJobSender : public RawJobSender {
public:
    explicit CupsRawJobSender(std::string printer) : printer_(std::move(printer)) {}
    RawJobResult send(const std::string& document_name, std::string_view bytes) override;
    void wait_for_room(milliseconds limit) override;

private:
    // Asks the printer's state now; false when the printer is not known or there is no server.
    bool ask();
    void pause(milliseconds limit) {
        std::this_thread::sleep_for(std::min(pause_, limit));
        pause_ = std::min(pause_ * 2, milliseconds(500));
    }
    std::string printer_;
    HttpPtr http_;
    std::optional<PrinterInfo> info_;
    Clock::time_point asked_{};
    milliseconds pause_{10};
};

bool CupsRawJobSender::ask() {
    if (!http_) http_ = connect_server();
    info_ = http_ ? ask_printer(http_.get(), printer_) : std::nullopt;
    asked_ = Clock::now();
    return info_.has_value();
}

RawJobResult CupsRawJobSender::send(const std::string& document_name, std::string_view bytes) {
    RawJobResult r;
    if (printer_.empty()) {
        r.error = "unknown printer: ";
        return r;
    }
    if (!info_ || Clock::now() - asked_ >= std::chrono::seconds(1)) ask();
    if (!info_) {
        r.error = "unknown printer: " + printer_;
        return r;
    }
    // A stopped queue would hold the job without printing it: report it instead.
    if (info_->status & PRINTER_STATUS_PAUSED) {
        r.error = "printer is stopped: " + printer_;
        return r;
    }
    // CUPS refuses a document without data; an empty job has nothing to print, so it is taken
    // when the queue would take a job.
    if (bytes.empty()) {
        if (info_->status & PRINTER_STATUS_NOT_AVAILABLE) {
            r.error = "printer does not accept jobs: " + printer_;
            return r;
        }
        r.ok = true;
        return r;
    }
    // One Print-Job request with the document's length: the scheduler makes no job of a document
    // that arrives cut short.
    http_t* http = http_.get();
    const std::string title = text::cut_utf8(document_name, kJobNameBytes), uri = printer_uri(printer_),
                      resource = "/printers/" + printer_;
    IppPtr request(cups().ippNewRequest(IPP_OP_PRINT_JOB));
    cups().ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
    cups().ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                        cups().cupsUser());
    cups().ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.c_str());
    cups().ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr,
                        CUPS_FORMAT_RAW);
    // The length is that of the whole request: the IPP message and the document after it.
    http_status_t status =
        cups().cupsSendRequest(http, request.get(), resource.c_str(), cups().ippLength(request.get()) + bytes.size());
    const bool written =
        status == HTTP_STATUS_CONTINUE &&
        (status = cups().cupsWriteRequestData(http, bytes.data(), bytes.size())) == HTTP_STATUS_CONTINUE;
    IppPtr response(status == HTTP_STATUS_ERROR ? nullptr : cups().cupsGetResponse(http, resource.c_str()));
    const ipp_status_t st = cups().cupsLastError();
    if (!written || !response || st > IPP_STATUS_OK_EVENTS_COMPLETE) {
        r.error = written || st > IPP_STATUS_OK_EVENTS_COMPLETE ? cups().cupsLastErrorString()
                                                                : "the document could not be sent whole";
        // The scheduler's job limits ("Too many active jobs.") and a busy server pass.
        r.busy = st == IPP_STATUS_ERROR_NOT_POSSIBLE || st == IPP_STATUS_ERROR_TOO_MANY_JOBS ||
                 st == IPP_STATUS_ERROR_BUSY || st == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
        // Whatever refused the job, the next one asks the printer's state again.
        info_.reset();
        return r;
    }
    pause_ = milliseconds(10);
    r.written = bytes.size();
    r.ok = true;
    return r;
}

void CupsRawJobSender::wait_for_room(milliseconds limit) {
    const Clock::time_point start = Clock::now(), end = start + limit;
    if (!ask() || info_->jobs <= 0 || (info_->status & (PRINTER_STATUS_PAUSED | PRINTER_STATUS_NOT_AVAILABLE))) {
        // Not a queue of this printer that is full (the server's limit, a state that the next
        // job reports): wait a while.
        pause(limit);
        return;
    }
    // The queue is at its limit: it takes jobs again when it has printed about half of them, so
    // it never runs empty while its jobs are asked for one by one.
    const int full = info_->jobs, target = full / 2;
    milliseconds wait(10);
    while (Clock::now() < end) {
        std::this_thread::sleep_for(std::min(wait, std::chrono::duration_cast<milliseconds>(end - Clock::now())));
        if (!ask() || info_->jobs <= target || (info_->status & (PRINTER_STATUS_PAUSED | PRINTER_STATUS_NOT_AVAILABLE)))
            return;
        const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (info_->jobs < full && elapsed > 0) {
            // Next look when the queue should be down to the target at the rate it prints.
            const double per_ms = (full - info_->jobs) / elapsed;
            wait = milliseconds(std::clamp(static_cast<long>((info_->jobs - target) / per_ms), 5L, 250L));
        } else {
            wait = std::min(wait * 2, milliseconds(250));
        }
    }
}

} // namespace

std::uint32_t CupsPrinterBackend::map_status(int state, const std::vector<std::string>& reasons, bool accepting_jobs) {
    struct Rule {
        const char* keyword;
        std::uint32_t bits;
    };
    static const Rule rules[] = {
        {"paused", PRINTER_STATUS_PAUSED},
        {"moving-to-paused", PRINTER_STATUS_PAUSED},
        {"offline", PRINTER_STATUS_OFFLINE},
        {"timed-out", PRINTER_STATUS_OFFLINE},
        {"shutdown", PRINTER_STATUS_OFFLINE},
        {"connecting-to-device", PRINTER_STATUS_WAITING},
        {"media-empty", PRINTER_STATUS_PAPER_OUT},
        {"media-needed", PRINTER_STATUS_PAPER_OUT},
        {"input-tray-missing", PRINTER_STATUS_PAPER_PROBLEM},
        {"media-low", PRINTER_STATUS_PAPER_PROBLEM},
        {"media-jam", PRINTER_STATUS_PAPER_JAM},
        {"door-open", PRINTER_STATUS_DOOR_OPEN},
        {"cover-open", PRINTER_STATUS_DOOR_OPEN},
        {"interlock-open", PRINTER_STATUS_DOOR_OPEN},
        {"toner-low", PRINTER_STATUS_TONER_LOW},
        {"marker-supply-low", PRINTER_STATUS_TONER_LOW},
        {"toner-empty", PRINTER_STATUS_NO_TONER},
        {"marker-supply-empty", PRINTER_STATUS_NO_TONER},
        {"output-area-full", PRINTER_STATUS_OUTPUT_BIN_FULL},
        {"output-area-almost-full", PRINTER_STATUS_OUTPUT_BIN_FULL},
        {"spool-area-full", PRINTER_STATUS_OUT_OF_MEMORY},
        {"warming-up", PRINTER_STATUS_WARMING_UP},
        {"power-saver", PRINTER_STATUS_POWER_SAVE},
        {"sleep", PRINTER_STATUS_POWER_SAVE},
        {"deactivated", PRINTER_STATUS_NOT_AVAILABLE},
    };
    std::uint32_t bits = 0;
    if (state == IPP_PSTATE_PROCESSING) bits |= PRINTER_STATUS_PRINTING;
    else if (state == IPP_PSTATE_STOPPED) bits |= PRINTER_STATUS_PAUSED;
    if (!accepting_jobs) bits |= PRINTER_STATUS_NOT_AVAILABLE;
    for (const std::string& full : reasons) {
        std::string r = full;
        bool error = false;
        for (const char* suffix : {"-error", "-warning", "-report"}) {
            std::string s = suffix;
            if (r.size() > s.size() && r.compare(r.size() - s.size(), s.size(), s) == 0) {
                error = s == "-error";
                r.resize(r.size() - s.size());
                break;
            }
        }
        if (r == "none") continue;
        for (const Rule& rule : rules)
            if (r == rule.keyword) bits |= rule.bits;
        if (error) bits |= PRINTER_STATUS_ERROR;
    }
    return bits;
}

std::string CupsPrinterBackend::port_from_device_uri(const std::string& uri) {
    auto scheme_end = uri.find("://");
    if (scheme_end == std::string::npos) return uri;
    std::size_t auth_start = scheme_end + 3;
    std::size_t path_start = uri.find_first_of("/?#", auth_start);
    std::size_t at = uri.rfind('@', path_start == std::string::npos ? std::string::npos : path_start);
    if (at == std::string::npos || at < auth_start) return uri;
    return uri.substr(0, auth_start) + uri.substr(at + 1);
}

std::vector<std::string> CupsPrinterBackend::ppd_fonts(const std::string& ppd_text) {
    std::vector<std::string> faces;
    std::istringstream in(ppd_text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("*Font ", 0) != 0) continue;
        std::size_t colon = line.find(':', 6);
        if (colon == std::string::npos) continue;
        std::string face = text::trim(line.substr(6, colon - 6));
        std::size_t slash = face.find('/'); // "*Font Name/Translation:"
        if (slash != std::string::npos) face.resize(slash);
        if (!face.empty() && std::find(faces.begin(), faces.end(), face) == faces.end()) faces.push_back(face);
    }
    return faces;
}

ResidentFonts CupsPrinterBackend::ini_fonts(const std::string& printer) {
    ResidentFonts fonts;
    const std::string ini = paths::program_ini().string();
    const std::string section = "Printer:" + printer;
    std::string list = profile::GetPrivateProfileString(section, "ResidentFonts", "", ini);
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(';', start);
        if (end == std::string::npos) end = list.size();
        std::string face = text::trim(list.substr(start, end - start));
        if (!face.empty() && std::find(fonts.faces.begin(), fonts.faces.end(), face) == fonts.faces.end())
            fonts.faces.push_back(face);
        start = end + 1;
    }
    fonts.code_page = profile::GetPrivateProfileInt(section, "CodePage", 0, ini);
    return fonts;
}

bool CupsPrinterBackend::print_system_present() {
    if (std::getenv("CUPS_SERVER")) return true;
    const char* root = std::getenv("CUPS_SERVERROOT");
    if (exists(std::string(root ? root : "/etc/cups") + "/client.conf")) return true;
    if (const char* home = std::getenv("HOME"); home && exists(std::string(home) + "/.cups/client.conf")) return true;
    for (const char* socket :
         {"/run/cups/cups.sock", "/var/run/cups/cups.sock", "/run/avahi-daemon/socket", "/var/run/avahi-daemon/socket"})
        if (exists(socket)) return true;
    int port = 631;
    long long v = 0;
    if (const char* p = std::getenv("IPP_PORT"); p && platform::text::parse_int(p, 1, 65535, &v)) port = int(v);
    return accepts_on_loopback(AF_INET, port) || accepts_on_loopback(AF_INET6, port);
}

std::vector<std::string> CupsPrinterBackend::printers() {
    if (!(g_cups_loaded || print_system_present()) || !cups_loaded()) return {};
    cups_dest_t* dests = nullptr;
    int n = cups().cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    std::unique_ptr<cups_dest_t, DestsFree> guard(dests, DestsFree{n});
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i)
        if (!dests[i].instance) out.emplace_back(dests[i].name);
    return out;
}

std::string CupsPrinterBackend::default_printer() {
    if (!(g_cups_loaded || print_system_present()) || !cups_loaded()) return {};
    cups_dest_t* dest = cups().cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    if (!dest) return {};
    std::string name = dest->name;
    cups().cupsFreeDests(1, dest);
    return name;
}

std::optional<PrinterInfo> CupsPrinterBackend::printer_info(const std::string& printer) {
    if (printer.empty()) return std::nullopt;
    HttpPtr http = connect_server();
    if (!http) return std::nullopt;
    return ask_printer(http.get(), printer);
}

std::vector<PaperInfo> CupsPrinterBackend::papers(const std::string& printer) {
    std::vector<PaperInfo> out;
    if (printer.empty()) return out;
    QPrinterInfo info = qt_printer(printer);
    if (info.isNull()) return out;
    for (const QPageSize& ps : info.supportedPageSizes()) qtpapers::append(out, ps);
    return out;
}

std::optional<std::pair<int, int>> CupsPrinterBackend::paper_extent(const std::string& printer, bool maximum) {
    if (printer.empty()) return std::nullopt;
    QPrinterInfo info = qt_printer(printer);
    if (info.isNull()) return std::nullopt;
    if (info.supportsCustomPageSizes()) {
        QPageSize ps = maximum ? info.maximumPhysicalPageSize() : info.minimumPhysicalPageSize();
        if (ps.isValid()) {
            QSizeF mm = ps.size(QPageSize::Millimeter);
            return std::make_pair(static_cast<int>(std::lround(mm.width() * 10)),
                                  static_cast<int>(std::lround(mm.height() * 10)));
        }
    }
    // Without a custom range the listed papers bound the extent.
    std::vector<PaperInfo> list = papers(printer);
    if (list.empty()) return std::nullopt;
    std::pair<int, int> ext(list.front().width, list.front().length);
    for (const PaperInfo& p : list) {
        ext.first = maximum ? std::max(ext.first, p.width) : std::min(ext.first, p.width);
        ext.second = maximum ? std::max(ext.second, p.length) : std::min(ext.second, p.length);
    }
    return ext;
}

std::pair<int, int> CupsPrinterBackend::resolution(const std::string& printer) {
    if (printer.empty()) return {0, 0};
    // A label printer's profile names the resolution its raw queue cannot report.
    if (const int dpi = label_profile(printer).dpi; dpi > 0) return {dpi, dpi};
    HttpPtr http = connect_server();
    if (!http) return {0, 0};
    IppPtr resp = get_printer_attributes(http.get(), printer);
    if (!resp) return {0, 0};
    if (ipp_attribute_t* a = cups().ippFindAttribute(resp.get(), "printer-resolution-default", IPP_TAG_RESOLUTION)) {
        int y = 0;
        ipp_res_t units = IPP_RES_PER_INCH;
        int x = cups().ippGetResolution(a, 0, &y, &units);
        if (units == IPP_RES_PER_CM) {
            x = static_cast<int>(std::lround(x * 2.54));
            y = static_cast<int>(std::lround(y * 2.54));
        }
        if (x > 0 && y > 0) return {x, y};
    }
    // No resolution from the server: what Qt prints this printer at.
    QPrinter qp(qt_printer(printer), QPrinter::HighResolution);
    int r = qp.resolution();
    return {r, r};
}

DevMode CupsPrinterBackend::devmode(const std::string& printer) {
    if (!printer_info(printer)) return {};
    std::vector<PaperInfo> list = papers(printer);
    const PaperInfo* def = list.empty() ? nullptr : &list.front();
    QPageSize qdef = qt_printer(printer).defaultPageSize();
    if (qdef.isValid()) {
        auto size = qtpapers::tenths_of_mm(qdef);
        for (const PaperInfo& p : list)
            if (p.width == size.first && p.length == size.second) {
                def = &p;
                break;
            }
    } else if (HttpPtr http = connect_server()) {
        // Qt knows no default where the PPD's names a paper it lists only as "<name>.Borderless"
        // (a driverless queue's roll with no margins): the PPD's paper, which Qt lists rounded to
        // the point.
        if (const std::optional<PpdPaper> ppd = ppd_default_paper(fetch_ppd(http.get(), printer))) {
            auto tenths = [](double points) { return static_cast<int>(std::lround(points * 254 / 72)); };
            int nearest = 3; // tenths of a millimetre
            for (const PaperInfo& p : list) {
                const int off = std::max(std::abs(p.width - tenths(ppd->size.width)),
                                         std::abs(p.length - tenths(ppd->size.length)));
                if (off < nearest) nearest = off, def = &p;
            }
        }
    }
    auto dpi = resolution(printer);
    if (!def) return DevMode::make_default(printer, 0, 0, 0, static_cast<short>(dpi.second));
    return DevMode::make_default(printer, def->code, static_cast<short>(def->width), static_cast<short>(def->length),
                                 static_cast<short>(dpi.second), def->name);
}

ResidentFonts CupsPrinterBackend::resident_fonts(const std::string& printer) {
    ResidentFonts fonts;
    if (printer.empty()) return fonts;
    HttpPtr http = connect_server();
    if (!http) return ini_fonts(printer);
    fonts.faces = ppd_fonts(fetch_ppd(http.get(), printer));
    ResidentFonts configured = ini_fonts(printer);
    if (fonts.faces.empty()) fonts.faces = configured.faces;
    fonts.code_page = configured.code_page;
    return fonts;
}

RawJobResult CupsPrinterBackend::print_raw(const std::string& printer, const std::string& document_name,
                                           std::string_view bytes) {
    return CupsRawJobSender(printer).send(document_name, bytes);
}

std::unique_ptr<RawJobSender> CupsPrinterBackend::raw_sender(const std::string& printer) {
    return std::make_unique<CupsRawJobSender>(printer);
}

std::optional<PrintableMargins> CupsPrinterBackend::printable_margins(const std::string& printer, int width,
                                                                      int length) {
    if (printer.empty() || !cups_loaded()) return std::nullopt;
    std::unique_ptr<cups_dest_t, DestFree> dest(cups().cupsGetNamedDest(CUPS_HTTP_DEFAULT, printer.c_str(), nullptr));
    if (!dest) return std::nullopt;
    PrintableMargins m;
    std::unique_ptr<cups_dinfo_t, DestInfoFree> info(cups().cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest.get()));
    if (!info) return m;
    // The media database of the printer gives the margins in hundredths of a millimetre.
    cups_size_t size{};
    if (cups().cupsGetDestMediaBySize(CUPS_HTTP_DEFAULT, dest.get(), info.get(), width * 10, length * 10,
                                      CUPS_MEDIA_FLAGS_DEFAULT, &size) ||
        cups().cupsGetDestMediaDefault(CUPS_HTTP_DEFAULT, dest.get(), info.get(), CUPS_MEDIA_FLAGS_DEFAULT, &size)) {
        auto tenths = [](int hundredths) { return (std::max(hundredths, 0) + 5) / 10; };
        m = {tenths(size.left), tenths(size.top), tenths(size.right), tenths(size.bottom)};
    }
    return m;
}

std::vector<CupsPrinterBackend::PpdPaper> CupsPrinterBackend::ppd_paper_dimensions(const std::string& ppd_text) {
    std::vector<PpdPaper> papers;
    std::istringstream in(ppd_text);
    std::string line;
    static constexpr std::string_view kKey = "*PaperDimension ";
    while (std::getline(in, line)) {
        if (line.rfind(kKey, 0) != 0) continue;
        // *PaperDimension Name/Text: "width length"
        const std::size_t colon = line.find(':', kKey.size());
        if (colon == std::string::npos) continue;
        const std::string name =
            text::trim(line.substr(kKey.size(), line.find_first_of("/:", kKey.size()) - kKey.size()));
        if (name.empty() || name.find_first_of(" \t\"") != std::string::npos) continue;
        const std::size_t open = line.find('"', colon), close = line.rfind('"');
        if (open == std::string::npos || close <= open) continue;
        const char* at = line.data() + open + 1;
        const char* const end = line.data() + close;
        double w = 0, l = 0;
        auto number = [&](double& v) {
            while (at < end && (*at == ' ' || *at == '\t')) ++at;
            const auto r = std::from_chars(at, end, v);
            at = r.ptr;
            return r.ec == std::errc() && v > 0 && std::isfinite(v);
        };
        if (number(w) && number(l)) papers.push_back({name, {w, l}});
    }
    return papers;
}

namespace {

// The queue's paper of a size, as the scheduler finds it for a job's media.
struct QueuePaper {
    int width = 0, length = 0; // hundredths of a millimetre
    // The PPD's paper of that size, where the queue has a PPD that gives it.
    std::optional<CupsPrinterBackend::PpdPaper> ppd;
    // The queue sends a PDF document on as it is, to be laid on the paper elsewhere.
    bool passes_pdf_on = false;
};

// The queue's paper of `width` x `length` tenths of a millimetre, its PPD's text `ppd_text`; none
// for a size the queue would make to measure or one it has no paper near.
std::optional<QueuePaper> queue_paper(const std::string& printer, int width, int length, const std::string& ppd_text) {
    if (printer.empty() || width <= 0 || length <= 0) return std::nullopt;
    constexpr int kNear = 100; // hundredths of a millimetre
    auto off = [&](int w, int l) { return std::max(std::abs(w - width * 10), std::abs(l - length * 10)); };
    // A queue with a PPD has its PPD's papers. (libcups finds a paper of no standard size by its size
    // name, and gives one roll for another of a queue that has several.) The scheduler keeps their
    // sizes in hundredths of a millimetre; the PPD has them in points.
    auto hundredths = [](double points) { return static_cast<int>(std::lround(points * 2540 / 72)); };
    std::vector<CupsPrinterBackend::PpdPaper> papers = CupsPrinterBackend::ppd_paper_dimensions(ppd_text);
    if (!papers.empty()) {
        const CupsPrinterBackend::PpdPaper* nearest = nullptr;
        int nearest_off = kNear + 1;
        for (const CupsPrinterBackend::PpdPaper& p : papers)
            if (const int o = off(hundredths(p.size.width), hundredths(p.size.length)); o < nearest_off)
                nearest = &p, nearest_off = o;
        if (!nearest) return std::nullopt;
        return QueuePaper{hundredths(nearest->size.width), hundredths(nearest->size.length), *nearest,
                          CupsPrinterBackend::ppd_passes_pdf_on(ppd_text)};
    }
    // Else the printer's media, as the scheduler finds it for a job's media.
    std::unique_ptr<cups_dest_t, DestFree> dest(cups().cupsGetNamedDest(CUPS_HTTP_DEFAULT, printer.c_str(), nullptr));
    if (!dest) return std::nullopt;
    std::unique_ptr<cups_dinfo_t, DestInfoFree> info(cups().cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest.get()));
    cups_size_t size{};
    if (!info || !cups().cupsGetDestMediaBySize(CUPS_HTTP_DEFAULT, dest.get(), info.get(), width * 10, length * 10,
                                                CUPS_MEDIA_FLAGS_DEFAULT, &size))
        return std::nullopt;
    // One that is not near the size asked for is another paper; "custom_..." is a size made to measure.
    if (off(size.width, size.length) > kNear || std::strncmp(size.media, "custom_", 7) == 0) return std::nullopt;
    return QueuePaper{size.width, size.length, std::nullopt};
}

// The PPD of a printer; empty when it has none or there is no server.
std::string queue_ppd(const std::string& printer) {
    HttpPtr http = connect_server();
    return http ? fetch_ppd(http.get(), printer) : std::string();
}

// A size in points as a PPD's custom size names it ("425", "283.46").
std::string custom_points(double points) {
    std::string text = text::format("%.2f", points);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}

} // namespace

std::optional<CupsPrinterBackend::PpdPaper> CupsPrinterBackend::ppd_default_paper(const std::string& ppd_text) {
    std::istringstream in(ppd_text);
    std::string line;
    static constexpr std::string_view kKey = "*DefaultPageSize:";
    while (std::getline(in, line)) {
        if (line.rfind(kKey, 0) != 0) continue;
        const std::string name = text::trim(line.substr(kKey.size()));
        if (name.empty()) return std::nullopt;
        const std::vector<PpdPaper> papers = ppd_paper_dimensions(ppd_text);
        // A name listed only with ".Borderless" after it is that paper.
        for (const std::string& listed : {name, name + ".Borderless"})
            for (const PpdPaper& p : papers)
                if (p.name == listed) return p;
        return std::nullopt;
    }
    return std::nullopt;
}

bool CupsPrinterBackend::ppd_passes_pdf_on(const std::string& ppd_text) {
    std::istringstream in(ppd_text);
    std::string line;
    while (std::getline(in, line)) {
        // *cupsFilter: "source cost program", *cupsFilter2: "source destination cost program"
        const bool two = line.rfind("*cupsFilter2:", 0) == 0;
        if (!two && line.rfind("*cupsFilter:", 0) != 0) continue;
        const std::size_t open = line.find('"'), close = line.rfind('"');
        if (open == std::string::npos || close <= open) continue;
        std::istringstream fields(line.substr(open + 1, close - open - 1));
        std::vector<std::string> words;
        for (std::string word; fields >> word;) words.push_back(word);
        if (words.size() == (two ? 4u : 3u) && text::to_lower(words.front()) == "application/pdf" &&
            words.back() == "-")
            return true;
    }
    return false;
}

bool CupsPrinterBackend::ppd_takes_custom_sizes(const std::string& ppd_text) {
    std::istringstream in(ppd_text);
    std::string line;
    static constexpr std::string_view kKey = "*CustomPageSize True";
    while (std::getline(in, line))
        if (line.rfind(kKey, 0) == 0 && (line.size() == kKey.size() || line[kKey.size()] == ':' ||
                                         line[kKey.size()] == ' ' || line[kKey.size()] == '/'))
            return true;
    return false;
}

std::optional<PaperPoints> CupsPrinterBackend::paper_points(const std::string& printer, int width, int length) {
    if (!cups_loaded()) return std::nullopt;
    const std::optional<QueuePaper> paper = queue_paper(printer, width, length, queue_ppd(printer));
    if (!paper) return std::nullopt;
    // The queue's own filters lay the page on the PPD's paper: its size, to the fraction of a point.
    if (paper->ppd && !paper->passes_pdf_on) return paper->ppd->size;
    // Else the paper is in whole points, as PPDs and Qt give it: a driverless queue's PPD has the
    // printer's media to the hundredth of a millimetre (A4 is 595.28 x 841.89), and where the job
    // is laid on the paper (the printer, another queue) a page of whole points is centred on whole
    // dots. A standard paper has Qt's points (A6 297.64 x 419.53 is 297 x 420, not 298), any other
    // its own rounded.
    const PaperPoints size =
        paper->ppd ? paper->ppd->size : PaperPoints{paper->width * 72 / 2540.0, paper->length * 72 / 2540.0};
    if (const auto standard = qtpapers::standard_points(size.width, size.length, paper->ppd ? paper->ppd->name : ""))
        return standard;
    return PaperPoints{std::round(size.width), std::round(size.length)};
}

std::optional<PaperInfo> CupsPrinterBackend::substitute_paper(const std::string& printer, int width, int length) {
    if (!cups_loaded() || printer.empty() || width <= 0 || length <= 0) return std::nullopt;
    const std::string ppd_text = queue_ppd(printer);
    if (ppd_paper_dimensions(ppd_text).empty() || ppd_takes_custom_sizes(ppd_text) ||
        queue_paper(printer, width, length, ppd_text))
        return std::nullopt;
    // A job names no paper the PPD lacks: the queue prints it on its default paper.
    const DevMode def = devmode(printer);
    if (def.empty()) return std::nullopt;
    for (const PaperInfo& p : papers(printer))
        if (p.code == def.paper_size()) return p;
    return std::nullopt;
}

RawJobResult CupsPrinterBackend::print_document(const std::string& printer, const DocumentJob& job) {
    RawJobResult r;
    std::optional<PrinterInfo> info = printer_info(printer);
    if (!info) {
        r.error = "unknown printer: " + printer;
        return r;
    }
    // A stopped queue would hold the job without printing it: report it instead.
    if (info->status & PRINTER_STATUS_PAUSED) {
        r.error = "printer is stopped: " + printer;
        return r;
    }
    std::ifstream in(job.pdf_path, std::ios::binary);
    if (!in) {
        r.error = "cannot read the document: " + job.pdf_path;
        return r;
    }
    HttpPtr http = connect_server();
    if (!http) {
        r.error = "cannot reach the print server";
        return r;
    }
    cups_option_t* options = nullptr;
    int n = 0;
    if (job.paper_width > 0 && job.paper_length > 0) {
        // A queue with a PPD is given the PPD's paper, which its filters lay the page by: given IPP
        // media as well, some lay it by the media's size instead (mupdftoraster lays A4 as 594 x 840
        // points, not the PPD's 595 x 842). A size the PPD makes to measure is named in the page's
        // points, which the filters then lay it by to the point.
        const std::string ppd_text = fetch_ppd(http.get(), printer);
        const std::optional<QueuePaper> paper = queue_paper(printer, job.paper_width, job.paper_length, ppd_text);
        const bool custom_ppd = !paper && ppd_takes_custom_sizes(ppd_text);
        const double per_tenth = 72 / 254.0;
        const PaperPoints page =
            job.page.width > 0 && job.page.length > 0
                ? job.page
                : PaperPoints{std::round(job.paper_width * per_tenth), std::round(job.paper_length * per_tenth)};
        if (paper && paper->ppd) {
            n = cups().cupsAddOption("PageSize", paper->ppd->name.c_str(), n, &options);
        } else if (custom_ppd) {
            const std::string name = "Custom." + custom_points(page.width) + "x" + custom_points(page.length);
            n = cups().cupsAddOption("PageSize", name.c_str(), n, &options);
        } else if (pwg_media_t* media = cups().pwgMediaForSize(job.paper_width * 10, job.paper_length * 10)) {
            n = cups().cupsAddOption("media", media->pwg, n, &options);
        }
    }
    // The document's pages are the paper, laid from its corner: printed as they are, whatever the
    // queue's default, and what lies outside the printable area is clipped, not scaled in.
    n = cups().cupsAddOption("print-scaling", "none", n, &options);
    std::unique_ptr<cups_option_t, OptionsFree> options_guard(options, OptionsFree{n});
    std::string title = text::cut_utf8(job.document_name, kJobNameBytes);
    int id = cups().cupsCreateJob(http.get(), printer.c_str(), title.c_str(), n, options);
    if (id <= 0) {
        r.error = cups().cupsLastErrorString();
        return r;
    }
    if (cups().cupsStartDocument(http.get(), printer.c_str(), id, title.c_str(), CUPS_FORMAT_PDF, 1) !=
        HTTP_STATUS_CONTINUE) {
        r.error = cups().cupsLastErrorString();
        cups().cupsCancelJob2(http.get(), printer.c_str(), id, 0);
        return r;
    }
    bool written = true;
    std::size_t total = 0;
    std::vector<char> buf(1 << 16);
    while (written && in) {
        in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
        const std::size_t got = static_cast<std::size_t>(in.gcount());
        if (got == 0) break;
        written = cups().cupsWriteRequestData(http.get(), buf.data(), got) == HTTP_STATUS_CONTINUE;
        total += got;
    }
    written = written && !in.bad();
    ipp_status_t st = cups().cupsFinishDocument(http.get(), printer.c_str());
    if (!written || st > IPP_STATUS_OK_EVENTS_COMPLETE) {
        // Part of a document must not print as if it were the whole job.
        r.error = written ? cups().cupsLastErrorString() : "the document could not be sent whole";
        cups().cupsCancelJob2(http.get(), printer.c_str(), id, 0);
        return r;
    }
    r.written = total;
    r.ok = true;
    return r;
}

} // namespace platform
