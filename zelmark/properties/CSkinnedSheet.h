#pragma once
// What the two skinned property sheets share: a frameless window that paints its own caption
// strip with the title in white, a close button, a blue frame and a light blue client area with a
// band behind its buttons; the skinned tab control; and the pages, shown one at a time over the
// tab control's page area, each page's window made when its tab is first shown.
#include <QDialog>
#include <string>
#include <vector>

namespace zelmark {

class CDrawTabCtrl;
class CPropertyPage;
class CPropertySheetHost;

class CSkinnedSheet : public QDialog {
public:
    static constexpr int kBorder = 3;
    static constexpr int kButtonBand = 30;

    CSkinnedSheet(const std::string& caption, QWidget* parent, int first_page);
    ~CSkinnedSheet() override;

    // ---- Pages, in tab order ---------------------------------------------------------------------
    // Appends a page (not owned); with a window, it gets its tab.
    void AddPage(CPropertyPage* page);
    // Takes a page out: its tab goes and its window is destroyed.
    void RemovePage(CPropertyPage* page);
    int GetPageCount() const { return int(m_pages.size()); }
    CPropertyPage* GetPage(int index) const;
    int GetPageIndex(const CPropertyPage* page) const;
    int GetActiveIndex() const { return m_active; }
    CPropertyPage* GetActivePage() const { return GetPage(m_active); }
    // Shows the page at `index`, making its window first when it has none; false when the active
    // page refuses to be left or there is no such page.
    bool SetActivePage(int index);
    CDrawTabCtrl* GetTabControl() const { return m_tab; }

    // ---- The window ----------------------------------------------------------------------------------
    // Makes the sheet's window: OnInitDialog, then the first page is shown. Once.
    void create_window();
    bool has_window() const { return m_created; }
    // Runs the sheet modally through the message sink under `name`; the dialog's result.
    int run_modal(const std::string& name);

    // The non-client geometry in window coordinates.
    int caption_height() const;
    QRect close_button_rect() const { return m_close_rect; }
    // The client area (inside frame and caption) in window coordinates.
    QRect client_area() const;
    // The tab control's page area in the sheet's coordinates.
    QRect page_area() const;
    // A click on the painted close button.
    void click_close_button() { on_close_button(); }

protected:
    // After the window was made: tab control, buttons and tab names; true.
    virtual bool OnInitDialog();
    // Every notification that reaches the sheet (a tab change), before it is handled.
    virtual void OnNotify() {}
    virtual void on_close_button() { reject(); }
    // What the pages of this sheet see of it beyond the skinned sheet; none by default.
    virtual CPropertySheetHost* page_host() { return nullptr; }
    // Sizes the sheet to its largest page and places tab control, pages and buttons.
    virtual void layout_sheet();
    // The place of the button band (client coordinates of the window).
    QRect button_band() const;

    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

    std::vector<CPropertyPage*> m_pages;
    CDrawTabCtrl* m_tab = nullptr;

private:
    void show_page(int index);
    void sync_tabs();

    int m_first_page = 0;
    int m_active = -1;
    bool m_created = false;
    bool m_close_hover = false;
    bool m_dragging = false;
    QPoint m_drag_offset;
    QRect m_close_rect;
};

} // namespace zelmark
