#pragma once
// What the canvas controller asks of the window around it, and the hand-overs it makes: the
// command-update object of a menu item or button, the main frame's two font boxes, the component
// holder of the tool box, the property sheet and the context menus. The shell implements them
// over Qt; without a shell the defaults below run the canvas headless (no cursors, no menus, no
// dialogs) and tests record what the canvas asked for.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/CPoint.h"
#include "platform/gdi/CRect.h"
#include "platform/gdi/CSize.h"

class QMenu;

namespace platform {
class CDC;
}

namespace zelmark {

class CCanvasView;
class CCommandEditor;
class CCtrlDrawBase;
class CCtrlNameAddressRef;
class CDrawBase;

// The command-update object of one menu item, button or status pane.
class CCmdUI {
public:
    virtual ~CCmdUI() = default;
    virtual void Enable(int on) = 0;
    // 0 unchecked, 1 checked, 2 indeterminate.
    virtual void SetCheck(int state) = 0;
};

// One of the main frame's combo boxes of the text-format tool bar (face or size).
class CFontComboBox {
public:
    virtual ~CFontComboBox() = default;
    virtual void reset_content() = 0;
    virtual int add_string(const std::string& text) = 0;
    // The first entry after `start` (wrapping round) that begins with `text`, ignoring case; -1.
    virtual int find_string(int start, const std::string& text) = 0;
    // The first entry after `start` (wrapping round) equal to `text`, ignoring case; -1.
    virtual int find_string_exact(int start, const std::string& text) = 0;
    virtual int get_count() = 0;
    // -1 clears the selection.
    virtual void set_cur_sel(int index) = 0;
    virtual void set_dropped_width(int width) = 0;
    // The drop-down list as wide as the widest of `texts` in `dc` (-1 without a context). A box
    // may measure them when its list is first shown instead.
    virtual void set_dropped_width_of(const std::vector<std::string>& texts, platform::CDC* dc);
    virtual void enable(int on) = 0;
    // Whether the box, its edit field or its drop-down list has the keyboard focus.
    virtual bool has_focus() = 0;
    virtual void set_window_text(const std::string& text) = 0;
};

// The component being dragged in from the tool box: a saved group of label objects with the
// top-left (or centre) point and the zoom they were saved at. After a load the holder owns the
// objects until RemoveAllObjects.
class CComponentHolder {
public:
    virtual ~CComponentHolder() = default;
    // Nonzero when the component file or built-in component was read.
    virtual int LoadComShapes(const std::string& path) = 0;
    virtual int LoadFromResource(const std::string& name) = 0;
    // Writes the objects (the label's own, not taken over) into the component file; nonzero on
    // success.
    virtual int SaveComShapes(const std::string& path, const std::vector<CDrawBase*>& objects) = 0;
    virtual void RemoveAllObjects() = 0;
    virtual std::vector<CDrawBase*> get_objects() = 0;
    virtual platform::CPoint get_origin() = 0;
    virtual void set_origin(platform::CPoint origin) = 0;
    virtual double get_zoom() = 0;
    virtual void set_zoom(double zoom) = 0;
};

// The pending property request: the pages the sheet needs (object-kind bit set) and the object it
// opens on, filled by the context menu, the double click and the tool box's template request.
struct CPropertyRequest {
    int request = 0;
    int pages = 0;       // kind bits of the selection
    int target_kind = 0; // kind bit of the target
    CDrawBase* target = nullptr;
};

// One page of the property sheet as the canvas chooses it.
struct CPropertyPageSpec {
    int page_kind = 0;                       // 11 barcode, 10 readable, 9 font, 1 data source, ...
    CCtrlDrawBase* controller = nullptr;     // the controller handed to the page, if any
    std::vector<CCtrlDrawBase*> controllers; // the kinds' controllers (font, position, regular)
};

// Everything the property sheet is built from.
struct CPropertySheetRequest {
    std::string caption;
    CCommandEditor* undo_manager = nullptr;
    CCtrlNameAddressRef* table = nullptr;
    CCanvasView* view = nullptr;
    int source = 1; // 1 the selection, 0 the template object of the request
    CPropertyRequest request;
    std::vector<CPropertyPageSpec> pages;
    platform::CSize label;  // label size in view units
    platform::CSize margin; // canvas margin in view units
    double dot_mm = 0.125;  // millimetres per printer dot for the barcode page's module sizes
    // Told when the sheet replaces the target (a default barcode of another symbology).
    std::function<void(CDrawBase* old_object, CDrawBase* replacement)> replace_target;
};

class CCanvasHost {
public:
    virtual ~CCanvasHost() = default;

    // Cursor resources of the program (300 move, 301 copy, 286 rotate, 298 barcode tool...).
    virtual void set_cursor(int resource_id) { (void)resource_id; }
    virtual void capture_mouse(CCanvasView* view, bool capture) { (void)view, (void)capture; }
    // Marks the view for a repaint.
    virtual void invalidate(CCanvasView* view) { (void)view; }
    // Posts WM_HSCROLL (0x114) or WM_VSCROLL (0x115) with a line code to the view.
    virtual void post_scroll(CCanvasView* view, int message, int code) { (void)view, (void)message, (void)code; }
    // Whether Ctrl is held now; `flag` is what the canvas was told last.
    virtual bool ctrl_key_down(int flag) { return flag != 0; }
    // Shows the first submenu of the context menu `menu_id` (built and translated by the canvas,
    // null when the program has no such menu) at `at` (view units), or at the cursor when `at` is
    // null; `grayed` lists the commands shown disabled.
    virtual void show_context_menu(CCanvasView* view, int menu_id, QMenu* submenu, const std::vector<int>& grayed,
                                   const platform::CPoint* at) {
        (void)view, (void)menu_id, (void)submenu, (void)grayed, (void)at;
    }
    // Pane 0 of the main frame's status bar.
    virtual void set_status_text(int pane, const std::string& text) { (void)pane, (void)text; }
    // The main frame's font face and font size boxes; null without a main frame.
    virtual CFontComboBox* font_face_box() { return nullptr; }
    virtual CFontComboBox* font_size_box() { return nullptr; }
    // Runs the property sheet modally; its OK records the undo step and applies the pages.
    virtual void run_property_sheet(CPropertySheetRequest& request) { (void)request; }
    // Runs the label setup sheet on the view's document.
    virtual void run_page_setup(CCanvasView* view) { (void)view; }
    // A new component file in the component tree's selected folder; empty when none.
    virtual std::string create_component_file() { return {}; }
};

} // namespace zelmark
