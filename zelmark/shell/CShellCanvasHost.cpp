/*
 * Carries out what a canvas asks of its surroundings by passing requests to the view window, its
 * scroll area or its frame. A view may have no frame: requests that need one then do nothing,
 * return null or an empty string, or fall back to a default service. The rest of the code adapts a
 * command state and a component collection to the interfaces the canvas uses, converting between
 * int and bool on the way.
 */
#include "zelmark/shell/CShellCanvasHost.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QScrollBar>

#include "platform/resources/MenuBuilder.h"
#include "platform/ui/MessageSink.h"
#include "zelmark/components/CComShapes.h"
#include "zelmark/editing/CCanvasView.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/services/CPropertySheetService.h"
#include "zelmark/services/CShellDialogs.h"
#include "zelmark/shell/CViewFrame.h"
#include "zelmark/shell/CViewWindow.h"

namespace zelmark {

namespace {

// The canvas's cursor resources as the desktop's shapes.
Qt::CursorShape cursor_shape(int resource_id) {
    // An id not listed here gets the arrow.
    switch (resource_id) {
    case 300: return Qt::SizeAllCursor;    // move
    case 301: return Qt::DragCopyCursor;   // copy
    case 286: return Qt::ClosedHandCursor; // rotate
    case 299: return Qt::IBeamCursor;      // text tool
    case 296:
    case 297:
    case 298:
    case 315:
    case 316: return Qt::CrossCursor; // drawing tools
    case 302: return Qt::SizeFDiagCursor;
    case 303: return Qt::SizeBDiagCursor;
    case 304: return Qt::SizeHorCursor;
    case 305: return Qt::SizeVerCursor;
    default: return Qt::ArrowCursor;
    }
}

} // namespace

void CShellCanvasHost::set_cursor(int resource_id) {
    view_.scroll_area().viewport()->setCursor(cursor_shape(resource_id));
}

void CShellCanvasHost::invalidate(CCanvasView*) { view_.UpdateAllViews(); }

void CShellCanvasHost::post_scroll(CCanvasView*, int message, int code) {
    // Message 0x114 picks the horizontal bar, any other value the vertical one.
    QScrollBar* bar =
        message == 0x114 ? view_.scroll_area().horizontalScrollBar() : view_.scroll_area().verticalScrollBar();
    // SB_LINEUP 0, SB_LINEDOWN 1, SB_PAGEUP 2, SB_PAGEDOWN 3.
    static constexpr QAbstractSlider::SliderAction actions[] = {
        QAbstractSlider::SliderSingleStepSub, QAbstractSlider::SliderSingleStepAdd, QAbstractSlider::SliderPageStepSub,
        QAbstractSlider::SliderPageStepAdd};
    // The code is an index into the table, so 3 pages forward; codes outside 0 to 3 are ignored.
    if (code >= 0 && code < 4) bar->triggerAction(actions[code]);
}

bool CShellCanvasHost::ctrl_key_down(int) {
    // The key as it is now: a Ctrl released while another window had the keyboard never told
    // this view.
    return (QApplication::keyboardModifiers() & Qt::ControlModifier) != 0;
}

void CShellCanvasHost::show_context_menu(CCanvasView*, int menu_id, QMenu* submenu, const std::vector<int>& grayed,
                                         const platform::CPoint* point) {
    // Recorded before the null test, so a request without a menu is noted too, with 0 items.
    last_context_menu = menu_id;
    last_context_items = submenu ? static_cast<int>(submenu->actions().size()) : 0;
    if (!submenu) return;
    // Ids that are not in this menu are skipped.
    for (int id : grayed)
        if (QAction* a = platform::resources::find_command(submenu, static_cast<std::uint32_t>(id)))
            a->setEnabled(false);
    // Without a point the menu opens at the mouse.
    QPoint at = QCursor::pos();
    if (point) {
        // View units are the scrolled viewport's pixels.
        QAbstractScrollArea& area = view_.scroll_area();
        // Point (500, 300) with the bars at 120 and 40 is viewport pixel (380, 260), which is then
        // mapped to the screen.
        at = area.viewport()->mapToGlobal(
            QPoint(point->x - area.horizontalScrollBar()->value(), point->y - area.verticalScrollBar()->value()));
    }
    platform::message_sink().modal_dialog("ContextMenu", [&] {
        // Blocks until the menu closes; null means it was dismissed, and then no command is sent.
        QAction* chosen = submenu->exec(at);
        if (chosen) {
            if (CViewFrame* frame = view_.frame()) frame->on_command(platform::resources::command_id(chosen));
        }
        return platform::IDOK;
    });
}

void CShellCanvasHost::set_status_text(int pane, const std::string& text) {
    if (CViewFrame* frame = view_.frame()) frame->set_status_text(pane, text);
}

CFontComboBox* CShellCanvasHost::font_face_box() {
    CViewFrame* frame = view_.frame();
    return frame ? frame->font_face_box() : nullptr;
}

CFontComboBox* CShellCanvasHost::font_size_box() {
    CViewFrame* frame = view_.frame();
    return frame ? frame->font_size_box() : nullptr;
}

void CShellCanvasHost::run_property_sheet(CPropertySheetRequest& request) {
    if (CViewFrame* frame = view_.frame()) frame->services().property_sheets->run_property_sheet(request);
    else CPropertySheetService().run_property_sheet(request);
    // Runs after either branch, so the views are repainted whatever came of the request.
    view_.UpdateAllViews();
}

void CShellCanvasHost::run_page_setup(CCanvasView* view) {
    // A null view or a view without a document ends the call before any dialog.
    CZelmarkDoc* doc = view ? view->GetDocument() : nullptr;
    if (!doc) return;
    if (CViewFrame* frame = view_.frame()) frame->services().dialogs->run_page_setup(*doc);
    else CShellDialogs().run_page_setup(*doc);
}

std::string CShellCanvasHost::create_component_file() {
    CViewFrame* frame = view_.frame();
    return frame ? frame->create_component_file() : std::string();
}

void CStateCmdUI::Enable(int on) { state_.Enable(on != 0); }
void CStateCmdUI::SetCheck(int state) { state_.SetCheck(state); }

// Keeps CComShapes out of the header. The holder creates it in its constructor and deletes it in
// its destructor.
struct CComShapesHolder::Impl {
    CComShapes shapes;
};

CComShapesHolder::CComShapesHolder() : impl_(new Impl) {}
CComShapesHolder::~CComShapesHolder() { delete impl_; }

int CComShapesHolder::LoadComShapes(const std::string& path) { return impl_->shapes.LoadComShapes(path) ? 1 : 0; }

int CComShapesHolder::LoadFromResource(const std::string& name) {
    return CGlobal::guard_or(0x2F0, 0, [&] { return impl_->shapes.LoadFromResource(name) ? 1 : 0; });
}

// The caller gets 1 or 0 instead of an exception. Only exceptions derived from std::exception are
// turned into 0; others pass through.
int CComShapesHolder::SaveComShapes(const std::string& path, const std::vector<CDrawBase*>& objects) {
    try {
        impl_->shapes.SaveComShapes(objects, path);
        return 1;
    } catch (const std::exception&) {
        return 0;
    }
}

void CComShapesHolder::RemoveAllObjects() { impl_->shapes.RemoveAllObjects(); }

// The vector is a snapshot of plain pointers in list order; objects added later do not show up in
// it.
std::vector<CDrawBase*> CComShapesHolder::get_objects() {
    std::vector<CDrawBase*> out;
    for (auto& o : impl_->shapes.objects) out.push_back(&*o);
    return out;
}

platform::CPoint CComShapesHolder::get_origin() { return impl_->shapes.origin; }
void CComShapesHolder::set_origin(platform::CPoint origin) { impl_->shapes.origin = origin; }
double CComShapesHolder::get_zoom() { return impl_->shapes.zoom; }
void CComShapesHolder::set_zoom(double zoom) { impl_->shapes.zoom = zoom; }

} // namespace zelmark
