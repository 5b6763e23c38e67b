/*
 * Shows one label in a scrollable window and turns Qt's mouse, key, drag and paint events into
 * calls on the canvas, m_canvas. Most input handlers make a device context, shift the event's
 * point by the scroll position and let the canvas act, then have the views of the label repainted.
 * Painting goes straight into the window until something asks for a client context; from then on
 * surface_ holds the picture and dirty_ says whether it has to be drawn anew. A change of zoom
 * goes through after_zoom, which brings scroll bars, rulers and canvas into line. OnInitialUpdate
 * has to run once the view is in its frame, and the label is fitted once as it is first shown or
 * drawn.
 */
#include "zelmark/shell/CZelmarkView.h"

#include <cmath>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTimerEvent>

#include "platform/gdi/CDC.h"
#include "zelmark/components/ObjectDragPayload.h"
#include "zelmark/editing/CCtrlLabelFormat.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CZelmarkDoc.h"
#include "zelmark/model/ObjectUnits.h"
#include "zelmark/shell/CRulerView.h"
#include "zelmark/shell/CShellCanvasHost.h"
#include "zelmark/shell/CViewFrame.h"
#include "zelmark/shell/CViewPrintHost.h"

namespace zelmark {

namespace {

// Windows virtual-key numbers; on_key_down gets the arrow keys in this form.
constexpr int VK_CONTROL = 0x11;
constexpr int VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28;
constexpr int VK_DELETE = 0x2E;
constexpr int VK_F1 = 0x70;

int virtual_key(int qt_key) {
    switch (qt_key) {
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_F1: return VK_F1;
    // Zero marks a key the view does not handle itself, which keyPressEvent then passes to the
    // base class.
    default: return 0;
    }
}

// A client device context of the view: it draws on the view's surface, which the next paint
// shows.
class ViewDC : public platform::CDC {
public:
    explicit ViewDC(QWidget* viewport) : viewport_(viewport) {}
    // The drawing on the surface is ended before the repaint is asked for. update() only queues a
    // paint and leaves dirty_ alone, so what was drawn through this context is shown as it is
    // instead of being drawn over by a full OnDraw.
    ~ViewDC() override {
        DeleteDC();
        if (viewport_) viewport_->update();
    }

private:
    QWidget* viewport_;
};

// Where the view shows no label.
const QColor kViewGrey(112, 112, 112);

} // namespace

CZelmarkView::CZelmarkView(CZelmarkDoc* doc, QWidget* parent) : QAbstractScrollArea(parent), CCanvasView(doc) {
    setObjectName("CZelmarkView");
    viewport()->setMouseTracking(true);
    // Qt no longer clears the viewport before a paint, so paintEvent has to cover all of it, with
    // the grey fill or with the surface.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAcceptDrops(true);
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    client_rect = platform::CRect(0, 0, 0, 0);
    host_ = std::make_unique<CShellCanvasHost>(*this);
    // The canvas and the print job get plain pointers to the two hosts, which this view owns. Each
    // host is therefore made before it is handed over, and the destructor takes it back before the
    // host goes.
    m_canvas.set_host(host_.get());
    m_canvas.set_view_services(&object_view());
    m_canvas.set_component_holder(std::make_unique<CComShapesHolder>());
    print_host_ = std::make_unique<CViewPrintHost>(*this);
    m_print = std::make_unique<CPrintJob>(
        [this] { return GetDocument(); },
        CLabelGeometry{{CCtrlLabelFormat::kLabelOrigin, CCtrlLabelFormat::kLabelOrigin}}, print_host_.get());
}

// Shared by all views and only compared, never followed. The destructor clears it, since a later
// view could be created at the same address and be taken for the one last active.
CZelmarkView* CZelmarkView::s_lastActivated = nullptr;

CZelmarkView::~CZelmarkView() {
    if (s_lastActivated == this) s_lastActivated = nullptr;
    if (timer_) killTimer(timer_);
    // The print job (and a preview still open) ends while the view and its canvas are whole.
    m_print.reset();
    // The canvas lets go of the host while host_ is still there; the members are destroyed only
    // after this body has ended.
    m_canvas.set_host(nullptr);
    // Comes last because it can destroy the document, when no other view shows it.
    if (frame_ && document) frame_->view_closed(this);
}

// --- What the canvas asks ---------------------------------------------------------------------

int CZelmarkView::get_child_frame(CCanvasFrame** out) {
    *out = m_pParentFrame;
    return 0;
}

// The visible part in scrolled coordinates, not window ones: scrolled to (100, 50) with an 800 x
// 600 viewport it is (100, 50) to (900, 650).
platform::CRect CZelmarkView::get_client_rect() {
    const platform::CPoint s = get_scroll_position();
    const QSize size = viewport()->size();
    return platform::CRect(s.x, s.y, s.x + size.width(), s.y + size.height());
}

void CZelmarkView::set_scroll_position(int x, int y) {
    horizontalScrollBar()->setValue(x);
    verticalScrollBar()->setValue(y);
    // The bars limit a value to their range, so the position is read back rather than copied from
    // x and y: asking for -20 stores 0.
    scroll_position = get_scroll_position();
}

platform::CPoint CZelmarkView::get_scroll_position() {
    return platform::CPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void CZelmarkView::ensure_surface() {
    // At least 1 x 1, because a QImage without width or height is null, and paintEvent takes a
    // null surface to mean that none has been asked for yet.
    const QSize size = viewport()->size().expandedTo(QSize(1, 1));
    if (surface_.size() == size) return;
    // The first surface of a view on screen takes the picture its paints put there, so what is
    // drawn on it goes over what the user sees.
    const bool take_picture = surface_.isNull() && shown_direct_ && !dirty_;
    // Replaced before OnDraw is called below: OnDraw comes back here through prepared_dc and now
    // finds the right size, so it returns at once instead of recursing. On a later change of size
    // the old picture is dropped and dirty_ makes the next paint draw it again.
    surface_ = QImage(size, QImage::Format_RGB32);
    surface_.fill(kViewGrey);
    dirty_ = true;
    if (take_picture) {
        dirty_ = false;
        CGlobal::guard(0x2D1, [&] { OnDraw(); });
    }
}

const QImage& CZelmarkView::surface() {
    ensure_surface();
    return surface_;
}

std::unique_ptr<platform::CDC> CZelmarkView::get_client_dc() {
    ensure_surface();
    auto dc = std::make_unique<ViewDC>(viewport());
    // The context draws into surface_ itself, so it has to be gone before the surface is replaced
    // or the view ends. The handlers keep it inside one guarded block.
    dc->AttachImage(&surface_);
    return dc;
}

std::unique_ptr<platform::CDC> CZelmarkView::prepared_dc() {
    std::unique_ptr<platform::CDC> dc = get_client_dc();
    const platform::CPoint s = get_scroll_position();
    // Moves the origin so that the canvas can draw in scrolled coordinates: with the view scrolled
    // to (100, 50), the point (130, 60) lands on pixel (30, 10).
    dc->SetViewportOrg(-s.x, -s.y);
    return dc;
}

CCtrlNameAddressRef* CZelmarkView::get_controller_table() { return m_canvas.get_controller_table(); }

void CZelmarkView::show_handle_cursor(HandleCursor cursor) {
    // The program's cursor resources (CShellCanvasHost); none: the arrow.
    int id = 0;
    switch (cursor) {
    case HandleCursor::none: break;
    case HandleCursor::size_all: id = 300; break;
    case HandleCursor::size_nwse: id = 302; break;
    case HandleCursor::size_ns: id = 305; break;
    case HandleCursor::size_nesw: id = 303; break;
    case HandleCursor::size_we: id = 304; break;
    case HandleCursor::rotate: id = 286; break;
    }
    host_->set_cursor(id);
}

platform::CPoint CZelmarkView::to_logical(const QPointF& p) const {
    // Rounds down before adding the scroll value, so a point just outside the edge stays outside:
    // -0.5 becomes -1, where a plain cast would give 0. At scroll 100, 30.7 becomes 130.
    return platform::CPoint(static_cast<int>(std::floor(p.x())) + horizontalScrollBar()->value(),
                            static_cast<int>(std::floor(p.y())) + verticalScrollBar()->value());
}

// Asks for a full redraw. Without dirty_, the next paint would only copy the existing surface to
// the window.
void CZelmarkView::Invalidate() {
    dirty_ = true;
    viewport()->update();
}

void CZelmarkView::UpdateAllViews() {
    Invalidate();
    update_other_views();
}

// Calls Invalidate on the other views and not UpdateAllViews, which would call back and forth
// between them without end. A view without a frame knows of no others.
void CZelmarkView::update_other_views() {
    if (!frame_ || !document) return;
    for (CZelmarkView* v : frame_->views())
        if (v != this && v->GetDocument() == document) v->Invalidate();
}

// --- Framework steps ------------------------------------------------------------------------

void CZelmarkView::OnInitialUpdate() {
    // The lambda leaves early when the ruler margin or the label size cannot be had. The title,
    // the first update and the timer are then skipped, and initial_update_done_ stays false, so
    // showEvent does not try to fit.
    CGlobal::guard(0x2D0, [&] {
        if (m_pParentFrame) m_pParentFrame->show_rulers(1);
        m_canvas.set_zoom(zoom);
        m_canvas.attach_command_editor(this);
        int dpi = 0;
        if (document) document->paper_format.printer.GetPrinterResolution(&dpi);
        // Without a printer resolution a printer dot counts as 0.125 mm.
        m_canvas.set_printer_dot_size(static_cast<float>(units::dot_mm_or(dpi, 0.125)));
        int margin = 0;
        if (m_ruler.get_margin(this, &margin) != 0 || !document) return;
        int w = 0, h = 0;
        if (document->paper_format.label_setting.get_width(&w) != 0 ||
            document->paper_format.label_setting.get_height(&h) != 0)
            return;
        document->SetTitle(document->label_name);
        OnUpdate();
        if (timer_) killTimer(timer_);
        timer_ = startTimer(5000);
        initial_update_done_ = true;
        // A view already on screen has had its showEvent and is fitted here; a hidden one is
        // fitted when it is shown.
        if (isVisible()) fit_before_first_paint();
    });
}

void CZelmarkView::timerEvent(QTimerEvent* event) {
    // A one-shot timer: it stops at its first tick, and the zero tells the destructor that there
    // is nothing left to stop.
    if (event->timerId() == timer_) {
        killTimer(timer_);
        timer_ = 0;
    }
}

void CZelmarkView::set_scroll_sizes() {
    // The canvas size is unzoomed and the bars count in zoomed pixels. A canvas 1000 wide at zoom
    // 1.5 is 1500, so a viewport of 900 leaves a range of 0 to 600; at zoom 0.5 it fits and the
    // range is 0.
    const int total_w = static_cast<int>(canvas_size.cx * zoom);
    const int total_h = static_cast<int>(canvas_size.cy * zoom);
    total_size_ = QSize(total_w, total_h);
    const QSize client = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, total_w - client.width()));
    verticalScrollBar()->setRange(0, std::max(0, total_h - client.height()));
    // The steps grow with the zoom but stay at least 1, since a small zoom would cut them to zero:
    // 8 at zoom 0.1 is 0.8, which the cast makes 0.
    horizontalScrollBar()->setPageStep(std::max(1, static_cast<int>(50 * zoom)));
    verticalScrollBar()->setPageStep(std::max(1, static_cast<int>(50 * zoom)));
    horizontalScrollBar()->setSingleStep(std::max(1, static_cast<int>(8 * zoom)));
    verticalScrollBar()->setSingleStep(std::max(1, static_cast<int>(8 * zoom)));
}

