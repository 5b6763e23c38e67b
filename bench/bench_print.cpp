// Merge print to the "PDF file" printer at 300 dpi, through the program's direct-print command: a
// 2 x 5 sheet of 100 x 55 mm labels on A4, each label printing every object it holds (a text of a
// CSV field, a counter text, a Code 128 of a field and a QR Code of a field), merged with 1,000,
// 10,000 and 100,000 records. Timed: the preparation (the records into the local cache), the
// page loop and the spooled PDF. Before a time is reported the PDF is checked: its page count,
// and on its first, middle and last pages every label's two symbols read back by ZXing to its
// record's data and ink where its two texts stand. Reports labels per second (the same at every
// size: time linear in records) and the process's peak memory while it prints. Aims: 1,000 records in 0.3 s and
// 10,000 in 2 s on one core, peak under 100 MiB at 100,000.
//
// BM_EverydayLabelAgainstQt prints the everyday label (a text of a field, a counter text, a Chinese
// text, a Code 128, a QR Code and a 600 x 600 PNG picture) merged with 1,000 records through the
// program's PDF writer and through Qt's QPdfWriter, the same job on the same label in this one
// process, alternated (ours, Qt's, ours, ...). Timed per job: the whole print job (preparation, page
// loop, file), process CPU time (every thread; one core when pinned); its peak: the resident memory
// the job adds at its most (VmHWM reset before each job, over VmRSS before it). Before reporting,
// each writer's file is checked as BM_PrintToPdf checks it. Reports both writers' medians and the
// ratios Qt's / ours (1 or more: ours is no slower, no heavier).
//
// BM_PointedHebrewAgainstQt prints a label whose one text is a line of pointed Yiddish in Liberation
// Sans (its letters and their points drawn as outlines with their characters over them), 1,000
// labels through the program's PDF writer and through Qt's QPdfWriter, alternated as above. Timed
// per job: process CPU time; and each file's size. Before reporting, each writer's last file is
// checked: its pages, ink in every label's text on its first and last pages, and (ours) the line's
// pointed words read back whole by pdftotext on each label of the first page.
//
// BM_OpenAndPrintPeak opens the 100,000-object label file of bench_label_file and prints it
// once: the resident memory that adds at its peak, over the file's size (aim: 3 or less).
//
// BM_WorkbookLabels is the user's way through a workbook: the workbook of 65,535 records of
// bench/Workbook.h attached as the database wizard's Excel kind does (its sheets listed, the
// sheet's fields read), a search keeping the records numbered up to 1,000, and the label of
// BM_PrintToPdf printed from its fields to the "PDF file" printer. Each round attaches a copy of the
// workbook saved just before (a file attached before is not copied again while it is unchanged) to
// a new label. Reports, each the median over the rounds, the process CPU time (every thread; one
// core when pinned) of the attach and of the print, and the resident memory each adds at its peak
// (VmHWM reset before it, over VmRSS before it): its own in a process that ran no other benchmark
// (bench/run-all runs it so). Before reporting, every round's PDF is counted and the last one's
// checked as BM_PrintToPdf checks it.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <QApplication>
#include <QImage>
#include <QPdfWriter>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/LabelFileObjects.h"
#include "bench/Workbook.h"
#include "tests/common/PdfPages.h"
#include "tests/common/PrintJobOf.h"
#include "tests/common/PrintTestSupport.h"
#include "zelmark/barcode/CBarcodeBase.h"
#include "zelmark/model/CImage.h"
#include "zelmark/model/CText.h"

namespace {

using namespace zelmark;
namespace fs = std::filesystem;

constexpr int kRows = 5, kColumns = 2, kPerPage = kRows * kColumns;
// The cells of the sheet, in millimetres.
constexpr double kLabelW = 100, kLabelH = 55, kMarginLeft = 5, kMarginTop = 10;
// The label's top left corner in view units (tenths of a millimetre).
constexpr int kCorner = benchlabel::kCorner;

using benchbook::id_of;
using benchbook::name_of;

std::string csv(int records) {
    std::string text = "Id,Name\n";
    text.reserve(static_cast<std::size_t>(records) * 24);
    for (int i = 1; i <= records; ++i) text += id_of(i) + "," + name_of(i) + "\n";
    return text;
}

void add_field(CDrawBase* o, const std::string& prefix, const std::string& field) {
    o->data_sources.set_value_at(0, prefix);
    CDataSourceBase* s = nullptr;
    o->data_sources.insert_source(CDataSourceBase::kDataBase, -1, &s);
    s->set_value(field);
}

using testsupport::pdf_pages;

// The symbol ZXing reads; "<none>" when it reads none.
std::string read(const QImage& gray, ZXing::BarcodeFormat format) {
    const std::string text = testsupport::read_symbol(gray, format);
    return text.empty() ? std::string("<none>") : text;
}

int dots(double mm) { return static_cast<int>(mm / 25.4 * 300 + 0.5); }

// Dark pixels inside a rectangle of the label given in view units from its corner.
int ink(const QImage& label, const platform::CRect& r) {
    const QRect box = QRect(QPoint(dots((r.left - kCorner) / 10.0), dots((r.top - kCorner) / 10.0)),
                            QPoint(dots((r.right - kCorner) / 10.0), dots((r.bottom - kCorner) / 10.0)))
                          .normalized() &
                      label.rect();
    int n = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) n += label.constScanLine(y)[x] < 128;
    return n;
}

