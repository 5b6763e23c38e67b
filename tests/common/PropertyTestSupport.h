#pragma once
// What the property-page tests share: a label on a real canvas without windows (fake printer at
// 300 dpi, the editing and barcode services, recorded messages) whose host runs the real property
// sheet, scripted by the test while the sheet is "modal".
#include <QImage>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/CDC.h"
#include "platform/printing/FakePrinterBackend.h"
#include "tests/common/LabelEnvironment.h"
#include "tests/common/ModelServices.h"
#include "tests/common/TestSupport.h"
#include "zelmark/barcode_controllers/CSymbologyControllers.h"
#include "zelmark/canvas/CCtrlAllDraw.h"
#include "zelmark/editing/CCanvasView.h"
#include "zelmark/editing/CEditingServices.h"
#include "zelmark/model/CPaperFormat.h"
#include "zelmark/model/CZelmarkDoc.h"
#include "zelmark/properties/CDrawPropertySheet.h"
#include "zelmark/properties/CPropertySheetRunner.h"
#include "zelmark/services/CDataSourceService.h"
#include "zelmark/services/CDataTreeServices.h"
#include "zelmark/services/CShellDialogs.h"
#include "zelmark/services/CShellServices.h"

namespace proptest {

using Shell = testsupport::TestShell;

using Environment = testsupport::LabelEnvironment;

// Runs the real sheet; `script` plays the user while it is shown.
class SheetHost : public zelmark::CCanvasHost {
public:
    void run_property_sheet(zelmark::CPropertySheetRequest& request) override;
    std::function<void(zelmark::CDrawPropertySheet&)> script;
    // The tab texts of the last sheet as it opened.
    std::vector<std::string> tabs;
    int sheets = 0;
    // What the sheet's pages are given; a test puts in a runner with its own.
    zelmark::CShellDialogs dialogs;
    zelmark::CDataSourceService data_sources;
    zelmark::CPropertySheetRunner runner{dialogs, data_sources};
    zelmark::CDrawBase* target_after = nullptr;
};

// The board's view: the canvas's controllers are those an undo step's holders follow.
class BoardView : public zelmark::CCanvasView {
public:
    explicit BoardView(zelmark::CZelmarkDoc* doc) : zelmark::CCanvasView(doc) {}
    zelmark::CCtrlNameAddressRef* get_controller_table() override {
        return canvas ? canvas->get_controller_table() : nullptr;
    }
    zelmark::CCtrlAllDraw* canvas = nullptr;
};

// A label on a canvas at zoom 1 (margin 2500, 2500), painted into an image.
struct Board {
    explicit Board(Environment& env);
    ~Board();
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    void paint();
    void click(int x, int y) {
        canvas.on_lbutton_down(&dc, &view, x, y);
        canvas.on_lbutton_up(&dc, &view, x, y);
    }
    void drag(int x0, int y0, int x1, int y1);
    // A shape made with its tool (text and picture: a click at the first point).
    zelmark::CDrawBase* make(const char* tool, int x0, int y0, int x1, int y1);
    zelmark::CDrawBase* make_barcode(int symbology, int x, int y, const std::string& data = {});
    // Selects exactly these objects (the first is the reference when there are several).
    void select(const std::vector<zelmark::CDrawBase*>& objects);
    // Opens the sheet for the selection as the Property command does (source 1), the script
    // playing the user; the hit object gives the target.
    void properties(zelmark::CDrawBase* target, std::function<void(zelmark::CDrawPropertySheet&)> script);
    // The sheet of the tool box's Property request for the default object of a kind (0 barcode,
    // 1 text, 2 line, 3 rectangle, 4 ellipse, 5 picture).
    void default_properties(int kind, std::function<void(zelmark::CDrawPropertySheet&)> script);
    std::string save();
    int steps();

    Environment& env;
    zelmark::CZelmarkDoc doc;
    BoardView view;
    SheetHost host;
    zelmark::CCtrlAllDraw canvas;
    QImage screen;
    platform::CDC dc;
};

// The page of a kind in a sheet, shown (its window made) first.
zelmark::CPropertyPage* show_page(zelmark::CDrawPropertySheet& sheet, int kind);
template <class T> T* show(zelmark::CDrawPropertySheet& sheet, int kind) {
    return dynamic_cast<T*>(show_page(sheet, kind));
}

// Types into a control as the user does (textEdited follows).
void type_text(QWidget* edit, const std::string& text);

} // namespace proptest
