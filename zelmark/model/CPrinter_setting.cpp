#include "zelmark/model/CPrinter_setting.h"

#include <algorithm>
#include <cmath>

#include "platform/gdi/FontFamilies.h"
#include "platform/text/Text.h"
#include "platform/ui/MessageSink.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/LoadLimits.h"

namespace zelmark {

using platform::CObject;
using platform::DevMode;
IMPLEMENT_SERIAL(CPrinter_setting, CObject, 0x80000001u)

int CPrinter_setting::resolution_x = 0;
int CPrinter_setting::resolution_y = 0;
std::vector<platform::LOGFONT> CPrinter_setting::truetype_fonts;
std::vector<platform::LOGFONT> CPrinter_setting::raster_fonts;
std::vector<platform::LOGFONT> CPrinter_setting::device_fonts;
std::vector<double> CPrinter_setting::font_sizes;

namespace {

constexpr const char* kProgramTitle = "Zelmark";
constexpr int kPrinterFontSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 28, 36, 48, 72};

void show_message(const char* text) {
    platform::message_box(zelfeed::CLanguage::TranslateTab_s(text), kProgramTitle, platform::MB_OK);
}

platform::PrinterBackend& backend() { return platform::printer_backend(); }

// The printer's current DEVMODE; a default block for a printer that gives none.
DevMode driver_devmode(const std::string& printer) {
    DevMode dm = backend().devmode(printer);
    if (dm.empty()) dm = DevMode::make_default(printer);
    return dm;
}

// The printer's own DEVMODE written over `block` for the block's size.
void overwrite_with_printer_devmode(const std::string& printer, DevMode& block) {
    CGlobal::GlobalBlock names;
    DevMode made;
    if (!CGlobal::make_printer_devmode(printer, &names, &made)) return;
    std::copy_n(made.data(), std::min(made.size(), block.size()), block.data());
}

platform::LOGFONT face_font(const std::string& face) {
    platform::LOGFONT lf;
    platform::set_face_name(lf, face);
    return lf;
}

} // namespace

std::string CPrinter_setting::format_font_size(double s) {
    const int n = static_cast<int>(std::trunc(s));
    if (s > n + 0.6) return platform::text::format("%d", n + 1);
    if (s > n + 0.3) return platform::text::format("%.1f", n + 0.5);
    return platform::text::format("%d", n);
}

CPrinter_setting::CPrinter_setting(int) {
    resolution_x = 0;
    resolution_y = 0;
    InitDefaultPrinter();
}

CPrinter_setting::~CPrinter_setting() { FreeDevMode(); }

int CPrinter_setting::InitDefaultPrinter() {
    printer_name.clear();
    port.clear();
    FreeDevMode();
    const std::string device = backend().default_device();
    if (device.empty()) return 1;
    const std::string name = device.substr(0, device.find(','));
    const std::size_t last = device.rfind(',');
    const std::string device_port = last == std::string::npos ? std::string() : device.substr(last + 1);
    if (!backend().printer_info(name)) {
        show_message("Fail to start default printer!");
        return 1;
    }
    DevMode dm = driver_devmode(name);
    overwrite_with_printer_devmode(name, dm);
    devmode = std::move(dm);
    devmode_size = static_cast<int>(devmode.size());
    printer_name = name;
    port = device_port;
    return 0;
}

int CPrinter_setting::SelectDefaultPrinter() {
    identical_copies = 1;
    serialized_count = 1;
    const std::string device = backend().default_device();
    if (device.empty()) return kNoDefaultPrinter;
    printer_name = device.substr(0, device.find(','));
    port.clear();
    if (backend().printer_info(printer_name)) LoadDriverDevMode();
    return 0;
}

int CPrinter_setting::LoadDriverDevMode() {
    devmode = driver_devmode(printer_name);
    devmode_size = static_cast<int>(devmode.size());
    return 0;
}

void CPrinter_setting::FreeDevMode() {
    devmode = DevMode();
    devmode_size = 0;
}

CPrinter_setting& CPrinter_setting::operator=(const CPrinter_setting& o) {
    if (this == &o) return *this;
    printer_name = o.printer_name;
    port = o.port;
    devmode_size = o.devmode_size;
    std::vector<std::uint8_t> block(static_cast<std::size_t>(std::max(devmode_size, 0)), 0);
    if (!o.devmode.empty())
        std::copy_n(o.devmode.data(), std::min({DevMode::kPublicSize, o.devmode.size(), block.size()}), block.data());
    devmode = DevMode(std::move(block));
    return *this;
}

void CPrinter_setting::Serialize(platform::CArchive& ar) {
    // The name read waits beside the record until the DEVMODE is read too.
    std::string& name = ar.IsStoring() ? printer_name : loaded_name_;
    std::int32_t n = static_cast<std::int32_t>(devmode.size());
    ar.fields(platform::record_head(RUNTIME_CLASS(CPrinter_setting), version), resolution_x, resolution_y, name, port,
              identical_copies, serialized_count, n);
    if (ar.IsStoring()) {
        ar.Write(devmode.data(), devmode.size());
        return;
    }
    if (n < 0 || n > kMaxDevModeSize || identical_copies < 0 || identical_copies > limits::kMaxLabelCopies ||
        serialized_count < 0 || serialized_count > limits::kMaxLabelCopies) {
        devmode_size = 0;
        SelectDefaultPrinter();
        throw platform::CArchiveException(platform::CArchiveException::badIndex, "sav");
    }
    std::string bytes = ar.ReadBytes(static_cast<std::size_t>(n));
    loaded_devmode = DevMode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    devmode_size = n;
    printer_name = loaded_name_;
}

