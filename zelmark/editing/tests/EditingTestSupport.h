#pragma once
// What the editing tests share: a document environment without windows (fake printer, shell,
// data trees, recorded messages, the editing services), pinned font metrics, an image to draw
// into, and barcode classes as the barcode subsystem registers them.
#include <QImage>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/CDC.h"
#include "platform/gdi/FontMetrics.h"
#include "platform/printing/FakePrinterBackend.h"
#include "tests/common/ModelServices.h"
#include "tests/common/TestSupport.h"
#include "zelmark/editing/CCanvasView.h"
#include "zelmark/editing/CCtrlDrawBase.h"
#include "zelmark/editing/CEditingServices.h"
#include "zelmark/model/CBarcodeAccess.h"
#include "zelmark/model/CPaperFormat.h"
#include "zelmark/model/CZelmarkDoc.h"
#include "zelmark/services/CDataTreeServices.h"
#include "zelmark/services/CShellServices.h"

namespace editingtest {

using TestShell = testsupport::TestShell;

// Records the data-tree calls as "add 5 Text1", "delete 5 Text1", "select 5 Text1".
class TreeRecorder : public zelmark::CDataTreeServices {
public:
    void add_item(int branch, const std::string& name) override { calls.push_back(call("add", branch, name)); }
    void delete_item(int branch, const std::string& name) override { calls.push_back(call("delete", branch, name)); }
    void select_item(int branch, const std::string& name) override { calls.push_back(call("select", branch, name)); }
    std::vector<std::string> calls;

private:
    static std::string call(const char* what, int branch, const std::string& name) {
        return std::string(what) + " " + std::to_string(branch) + " " + name;
    }
};

// A character as wide as the font's width (half its height when 0) and as high as its height.
class PinnedMetrics : public platform::FontMetrics {
public:
    static int char_width(const platform::LOGFONT& f);
    platform::TEXTMETRIC text_metrics(const platform::LOGFONT& f) override;
    platform::CSize text_extent(const platform::LOGFONT& f, const std::string& text) override;
};

class Environment {
public:
    Environment();
    ~Environment();
    testsupport::TempHome home;
    platform::FakePrinterBackend printers;
    TestShell shell;
    TreeRecorder tree;
    zelmark::CEditingServices editing;
    zelmark::CBarcodeServices barcodes;
    // What the tests' documents are made with.
    zelmark::CDocumentServices services{shell, editing, barcodes, tree};
    testsupport::RecordingMessages messages;

private:
    platform::ScopedPrinterBackend printer_guard_;
};

// A document made active in the shell, with a view on it. A controller that works on it without
// a view is attached to it as the canvas attaches its controllers (attach).
struct Label {
    explicit Label(Environment& env);
    ~Label();
    zelmark::CZelmarkDoc doc;
    zelmark::CCanvasView view;
    Environment& env;
    void attach(zelmark::CCtrlDrawBase& controller) { controller.set_document(&doc); }
    // The label file bytes as saving writes them.
    std::string save();
};

// A white image with a device context on it.
struct Canvas {
    Canvas(int w, int h);
    QRgb at(int x, int y);
    // The number of pixels that are not white.
    int ink();
    QImage img;
    platform::CDC dc;
};

// Barcode classes by the names the barcode subsystem registers, when it has not registered its own
// (the tests that need them skip otherwise).
bool fake_barcodes_registered();

} // namespace editingtest