// The records' database: a text file of `records` records, or a workbook the label attaches.
enum class Records { text_file, workbook };

// The label of one sheet with its objects, the records and the printer.
struct MergeLabel {
    printtest::Environment env;
    printtest::Label label{env};
    CDrawBase* name = nullptr;
    CDrawBase* counter = nullptr;
    std::string out;
    std::string error;

    explicit MergeLabel(int records, bool everyday = false, Records from = Records::text_file) {
        label.layout(210, 297, kRows, kColumns, kLabelW, kLabelH, kMarginLeft, kMarginTop);
        // A text file's fields are "Items_<field>", a workbook sheet's "<sheet>_" and its field.
        const std::string items = from == Records::workbook ? "Items__" : "Items_";
        if (from == Records::text_file) label.add_csv_database(csv(records));
        auto* code = dynamic_cast<CBarcodeBase*>(label.make_barcode(5, kCorner + 30, kCorner + 40, "x"));
        auto* qr = dynamic_cast<CBarcodeBase*>(label.make_barcode(17, kCorner + 700, kCorner + 40, "x"));
        name = label.make("text", kCorner + 30, kCorner + 330, 0, 0);
        counter = label.make("text", kCorner + 30, kCorner + 430, 0, 0);
        if (!name || !code || !counter || !qr) {
            error = "the label's objects could not be made";
            return;
        }
        code->bar_height_mm = 10.0;
        code->narrow_width_mm = 3 * 25.4 / 300;
        add_field(code, "C128-", items + "Id");
        qr->narrow_width_mm = 6 * 25.4 / 300;
        add_field(qr, "QR ", items + "Name");
        add_field(name, "Item ", items + "Name");
        counter->data_sources.set_value_at(0, "No. 000001");
        CDataSourceBase* c = nullptr;
        counter->data_sources.get_at(0, &c);
        c->sequence().counter_on = 1;
        if (everyday && !add_everyday_objects()) {
            error = "the everyday label's objects could not be made";
            return;
        }

        CPrinter_setting& printer = label.doc.paper_format.printer;
        printer.printer_name = platform::DesktopPrinterBackend::kPdfPrinter;
        printer.LoadDriverDevMode();
        printer.resolution = 0;
        out = (label.dir / "labels.pdf").string();
    }

    CDrawBase* chinese = nullptr;

    // The everyday label's Chinese text and its 600 x 600 PNG picture.
    bool add_everyday_objects() {
        chinese = label.make("text", kCorner + 450, kCorner + 450, 0, 0);
        if (!chinese) return false;
        add_field(chinese, "标签 品名 ", "Items_Id");
        QImage picture(600, 600, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgb(x * 255 / 600, y * 255 / 600, ((x / 30 + y / 30) % 2) * 200));
        auto* p = static_cast<CImage*>(label.doc.add_object(CDrawBase::kImage));
        if (!p) return false;
        p->reference_scale = 1.0;
        p->set_source_picture(std::make_unique<platform::CxImage>(picture, platform::CXIMAGE_FORMAT_PNG));
        p->display_size = {200, 200};
        p->place_corners(kCorner + 450, kCorner + 200);
        return true;
    }

    // The direct-print command, its file question answered with `out`.
    bool print() {
        fs::remove(out);
        label.host.files.push_back(out);
        label.job->OnFilePrintDirect();
        return fs::exists(out) && env.messages.messages.empty();
    }