void CZelmarkView::OnUpdate() {
    // Comes first because a shorter range can move the scroll position, which the rulers are then
    // drawn from.
    set_scroll_sizes();
    m_ruler.sync_scroll_position(this);
    m_ruler.update_ruler(this, 3, get_scroll_position(), platform::CPoint(0, 0));
    Invalidate();
}

void CZelmarkView::OnActivateView(bool activate) {
    // A view that takes over from another refreshes its document's object names and asks the
    // printer for its resolution again.
    if (activate && document && s_lastActivated != this) {
        document->relink_label_sources();
        document->publish_data_object_names();
        document->paper_format.printer.resolution = 0;
    }
    if (activate) s_lastActivated = this;
}

int CZelmarkView::refresh_rulers() {
    m_ruler.sync_scroll_position(this);
    m_ruler.update_ruler(this, 2, get_scroll_position(), platform::CPoint(0, 0));
    m_ruler.update_ruler(this, 1, get_scroll_position(), platform::CPoint(0, 0));
    Invalidate();
    return 0;
}

// --- Paint ------------------------------------------------------------------------------------

void CZelmarkView::refresh_pending_rulers() {
    // The flags are set by scrollContentsBy, one for each direction, so a vertical scroll redraws
    // only the vertical ruler. Code 2 is the horizontal ruler and 1 the vertical one.
    if (m_bHRulerPending) {
        m_ruler.update_ruler(this, 2, get_scroll_position(), platform::CPoint(0, 0));
        m_bHRulerPending = false;
    }
    if (m_bVRulerPending) {
        m_ruler.update_ruler(this, 1, get_scroll_position(), platform::CPoint(0, 0));
        m_bVRulerPending = false;
    }
}

