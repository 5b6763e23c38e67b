#include "platform/printing/PrinterBackend.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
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

std::optional<PaperInfo> PrinterBackend::substitute_paper(const std::string&, int, int) { return std::nullopt; }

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

// What a file of `mode` is, for a refusal.
const char* file_kind(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "something else";
}

// The folder of a path ("." for a bare name).
std::string folder_of(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

OutputFile output_file(const std::string& path) {
    OutputFile out;
    if (path.empty()) {
        out.error = "no file was named to print into";
        return out;
    }
    // The system's own limit of links followed in one path.
    constexpr int kMaxLinks = 40;
    std::string at = path;
    for (int links = 0;; ++links) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0) {
            const int why = errno;
            if (why != ENOENT) {
                out.error = path + ": " + std::strerror(why);
                return out;
            }
            // Nothing there: a new file, in a folder that must be there.
            struct stat folder {};
            if (::stat(folder_of(at).c_str(), &folder) != 0) {
                out.error = path + ": " + std::strerror(errno);
                return out;
            }
            if (!S_ISDIR(folder.st_mode)) {
                out.error = path + ": " + std::strerror(ENOTDIR);
                return out;
            }
            out.path = at;
            return out;
        }
        if (S_ISLNK(st.st_mode)) {
            if (links == kMaxLinks) {
                out.error = path + ": " + std::strerror(ELOOP);
                return out;
            }
            std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
            ssize_t n = 0;
            while ((n = ::readlink(at.c_str(), target.data(), target.size())) >= 0 &&
                   static_cast<std::size_t>(n) == target.size())
                target.resize(target.size() * 2);
            if (n <= 0) {
                out.error = path + ": " + std::strerror(n < 0 ? errno : ENOENT);
                return out;
            }
            target.resize(static_cast<std::size_t>(n));
            if (target.front() != '/') target.insert(0, folder_of(at) + "/");
            at = std::move(target);
            continue;
        }
        if (!S_ISREG(st.st_mode)) {
            out.error = path;
            if (at != path) out.error.append(" (").append(at).append(")");
            out.error.append(" is not a regular file but ").append(file_kind(st.st_mode));
            return out;
        }
        out.path = at;
        out.exists = true;
        out.mode = st.st_mode & 07777;
        return out;
    }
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
