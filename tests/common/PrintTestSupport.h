#pragma once
// What the printing tests share: a document environment without windows (the desktop printers
// over a fake printer at 300 dpi, the shell, tree, editing and barcode services, recorded
// messages), a host that records what printing asks of the window, and a label: a real document
// with a view, a canvas and its print job, whose objects are made with the canvas's tools.
#include <QImage>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/CDC.h"
#include "platform/printing/DesktopPrinterBackend.h"
#include "platform/printing/FakePrinterBackend.h"
#include "tests/common/LabelEnvironment.h"
#include "tests/common/ModelServices.h"
#include "tests/common/TestSupport.h"
#include "zelmark/barcode_controllers/CSymbologyControllers.h"
#include "zelmark/canvas/CCanvasHost.h"
#include "zelmark/canvas/CCtrlAllDraw.h"
#include "zelmark/editing/CCanvasView.h"
#include "zelmark/editing/CEditingServices.h"
#include "zelmark/model/CPaperFormat.h"
#include "zelmark/model/CZelmarkDoc.h"
#include "zelmark/print/CPrintHost.h"
#include "zelmark/print/CPrintJob.h"
#include "zelmark/services/CDataTreeServices.h"
#include "zelmark/services/CShellServices.h"

namespace printtest {

using Shell = testsupport::TestShell;

// The desktop printers: "Office", "Label" and "PDF file" (see LabelEnvironment).
class Environment : public testsupport::LabelEnvironment {
public:
    Environment() : LabelEnvironment(Printers::desktop) {}
};

// Records what printing asks of the window; answers the file question from `files`.
class RecordingHost : public zelmark::CPrintHost {
public:
    bool ask_output_file(const std::string& document_name, std::string* path) override;
    void show_preview(QWidget* preview) override { shown = preview; }
    void end_preview(QWidget* preview) override {
        if (shown == preview) shown = nullptr;
        ++ended;
    }
    void set_preview_open(int open) override { preview_open = open; }
    void set_status_text(int pane, const std::string& text) override {
        if (pane == 0) status.push_back(text);
    }
    void fit_label() override { ++fits; }
    void invalidate_view() override { ++invalidations; }

    std::deque<std::string> files;
    std::vector<std::string> asked;
    QWidget* shown = nullptr;
    int ended = 0, preview_open = 0, fits = 0, invalidations = 0;
    std::vector<std::string> status;
};

class NoCanvasHost : public zelmark::CCanvasHost {};

// A label on its canvas with the view's print job.
struct Label {
    explicit Label(Environment& env);
    ~Label();
    Label(const Label&) = delete;
    Label& operator=(const Label&) = delete;

    // Paper, cells and label size in millimetres; margins 0 unless given.
    void layout(double paper_w, double paper_h, int rows, int columns, double label_w, double label_h,
                double margin_left = 0, double margin_top = 0, double gap_h = 0, double gap_v = 0);
    // A shape made with its tool by a drag in view units (text and picture: a click).
    zelmark::CDrawBase* make(const char* tool, int x0, int y0, int x1, int y1);
    zelmark::CDrawBase* make_barcode(int symbology, int x, int y, const std::string& data = {});
    // A text-file database `name` over `csv` (first row names the fields) in the document's set;
    // its fields are "<name>_<field>".
    void add_csv_database(const std::string& csv, const std::string& name = "Items");

    Environment& env;
    zelmark::CZelmarkDoc doc;
    zelmark::CCanvasView view;
    NoCanvasHost canvas_host;
    zelmark::CCtrlAllDraw canvas;
    RecordingHost host;
    std::unique_ptr<zelmark::CPrintJob> job;
    QImage screen;
    platform::CDC dc;
    testsupport::TempDir dir;
};

} // namespace printtest