bool CZelmarkView::fit_before_first_paint() {
    // Done once in the life of a view. While the label's extent cannot be had the flag stays set,
    // so a later showing or paint tries again; after that, resizeEvent takes over the fitting.
    if (!m_bFirstPaint) return false;
    CCtrlLabelFormat format;
    platform::CSize margin, label;
    if (format.get_label_extent(this, &margin, &label) != 0) return false;
    m_bFirstPaint = false;
    OnViewFull();
    return true;
}

// Draws on the given window painter, or on the surface when there is none. Without a label extent
// nothing is drawn and the grey background stays.
void CZelmarkView::OnDraw(QPainter* window) {
    refresh_pending_rulers();
    CCtrlLabelFormat format;
    platform::CSize margin, label;
    if (format.get_label_extent(this, &margin, &label) != 0) return;
    // Fitting changes the zoom, so the margin and label size read before it no longer hold and are
    // read again.
    if (fit_before_first_paint() && format.get_label_extent(this, &margin, &label) != 0) return;
    std::unique_ptr<platform::CDC> dc;
    if (window) {
        // The surface's resolution and origin, on the window.
        dc = std::make_unique<platform::CDC>();
        dc->AttachPainter(window, 96);
        const platform::CPoint s = get_scroll_position();
        dc->SetViewportOrg(-s.x, -s.y);
    } else {
        dc = prepared_dc();
    }
    m_canvas.on_draw(dc.get(), this, margin.cx, margin.cy, label.cx, label.cy);
}

