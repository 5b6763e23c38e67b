#include "zelmark/model/CPaperFormat.h"

#include "platform/printing/PrinterBackend.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/LoadLimits.h"
#include "zelmark/model/ObjectUnits.h"

namespace zelmark {

using platform::CObject;
IMPLEMENT_SERIAL(CPaperFormat, CObject, 0x80000001u)

namespace {

// A label file whose printer is not installed here keeps its paper and label size: the default
// printer takes the stored DEVMODE's orientation and a paper of the stored size (one of its own
// papers of that size, else a user-defined one). Without a default printer the stored block stays.
void move_to_default_printer(CPrinter_setting& printer, double paper_width, double paper_height) {
    platform::PrinterBackend& backend = platform::printer_backend();
    printer.ApplyLoadedDevMode();
    const std::string device = backend.default_device();
    const std::string target = device.substr(0, device.find(','));
    if (target.empty()) return;
    platform::DevMode dm = backend.devmode(target);
    if (dm.empty()) dm = platform::DevMode::make_default(target);
    const short width = static_cast<short>(units::trunc(paper_width * 10));
    const short length = static_cast<short>(units::trunc(paper_height * 10));
    short code = platform::DMPAPER_USER;
    for (const platform::PaperInfo& p : backend.papers(target))
        if (p.width == width && p.length == length) {
            code = p.code;
            break;
        }
    if (!printer.devmode.empty() && printer.devmode.orientation() != 0)
        dm.set_orientation(printer.devmode.orientation());
    dm.set_paper_size(code);
    dm.set_paper_width(width);
    dm.set_paper_length(length);
    dm.set_fields(dm.fields() | platform::DM_ORIENTATION | platform::DM_PAPERSIZE | platform::DM_PAPERWIDTH |
                  platform::DM_PAPERLENGTH);
    backend.merge_devmode(target, dm);
    printer.devmode = std::move(dm);
    printer.devmode_size = static_cast<int>(printer.devmode.size());
    printer.printer_name = target;
    printer.GetPrinterPort(target, printer.port);
}

} // namespace

CPaperFormat::CPaperFormat() = default;

CPaperFormat::~CPaperFormat() = default;

void CPaperFormat::recompute_label_size(double paper_w, double paper_h, double label_w, double label_h) {
    CGlobal::orient_size(label_setting.orientation, paper_w, paper_h);
    CGlobal::LayoutIn in;
    in.zoom = 1.0;
    in.mode = layout_mode;
    in.flag = layout_flag;
    in.paper_width = paper_w;
    in.paper_height = paper_h;
    in.margin_left = margin_left;
    in.margin_right = margin_right;
    in.margin_top = margin_top;
    in.margin_bottom = margin_bottom;
    in.gap_h = gap_h;
    in.gap_v = gap_v;
    in.columns = columns;
    in.rows = rows;
    CGlobal::LayoutOut out;
    out.label_width = label_w;
    out.label_height = label_h;
    CGlobal::compute_label_layout(in, out); // the status is not used
    label_setting.label_width = out.label_width;
    label_setting.label_height = out.label_height;
}

CPaperFormat& CPaperFormat::operator=(const CPaperFormat& o) {
    if (this == &o) return *this;
    paper_width = o.paper_width;
    paper_height = o.paper_height;
    margin_left = o.margin_left;
    margin_right = o.margin_right;
    margin_top = o.margin_top;
    margin_bottom = o.margin_bottom;
    gap_h = o.gap_h;
    gap_v = o.gap_v;
    start_corner = o.start_corner;
    direction = o.direction;
    layout_value = o.layout_value;
    paper_text = o.paper_text;
    rows = o.rows;
    columns = o.columns;
    paper_name = o.paper_name;
    layout_mode = o.layout_mode;
    layout_flag = o.layout_flag;
    label_setting = o.label_setting;
    printer.CopyPrinterDevMode(o.printer);
    if (printer.devmode.size() >= platform::DevMode::kPublicSize &&
        printer.devmode.paper_size() == platform::DMPAPER_USER) {
        printer.devmode.set_paper_width(static_cast<short>(units::trunc(paper_width * 10)));
        printer.devmode.set_paper_length(static_cast<short>(units::trunc(paper_height * 10)));
    }
    recompute_label_size(o.paper_width, o.paper_height, o.label_setting.label_width, o.label_setting.label_height);
    return *this;
}

void CPaperFormat::Serialize(platform::CArchive& ar) {
    const std::string previous_printer = printer.printer_name;
    ar.fields(platform::record_head(RUNTIME_CLASS(CPaperFormat), version), label_image, printer, label_setting,
              paper_width, paper_height, margin_left, margin_right, margin_top, margin_bottom, gap_h, gap_v,
              start_corner, direction, layout_value, rows, columns, layout_mode, layout_flag, paper_name, paper_text);
    if (ar.IsStoring()) return;
    using namespace limits;
    for (double v : {paper_width, paper_height}) check(ar, v, 0.0, kMaxPaperMm);
    for (double v : {margin_left, margin_right, margin_top, margin_bottom, gap_h, gap_v})
        check(ar, v, -kMaxPaperMm, kMaxPaperMm);
    check(ar, rows, 0, kMaxCells);
    check(ar, columns, 0, kMaxCells);
    if (!printer.printer_name.empty() && !platform::printer_backend().printer_info(printer.printer_name)) {
        move_to_default_printer(printer, paper_width, paper_height);
    } else if (previous_printer != printer.printer_name) {
        printer.LoadPrinterByName(previous_printer, &paper_width, &paper_height, 0, &paper_name);
        recompute_label_size(paper_width, paper_height, label_setting.label_width, label_setting.label_height);
        // The label size made from the printer's paper.
        label_setting.check_loaded(ar);
    } else {
        printer.ApplyLoadedDevMode();
    }
}

int CPaperFormat::get_column_x(int i, double* out) const {
    *out = i * (label_setting.label_width + gap_h) + margin_left;
    return 0;
}

int CPaperFormat::get_row_y(int i, double* out) const {
    *out = i * (label_setting.label_height + gap_v) + margin_top;
    return 0;
}

} // namespace zelmark
