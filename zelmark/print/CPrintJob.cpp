#include "zelmark/print/CPrintJob.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include <QImage>
#include <QPainter>

#include "platform/archive/TypedCopy.h"
#include "platform/errors/Allocate.h"
#include "platform/gdi/CDC.h"
#include "platform/paths/Paths.h"
#include "platform/pdf/PdfWriter.h"
#include "platform/printing/PrinterBackend.h"
#include "platform/process/LoadedLibrary.h"
#include "platform/text/Text.h"
#include "platform/ui/MessageSink.h"
#include "printalk/Printalk.h"
#include "zelfeed/database/CAllDataBase_SQLite.h"
#include "zelfeed/database/CEachDataBase_File.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/barcode_controllers/CSymbologyControllers.h"
#include "zelmark/model/CDataSource_DataBase.h"
#include "zelmark/model/CDrawBase.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CZelmarkDoc.h"
#include "zelmark/model/ObjectUnits.h"
#include "zelmark/model/Symbologies.h"
#include "zelmark/print/CPrintHost.h"
#include "zelmark/print/CPrintPage.h"
#include "zelmark/print/CPrintSetup.h"
#include "zelmark/print/CPrint_PreView.h"
#include "zelmark/print/PageLayout.h"
#include "zelmark/print/PrinterProperties.h"
#include "zelmark/render/CLabelRender.h"
#include "zelmark/rules/RefusedLabels.h"