// Has two ways to paint: straight into the window while there is no surface, and otherwise through
// the surface, which is redrawn only when dirty_ is set. A plain uncovering of the window then
// costs one image copy.
void CZelmarkView::paintEvent(QPaintEvent*) {
    // Rulers refreshed from here are painted with the window's next paint, not inside this one.
    CRulerView::PaintWithWindow rulers_later;
    if (surface_.isNull()) {
        // Until something draws on the view between paints, a paint draws the whole view straight
        // into the window: its first showing makes no surface.
        QPainter p(viewport());
        p.fillRect(viewport()->rect(), kViewGrey);
        // Cleared before the drawing, not after it: if OnDraw itself calls Invalidate, as the
        // first fit does, the mark survives and the following paint draws again. The surface path
        // below keeps the same order.
        dirty_ = false;
        CGlobal::guard(0x2D1, [&] { OnDraw(&p); });
        // Tells ensure_surface that the user already sees a picture, which a first surface then
        // has to take over.
        shown_direct_ = true;
        return;
    }
    ensure_surface();
    if (dirty_) {
        dirty_ = false;
        CGlobal::guard(0x2D1, [&] { OnDraw(); });
    }
    QPainter p(viewport());
    p.drawImage(0, 0, surface_);
}

// The zooming flags cover a resize that arrives in the middle of a zoom step, since new scroll
// ranges can show or hide a scroll bar and so change the viewport. Fitting at that moment would
// undo the zoom just chosen.
void CZelmarkView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The surface takes the new size when it is next drawn on or painted: a window that is laid
    // out several times before it shows makes one surface, not one for each size it passed.
    set_scroll_sizes();
    // A fitted label is fitted again; a zoom the user chose stays, whatever the window does.
    if (!m_bFirstPaint && m_bFitted && !m_bZoomingIn && !m_bZoomingOut) OnViewFull();
    else show_rulers_here();
    Invalidate();
}