    // Empty when the PDF holds every record's label, else what is wrong.
    std::string check(int records) {
        const int pages = (records + kPerPage - 1) / kPerPage;
        if (pdf_pages(out) != pages)
            return "the PDF has " + std::to_string(pdf_pages(out)) + " pages, not " + std::to_string(pages);
        platform::CRect name_box, counter_box;
        name->get_bounds(&name_box, 1.0, 0);
        counter->get_bounds(&counter_box, 1.0, 0);
        for (int page : {1, (pages + 1) / 2, pages}) {
            const QImage gray = testsupport::render_page(out, page, 300);
            // The page is 595.28 points wide: pdftoppm gives it 2,480 or 2,481 dots.
            if (std::abs(gray.width() - dots(210)) > 1) return "page " + std::to_string(page) + " was not rendered";
            for (int k = 0; k < kPerPage; ++k) {
                const int record = (page - 1) * kPerPage + k + 1;
                if (record > records) break;
                const int r = k / kColumns, c = k % kColumns;
                const QImage cell = gray.copy(dots(kMarginLeft + c * kLabelW), dots(kMarginTop + r * kLabelH),
                                              dots(kLabelW), dots(kLabelH));
                const std::string where = "record " + std::to_string(record) + ": ";
                const std::string code = read(cell, ZXing::BarcodeFormat::Code128);
                if (code != "C128-" + id_of(record)) return where + "Code 128 read " + code;
                const std::string qr = read(cell, ZXing::BarcodeFormat::QRCode);
                if (qr != "QR " + name_of(record)) return where + "QR Code read " + qr;
                if (ink(cell, name_box) < 50 || ink(cell, counter_box) < 50) return where + "a text is not printed";
                if (chinese) {
                    platform::CRect box;
                    chinese->get_bounds(&box, 1.0, 0);
                    if (ink(cell, box) < 50) return where + "the Chinese text is not printed";
                }
            }
        }
        return {};
    }
};

void BM_PrintToPdf(benchmark::State& state) {
    const int records = static_cast<int>(state.range(0));
    MergeLabel m(records);
    if (!m.error.empty()) {
        state.SkipWithError(m.error.c_str());
        return;
    }
    // The peak is the print's own: the benchmarks before it in this process do not count.
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    for (auto _ : state) {
        if (!m.print() || m.label.job->record_count != records) {
            state.SkipWithError("the print job failed");
            return;
        }
    }
    const double peak_mib = static_cast<double>(benchlabel::status_kb("VmHWM:")) / 1024.0;
    static std::string why; // SkipWithError keeps the pointer
    why = m.check(records);
    if (!why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    state.counters["labels/s"] = benchmark::Counter(
        static_cast<double>(records) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["peak_MiB"] = peak_mib;
    state.counters["pdf_MiB"] = static_cast<double>(fs::file_size(m.out)) / (1024.0 * 1024.0);
}

// A print job whose PDF is written by Qt's QPdfWriter or by the program's writer.
class WriterChoiceJob : public CPrintJob {
public:
    using CPrintJob::CPrintJob;
    bool qt = false;
    std::unique_ptr<PrintDocument> make_document(const std::string& path, int dpi, const std::string& title,
                                                 const QPageLayout& layout, const QSizeF& paper_points) override {
        if (qt) return std::make_unique<PdfDocumentOf<QPdfWriter>>(path, dpi, title, layout, paper_points);
        return CPrintJob::make_document(path, dpi, title, layout, paper_points);
    }
};

double process_cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : (v[(v.size() - 1) / 2] + v[v.size() / 2]) / 2;
}

void BM_EverydayLabelAgainstQt(benchmark::State& state) {
    const int records = static_cast<int>(state.range(0)), rounds = static_cast<int>(state.range(1));
    MergeLabel m(records, true);
    if (!m.error.empty()) {
        state.SkipWithError(m.error.c_str());
        return;
    }
    auto* job =
        new WriterChoiceJob(testsupport::document_of(m.label.view), testsupport::canvas_geometry(), &m.label.host);
    m.label.job.reset(job);
    std::vector<double> cpu[2], peak[2];
    static std::string why; // SkipWithError keeps the pointer
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round)
            for (int qt = 0; qt < 2; ++qt) {
                job->qt = qt != 0;
                malloc_trim(0);
                std::ofstream("/proc/self/clear_refs") << "5";
                const long before = benchlabel::status_kb("VmRSS:");
                const double start = process_cpu_seconds();
                if (!m.print() || job->record_count != records) {
                    state.SkipWithError(qt ? "the print job through Qt's writer failed" : "the print job failed");
                    return;
                }
                cpu[qt].push_back(process_cpu_seconds() - start);
                peak[qt].push_back(static_cast<double>(benchlabel::status_kb("VmHWM:") - before) / 1024.0);
                // Both writers' last files are checked; every file's pages are counted.
                if (round + 1 == rounds) why = m.check(records);
                else if (const int pages = pdf_pages(m.out); pages != (records + kPerPage - 1) / kPerPage)
                    why = "the PDF has " + std::to_string(pages) + " pages";
                if (!why.empty()) {
                    why = (qt ? "Qt's writer: " : "our writer: ") + why;
                    state.SkipWithError(why.c_str());
                    return;
                }
            }
    }
    const double ours_cpu = median(cpu[0]), qt_cpu = median(cpu[1]);
    const double ours_peak = median(peak[0]), qt_peak = median(peak[1]);
    state.counters["ours_cpu_s"] = ours_cpu;
    state.counters["qt_cpu_s"] = qt_cpu;
    state.counters["cpu_qt/ours"] = ours_cpu > 0 ? qt_cpu / ours_cpu : 0;
    state.counters["ours_peak_MiB"] = ours_peak;
    state.counters["qt_peak_MiB"] = qt_peak;
    state.counters["peak_qt/ours"] = ours_peak > 0 ? qt_peak / ours_peak : 0;
    state.counters["rounds"] = rounds;
}