void CPrinter_setting::LoadPrinterByName(const std::string& printer, double* paper_width, double* paper_height, int,
                                         std::string* paper_name) {
    loaded_devmode = DevMode();
    printer_name = printer;
    if (!backend().printer_info(printer)) {
        // The printer is not there: the record keeps its name without a DEVMODE.
        port.clear();
        FreeDevMode();
        return;
    }
    DevMode fresh = driver_devmode(printer);
    GetPrinterPort(printer, port);
    overwrite_with_printer_devmode(printer, fresh);
    devmode = std::move(fresh);
    devmode_size = static_cast<int>(devmode.size());
    int width_mm = 0, height_mm = 0;
    std::string name;
    if (CGlobal::get_printer_papers(devmode, devmode.paper_size(), printer, port, width_mm, height_mm, name) == 0) {
        if (paper_width) *paper_width = width_mm;
        if (paper_height) *paper_height = height_mm;
        if (paper_name) *paper_name = name;
    }
}

void CPrinter_setting::ApplyLoadedDevMode() {
    devmode = std::move(loaded_devmode);
    loaded_devmode = DevMode();
    devmode_size = static_cast<int>(devmode.size());
}

int CPrinter_setting::GetPrinterResolution(int* out) {
    *out = 0;
    if (!printer_name.empty() && resolution == 0) {
        const auto [x, y] = backend().resolution(printer_name);
        resolution_x = x;
        resolution_y = y;
        resolution = y;
    }
    *out = resolution;
    return 0;
}

void CPrinter_setting::EnumPrinterFonts(int kind, std::vector<std::string>& out) {
    if (!backend().printer_info(printer_name)) platform::throw_code(0xE800045Au);
    truetype_fonts.clear();
    raster_fonts.clear();
    device_fonts.clear();
    out.clear();
    for (const platform::FontFamily& f : platform::installed_font_families())
        (f.outline ? truetype_fonts : raster_fonts).push_back(face_font(f.name));
    for (const std::string& face : backend().resident_fonts(printer_name).faces)
        device_fonts.push_back(face_font(face));
    const std::vector<platform::LOGFONT>* chosen = kind == kTrueType ? &truetype_fonts
                                                   : kind == kRaster ? &raster_fonts
                                                   : kind == kDevice ? &device_fonts
                                                                     : nullptr;
    if (chosen)
        for (const platform::LOGFONT& lf : *chosen) out.emplace_back(lf.lfFaceName);
}

void CPrinter_setting::EnumPrinterFontSizes(const std::string& face, std::vector<std::string>& out) {
    bool device_face = false;
    if (!printer_name.empty()) {
        if (!backend().printer_info(printer_name)) platform::throw_code(0xE800045Bu);
        const auto [x, y] = backend().resolution(printer_name);
        resolution_x = x;
        resolution_y = y;
        const auto faces = backend().resident_fonts(printer_name).faces;
        device_face = std::find(faces.begin(), faces.end(), face) != faces.end();
    } else {
        resolution_x = resolution_y = 96;
    }
    font_sizes.clear();
    out.clear();
    // Resident faces report no fixed sizes: they scale like outline faces.
    if (device_face) font_sizes.assign(std::begin(kPrinterFontSizes), std::end(kPrinterFontSizes));
    for (const platform::FontFamily& f : platform::installed_font_families()) {
        if (f.name != face) continue;
        if (f.outline) font_sizes.insert(font_sizes.end(), std::begin(kPrinterFontSizes), std::end(kPrinterFontSizes));
        else font_sizes.insert(font_sizes.end(), f.point_sizes.begin(), f.point_sizes.end());
    }
    std::sort(font_sizes.begin(), font_sizes.end());
    for (double s : font_sizes) {
        std::string t = format_font_size(s);
        if (std::find(out.begin(), out.end(), t) == out.end()) out.push_back(std::move(t));
    }
}

int CPrinter_setting::GetPrinterPort(const std::string& printer, std::string& out) {
    if (printer.empty()) {
        out.clear();
        return 1;
    }
    const auto info = backend().printer_info(printer);
    if (!info) {
        show_message("Fail to start printer!");
        return kPrinterNotOpened;
    }
    out = info->port;
    return 0;
}

int CPrinter_setting::QueryPrinterInfo(const std::string& printer, std::optional<platform::PrinterInfo>* out) {
    out->reset();
    *out = backend().printer_info(printer);
    if (!*out) {
        show_message("Fail to start default printer!");
        return 1;
    }
    return 0;
}

void CPrinter_setting::SetPrinterPaperCode(const std::string& printer, short paper_code) {
    if (!backend().printer_info(printer)) return;
    DevMode dm = driver_devmode(printer);
    dm.set_paper_size(paper_code);
    dm.set_fields(dm.fields() | platform::DM_PAPERSIZE);
    backend().merge_devmode(printer, dm);
}

} // namespace zelmark