void CZelmarkView::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    // The label is fitted as the view is first shown with it, so that the view's and the
    // rulers' first paints show the fitted zoom; a size the window takes later fits it again.
    if (initial_update_done_) fit_before_first_paint();
}

// The base class is not called and no pixels are shifted: the whole view is drawn again from the
// new origin. Setting both flags before refresh_pending_rulers keeps the rulers in step with that
// origin.
void CZelmarkView::scrollContentsBy(int dx, int dy) {
    if (dx) m_bHRulerPending = true;
    if (dy) m_bVRulerPending = true;
    Invalidate();
    // The rulers follow at once, in the same paint as the view.
    CRulerView::PaintWithWindow with_view;
    refresh_pending_rulers();
}

// --- Zoom -------------------------------------------------------------------------------------

void CZelmarkView::after_zoom() {
    // Callers set zoom first. The scroll ranges come before the rulers because a smaller total
    // size can pull the scroll position back, and the rulers are drawn from that position.
    set_scroll_sizes();
    m_ruler.sync_scroll_position(this);
    m_ruler.update_ruler(this, 2, get_scroll_position(), platform::CPoint(0, 0));
    m_ruler.update_ruler(this, 1, get_scroll_position(), platform::CPoint(0, 0));
    m_canvas.set_zoom(zoom);
    Invalidate();
}

void CZelmarkView::show_rulers_here() {
    m_ruler.update_ruler(this, 2, get_scroll_position(), platform::CPoint(0, 0));
    m_ruler.update_ruler(this, 1, get_scroll_position(), platform::CPoint(0, 0));
}

void CZelmarkView::OnZoomin() {
    // Reset after the guard and not inside it, so the early return in the lambda cannot leave it
    // set and stop resizeEvent from fitting.
    m_bZoomingIn = 1;
    CGlobal::guard(0x2D2, [&] {
        std::int8_t step = -1;
        // The step is looked up from the current zoom each time, because OnViewFull can set a zoom
        // without touching m_zoomStep. A failed lookup or a negative step leaves the view as it
        // is.
        if (m_ruler.find_zoom_step(this, &step) != 0 || step < 0) return;
        // The point to keep in the middle, unzoomed: the selection's centre, else the view's.
        const QSize client = viewport()->size();
        platform::CRect box;
        if (m_canvas.has_selection()) m_canvas.get_selection_bounds(&box, 0);
        else {
            const platform::CPoint s = get_scroll_position();
            box = platform::CRect(s.x, s.y, s.x + client.width(), s.y + client.height());
        }
        // The box was measured at this zoom and has to be divided by it once zoom has changed.
        const double old_zoom = zoom;
        m_zoomStep = step;
        m_bFitted = false;
        // At the largest step the zoom stays, but the view is still centred and no longer counts
        // as fitted.
        if (m_zoomStep < zoom_steps::kCount - 1) zoom = zoom_steps::table[++m_zoomStep];
        after_zoom();
        // A selection from 400 to 600 at zoom 1 has its unzoomed centre at 500. At zoom 1.5 that
        // is 750, and half of an 800 pixel viewport less gives a scroll position of 350.
        const double cx = (box.left + box.right) / 2.0 / old_zoom, cy = (box.top + box.bottom) / 2.0 / old_zoom;
        // Has to follow after_zoom: with the old, shorter range the bars would cut the new
        // position off.
        set_scroll_position(static_cast<int>(cx * zoom - client.width() / 2.0),
                            static_cast<int>(cy * zoom - client.height() / 2.0));
        show_rulers_here();
    });
    m_bZoomingIn = 0;
}

void CZelmarkView::OnZoomout() {
    m_bZoomingOut = 1;
    CGlobal::guard(0x2D3, [&] {
        std::int8_t step = -1;
        if (m_ruler.find_zoom_step(this, &step) != 0 || step < 0) return;
        m_zoomStep = step;
        m_bFitted = false;
        // Step 0 is the smallest zoom. Unlike zooming in, nothing is centred here; the scroll
        // position changes only if the new range forces it.
        if (m_zoomStep > 0) zoom = zoom_steps::table[--m_zoomStep];
        after_zoom();
    });
    m_bZoomingOut = 0;
}

