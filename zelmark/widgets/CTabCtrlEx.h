#pragma once
// A tab strip whose tabs can be switched off one by one: a switched-off tab stays in its place,
// drawn engraved, and can be selected neither by the mouse nor by the keys; selecting it in code
// moves on to the next switched-on tab. The strip takes the focus by Tab and shows it round the
// selected tab; the arrow keys turn the tabs, and in a sheet so do the sheet's keys.
#include <QTabBar>
#include <functional>
#include <vector>

#include "zelmark/widgets/NotifyEvent.h"

class QPainter;

namespace zelmark {

class CTabCtrlEx : public QTabBar {
public:
    static constexpr int TCN_SELCHANGE = -551;
    static constexpr int PSN_KILLACTIVE = -201;

    explicit CTabCtrlEx(QWidget* parent = nullptr);

    // Switches tab `index` off or on. FALSE for an index outside the tabs, or when the selected
    // tab is to be switched off and no other tab is on (it stays on).
    bool show_tab(int index, bool on);
    // TRUE when the index is valid and the tab is on; for a switched-off tab `position` gets its
    // place in the switched-off list.
    bool is_tab_visible(int index, int* position = nullptr) const;
    void show_all_tabs();
    // The first switched-on tab at or after `start` (forward) or at or before it, wrapping around
    // once; -1 when there is none.
    int next_visible_tab(int start, bool forward) const;
    // Selects the tab when the index is valid and the active page may be left, and notifies the
    // parent with TCN_SELCHANGE. False when nothing was selected.
    bool set_active_tab(int index);
    // The selection by message: a switched-off target is redirected to a switched-on neighbour.
    // The previous selection, or -1 when refused (0 after a redirection).
    int SetCurSel(int index);
    // The next (or the previous) switched-on tab after the selected one, wrapping around, made
    // active through set_active_tab. False when nothing was selected.
    bool turn_page(bool forward);
    // The keys of a property sheet while its window `sheet` is active: Ctrl+Tab and Ctrl+Page Down
    // turn to the next tab, Ctrl+Shift+Tab and Ctrl+Page Up to the one before (turn_page).
    void add_sheet_keys(QWidget* sheet);

    // The question asked before every change of the selection: may the active page be left?
    // Without one (no property sheet around the strip) the change is always allowed.
    void set_leave_check(std::function<bool()> check) { m_canLeave = std::move(check); }
    bool page_allows_leaving() const { return !m_canLeave || m_canLeave(); }

    const std::vector<int>& switched_off() const { return m_arrHidden; }

    // The dotted frame inside the selected tab's rectangle that shows the strip has the focus.
    static void draw_focus_frame(QPainter& p, const QRect& tab, const QColor& colour);

protected:
    void paintEvent(QPaintEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    std::vector<int> m_arrHidden;
    NMHDR m_nmhdr;
    std::function<bool()> m_canLeave;
};

// Ctrl+Tab and Ctrl+Page Down call `turn` with true, Ctrl+Shift+Tab and Ctrl+Page Up with false,
// while `sheet` (a window or dialog with pages behind tabs) is the active window.
void add_page_turn_keys(QWidget* sheet, std::function<void(bool forward)> turn);

} // namespace zelmark