// A sheet of labels holding one text, the pointed line, a field of every record.
struct PointedLabel {
    static constexpr const char* kLine = "װאָס מאַכסטו? אַ גוטן טאָג, 15 מאָל!";
    printtest::Environment env;
    printtest::Label label{env};
    CDrawBase* line = nullptr;
    WriterChoiceJob* job = nullptr;
    std::string out;

    explicit PointedLabel(int labels) {
        label.layout(210, 297, kRows, kColumns, kLabelW, kLabelH, kMarginLeft, kMarginTop);
        std::string records = "Id,Line\n";
        for (int i = 1; i <= labels; ++i) records += std::to_string(i) + ",\"" + kLine + "\"\n";
        label.add_csv_database(records);
        // The line is centred on the label.
        line = label.make("text", kCorner + 500, kCorner + 250, 0, 0);
        if (!line) return;
        add_field(line, "", "Items_Line");
        platform::set_face_name(static_cast<CText*>(line)->font, "Liberation Sans");
        CPrinter_setting& printer = label.doc.paper_format.printer;
        printer.printer_name = platform::DesktopPrinterBackend::kPdfPrinter;
        printer.LoadDriverDevMode();
        printer.resolution = 0;
        out = (label.dir / "pointed.pdf").string();
        job = new WriterChoiceJob(testsupport::document_of(label.view), testsupport::canvas_geometry(), &label.host);
        label.job.reset(job);
    }

    // Empty when printed, else why not.
    std::string print() {
        fs::remove(out);
        label.host.files.push_back(out);
        job->OnFilePrintDirect();
        if (!env.texts().empty()) return env.texts().front();
        return fs::exists(out) ? "" : "no file";
    }

    // Empty when the file holds every label's line, else what is wrong.
    std::string check(int labels, bool text) {
        const int pages = (labels + kPerPage - 1) / kPerPage;
        if (pdf_pages(out) != pages)
            return "the PDF has " + std::to_string(pdf_pages(out)) + " pages, not " + std::to_string(pages);
        for (int page : {1, pages}) {
            const QImage gray = testsupport::render_page(out, page, 300);
            for (int k = 0; k < kPerPage; ++k) {
                const int r = k / kColumns, c = k % kColumns;
                const QImage cell = gray.copy(dots(kMarginLeft + c * kLabelW), dots(kMarginTop + r * kLabelH),
                                              dots(kLabelW), dots(kLabelH));
                int dark = 0;
                for (int y = 0; y < cell.height(); ++y)
                    for (int x = 0; x < cell.width(); ++x) dark += cell.constScanLine(y)[x] < 128;
                if (dark < 2000) return "page " + std::to_string(page) + ": a line is not printed";
            }
        }
        if (!text) return {};
        // Every pointed word whole on each label of the first page; poppler orders the comma and
        // the number of the right-to-left line by its own guess.
        const std::string words = testsupport::command_output("pdftotext -f 1 -l 1 '" + out + "' - 2>/dev/null");
        for (const std::string part : {"װאָס מאַכסטו? אַ גוטן טאָג", "מאָל!"}) {
            int found = 0;
            for (std::size_t at = words.find(part); at != std::string::npos; at = words.find(part, at + 1)) ++found;
            if (found != kPerPage)
                return "pdftotext reads \"" + part + "\" " + std::to_string(found) + " times on page 1";
        }
        return {};
    }
};

