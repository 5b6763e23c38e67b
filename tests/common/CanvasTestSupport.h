#pragma once
// What the canvas tests share: a document environment without windows (fake printer at 300 dpi,
// shell, data tree, the editing and barcode services, recorded messages), a host that records
// what the canvas asks of the window, and a board: a real document with a view, a canvas and a
// screen image, driven by scripted mouse and key calls.
#include <QImage>
#include <memory>
#include <optional>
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
#include "zelmark/services/CDataTreeServices.h"
#include "zelmark/services/CShellServices.h"

namespace canvastest {

using Shell = testsupport::TestShell;

using Environment = testsupport::LabelEnvironment;

// Records what the canvas asks of the window.
class RecordingHost : public zelmark::CCanvasHost {
public:
    void set_cursor(int id) override { cursors.push_back(id); }
    void invalidate(zelmark::CCanvasView*) override { ++invalidations; }
    void post_scroll(zelmark::CCanvasView*, int message, int code) override { scrolls.push_back(message * 10 + code); }
    void show_context_menu(zelmark::CCanvasView*, int id, QMenu*, const std::vector<int>& gray,
                           const platform::CPoint* at) override {
        menus.push_back(id);
        grayed = gray;
        menu_at = at ? std::optional<platform::CPoint>(*at) : std::nullopt;
    }
    void run_property_sheet(zelmark::CPropertySheetRequest& request) override {
        sheets.push_back(request.pages.size());
        pages.clear();
        for (const auto& p : request.pages) pages.push_back(p.page_kind);
        target = request.request.target;
    }
    void set_status_text(int, const std::string& text) override { status = text; }
    std::string create_component_file() override { return component_path; }
    std::string component_path;
    std::vector<int> cursors, scrolls, menus, grayed, pages;
    // Where the last menu was shown (view units); none: at the cursor.
    std::optional<platform::CPoint> menu_at;
    std::vector<std::size_t> sheets;
    int invalidations = 0;
    zelmark::CDrawBase* target = nullptr;
    std::string status;
};

// A label on a canvas: the client area covers the label's top-left corner at the margin (2500,
// 2500 at zoom 1); the screen is an image whose device origin is the client area's corner.
struct Board {
    explicit Board(Environment& env);
    ~Board();
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    void paint();
    void press(int x, int y) { canvas.on_lbutton_down(&dc, &view, x, y); }
    void move(int x, int y) { canvas.on_mouse_move(&dc, &view, x, y); }
    void release(int x, int y) { canvas.on_lbutton_up(&dc, &view, x, y); }
    // Press, moves in a few steps, release.
    void drag(int x0, int y0, int x1, int y1);
    void click(int x, int y) { press(x, y), release(x, y); }
    // A shape made with its tool by a drag (text and picture: a click at the first point).
    zelmark::CDrawBase* make(const char* tool, int x0, int y0, int x1, int y1);
    zelmark::CDrawBase* make_barcode(int symbology, int x, int y, const std::string& data = {});
    // The first point of the client area where the handle test answers `code`; (0, 0) when none.
    platform::CPoint find_handle(int code, int x0, int y0, int x1, int y1) {
        return find_handle_in(code, code, x0, y0, x1, y1);
    }
    // The same for a code from `low` to `high`.
    platform::CPoint find_handle_in(int low, int high, int x0, int y0, int x1, int y1);
    std::string save();
    int steps();
    // The screen pixel at a point of the view (view units at the board's zoom), 0xRRGGBB.
    unsigned pixel(int x, int y);

    Environment& env;
    zelmark::CZelmarkDoc doc;
    zelmark::CCanvasView view;
    RecordingHost host;
    zelmark::CCtrlAllDraw canvas;
    QImage screen;
    platform::CDC dc;
};

} // namespace canvastest
