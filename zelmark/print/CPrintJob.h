#pragma once
// Printing of one label view: the Print, direct print and Print Preview commands, the checks and
// the print cache made before a job, the job's counts and counters, the page loop that places the
// labels of each page in their cells by the label order and renders each for the printer, the end
// of a preview, and the label-paper setup and print margins of label printers. The view owns one;
// the print cache it holds lives until the next job or the view's end. A job knows the document
// and the label's place on the canvas its objects stand on, no editor: it draws the label through
// the label renderer.
#include <functional>
#include <memory>
#include <string>

#include <QPageLayout>
#include <QSizeF>

#include "platform/gdi/CPoint.h"
#include "platform/printing/DevMode.h"
#include "zelmark/model/CPrint_ControlInfo.h"
#include "zelmark/model/CPrint_info.h"
#include "zelmark/print/CPrintInfo.h"
#include "zelmark/print/PreviewJob.h"
#include "zelmark/rules/RefusedLabels.h"

class QImage;
class QPaintDevice;

namespace platform {
class CDC;
}
namespace zelfeed {
class CAllDataBase_SQLite;
}
namespace printalk {
struct PrintalkJob;
}

namespace zelmark {

class CLabelRender;
class CPrintHost;
class CPrintPage;
class CPrint_PreView;
class CZelmarkDoc;

// The document a print run draws its pages into: a paint device and its page break.
class PrintDocument {
public:
    virtual ~PrintDocument() = default;
    virtual QPaintDevice* device() = 0;
    // False when the next page could not be begun.
    virtual bool new_page() = 0;
    // Why the document's file could not be written (the system's reason); empty when it could or
    // the writer does not say.
    virtual std::string error() const { return {}; }
};

// A PDF writer (the program's, or one with the same calls) as a print run's document. Its pages
// have the size of the paper in points as the printer has it, where the writer takes one (Qt's
// writer gives a page its whole points).
template <class Writer> class PdfDocumentOf : public PrintDocument {
public:
    PdfDocumentOf(const std::string& path, int dpi, const std::string& title, const QPageLayout& layout,
                  const QSizeF& paper_points)
        : writer_(QString::fromStdString(path)) {
        writer_.setResolution(dpi);
        writer_.setCreator(QStringLiteral("Zelmark"));
        writer_.setTitle(QString::fromStdString(title));
        writer_.setPageLayout(layout);
        if constexpr (requires { writer_.setPaperPoints(paper_points); }) writer_.setPaperPoints(paper_points);
    }
    QPaintDevice* device() override { return &writer_; }
    bool new_page() override { return writer_.newPage(); }
    std::string error() const override {
        if constexpr (requires { writer_.errorString(); }) return writer_.errorString().toStdString();
        return {};
    }

private:
    Writer writer_;
};

// Where the label stands on the canvas its objects are placed on: its top-left corner in tenths of
// a millimetre at zoom 1 (the objects' positions at zoom 1 less it are their places on the label).
struct CLabelGeometry {
    platform::CPoint origin;
};

class CPrintJob : public PreviewJob {
public:
    // The document a job prints: the view's, while it has one (null after it closed).
    using DocumentSource = std::function<CZelmarkDoc*()>;

    // The most labels one job prints: its label numbers are 32-bit.
    static constexpr int kMaxJobLabels = 2147483647;

    // `document` gives the label view's document, `geometry` the label's place on its canvas,
    // `host` is its window (null: the defaults).
    CPrintJob(DocumentSource document, CLabelGeometry geometry, CPrintHost* host = nullptr);
    virtual ~CPrintJob();
    CPrintJob(const CPrintJob&) = delete;
    CPrintJob& operator=(const CPrintJob&) = delete;

    // ---- Commands -----------------------------------------------------------------------------
    // Print: the checks, the print setup dialog, then the print run when it ends with Print.
    // Serialized labels without a counter open the dialog after their message, so that the count
    // can be changed; the checks run again when it ends with Print.
    void OnFilePrint() override;
    // Direct print: the checks, then the print run on the label's printer without the dialog
    // (with it after the serialized-labels message, as Print).
    void OnFilePrintDirect();
    // Print Preview: the checks, then the preview in the main window. After the serialized-labels
    // message the print setup dialog opens; the preview follows when it took its choices.
    void OnFilePrintPreview();
    // The end of a preview: the cache closed and its file deleted, the job's renderer let go, the
    // view repainted.
    void OnEndPrintPreview() override;

    // ---- Preparation --------------------------------------------------------------------------
    // 0 when the job can run, 1 after its message.
    int PreparePrintData();
    // Sets the flag to 1, or to 0 after "No date source is seris"; returns 0.
    int CheckSerialSource(int* flag);

