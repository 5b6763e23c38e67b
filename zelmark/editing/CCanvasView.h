#pragma once
// What the canvas controllers ask of the editing view: its document, zoom and modes, its client
// area in view units, its scroll position, its child frame and a device context for measuring;
// and what the label objects ask of it (its CViewServices). The shell's editing view derives from
// it; as it stands it is a view without a window, which is how the controllers run headless.
#include <memory>

#include "platform/gdi/CDC.h"
#include "platform/gdi/CRect.h"
#include "platform/gdi/CSize.h"
#include "zelmark/services/CViewServices.h"

namespace zelmark {

class CCanvasFrame;
class CCtrlNameAddressRef;
class CZelmarkDoc;

class CCanvasView {
public:
    CCanvasView() = default;
    explicit CCanvasView(CZelmarkDoc* doc) : document(doc) {}
    virtual ~CCanvasView();
    CCanvasView(const CCanvasView&) = delete;
    CCanvasView& operator=(const CCanvasView&) = delete;

    CZelmarkDoc* GetDocument() const { return document; }
    int get_zoom(double* out) const {
        *out = zoom;
        return 0;
    }
    // The child frame; null before the view was first shown (and without a window).
    virtual int get_child_frame(CCanvasFrame** out) {
        *out = nullptr;
        return 0;
    }
    // The client rectangle in view units (logical units of a client device context prepared for
    // the scroll position).
    virtual platform::CRect get_client_rect() { return client_rect; }
    // Scrolls both bars to the positions, with redraw.
    virtual void set_scroll_position(int x, int y) { scroll_position = platform::CPoint(x, y); }
    virtual platform::CPoint get_scroll_position() { return scroll_position; }
    // A client device context prepared for scrolling; without a window a memory context on the
    // screen, which measures text alike.
    virtual std::unique_ptr<platform::CDC> get_client_dc();
    // The canvas controller's table of object-type controllers; null without a canvas.
    virtual CCtrlNameAddressRef* get_controller_table() { return nullptr; }
    // What the label objects drawn and hit-tested in this view ask of it: its edit mode, and the
    // cursor of a handle (through show_handle_cursor).
    CViewServices& object_view() { return object_view_; }
    // Shows the cursor a hit handle asks for; nothing without a window.
    virtual void show_handle_cursor(HandleCursor cursor) { (void)cursor; }

    CZelmarkDoc* document = nullptr;
    double zoom = 1.0;
    int edit_mode = 0; // 0 select, 1 rotate, 2 data edit
    int requested_edit_mode = 0;
    int single_selection = 0;
    int current_symbology = 0; // the barcode tool's symbology, 0-23
    int rulers_shown = 1;
    platform::CSize canvas_size{5000, 8000}; // at zoom 1
    platform::CRect client_rect{0, 0, 800, 600};
    platform::CPoint scroll_position;

private:
    class ObjectView : public CViewServices {
    public:
        explicit ObjectView(CCanvasView& view) : view_(view) {}
        int edit_mode() override { return view_.edit_mode; }
        void set_cursor(HandleCursor cursor) override { view_.show_handle_cursor(cursor); }

    private:
        CCanvasView& view_;
    };
    ObjectView object_view_{*this};
};

} // namespace zelmark