namespace zelmark {

namespace {

constexpr const char* kProgramTitle = "Zelmark";

// A message of printing: translated, in a box with the program's title.
void show(const std::string& text, bool translate = true) {
    platform::message_box(translate ? zelfeed::CLanguage::TranslateTab_s(text) : text, kProgramTitle, platform::MB_OK);
}

// A message of printing with what it is about after it, on the lines below the translated text.
void show_with(const std::string& text, const std::string& about) {
    show(zelfeed::CLanguage::TranslateTab_s(text) + (about.empty() ? std::string() : "\n" + about), false);
}

// Why the databases of the set cannot be read, one line each ("" when they can): only the text
// files with `files_only` (the others could be read as the cache was filled).
std::string unreadable_databases(const zelfeed::CAllDataBase_SQLite& set, bool files_only) {
    std::string text;
    for (const auto& database : set.database_list) {
        if (!database || (files_only && !dynamic_cast<const zelfeed::CEachDataBase_File*>(database.get()))) continue;
        const std::string why = database->read_failure();
        if (why.empty()) continue;
        if (!text.empty()) text += "\n";
        text += why;
    }
    return text;
}

std::string translate_text(const std::string& text) { return zelfeed::CLanguage::TranslateTab_s(text); }

// A message text with its "%s" filled in order.
std::string fill(std::string text, std::initializer_list<std::string> args) {
    for (const std::string& a : args) text = platform::text::fill_s(std::move(text), a);
    return text;
}

// The default host: no main window around the view.
CPrintHost& default_host() {
    static CPrintHost host;
    return host;
}

// Truncation toward zero of a double, as the page loop places cells.
int trunc_int(double v) { return static_cast<int>(std::trunc(v)); }

// Tenths of a millimetre in dots, rounded to the nearest dot.
int tenths_to_dots(int tenths, int dpi) {
    const long long n = static_cast<long long>(tenths) * dpi;
    return static_cast<int>((n >= 0 ? n + 127 : n - 127) / 254);
}

// Runs its function when the scope ends, however it ends.
template <class F> class ScopeExit {
public:
    explicit ScopeExit(F f) : f_(std::move(f)) {}
    ~ScopeExit() { f_(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    F f_;
};

bool is_data_object(const CDrawBase* o) {
    return o && !o->deleted && (o->kind == CDrawBase::kBarcode || o->kind == CDrawBase::kText);
}

// A whole number of millimetres, or one with its tenth ("100", "279.4").
std::string millimetres(double mm) {
    std::string text = platform::text::format("%.1f", mm);
    if (text.ends_with(".0")) text.resize(text.size() - 2);
    return text;
}

// A paper the printer has none of, in tenths of a millimetre (upright), and its paper the job goes
// on instead.
struct MissingPaper {
    int width = 0, length = 0;
    std::string instead;
};

// Asks before printing when the labels of the job reach past the paper, `page` (in points, as the
// page lies), or when the printer has no paper of the job's own size, `missing`, and the job goes
// on another, `page`: what lies beyond the paper is not printed, and labels go on a paper they were
// not made for. Each cell that gets a label counts as the page loop places it, a turned label (on a
// landscape page) as wide as it is high. True to print.
bool labels_fit_or_go_on(const CPaperFormat& format, std::int64_t total_labels, bool turned, const QSizeF& page,
                         const std::string& printer, const std::optional<MissingPaper>& missing) {
    // The paper in whole points may be a fraction of a millimetre smaller than the label on it.
    constexpr double kSlack = 0.5; // millimetres
    const double label_w = trunc_int(format.label_setting.label_width * 10) / 10.0;
    const double label_h = trunc_int(format.label_setting.label_height * 10) / 10.0;
    const double cell_w = turned ? label_h : label_w, cell_h = turned ? label_w : label_h;
    double right = 0, bottom = 0;
    for (int r = 0; r < format.rows; ++r)
        for (int c = 0; c < format.columns; ++c) {
            int order = 0;
            CGlobal::get_label_order_index(r, c, format.rows, format.columns, format.start_corner, format.direction,
                                           order);
            if (order >= total_labels) continue;
            double x = 0, y = 0;
            format.get_column_x(c, &x);
            format.get_row_y(r, &y);
            right = std::max(right, x + cell_w);
            bottom = std::max(bottom, y + cell_h);
        }
    const double paper_w = page.width() * 25.4 / 72, paper_h = page.height() * 25.4 / 72;
    const bool fit = right <= paper_w + kSlack && bottom <= paper_h + kSlack;
    if (fit && !missing) return true;
    std::string text;
    if (missing) {
        const QSizeF upright = turned ? QSizeF(paper_h, paper_w) : QSizeF(paper_w, paper_h);
        text = fill(zelfeed::CLanguage::TranslateTab_s(
                        "%s has no paper of %s x %s mm: the labels print on its paper %s of %s x %s mm, from its "
                        "corner."),
                    {printer, millimetres(missing->width / 10.0), millimetres(missing->length / 10.0), missing->instead,
                     millimetres(upright.width()), millimetres(upright.height())});
    }
    if (!fit)
        text += (text.empty() ? "" : "\n") +
                fill(zelfeed::CLanguage::TranslateTab_s("The labels do not fit the paper of %s: they take %s x %s mm, "
                                                        "the paper is %s x %s mm. What lies beyond the paper is not "
                                                        "printed."),
                     {printer, millimetres(right), millimetres(bottom), millimetres(paper_w), millimetres(paper_h)});
    text += "\n\n" + zelfeed::CLanguage::TranslateTab_s("Print all the same?");
    return platform::message_box(text, kProgramTitle, platform::MB_OKCANCEL | platform::MB_ICONWARNING) ==
           platform::IDOK;
}

} // namespace

CPrintJob::CPrintJob(DocumentSource document, CLabelGeometry geometry, CPrintHost* host)
    : document_(std::move(document)), geometry_(geometry), host_(host),
      cache_file_(zelfeed::CCtrlDatasource_SQLite::new_cache_file_path()) {}

CPrintJob::~CPrintJob() {
    render_.reset();
    // A preview still open ends with its view.
    if (CPrint_PreView* preview = preview_) {
        preview->close_preview();
        delete preview;
    }
    preview_ = nullptr;
    end_cache();
}

CZelmarkDoc* CPrintJob::document() const { return document_ ? document_() : nullptr; }

CPrintHost& CPrintJob::host() { return host_ ? *host_ : default_host(); }

// ---- Commands -------------------------------------------------------------------------------------

void CPrintJob::end_cache() {
    // An open preview reads on; it ends the cache when it closes.
    if (print_cache && !preview_) print_cache->close();
}

void CPrintJob::OnFilePrint() {
    CGlobal::guard(0x421, [&] {
        // The records were read for this run only: the cache's statements, connection and file
        // end with it, whatever its outcome.
        const ScopeExit ended([&] { end_cache(); });
        // A job whose data could not be prepared does not start; one refused for its serialized
        // count opens the dialog where the count is set, and is checked again after it.
        const bool prepared = PreparePrintData() == 0;
        if (!prepared && !serial_refused_) return;
        CPrintSetup dialog;
        dialog.set_job(document(), &host());
        if (dialog.DoModal() != platform::IDOK) return;
        if (!prepared && PreparePrintData() != 0) return;
        run_print(false);
    });
}

void CPrintJob::OnFilePrintDirect() {
    CGlobal::guard(0x422, [&] {
        const ScopeExit ended([&] { end_cache(); });
        if (PreparePrintData() != 0) {
            if (!serial_refused_) return;
            CPrintSetup dialog;
            dialog.set_job(document(), &host());
            if (dialog.DoModal() != platform::IDOK || PreparePrintData() != 0) return;
        }
        run_print(true);
    });
}

void CPrintJob::OnFilePrintPreview() {
    CGlobal::guard(0x423, [&] {
        if (preview_) return;
        if (PreparePrintData() != 0) {
            // The serialized count is set in the Print dialog: the preview follows once its
            // choices are taken (Print or Close), checked again.
            if (!serial_refused_) return;
            CPrintSetup dialog;
            dialog.set_job(document(), &host());
            if (dialog.DoModal() != platform::IDOK && !dialog.applied()) return;
            if (PreparePrintData() != 0) return;
        }
        preview_start = 1;
        CPrint_PreView* preview = nullptr;
        try {
            preview = new CPrint_PreView(this);
        } catch (const std::bad_alloc&) {
            platform::throw_code(0xE8000426u);
        }
        preview_ = preview;
        if (!preview->start()) {
            preview_ = nullptr;
            delete preview;
            end_cache();
            // A job refused with its reason is not reported again.
            if (!refused_) show("Command failed.");
        }
    });
}

void CPrintJob::OnEndPrintPreview() {
    CGlobal::guard(0x424, [&] {
        if (print_cache) {
            print_cache->cut_connection();
            print_cache->delete_mdb();
        }
        position_ = -1;
        render_.reset();
        host().invalidate_view();
    });
}

// ---- Preparation ----------------------------------------------------------------------------------

int CPrintJob::CheckSerialSource(int* flag) {
    *flag = 1;
    CZelmarkDoc* doc = document();
    if (!doc) return 0;
    int has = 0;
    for (CDrawBase* o : doc->all_objects) {
        if (!is_data_object(o)) continue;
        o->data_sources.has_serial_source(&has);
        if (has) break;
    }
    if (!has && doc->paper_format.printer.serialized_count > 1) {
        show("No date source is seris");
        *flag = 0;
    }
    return 0;
}

bool CPrintJob::uses_database_fields() const {
    const CZelmarkDoc* doc = document();
    if (!doc) return false;
    for (const CDrawBase* o : doc->all_objects) {
        if (!o || o->deleted) continue;
        for (const auto& s : o->data_sources.sources)
            if (s && s->get_kind() == CDataSourceBase::kDataBase) return true;
    }
    return false;
}

int CPrintJob::PreparePrintData() {
    serial_refused_ = false;
    return CGlobal::guard_or(0x425, 1, [&]() -> int {
        CZelmarkDoc* doc = document();
        if (!doc) return 1;
        const CPrinter_setting& printer = doc->paper_format.printer;
        if (printer.printer_name.empty()) {
            show("Can not find printer!");
            return 1;
        }
        int serial_ok = 1;
        CheckSerialSource(&serial_ok);
        serial_refused_ = !serial_ok;
        if (!serial_ok) return 1;

        sequence_mode = printer.serialized_count > 1 ? 1 : (printer.identical_copies > 1 ? 0 : 2);
        record_counter = serial_counter = copy_counter = 1;
        position_ = -1;
        // The label may have changed since the last job: its barcodes are laid out anew.
        render_.reset();

        std::vector<std::string> fields;
        for (const auto& database : doc->database_set.database_list) {
            std::vector<std::string> names, columns;
            doc->database_set.get_local_fieldArray(database.get(), names, columns);
            fields.insert(fields.end(), names.begin(), names.end());
        }
        for (CDrawBase* o : doc->all_objects) {
            if (!is_data_object(o)) continue;
            for (const auto& source : o->data_sources.sources) {
                if (!source || source->get_kind() != CDataSourceBase::kDataBase) continue;
                const auto& field = platform::kind_cast<CDataSource_DataBase>(*source, 0xE4000271u);
                if (!field.field_name.empty() &&
                    std::find(fields.begin(), fields.end(), field.field_name) == fields.end()) {
                    // A database that cannot be read has no fields to offer: why is said after the field.
                    const std::string why = unreadable_databases(doc->database_set, false);
                    show_with("Invalid database field", field.field_name + (why.empty() ? "" : "\n" + why));
                    return 1;
                }
            }
        }

        if (!uses_database_fields()) {
            // No source reads a record: an earlier cache has no part in this job.
            end_cache();
            print_cache.reset();
            record_count = 1;
            return 0;
        }
        end_cache();
        print_cache.reset();
        print_cache = platform::allocate<zelfeed::CAllDataBase_SQLite>(0xE8000425u);
        doc->database_set.copy(print_cache.get());
        // A cache file of the job's own: another window's job never meets its tables or locks.
        if (cache_file_.empty()) cache_file_ = zelfeed::CCtrlDatasource_SQLite::new_cache_file_path();
        print_cache->local_cache.use_cache_file(cache_file_);
        if (print_cache->open() != 0) {
            show_with("Open database failed!", print_cache->local_cache.failure_reason());
            return 1;
        }
        const int built = print_cache->build_data(&record_count, &field_count);
        total_labels = record_count;
        if (built != 0) {
            // The join checks, a locked cache and a cache table that cannot be made have said why;
            // every other failure says it here.
            const int status = print_cache->last_status();
            if (status != zelfeed::kJoinsIncomplete && status != zelfeed::kJoinInOneDatabase &&
                !print_cache->cache_busy() && !print_cache->cache_table_refused())
                show("The database records for printing could not be prepared.");
            return 1;
        }
        if (record_count <= 0) {
            show_with("There are no records to print.", unreadable_databases(*print_cache, true));
            end_cache();
            return 1;
        }
        return 0;
    });
}

// ---- The print run ----------------------------------------------------------------------------------

bool CPrintJob::OnPreparePrinting(CPrintInfo* info) {
    return CGlobal::guard_or(0x426, false, [&]() -> bool {
        refused_ = false;
        CZelmarkDoc* doc = document();
        if (!doc) return false;
        CPrinter_setting& printer = doc->paper_format.printer;
        identical_copies = std::max(printer.identical_copies, 1);
        serialized_count = std::max(printer.serialized_count, 1);
        // Counted in 64 bits: a job's label numbers (and the counters made from them) are 32-bit.
        const std::int64_t labels = static_cast<std::int64_t>(record_count) * serialized_count * identical_copies;
        refused_ = labels > kMaxJobLabels;
        if (refused_) {
            show(fill(zelfeed::CLanguage::TranslateTab_s(
                          "This job would print %s labels (%s records x %s serialized labels x %s copies); a print "
                          "job holds at most %s labels. Print fewer copies, serialized labels or records."),
                      {std::to_string(labels), std::to_string(record_count), std::to_string(serialized_count),
                       std::to_string(identical_copies), std::to_string(kMaxJobLabels)}),
                 false);
            return false;
        }
        total_labels = static_cast<int>(labels);
        render_failed_ = false;
        refused_labels_ = RefusedLabels{};
        position_ = -1;
        const int per_page = doc->paper_format.rows * doc->paper_format.columns;
        // A layout without cells has nowhere to put a label.
        if (per_page <= 0 || doc->paper_format.rows <= 0) return false;
        page_count = total_labels / per_page + (total_labels % per_page ? 1 : 0);
        info->SetMaxPage(page_count);

        CGlobal::GlobalBlock names;
        platform::DevMode devmode;
        if (!CGlobal::make_printer_devmode(printer.printer_name, &names, &devmode)) return false;
        if (printer.printer_name.find(devmode.device_name()) != std::string::npos && !printer.devmode.empty()) {
            // The stored settings go over the driver's, never past the end of either block.
            std::copy_n(printer.devmode.data(), std::min(printer.devmode.size(), devmode.size()), devmode.data());
        }
        info->printer_name = printer.printer_name;
        info->devmode = devmode;
        info->m_bDirect = !info->m_bPreview;
        // Without stored settings there is no printer to print on.
        if (printer.devmode.empty()) {
            info->m_strPageDesc = "Page %u\nPages %u-%u\n";
            return false;
        }
        info->m_strPageDesc = zelfeed::CLanguage::TranslateTab_s("Page %u\nPages %u-%u\n");
        return true;
    });
}

int CPrintJob::FillPrintInfo(CPrint_info* out, int label_index) const {
    out->sequence_mode = sequence_mode;
    out->preview_start = preview_start;
    out->spare1 = spare1;
    out->spare2 = spare2;
    out->spare3 = spare3;
    out->serial_number = serial_counter;
    out->copy_number = copy_counter;
    out->record_number = record_counter;
    out->label_index = label_index;
    out->copies_count = identical_copies;
    out->serialized_count = serialized_count;
    return 0;
}

void CPrintJob::step_record(int label) {
    ++record_counter;
    if (print_cache) {
        unsigned k = static_cast<unsigned>(label);
        if (print_cache->next(&k, total_labels, field_count) == 1) throw std::runtime_error("next");
    }
}

bool CPrintJob::position_on(int k) {
    // Going on from the label last placed gives the same counters and record as starting again
    // from the first label; only a label behind it starts again.
    if (position_ < 0 || k < position_) {
        record_counter = serial_counter = copy_counter = 1;
        position_ = -1;
        if (print_cache) {
            unsigned index = static_cast<unsigned>(k);
            if (print_cache->first(&index, total_labels, field_count) == 1) {
                show("error happened when get next data!", false);
                return false;
            }
        }
        position_ = 0;
    }
    if (k == position_) return true;
    // Copies count fastest, then serial numbers, then records; past the last label the counters
    // stay on it. The cache steps once for each record passed, at that record's first label.
    const std::int64_t copies = std::max(identical_copies, 1), serials = std::max(serialized_count, 1);
    const std::int64_t per_record = copies * serials;
    const std::int64_t last = std::max<std::int64_t>(static_cast<std::int64_t>(record_count) * per_record - 1, 0);
    const std::int64_t at = std::min<std::int64_t>(k, last);
    const int record = static_cast<int>(at / per_record) + 1;
    try {
        while (record_counter < record) step_record(static_cast<int>(record_counter * per_record));
    } catch (const std::runtime_error&) {
        position_ = -1;
        show("error happened when get next data!", false);
        return false;
    }
    serial_counter = static_cast<int>(at / copies % serials) + 1;
    copy_counter = static_cast<int>(at % copies) + 1;
    position_ = k;
    return true;
}

void CPrintJob::OnPrint(CPrintPage* page, CPrintInfo* info) {
    CGlobal::guard(0x427, [&] {
        CZelmarkDoc* doc = document();
        if (!doc || !page) return;
        const CPaperFormat& format = doc->paper_format;
        const int R = format.rows, C = format.columns;
        int dpi = 0;
        doc->paper_format.printer.GetPrinterResolution(&dpi);
        CPrint_info record;
        record.set_defaults();
        page->SetViewportOrg(0, 0);
        // The last page of the largest job has cells past the last label number.
        const std::int64_t base = static_cast<std::int64_t>(info->m_nCurPage - 1) * R * C;
        for (int r = 0; r < R; ++r) {
            double y = 0;
            format.get_row_y(r, &y);
            for (int c = 0; c < C; ++c) {
                int order = 0;
                CGlobal::get_label_order_index(r, c, R, C, format.start_corner, format.direction, order);
                const std::int64_t cell = base + order;
                if (cell >= total_labels) {
                    preview_start = 0;
                    continue;
                }
                const int k = static_cast<int>(cell);
                if (render_failed_ || !position_on(k)) return;
                if (print_cache) {
                    unsigned index = static_cast<unsigned>(k);
                    if (print_cache->get_record(&index, total_labels, field_count) == 1) {
                        show("error happened when get record!", false);
                        return;
                    }
                }
                if (format.printer.devmode.empty()) {
                    preview_start = 0;
                    continue;
                }
                print_control.RemoveAll();
                if (k != 0) {
                    print_control.flag = 0;
                    FillPrintInfo(&record, k);
                    print_control.Add(record);
                }
                double x = 0;
                format.get_column_x(c, &x);
                page->SetViewportOrg(trunc_int(units::dots_of_mm(x, dpi)), trunc_int(units::dots_of_mm(y, dpi)));
                const CLabelInitSetting& label = format.label_setting;
                RenderLabelForPrint(page, &print_control, trunc_int(label.label_width * 10),
                                    trunc_int(label.label_height * 10), print_cache.get(), info);
                preview_start = 0;
                // A barcode whose data cannot be encoded is its invalid mark alone on the label;
                // the job goes on, and its end names such labels.
                const std::optional<CLabelRender::Refusal> refused = render_ ? render_->take_refusal() : std::nullopt;
                if (refused && !info->m_bPreview)
                    refused_labels_.add(k + 1, symbology::name(refused->type_index), refused->reason);
            }
        }
    });
}

void CPrintJob::RenderLabelForPrint(CPrintPage* page, CPrint_ControlInfo* list, int width, int height,
                                    zelfeed::CAllDataBase_SQLite* cache, CPrintInfo* info) {
    CGlobal::guard(0x428, [&] {
        CZelmarkDoc* doc = document();
        if (!doc) return;
        const bool landscape = info->devmode.orientation() == platform::DMORIENT_LANDSCAPE;
        int dpi = 0;
        doc->paper_format.printer.GetPrinterResolution(&dpi);
        if (!render_) render_ = std::make_unique<CLabelRender>(&CSymbologyControllers::drawer);
        // The label's objects, drawn with the data of the label `list` and `cache` stand on.
        const CLabelContext label_data{list, cache};
        const auto draw_label = [&](platform::CDC* device) {
            render_->render(CDrawContext::device(device, 1.0, geometry_.origin, dpi, &label_data), doc->all_objects,
                            CLabelRender::Use::print);
        };
        const bool turned = !info->m_bPreview && landscape;
        const int w = tenths_to_dots(width, dpi), h = tenths_to_dots(height, dpi);
        if (w <= 0 || h <= 0) {
            // A label of no dots at the printer's resolution: the job ends here, reported once.
            render_failed_ = true;
            platform::message_box(
                zelfeed::CLanguage::TranslateTab_s("Fail to create DC memory!") + "\n" +
                    fill(zelfeed::CLanguage::TranslateTab_s("The label of %s x %s mm is %s x %s dots."),
                         {platform::text::format("%.1f", width / 10.0), platform::text::format("%.1f", height / 10.0),
                          std::to_string(w), std::to_string(h)}),
                "error", platform::MB_OK);
            return;
        }
        QPainter* direct = page->label_painter();
        if (direct && page->dpi() == dpi) {
            // Straight onto the page at the cell (turned a quarter clockwise about it when the
            // label is turned on the paper), clipped to it: every edge on the printer's dot grid,
            // so a rasteriser at its resolution or a multiple of it gives every bar its dots.
            const platform::CPoint cell = page->GetViewportOrg();
            direct->save();
            if (turned) {
                direct->translate(cell.x + h, cell.y);
                direct->rotate(90);
            } else {
                direct->translate(cell.x, cell.y);
            }
            platform::CDC device;
            device.AttachPainter(direct, dpi, true);
            device.IntersectClipRect(0, 0, w, h);
            draw_label(&device);
            device.DeleteDC();
            direct->restore();
            return;
        }
        // The label picture: the label's cell at exactly the printer's resolution, white.
        if (!label_image_ || label_image_->width() != w || label_image_->height() != h) {
            label_image_.reset();
            auto image = std::make_unique<QImage>(w, h, QImage::Format_RGB32);
            if (!image->isNull()) label_image_ = std::move(image);
        }
        if (!label_image_) {
            // No picture of the label: the job ends here, reported once.
            render_failed_ = true;
            platform::message_box(
                zelfeed::CLanguage::TranslateTab_s("Fail to create DC memory!") + "\n" +
                    fill(zelfeed::CLanguage::TranslateTab_s("The label of %s x %s mm is %s x %s dots."),
                         {platform::text::format("%.1f", width / 10.0), platform::text::format("%.1f", height / 10.0),
                          std::to_string(w), std::to_string(h)}),
                "error", platform::MB_OK);
            return;
        }
        label_image_->fill(0xFFFFFFFFu);
        {
            platform::CDC memory;
            memory.AttachImage(label_image_.get(), dpi);
            draw_label(&memory);
            memory.DeleteDC();
        }
        const int cell_w = tenths_to_dots(width, page->dpi()), cell_h = tenths_to_dots(height, page->dpi());
        page->draw_label(cell_w, cell_h, *label_image_, turned);
    });
}

bool CPrintJob::run_print(bool direct) {
    return CGlobal::guard_or(0x429, false, [&]() -> bool {
        CZelmarkDoc* doc = document();
        if (!doc) return false;
        CPrintInfo info;
        info.m_bDirect = direct;
        if (!OnPreparePrinting(&info)) return false;
        platform::PrinterBackend& backend = platform::printer_backend();
        platform::DocumentJob job;
        job.document_name = doc->GetTitle();
        // The page is the paper as the printer lays it, to the fraction of a point: a print path
        // that centres it on the paper then moves nothing off the printer's dot grid.
        QSizeF paper_points;
        QPageLayout layout =
            printer_page_layout(info.printer_name, info.devmode, &job.paper_width, &job.paper_length, &paper_points);
        // A queue with no paper of the job's size, which makes none to measure, would lay the page on
        // its default paper as it sees fit: the job is that paper, laid from its corner.
        std::optional<MissingPaper> missing;
        if (const auto other = backend.substitute_paper(info.printer_name, job.paper_width, job.paper_length)) {
            missing = MissingPaper{job.paper_width, job.paper_length, other->name};
            info.devmode.set_paper_size(other->code);
            info.devmode.set_paper_width(static_cast<short>(other->width));
            info.devmode.set_paper_length(static_cast<short>(other->length));
            info.devmode.set_form_name(other->name);
            info.devmode.set_fields(info.devmode.fields() | platform::DM_PAPERSIZE | platform::DM_PAPERWIDTH |
                                    platform::DM_PAPERLENGTH | platform::DM_FORMNAME);
            layout = printer_page_layout(info.printer_name, info.devmode, &job.paper_width, &job.paper_length,
                                         &paper_points);
        }
        job.page = {paper_points.width(), paper_points.height()};
        const bool landscape = layout.orientation() == QPageLayout::Landscape;
        if (!labels_fit_or_go_on(doc->paper_format, total_labels, landscape,
                                 landscape ? paper_points.transposed() : paper_points, info.printer_name, missing))
            return false;
        auto failed = [&](const std::string& why) {
            show(zelfeed::CLanguage::TranslateTab_s("Failed to start print job.") + "\n" + why, false);
            return false;
        };
        if (backend.prints_to_file(info.printer_name)) {
            if (!host().ask_output_file(job.document_name, &job.output_file)) return false;
            // A path that cannot take the file is refused before anything is drawn.
            if (const std::string why = platform::output_file(job.output_file).error; !why.empty()) return failed(why);
        }
        int dpi = 0;
        doc->paper_format.printer.GetPrinterResolution(&dpi);
        if (dpi <= 0) return failed(info.printer_name + ": no resolution");

        platform::paths::WorkFolder work;
        job.pdf_path = (work / "print.pdf").string();
        {
            // The page is laid from the paper's corner, where the sheet's margins are measured
            // from; what falls outside the printable area is the printer's to clip.
            layout.setMode(QPageLayout::FullPageMode);
            const std::unique_ptr<PrintDocument> writer =
                make_document(job.pdf_path, dpi, job.document_name, layout, paper_points);
            // The print file that could not be written, and the system's reason.
            auto file_failed = [&] {
                const std::string why = writer->error();
                return failed(why.empty() ? job.pdf_path : job.pdf_path + ":\n" + why);
            };
            QPainter painter;
            if (!painter.begin(writer->device())) return file_failed();
            // Pictures on labels go into the document without loss.
            painter.setRenderHint(QPainter::LosslessImageRendering);
            CDevicePage page(&painter, dpi);
            OnBeginPrinting(&page, &info);
            for (int p = info.GetMinPage(); p <= info.GetMaxPage() && info.m_bContinuePrinting; ++p) {
                if (p > info.GetMinPage() && !writer->new_page()) return file_failed();
                info.m_nCurPage = p;
                OnPrint(&page, &info);
            }
            OnEndPrinting(&page, &info);
            render_.reset();
            if (!painter.end()) return file_failed();
        }
        // A label that could not be drawn was reported: nothing goes to the printer.
        if (render_failed_) return false;
        const platform::RawJobResult result = backend.print_document(info.printer_name, job);
        if (!result.ok) return failed(result.error);
        if (!refused_labels_.empty()) show(refused_labels_.message(&translate_text), false);
        return true;
    });
}

std::unique_ptr<PrintDocument> CPrintJob::make_document(const std::string& path, int dpi, const std::string& title,
                                                        const QPageLayout& layout, const QSizeF& paper_points) {
    return std::make_unique<PdfDocumentOf<platform::pdf::PdfWriter>>(path, dpi, title, layout, paper_points);
}

// ---- Label printers -------------------------------------------------------------------------------

namespace {

// Printalk is loaded with the first label-printer job, not with the program; null when it cannot be.
using PrintalkEntry = std::int32_t (*)(void*);
PrintalkEntry printalk_entry() {
    static const PrintalkEntry entry = []() -> PrintalkEntry {
        PrintalkEntry found = nullptr;
        platform::LoadedLibrary("libprintalk.so", RTLD_NOW | RTLD_LOCAL).find(found, "printalk");
        return found;
    }();
    return entry;
}

} // namespace

int CPrintJob::run_printalk_job(printalk::PrintalkJob* job) {
    int result = printalk::kJobNoMemory;
    CGlobal::guard(0x42A, [&] {
        const PrintalkEntry run = printalk_entry();
        if (!run) throw std::runtime_error("libprintalk.so cannot be loaded");
        result = run(job);
    });
    return result;
}

int CPrintJob::setup_label_paper() {
    return CGlobal::guard_or(0x42C, 1, [&]() -> int {
        CZelmarkDoc* doc = document();
        if (!doc) return 1;
        CPaperFormat& format = doc->paper_format;
        CPrinter_setting& printer = format.printer;
        CGlobal::GlobalBlock names;
        platform::DevMode dm;
        std::string name = printer.printer_name;
        if (!CGlobal::make_printer_devmode(name, &names, &dm)) {
            // The label's printer is not there: the default printer's settings instead.
            name = platform::printer_backend().default_printer();
            if (!CGlobal::make_printer_devmode(name, &names, &dm)) return 1;
        }
        const platform::DevMode& stored = printer.devmode;
        if (!stored.empty()) {
            std::string paper;
            int index = -1;
            CGlobal::find_printer_paper(name, printer.port, stored.paper_size(), stored, paper, index);
            dm.set_orientation(format.label_setting.orientation == 1 ? platform::DMORIENT_PORTRAIT
                                                                     : platform::DMORIENT_LANDSCAPE);
            dm.set_fields(dm.fields() | platform::DM_ORIENTATION);
            if (paper.find("USER") == std::string::npos && stored.paper_size() != platform::DMPAPER_USER) {
                dm.set_paper_size(stored.paper_size());
                dm.set_form_name(stored.form_name());
            } else {
                // A paper of the label's size.
                dm.set_fields(dm.fields() | platform::DM_PAPERSIZE | platform::DM_PAPERLENGTH |
                              platform::DM_PAPERWIDTH);
                dm.set_paper_size(platform::DMPAPER_USER);
                dm.set_paper_length(static_cast<short>(trunc_int(format.label_setting.label_height * 10)));
                dm.set_paper_width(static_cast<short>(trunc_int(format.label_setting.label_width * 10)));
            }
        }
        if (run_printer_properties(name, dm, nullptr) != platform::IDOK) return 1;
        const std::size_t public_size = std::min<std::size_t>(std::max<std::size_t>(dm.dm_size(), 1), dm.size());
        printer.devmode = platform::DevMode(dm.data(), public_size);
        printer.devmode_size = static_cast<int>(printer.devmode.size());
        printer.printer_name = name;
        // A quality code (negative) is no resolution: the printer is asked again.
        printer.resolution = std::max<int>(dm.print_quality(), 0);
        const std::uint32_t both = platform::DM_PAPERLENGTH | platform::DM_PAPERWIDTH;
        if (dm.paper_size() == platform::DMPAPER_USER && (dm.fields() & both) == both) {
            format.label_setting.label_width = dm.paper_width() / 10.0;
            format.label_setting.label_height = dm.paper_length() / 10.0;
        } else {
            const std::vector<platform::PaperInfo> papers = platform::printer_backend().papers(name);
            auto at = std::find_if(papers.begin(), papers.end(),
                                   [&](const platform::PaperInfo& p) { return p.code == dm.paper_size(); });
            if (at == papers.end() && !papers.empty()) at = papers.begin();
            if (at != papers.end()) {
                format.label_setting.label_width = at->width / 10.0;
                format.label_setting.label_height = at->length / 10.0;
            }
        }
        format.label_setting.orientation = dm.orientation() == platform::DMORIENT_PORTRAIT ? 1 : 2;
        host().fit_label();
        return 0;
    });
}

void CPrintJob::set_print_margins(const CPrintInfo& info, Margins* rect, int left, int top, int right, int bottom) {
    CGlobal::guard(0x42B, [&] {
        int width = 0, length = 0;
        const QPageLayout layout = printer_page_layout(info.printer_name, info.devmode, &width, &length);
        // The physical page and its printable corner, in tenths of a millimetre.
        const QSizeF paper = layout.fullRect(QPageLayout::Millimeter).size() * 10.0;
        const QRectF printable = layout.paintRect(QPageLayout::Millimeter);
        const int physical_w = static_cast<int>(paper.width() + 0.5);
        const int physical_h = static_cast<int>(paper.height() + 0.5);
        unprintable.left = static_cast<int>(printable.left() * 10 + 0.5);
        unprintable.top = static_cast<int>(printable.top() * 10 + 0.5);
        const int draw_w = rect->right - rect->left, draw_h = rect->bottom - rect->top;
        unprintable.right = physical_w - draw_w - unprintable.left;
        unprintable.bottom = physical_h - draw_h - unprintable.top;
        left = std::max(left, unprintable.left);
        top = std::max(top, unprintable.top);
        right = std::max(right, unprintable.right);
        bottom = std::max(bottom, unprintable.bottom);
        rect->left = left - unprintable.left;
        rect->top = top - unprintable.top;
        rect->right -= right - unprintable.right;
        rect->bottom -= bottom - unprintable.bottom;
    });
}

} // namespace zelmark