void BM_PointedHebrewAgainstQt(benchmark::State& state) {
    const int labels = static_cast<int>(state.range(0)), rounds = static_cast<int>(state.range(1));
    PointedLabel m(labels);
    if (!m.line) {
        state.SkipWithError("the label's text could not be made");
        return;
    }
    std::vector<double> cpu[2], bytes[2];
    static std::string why; // SkipWithError keeps the pointer
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round)
            for (int qt = 0; qt < 2; ++qt) {
                m.job->qt = qt != 0;
                const double start = process_cpu_seconds();
                why = m.print();
                if (why.empty() && m.job->record_count != labels)
                    why = std::to_string(m.job->record_count) + " labels printed";
                if (!why.empty()) {
                    why.insert(0, qt ? "the print job through Qt's writer failed: " : "the print job failed: ");
                    state.SkipWithError(why.c_str());
                    return;
                }
                cpu[qt].push_back(process_cpu_seconds() - start);
                bytes[qt].push_back(static_cast<double>(fs::file_size(m.out)));
                if (round + 1 == rounds) why = m.check(labels, qt == 0);
                if (!why.empty()) {
                    why.insert(0, qt ? "Qt's writer: " : "our writer: ");
                    state.SkipWithError(why.c_str());
                    return;
                }
            }
    }
    const double ours_cpu = median(cpu[0]), qt_cpu = median(cpu[1]);
    state.counters["ours_cpu_s"] = ours_cpu;
    state.counters["qt_cpu_s"] = qt_cpu;
    state.counters["cpu_qt/ours"] = ours_cpu > 0 ? qt_cpu / ours_cpu : 0;
    state.counters["ours_bytes"] = median(bytes[0]);
    state.counters["qt_bytes"] = median(bytes[1]);
    state.counters["bytes_qt/ours"] = median(bytes[0]) > 0 ? median(bytes[1]) / median(bytes[0]) : 0;
    state.counters["rounds"] = rounds;
}

void BM_OpenAndPrintPeak(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    double ratio = 0, peak_mb = 0, file_mb = 0, open_mb = 0, held_mb = 0;
    for (auto _ : state) {
        printtest::Environment env;
        std::string file;
        {
            printtest::Label maker(env);
            maker.layout(210, 297, 1, 1, 200, 280);
            benchlabel::fill(maker.doc, objects);
            file = (env.home.path() / "objects.sav").string();
            if (!maker.doc.OnSaveDocument(file)) {
                state.SkipWithError("the label file was not written");
                return;
            }
        }
        file_mb = static_cast<double>(fs::file_size(file)) / (1024 * 1024);
        std::string out;
        {
            // The test label's stand-in for a window (a screen picture of 8.7 MB) is made first:
            // it is no part of what the file costs.
            printtest::Label label(env);
            malloc_trim(0);                                // what was freed goes back first
            std::ofstream("/proc/self/clear_refs") << "5"; // the peak starts again from here
            const long before = benchlabel::status_kb("VmRSS:");
            const bool opened = label.doc.OnOpenDocument(file);
            if (!opened || static_cast<int>(label.doc.all_objects.size()) != objects) {
                state.SkipWithError("the label did not open whole");
                return;
            }
            open_mb = static_cast<double>(benchlabel::status_kb("VmHWM:") - before) / 1024;
            held_mb = static_cast<double>(benchlabel::status_kb("VmRSS:") - before) / 1024;
            CPrinter_setting& printer = label.doc.paper_format.printer;
            printer.printer_name = platform::DesktopPrinterBackend::kPdfPrinter;
            printer.LoadDriverDevMode();
            printer.resolution = 0;
            out = (env.home.path() / "objects.pdf").string();
            label.host.files.push_back(out);
            label.job->OnFilePrintDirect();
            peak_mb = static_cast<double>(benchlabel::status_kb("VmHWM:") - before) / 1024;
            if (!env.messages.messages.empty()) {
                state.SkipWithError("the print job failed");
                return;
            }
        }
        // One page, with the label's objects on it.
        const QImage page = testsupport::render_page(out, 1, 300);
        int dark = 0;
        for (int y = 0; y < page.height(); y += 2)
            for (int x = 0; x < page.width(); x += 2) dark += page.constScanLine(y)[x] < 128;
        if (pdf_pages(out) != 1 || dark < 1000) {
            state.SkipWithError("the label was not printed");
            return;
        }
        ratio = peak_mb / file_mb;
    }
    state.counters["open_peak_MB"] = open_mb; // opening alone
    state.counters["opened_MB"] = held_mb;    // what the open label holds
    state.counters["peak_MB"] = peak_mb;
    state.counters["file_MB"] = file_mb;
    state.counters["peak/file"] = ratio;
}

