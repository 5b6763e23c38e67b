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
// BM_OpenAndPrintPeak opens the 100,000-object label file of bench_label_file and prints it
// once: the resident memory that adds at its peak, over the file's size (aim: 3 or less).
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <QApplication>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/LabelFileObjects.h"
#include "tests/common/PdfPages.h"
#include "tests/common/PrintTestSupport.h"
#include "zelmark/barcode/CBarcodeBase.h"

namespace {

using namespace zelmark;
namespace fs = std::filesystem;

constexpr int kRows = 5, kColumns = 2, kPerPage = kRows * kColumns;
// The cells of the sheet, in millimetres.
constexpr double kLabelW = 100, kLabelH = 55, kMarginLeft = 5, kMarginTop = 10;
// The label's top left corner in view units (tenths of a millimetre).
constexpr int kCorner = benchlabel::kCorner;

std::string id_of(int record) { return "A" + std::to_string(100000 + record); }
std::string name_of(int record) { return "Name " + std::to_string(record); }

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

// The label of one sheet with its objects, the records and the printer.
struct MergeLabel {
    printtest::Environment env;
    printtest::Label label{env};
    CDrawBase* name = nullptr;
    CDrawBase* counter = nullptr;
    std::string out;
    std::string error;

    explicit MergeLabel(int records) {
        label.layout(210, 297, kRows, kColumns, kLabelW, kLabelH, kMarginLeft, kMarginTop);
        label.add_csv_database(csv(records));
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
        add_field(code, "C128-", "Items_Id");
        qr->narrow_width_mm = 6 * 25.4 / 300;
        add_field(qr, "QR ", "Items_Name");
        add_field(name, "Item ", "Items_Name");
        counter->data_sources.set_value_at(0, "No. 000001");
        CDataSourceBase* c = nullptr;
        counter->data_sources.get_at(0, &c);
        c->sequence().counter_on = 1;

        CPrinter_setting& printer = label.doc.paper_format.printer;
        printer.printer_name = platform::DesktopPrinterBackend::kPdfPrinter;
        printer.LoadDriverDevMode();
        printer.resolution = 0;
        out = (label.dir / "labels.pdf").string();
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
            if (gray.width() != dots(210)) return "page " + std::to_string(page) + " was not rendered";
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
// First, in a heap that no merge print has used yet.
BENCHMARK(BM_OpenAndPrintPeak)->Arg(100000)->Iterations(1)->Unit(benchmark::kSecond);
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
