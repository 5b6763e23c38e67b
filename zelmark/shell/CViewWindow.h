#pragma once
// What the window services of one label view (its canvas host and its print host) ask of the
// view: its scroll area, the window that holds it, repaints and the fitted zoom.
class QAbstractScrollArea;

namespace zelmark {

class CViewFrame;

class CViewWindow {
public:
    virtual ~CViewWindow() = default;
    virtual QAbstractScrollArea& scroll_area() = 0;
    // The window that holds the view; null for a view on its own.
    virtual CViewFrame* frame() const = 0;
    // Repaints this view, and every view of its label.
    virtual void Invalidate() = 0;
    virtual void UpdateAllViews() = 0;
    virtual void fit_label() = 0;
};

} // namespace zelmark