void CZelmarkView::OnViewFull() {
    double fit = 0;
    const int r = m_ruler.calc_fit_zoom(this, &fit);
    // A fit that was clamped is still used. With any other nonzero result the zoom and the fitted
    // mark stay as they were.
    if (r != 0 && r != CCtrlRuler::kClamped) return;
    double rounded = 0;
    m_ruler.round_zoom(0, &rounded, fit);
    zoom = rounded;
    // Set before after_zoom, so a resize caused by the new scroll ranges already treats the label
    // as fitted.
    m_bFitted = true;
    after_zoom();
}

// --- Mouse and keys ---------------------------------------------------------------------------

void CZelmarkView::mouseMoveEvent(QMouseEvent* event) {
    CGlobal::guard(0x2D4, [&] {
        auto dc = prepared_dc();
        const platform::CPoint p = to_logical(event->position());
        m_canvas.on_mouse_move(dc.get(), this, p.x, p.y);
    });
    // Runs after the canvas has handled the move, so that an armed tool's cursor or the text
    // cursor is the one that stays.
    update_cursor();
}

void CZelmarkView::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    CGlobal::guard(0x2D5, [&] {
        auto dc = prepared_dc();
        const platform::CPoint p = to_logical(event->position());
        if (event->button() == Qt::LeftButton) {
            // Ctrl as it is at the press: its release may have gone to another window.
            m_canvas.set_ctrl_key((event->modifiers() & Qt::ControlModifier) ? 1 : 0);
            m_canvas.on_lbutton_down(dc.get(), this, p.x, p.y);
        } else if (event->button() == Qt::RightButton) {
            // A right press drops an armed tool before the canvas sees it, so the press is handled
            // in the restore mode and not as the start of a drawing.
            m_canvas.set_mode(m_nRestoreMode);
            m_canvas.on_rbutton_down(dc.get(), this, p.x, p.y);
        }
    });
    if (frame_) frame_->update_command_ui();
}

void CZelmarkView::mouseReleaseEvent(QMouseEvent* event) {
    CGlobal::guard(0x2D6, [&] {
        auto dc = prepared_dc();
        const platform::CPoint p = to_logical(event->position());
        if (event->button() == Qt::LeftButton) m_canvas.on_lbutton_up(dc.get(), this, p.x, p.y);
        else if (event->button() == Qt::RightButton) m_canvas.on_rbutton_up(dc.get(), this, p.x, p.y);
    });
    // What a click or a drag changed (objects, the label's selection) shows in every view.
    UpdateAllViews();
    if (frame_) frame_->update_command_ui();
}

void CZelmarkView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    CGlobal::guard(0x2D7, [&] {
        auto dc = prepared_dc();
        const platform::CPoint p = to_logical(event->position());
        m_canvas.on_lbutton_dblclk(dc.get(), this, p.x, p.y);
        UpdateAllViews();
    });
}

void CZelmarkView::wheelEvent(QWheelEvent* event) {
    QScrollBar* bar = verticalScrollBar();
    // One single step for an event, however far the wheel turned. set_scroll_sizes scales the step
    // with the zoom: 8 pixels at zoom 1, 12 at 1.5.
    bar->triggerAction(event->angleDelta().y() > 0 ? QAbstractSlider::SliderSingleStepSub
                                                   : QAbstractSlider::SliderSingleStepAdd);
    event->accept();
}