    // ---- The print run and the page loop ------------------------------------------------------
    // Counts labels and pages, takes the printer's settings; false when nothing can be printed
    // (after a message when the job has more labels than a job can hold).
    bool OnPreparePrinting(CPrintInfo* info) override;
    void OnBeginPrinting(CPrintPage*, CPrintInfo*) {}
    void OnEndPrinting(CPrintPage*, CPrintInfo*) {}
    // Places the labels of page info->m_nCurPage.
    void OnPrint(CPrintPage* page, CPrintInfo* info) override;
    int FillPrintInfo(CPrint_info* out, int label_index) const;
    // Renders one label at the page's viewport origin, width and height in tenths of a mm: on a
    // printer's page straight in its dots, bars and shapes as filled paths, texts as text; on the
    // screen as a picture at exactly the printer's resolution.
    virtual void RenderLabelForPrint(CPrintPage* page, CPrint_ControlInfo* list, int width, int height,
                                     zelfeed::CAllDataBase_SQLite* cache, CPrintInfo* info);
    // The print run on the label's printer: prepares, renders every page into the printer's
    // document and hands it to the printer, then names the labels whose barcode could not be
    // encoded (each printed with the invalid mark in its place); false when nothing was printed.
    bool run_print(bool direct);
    // The PDF document of a print run at `path`: the program's own PDF writer, its pages laid out
    // as `layout` and `paper_points` in size (upright).
    virtual std::unique_ptr<PrintDocument> make_document(const std::string& path, int dpi, const std::string& title,
                                                         const QPageLayout& layout, const QSizeF& paper_points);

    // ---- Label printers ---------------------------------------------------------------------
    // Runs a printer-command job through the Printalk library; its result.
    int run_printalk_job(printalk::PrintalkJob* job);
    // The label-paper setup: the printer's page setup on a paper of the label's size; on OK the
    // label takes the paper's size and orientation. 0, or 1 when cancelled or not possible.
    int setup_label_paper();
    // Fits the drawing rectangle `rect` (tenths of a millimetre, y downwards, from the printable
    // corner; the printable area on entry) into the requested margins, each raised to at least
    // the printer's unprintable margin, which are kept in `unprintable`.
    struct Margins {
        int left = 0, top = 0, right = 0, bottom = 0;
        bool operator==(const Margins&) const = default;
    };
    void set_print_margins(const CPrintInfo& info, Margins* rect, int left, int top, int right, int bottom);

    CZelmarkDoc* document() const override;
    CPrintHost& host() override;
    void preview_gone(const CPrint_PreView* preview) override {
        if (preview_ == preview) preview_ = nullptr;
    }
    const CLabelGeometry& geometry() const { return geometry_; }
    // The cache file of the job's records, its own: no other window's job meets its tables or
    // locks.
    const std::string& cache_file() const { return cache_file_; }

    // ---- Job state ----------------------------------------------------------------------------
    std::unique_ptr<zelfeed::CAllDataBase_SQLite> print_cache;
    int total_labels = 1;
    int field_count = 0;
    int record_count = 1;
    int identical_copies = 1;
    int serialized_count = 1;
    int record_counter = 1, serial_counter = 1, copy_counter = 1;
    int sequence_mode = 2;
    int preview_start = 0;
    int page_count = 0;
    CPrint_ControlInfo print_control;
    // Job values of every print record that nothing reads.
    int spare1 = 0, spare2 = 0, spare3 = 0;
    // The unprintable margins of the page (tenths of a millimetre), from set_print_margins.
    Margins unprintable;

    // Which label the counters and the cache's record stand for; -1 when not positioned.
    int positioned_label() const { return position_; }

private:
    // Moves counters and cache to label k, going on from where they are when k lies ahead;
    // false after the fetch message.
    bool position_on(int k);
    // The next record, whose first label is `label`: throws when the cache cannot move to it.
    void step_record(int label);
    // Whether a source of the document reads database fields (the job then builds its cache).
    bool uses_database_fields() const;
    // Ends the cache's statements and connection and deletes its file, unless a preview reads it.
    void end_cache();
    CPrint_PreView* preview_ = nullptr;

    DocumentSource document_;
    CLabelGeometry geometry_;
    CPrintHost* host_;
    int position_ = -1;
    // The job's own cache file ("" until the process's work folder can be made).
    std::string cache_file_;
    // A label of the job could not be drawn (reported): the job prints nothing more.
    bool render_failed_ = false;
    // The labels of the print run whose barcode could not be encoded, named when the job ends.
    RefusedLabels refused_labels_;
    // The last OnPreparePrinting refused the job with its reason.
    bool refused_ = false;
    // The last PreparePrintData refused the job for serialized labels without a counter.
    bool serial_refused_ = false;
    // The label picture reused from cell to cell while its size stays.
    std::unique_ptr<QImage> label_image_;
    // The job's label renderer: the barcodes laid out once for all the labels of a print run or
    // of an open preview. Made with the job's first label, let go when the job ends.
    std::unique_ptr<CLabelRender> render_;
};

} // namespace zelmark
