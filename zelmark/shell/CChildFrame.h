#pragma once
// The window of one open label: a 2 x 2 splitter with the corner, the two rulers and the label
// view; always maximised inside the main frame.
#include <QMdiSubWindow>

#include "zelmark/editing/CCanvasFrame.h"
#include "zelmark/shell/CViewFrame.h"

class QGridLayout;

namespace zelmark {

class CChildFrame;
class CRulerCornerView;
class CRulerView;
class CZelmarkView;

class CRulerSplitterWnd : public QWidget {
public:
    explicit CRulerSplitterWnd(QWidget* parent = nullptr);

    // Creates the four panes; the label view is pane (1, 1).
    bool create_panes(CChildFrame* parent, CZelmarkView* view);
    void show_rulers(int show, int remember);
    void update_rulers(const ruler_update& record);
    // Gives the focus back to the label view.
    void activate_view();

    CRulerView* horizontal_ruler() const { return horizontal_; }
    CRulerView* vertical_ruler() const { return vertical_; }
    CRulerCornerView* corner() const { return corner_; }
    // The ruler band (0 hidden, 16 shown) and the gap between panes.
    int band() const { return band_; }
    int gap() const { return gap_; }

    int m_bRulersShown = 0;
    CChildFrame* m_pParentFrame = nullptr;

private:
    QGridLayout* grid_ = nullptr;
    CRulerCornerView* corner_ = nullptr;
    CRulerView* horizontal_ = nullptr;
    CRulerView* vertical_ = nullptr;
    CZelmarkView* view_ = nullptr;
    int band_ = 0;
    int gap_ = 1;
};

class CChildFrame : public QMdiSubWindow, public CCanvasFrame {
public:
    // Takes the view (owned through the splitter) and hands it the frame that holds the child
    // frames.
    CChildFrame(CZelmarkView* view, CViewFrame& frame, QWidget* parent = nullptr);

    void show_rulers(int show) override;
    void update_rulers(ruler_update record) override;
    void recentre_view();
    void ActivateFrame();
    // File New while this frame is active.
    void OnFileNew();

    CZelmarkView* view() const { return view_; }
    // Whether the frame was closed and only waits to be deleted.
    bool closed() const { return closed_; }
    CRulerSplitterWnd* m_wndSplitter;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CZelmarkView* view_;
    CViewFrame& frame_;
    bool closed_ = false;
};

} // namespace zelmark