// Lets the keyboard use an armed tool by playing a press, an optional move and a release to the
// canvas. Without a barcode or shape tool it returns false, and the key keeps its ordinary
// meaning.
bool CZelmarkView::place_at_focus_point() {
    const int mode = m_canvas.canvas_mode;
    if (mode != CCtrlAllDraw::kBarcodeTool && mode != CCtrlAllDraw::kShapeTool) return false;
    CGlobal::guard(0x2D5, [&] {
        const platform::CPoint corner = to_logical(QPointF(0, 0));
        const QSize client = viewport()->size();
        const platform::CRect label = m_canvas.label_rect();
        // QRect's second corner belongs to the rectangle, while right and bottom of the label lie
        // just past it, hence the -1. With an 800 x 600 view at scroll 0 and a label from (100,
        // 50) to (500, 350), the part in sight ends at (499, 349) and its centre is (299, 199).
        QRect in_sight =
            QRect(corner.x, corner.y, client.width(), client.height())
                .intersected(QRect(QPoint(label.left, label.top), QPoint(label.right - 1, label.bottom - 1)));
        // With the label scrolled out of sight, the centre of the window is used instead.
        if (in_sight.isEmpty()) in_sight = QRect(corner.x, corner.y, client.width(), client.height());
        const QPoint at = in_sight.center();
        // A shape drawn by its corners gets a box of 20 x 10 mm, kept in sight.
        const bool by_corners =
            mode == CCtrlAllDraw::kShapeTool && m_canvas.tool_name != "text" && m_canvas.tool_name != "image";
        // At zoom 1 a millimetre is 10 pixels, so the box is 200 x 100; at zoom 0.5 it is 100 x
        // 50. The limits pull its far corner back to the edge of the part in sight.
        const QPoint to = by_corners ? QPoint(std::min(at.x() + static_cast<int>(200 * zoom), in_sight.right()),
                                              std::min(at.y() + static_cast<int>(100 * zoom), in_sight.bottom()))
                                     : at;
        auto dc = prepared_dc();
        // The canvas remembers the Ctrl key between events, so it is cleared to keep this press a
        // plain one.
        m_canvas.set_ctrl_key(0);
        m_canvas.on_lbutton_down(dc.get(), this, at.x(), at.y());
        if (to != at) m_canvas.on_mouse_move(dc.get(), this, to.x(), to.y());
        m_canvas.on_lbutton_up(dc.get(), this, to.x(), to.y());
    });
    UpdateAllViews();
    return true;
}

bool CZelmarkView::drop_tool() {
    const int mode = m_canvas.get_mode();
    // Refused while a mouse button is down, so that Escape does not take the tool away in the
    // middle of a drag.
    if ((mode != CCtrlAllDraw::kBarcodeTool && mode != CCtrlAllDraw::kShapeTool) ||
        QGuiApplication::mouseButtons() != Qt::NoButton)
        return false;
    m_canvas.set_mode(m_nRestoreMode);
    show_handle_cursor(HandleCursor::none);
    return true;
}

void CZelmarkView::keyPressEvent(QKeyEvent* event) {
    // place_at_focus_point stands last in the condition because it acts as well as tests: with
    // Ctrl or Alt held it must not be reached. When it returns false the key goes on to the code
    // below.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && place_at_focus_point()) {
        if (frame_) frame_->update_command_ui();
        return;
    }
    // Escape drops an armed drawing tool, as a right-button press does: the canvas goes back to
    // the mode whose command is checked.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && drop_tool()) {
        if (frame_) frame_->update_command_ui();
        return;
    }
    const int vk = virtual_key(event->key());
    CGlobal::guard(0x2D8, [&] {
        switch (vk) {
        case VK_CONTROL: m_canvas.set_ctrl_key(1); break;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
            auto dc = prepared_dc();
            m_canvas.on_key_down(dc.get(), this, vk);
            UpdateAllViews();
            break;
        }
        case VK_DELETE:
            m_canvas.delete_selection(this);
            UpdateAllViews();
            break;
        case VK_F1: OnHelp(); break;
        default: break;
        }
    });
    // Keys handled above are held back from the base class, which would otherwise also scroll the
    // view on an arrow key.
    if (vk == 0) QAbstractScrollArea::keyPressEvent(event);
    if (frame_) frame_->update_command_ui();
}

void CZelmarkView::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Control) m_canvas.set_ctrl_key(0);
    QAbstractScrollArea::keyReleaseEvent(event);
}

void CZelmarkView::contextMenuEvent(QContextMenuEvent* event) {
    // A menu asked for with the mouse is left alone, because the right button already reaches the
    // canvas through the press and release handlers.
    if (event->reason() != QContextMenuEvent::Keyboard) {
        event->ignore();
        return;
    }
    event->accept();
    CGlobal::guard(0x2D6, [&] {
        auto dc = prepared_dc();
        m_canvas.on_context_key(dc.get(), this);
    });
    UpdateAllViews();
    if (frame_) frame_->update_command_ui();
}

void CZelmarkView::update_cursor() {
    // Edit mode 2 shows the text cursor and goes before the tools. When neither applies the cursor
    // is left as it was last set.
    if (edit_mode == 2) {
        viewport()->setCursor(Qt::IBeamCursor);
        return;
    }
    const int mode = m_canvas.get_mode();
    if (mode == CCtrlAllDraw::kShapeTool || mode == CCtrlAllDraw::kBarcodeTool) m_canvas.set_tool_cursor();
}

