/*
 * Lays out one label view with its rulers in a grid and ties the life of the window to that of its
 * document. Ruler records come from the view through CChildFrame to the splitter, which passes
 * them to both rulers and decides whether the ruler band shows. Focus taken by a ruler or the
 * corner is handed back to the view. Closing first asks the frame behind CViewFrame, then tells it
 * once that the view is gone.
 */
#include "zelmark/shell/CChildFrame.h"

#include <QCloseEvent>
#include <QGridLayout>

#include "zelmark/model/CZelmarkDoc.h"
#include "zelmark/shell/CRulerView.h"
#include "zelmark/shell/CZelmarkView.h"

namespace zelmark {

CRulerSplitterWnd::CRulerSplitterWnd(QWidget* parent) : QWidget(parent) {}

bool CRulerSplitterWnd::create_panes(CChildFrame* parent, CZelmarkView* view) {
    grid_ = new QGridLayout(this);
    grid_->setContentsMargins(0, 0, 0, 0);
    corner_ = new CRulerCornerView(this);
    horizontal_ = new CRulerView(this);
    vertical_ = new CRulerView(this);
    corner_->on_focus = [this, parent] {
        activate_view();
        if (parent) parent->recentre_view();
    };
    horizontal_->on_focus = vertical_->on_focus = [this] { activate_view(); };
    view_ = view;
    view->setParent(this);
    grid_->addWidget(corner_, 0, 0);
    grid_->addWidget(horizontal_, 0, 1);
    grid_->addWidget(vertical_, 1, 0);
    grid_->addWidget(view, 1, 1);
    grid_->setRowStretch(1, 1);
    grid_->setColumnStretch(1, 1);
    horizontal_->m_nOrientation = 1;
    vertical_->m_nOrientation = 0;
    show_rulers(0, 0);
    m_pParentFrame = parent;
    return true;
}

// With remember set, the choice is kept in m_bRulersShown for later updates; without it only the
// present layout changes. Before create_panes there is no grid, so just the numbers are stored.
void CRulerSplitterWnd::show_rulers(int show, int remember) {
    band_ = show ? 16 : 0;
    gap_ = show ? 3 : 1;
    if (remember) m_bRulersShown = show;
    if (!grid_) return;
    corner_->setFixedSize(band_, band_);
    corner_->setVisible(show != 0);
    horizontal_->setFixedHeight(band_);
    horizontal_->setVisible(show != 0);
    vertical_->setFixedWidth(band_);
    vertical_->setVisible(show != 0);
    // Setting the spacing lays the panes out again even when it is unchanged.
    if (grid_->spacing() != gap_) grid_->setSpacing(gap_);
}

void CRulerSplitterWnd::update_rulers(const ruler_update& record) {
    horizontal_->update(record);
    vertical_->update(record);
    const int w = record.canvas_size.x, h = record.canvas_size.y;
    // A zoom that shrinks the canvas turns the rulers on and remembers it: a width of 400 at zoom
    // 0.5 gives 200, which is less than 400. At zoom 1 or more they are shown only if remembered,
    // and otherwise left as they are.
    if (static_cast<int>(w * record.zoom) < w || static_cast<int>(h * record.zoom) < h) show_rulers(1, 1);
    else if (m_bRulersShown) show_rulers(1, 0);
}

void CRulerSplitterWnd::activate_view() {
    if (view_) view_->setFocus(Qt::OtherFocusReason);
}

CChildFrame::CChildFrame(CZelmarkView* view, CViewFrame& frame, QWidget* parent)
    : QMdiSubWindow(parent), m_wndSplitter(new CRulerSplitterWnd), view_(view), frame_(frame) {
    setAttribute(Qt::WA_DeleteOnClose);
    m_wndSplitter->create_panes(this, view);
    setWidget(m_wndSplitter);
    view->set_frames(this, *this, frame);
}

void CChildFrame::show_rulers(int show) { m_wndSplitter->show_rulers(show, 1); }

void CChildFrame::update_rulers(ruler_update record) { m_wndSplitter->update_rulers(record); }

void CChildFrame::recentre_view() {
    if (view_) view_->refresh_rulers();
}

void CChildFrame::ActivateFrame() { showMaximized(); }

void CChildFrame::OnFileNew() { frame_.new_label(0); }

void CChildFrame::closeEvent(QCloseEvent* event) {
    CZelmarkDoc* doc = view_ ? view_->GetDocument() : nullptr;
    if (doc && !frame_.can_close_document(doc)) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
    // closed_ makes the notification happen once even if another close event arrives. The view's
    // document pointer is cleared after view_closed has run, because the view still waits for its
    // deferred deletion.
    if (event->isAccepted() && view_ && !closed_) {
        // The frame goes away with the next deferred delete; its document closes now.
        closed_ = true;
        frame_.view_closed(view_);
        view_->document = nullptr;
    }
}

} // namespace zelmark
