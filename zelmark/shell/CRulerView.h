#pragma once
// The millimetre rulers above and left of the label view, and the corner between them.
#include <functional>
#include <string>
#include <vector>

#include <QWidget>

#include "platform/gdi/CPoint.h"
#include "platform/gdi/CSize.h"
#include "zelmark/editing/CCanvasFrame.h"

class QPushButton;

namespace zelmark {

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
    // The same, only those from position `from` to `to`.
    static std::vector<ruler_mark> compute_marks(int orientation, double zoom, platform::CSize extent, int from,
                                                 int to);

    void update(const ruler_update& record);
    void draw_marker(int x, int y);
    // What a click into the ruler does: the child frame gives the focus back to its label view.
    std::function<void()> on_focus;

    // While one is open, a ruler asked to paint at once is painted with the window's next paint
    // instead: inside a paint event, where painting another widget would nest, or when the view
    // repaints in that paint too.
    class PaintWithWindow {
    public:
        PaintWithWindow() { ++s_with_window; }
        ~PaintWithWindow() { --s_with_window; }
        PaintWithWindow(const PaintWithWindow&) = delete;
        PaintWithWindow& operator=(const PaintWithWindow&) = delete;
    };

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
    static inline int s_with_window = 0;
};

class CRulerCornerView : public QWidget {
public:
    explicit CRulerCornerView(QWidget* parent = nullptr);
    QPushButton* m_btnSearch = nullptr;
    // What a click into the corner does: the child frame gives the focus back to its label view and
    // puts the label in the middle.
    std::function<void()> on_focus;

protected:
    void focusInEvent(QFocusEvent* event) override;
};

} // namespace zelmark