// --- Drag and drop ----------------------------------------------------------------------------

namespace {

// The payload of a drag, checked; none for foreign or forged data.
std::optional<object_drag_payload> payload_of(const QMimeData* data) {
    if (!data || !data->hasFormat(kObjectDragMimeType)) return std::nullopt;
    const QByteArray bytes = data->data(kObjectDragMimeType);
    // The view points into bytes without copying it, so bytes has to live until the decoding is
    // done.
    return decode_drag_payload(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                               std::filesystem::path(CGlobal::get_program_folder()) / "Components");
}

} // namespace

void CZelmarkView::dragEnterEvent(QDragEnterEvent* event) {
    m_nDragKind = -1;
    m_strDragName.clear();
    bool accept = true;
    CGlobal::guard(0x2D9, [&] {
        const auto payload = payload_of(event->mimeData());
        if (!payload) {
            // A drag without the program's format is let in, but its kind stays -1 and dropEvent
            // ignores it. Data that has the format and cannot be decoded is refused at once.
            accept = event->mimeData()->hasFormat(kObjectDragMimeType) ? false : true;
            return;
        }
        m_nDragKind = payload->kind;
        m_strDragName = payload->name;
        if (m_nDragKind == object_drag_payload::kComponentFile ||
            m_nDragKind == object_drag_payload::kBuiltinComponent) {
            auto dc = get_client_dc();
            // A component is loaded as the drag enters, so the moves only have to draw it. One
            // that does not load makes this handler and dragMoveEvent refuse the drag.
            m_bComponentLoaded = m_canvas.drag_enter_component(
                m_strDragName, dc.get(), this, m_nDragKind == object_drag_payload::kComponentFile ? 0 : 1);
            if (!m_bComponentLoaded) accept = false;
        }
    });
    if (accept) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void CZelmarkView::dragMoveEvent(QDragMoveEvent* event) {
    if (m_nDragKind < 0) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
        return;
    }
    bool accept = true;
    CGlobal::guard(0x2DA, [&] {
        const QPoint qp = event->position().toPoint();
        const platform::CPoint client(qp.x(), qp.y());
        if (m_nDragKind == object_drag_payload::kObjectType) {
            // Object types work in window coordinates, components below in scrolled ones. A
            // repeated event at the same point is skipped; otherwise the canvas gets the previous
            // point along with the new one.
            if (client != m_ptLastDrag) {
                m_canvas.drag_over_object_type(m_strDragName, this, client.x, client.y, m_ptLastDrag.x, m_ptLastDrag.y);
                m_ptLastDrag = client;
            }
        } else if (!m_bComponentLoaded) {
            accept = false;
        } else {
            auto dc = prepared_dc();
            const platform::CPoint p = to_logical(event->position());
            m_canvas.drag_over_component(dc.get(), this, p.x, p.y);
        }
    });
    if (accept) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void CZelmarkView::dragLeaveEvent(QDragLeaveEvent* event) {
    if (m_nDragKind == object_drag_payload::kComponentFile || m_nDragKind == object_drag_payload::kBuiltinComponent)
        CGlobal::guard(0x2DB, [&] { m_canvas.drag_leave_component(); });
    // Whatever the drag has drawn on the surface is replaced by a full redraw.
    Invalidate();
    QAbstractScrollArea::dragLeaveEvent(event);
}

void CZelmarkView::dropEvent(QDropEvent* event) {
    // The kind and the name come from dragEnterEvent; the payload is not decoded a second time. A
    // negative kind means there is nothing here the canvas can place.
    if (m_nDragKind < 0) {
        event->ignore();
        return;
    }
    CGlobal::guard(0x2DC, [&] {
        const QPoint qp = event->position().toPoint();
        if (m_nDragKind == object_drag_payload::kObjectType) {
            m_canvas.drop_object_type(m_strDragName, this, qp.x(), qp.y());
        } else {
            auto dc = prepared_dc();
            const platform::CPoint p = to_logical(event->position());
            m_canvas.drop_component(dc.get(), this, p.x, p.y);
        }
    });
    UpdateAllViews();
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (frame_) frame_->update_command_ui();
}

} // namespace zelmark
