#pragma once
// The millimetre rulers above and left of the label view, and the corner between them.
#include <string>
#include <vector>

#include <QWidget>

#include "platform/gdi/CPoint.h"
#include "platform/gdi/CSize.h"
#include "zelmark/editing/CCanvasFrame.h"

class QPushButton;

namespace zelmark {

class CChildFrame;

// One mark of a ruler: its position in pixels from the canvas's edge, its length and its number
// (empty when none is printed).
struct ruler_mark {
    int position = 0;
    int length = 0;
    std::string number;
    bool operator==(const ruler_mark&) const = default;
};

class CRulerView : public QWidget {
public:
    explicit CRulerView(QWidget* parent = nullptr);

    // The marks of a ruler (1 horizontal, 0 vertical) at `zoom` for a canvas of `extent` at zoom 1.
    static std::vector<ruler_mark> compute_marks(int orientation, double zoom, platform::CSize extent);

    void update(const ruler_update& record);
    void draw_marker(int x, int y);

    int m_nOrientation = 0; // 1 horizontal, 0 vertical
    platform::CPoint m_ptScroll;
    platform::CPoint m_ptMarker;
    platform::CSize m_szExtent;
    double m_dZoom = 0.0;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void OnDraw();
    bool marker_shown_ = false;
};

class CRulerCornerView : public QWidget {
public:
    explicit CRulerCornerView(CChildFrame* frame, QWidget* parent = nullptr);
    QPushButton* m_btnSearch = nullptr;

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    CChildFrame* frame_;
};

} // namespace zelmark
