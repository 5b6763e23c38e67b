#pragma once
// The tab control of the skinned sheets: a light blue control with a flat blue frame round the
// page area and every tab painted from a bitmap (enabled, selected or hidden face) with its text
// on it. The control covers the tab strip and the page area below it, as the system's does; the
// owner places its pages over display_rect().
#include "zelmark/widgets/CTabCtrlEx.h"

class QPainter;

namespace zelmark {

class CDrawTabCtrl : public CTabCtrlEx {
public:
    static constexpr int kTabHeight = 23;

    explicit CDrawTabCtrl(QWidget* parent = nullptr);

    // The page area in the control's coordinates.
    QRect display_rect() const;
    // Where a tab's text starts: half the room the estimated text width leaves (an odd pixel
    // dropped), or 5 when the tab is not wider than the estimate.
    static int text_margin(int tab_width, int average_char_width, int chars);

    // The colours of a tab's text: enabled, selected, hidden.
    static QColor text_color(bool visible, bool selected);

protected:
    void paintEvent(QPaintEvent* e) override;
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }
    // One tab: its face and text; `selected` draws the selected face over the enabled one.
    virtual void DrawItem(QPainter& p, int index, const QRect& rect, bool selected);
    // The frame round the page area.
    virtual void draw_main_border(QPainter& p, const QRect& rect);
    // A hook after each tab; draws nothing here.
    virtual void draw_item_border(QPainter& p, int index, const QRect& rect) { (void)p, (void)index, (void)rect; }
};

} // namespace zelmark
