#include "platform/printing/DesktopPrinterBackend.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <random>

#include <QPageSize>

#include "platform/printing/QtPapers.h"

namespace platform {

namespace {

// Extents of a user-defined paper: 10 mm up to the largest 16-bit size in tenths of a millimetre.
constexpr std::pair<int, int> kPdfMinExtent{100, 100};
constexpr std::pair<int, int> kPdfMaxExtent{32767, 32767};

// A new file beside `target` (of the same name and six more characters), open for writing: a new
// file gets the mode the umask leaves of 0666, one that replaces a file 0600, changed to that
// file's mode when written. -1 with errno set when none can be made.
int create_beside(const OutputFile& target, std::string* name) {
    static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::mt19937 pick{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        *name = target.path + ".";
        for (int i = 0; i < 6; ++i) *name += kChars[pick() % (sizeof kChars - 1)];
        const int fd = ::open(name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, target.exists ? 0600 : 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Copies `from` into a new file beside the file `to` names (the file its links lead to) and renames
// it over that file, so a failed copy never leaves a part of a document in the user's file; a file
// replaced keeps its mode.
std::string copy_over(const std::string& from, const std::string& to, std::size_t* written) {
    const OutputFile target = output_file(to);
    if (!target.error.empty()) return target.error;
    std::ifstream in(from, std::ios::binary);
    if (!in) return "cannot read the document: " + from;
    std::string temp;
    int fd = create_beside(target, &temp);
    if (fd < 0) return "cannot write " + to + ": " + std::strerror(errno);
    std::vector<char> buf(1 << 16);
    bool ok = true;
    std::size_t total = 0;
    while (ok && in) {
        in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
        std::size_t got = static_cast<std::size_t>(in.gcount());
        for (std::size_t at = 0; ok && at < got;) {
            ssize_t n = ::write(fd, buf.data() + at, got - at);
            if (n < 0 && errno == EINTR) continue;
            ok = n > 0;
            if (ok) at += static_cast<std::size_t>(n);
        }
        total += got;
    }
    const int copy_errno = errno;
    ok = ok && !in.bad();
    if (ok && target.exists) ok = ::fchmod(fd, static_cast<mode_t>(target.mode)) == 0;
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), target.path.c_str()) == 0;
    if (!ok) {
        const std::string why = std::strerror(errno ? errno : copy_errno);
        ::unlink(temp.c_str());
        return "cannot write " + to + ": " + why;
    }
    *written = total;
    return {};
}

} // namespace

const std::vector<PaperInfo>& DesktopPrinterBackend::pdf_papers() {
    static const std::vector<PaperInfo> list = [] {
        // A4 first, as the default paper; then the table in its order.
        std::vector<PaperInfo> out;
        qtpapers::append(out, QPageSize(QPageSize::A4));
        for (int id = 0; id <= QPageSize::LastPageSize; ++id) {
            const auto size_id = static_cast<QPageSize::PageSizeId>(id);
            if (size_id == QPageSize::Custom || size_id == QPageSize::A4) continue;
            qtpapers::append(out, QPageSize(size_id));
        }
        return out;
    }();
    return list;
}

std::vector<std::string> DesktopPrinterBackend::printers() {
    if (!printers_) {
        std::vector<std::string> out = devices_->printers();
        out.erase(std::remove(out.begin(), out.end(), kPdfPrinter), out.end());
        out.emplace_back(kPdfPrinter);
        printers_ = std::move(out);
    }
    return *printers_;
}

std::string DesktopPrinterBackend::default_printer() {
    if (!default_) {
        std::string name = devices_->default_printer();
        default_ = name.empty() ? kPdfPrinter : name;
    }
    return *default_;
}

void DesktopPrinterBackend::refresh_printers() {
    printers_.reset();
    default_.reset();
    devices_->refresh_printers();
}

std::optional<PrinterInfo> DesktopPrinterBackend::printer_info(const std::string& printer) {
    if (!is_pdf(printer)) return devices_->printer_info(printer);
    PrinterInfo info;
    info.name = kPdfPrinter;
    info.port = "FILE:";
    info.driver = "PDF";
    info.comment = "Prints into a PDF file";
    return info;
}

std::vector<PaperInfo> DesktopPrinterBackend::papers(const std::string& printer) {
    return is_pdf(printer) ? pdf_papers() : devices_->papers(printer);
}

std::optional<std::pair<int, int>> DesktopPrinterBackend::paper_extent(const std::string& printer, bool maximum) {
    if (!is_pdf(printer)) return devices_->paper_extent(printer, maximum);
    return maximum ? kPdfMaxExtent : kPdfMinExtent;
}

std::pair<int, int> DesktopPrinterBackend::resolution(const std::string& printer) {
    if (!is_pdf(printer)) return devices_->resolution(printer);
    return {kPdfResolution, kPdfResolution};
}

DevMode DesktopPrinterBackend::devmode(const std::string& printer) {
    if (!is_pdf(printer)) return devices_->devmode(printer);
    const PaperInfo& a4 = pdf_papers().front();
    return DevMode::make_default(kPdfPrinter, a4.code, static_cast<short>(a4.width), static_cast<short>(a4.length),
                                 kPdfResolution, a4.name);
}

ResidentFonts DesktopPrinterBackend::resident_fonts(const std::string& printer) {
    return is_pdf(printer) ? ResidentFonts{} : devices_->resident_fonts(printer);
}

RawJobResult DesktopPrinterBackend::print_raw(const std::string& printer, const std::string& document_name,
                                              std::string_view bytes) {
    if (!is_pdf(printer)) return devices_->print_raw(printer, document_name, bytes);
    RawJobResult r;
    r.error = "the PDF file printer takes no printer commands";
    return r;
}

std::unique_ptr<RawJobSender> DesktopPrinterBackend::raw_sender(const std::string& printer) {
    return is_pdf(printer) ? PrinterBackend::raw_sender(printer) : devices_->raw_sender(printer);
}

std::optional<PrintableMargins> DesktopPrinterBackend::printable_margins(const std::string& printer, int width,
                                                                         int length) {
    if (!is_pdf(printer)) return devices_->printable_margins(printer, width, length);
    return PrintableMargins{};
}

std::optional<PaperPoints> DesktopPrinterBackend::paper_points(const std::string& printer, int width, int length) {
    if (!is_pdf(printer)) return devices_->paper_points(printer, width, length);
    return qtpapers::standard_points(width * 72 / 254.0, length * 72 / 254.0);
}

std::optional<PaperInfo> DesktopPrinterBackend::substitute_paper(const std::string& printer, int width, int length) {
    return is_pdf(printer) ? std::nullopt : devices_->substitute_paper(printer, width, length);
}

bool DesktopPrinterBackend::prints_to_file(const std::string& printer) {
    return is_pdf(printer) || devices_->prints_to_file(printer);
}

RawJobResult DesktopPrinterBackend::print_document(const std::string& printer, const DocumentJob& job) {
    if (!is_pdf(printer)) return devices_->print_document(printer, job);
    RawJobResult r;
    r.error = copy_over(job.pdf_path, job.output_file, &r.written);
    r.ok = r.error.empty();
    return r;
}

bool DesktopPrinterBackend::merge_devmode(const std::string& printer, DevMode& dm) {
    return is_pdf(printer) ? PrinterBackend::merge_devmode(printer, dm) : devices_->merge_devmode(printer, dm);
}

} // namespace platform