// The workbook of BM_WorkbookLabels (bench/Workbook.h), made once; the labels printed from it.
constexpr int kWorkbookLabels = 1000;

const fs::path& workbook_file() {
    static const testsupport::TempDir dir;
    static const fs::path path = [] {
        fs::path p = dir / "items.xls";
        benchbook::write(p);
        return p;
    }();
    return path;
}

// Attaches the workbook at `path` to the label as the database wizard's Excel kind does (its sheets
// listed, the chosen sheet's fields read), with a search that keeps the records numbered up to
// `labels`; "" when attached, else what went wrong. A function of its own: callgrind counts it
// (--toggle-collect='*attach_workbook*').
[[gnu::noinline]] std::string attach_workbook(CZelmarkDoc& doc, const std::string& path, int labels) {
    zelfeed::CEachTable* table = nullptr;
    if (std::string why = benchbook::attach(doc.database_set, path, &table); !why.empty()) return why;
    zelfeed::CSearch_condition* search = table->searches.NewSearch_condition();
    if (!search) return "no search";
    search->field = "No";
    search->operate = "<=";
    search->value = std::to_string(labels);
    search->connective = "end";
    return {};
}

// The print of the label's records, as File > Print Direct does it; callgrind counts it
// (--toggle-collect='*print_labels*').
[[gnu::noinline]] bool print_labels(MergeLabel& m) { return m.print(); }

void BM_WorkbookLabels(benchmark::State& state) {
    const int rounds = static_cast<int>(state.range(0));
    const fs::path& source = workbook_file();
    std::vector<double> cpu[2], peak[2];
    static std::string why; // SkipWithError keeps the pointer
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            MergeLabel m(kWorkbookLabels, false, Records::workbook);
            if (!m.error.empty()) {
                state.SkipWithError(m.error.c_str());
                return;
            }
            const fs::path path = m.label.dir / ("items" + std::to_string(round) + ".xls");
            fs::copy_file(source, path, fs::copy_options::overwrite_existing);
            // step 0 attaches, step 1 prints; each from a trimmed heap and a new peak.
            for (int step = 0; step < 2; ++step) {
                malloc_trim(0);
                std::ofstream("/proc/self/clear_refs") << "5";
                const long before = benchlabel::status_kb("VmRSS:");
                const double start = process_cpu_seconds();
                if (step == 0) why = attach_workbook(m.label.doc, path.string(), kWorkbookLabels);
                else if (!print_labels(m) || m.label.job->record_count != kWorkbookLabels) why = "the print job failed";
                cpu[step].push_back(process_cpu_seconds() - start);
                peak[step].push_back(static_cast<double>(benchlabel::status_kb("VmHWM:") - before) / 1024.0);
                if (!why.empty()) {
                    state.SkipWithError(why.c_str());
                    return;
                }
            }
            if (round + 1 == rounds) why = m.check(kWorkbookLabels);
            else if (const int pages = pdf_pages(m.out); pages != kWorkbookLabels / kPerPage)
                why = "the PDF has " + std::to_string(pages) + " pages";
            if (!why.empty()) {
                state.SkipWithError(why.c_str());
                return;
            }
        }
    }
    state.counters["attach_cpu_s"] = median(cpu[0]);
    state.counters["attach_peak_MiB"] = median(peak[0]);
    state.counters["print_cpu_s"] = median(cpu[1]);
    state.counters["print_peak_MiB"] = median(peak[1]);
    state.counters["file_MiB"] = static_cast<double>(fs::file_size(source)) / (1024.0 * 1024.0);
    state.counters["rounds"] = rounds;
}

// First, in a heap that no merge print has used yet.
BENCHMARK(BM_OpenAndPrintPeak)->Arg(100000)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_WorkbookLabels)->Arg(3)->Iterations(1)->Unit(benchmark::kSecond);
// Before the merge prints, whose heaps would count in its peaks.
BENCHMARK(BM_EverydayLabelAgainstQt)->Args({1000, 5})->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_PointedHebrewAgainstQt)->Args({1000, 5})->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_PrintToPdf)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
