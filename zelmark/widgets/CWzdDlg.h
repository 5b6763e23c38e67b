#pragma once
// The frame of the program's wizards: a modal dialog without caption, with a rounded outline and a
// background picture, that hosts its pages (child dialogs) in one rectangle between two rules and
// shows the buttons Back, Next, Finish, Cancel and Close under them. The frame owns the lists of
// pages, titles and template ids and routes the buttons to virtual operations; a derived wizard
// supplies the pages, their order and the buttons shown. Any free spot of the frame drags it.
#include <QDialog>
#include <QImage>
#include <QRect>
#include <string>
#include <vector>

class QKeyEvent;
class QPushButton;

namespace zelmark {

class CMyButton;

// A page of a wizard: the frame calls OnInitDialog once the page's window (the controls of its
// template) is made.
class CWizardPageWindow {
public:
    virtual ~CWizardPageWindow() = default;
    virtual bool OnInitDialog() = 0;
};

class CWzdDlg : public QDialog {
public:
    enum {
        IDD = 151,
        IDC_BACK = 1071,
        IDC_NEXT = 1072,
        IDC_FINISH = 1073,
        IDC_CANCEL = 1074,
        IDC_CLOSE = 1098,
        IDC_CLOSE_PICTURE = 1628,
        IDC_TOP_RULE = 1077,
        IDC_BOTTOM_RULE = 1076
    };
    static constexpr int kDefaultBackground = 379;

    CWzdDlg(int mode, QWidget* parent);
    ~CWzdDlg() override;

    // OnInitDialog, then the modal run through the message sink under `name`: IDOK or IDCANCEL.
    int DoModal(const std::string& name);
    // Translation, outline, background, the windows of the pages built up front placed in the page
    // rectangle, then the derived wizard's first navigation.
    virtual bool OnInitDialog();

    // Moves from page `from` to the page the current page chooses (back false) or to the page it
    // was entered from (back true); `target` is in/out. The frame's own does nothing.
    virtual int navigate(QWidget* from, QWidget** target, bool back);
    virtual int SetActivePage(int index) = 0;
    virtual void OnBack() {}
    virtual void OnNext() {}
    virtual void OnFinish() { OnOK(); }
    // Cancel and Close end the dialog directly, without the pages' clean-up.
    virtual void OnCancelButton();
    virtual void OnCloseButton();
    virtual void paint_background(QPainter& p);
    virtual int AddPages() = 0;
    virtual void UpdateButtons() = 0;
    // Destroys the page windows, then ends the dialog with IDOK / IDCANCEL.
    virtual void OnOK();
    virtual void OnCancel();

    // The page's title is kept translated.
    int AddPage(QWidget* page, const std::string& title, unsigned template_id);
    // 0 and the page when the slot holds one, else 1.
    int get_page(int index, QWidget** page) const;
    int get_page_rect(int* left, int* top, int* width, int* height) const;
    // Hook after every page change; does nothing.
    virtual int on_page_shown(int index);
    int page_count() const { return int(m_pages.size()); }
    const std::string& page_title(int index) const { return m_titles[std::size_t(index)]; }
    unsigned page_template(int index) const { return m_ids[std::size_t(index)]; }

    // Makes the window of page `index` (or of `page`) unless it has one; false for no such page.
    bool ensure_page(int index);
    bool ensure_page(const QWidget* page);
    bool page_built(int index) const;

    // Shows or hides, enables or disables one of the frame's buttons by control id.
    void show_button(int id, bool show);
    void enable_button(int id, bool enable);
    QPushButton* button(int id) const;
    // The dialog's end, once it ended (0 while it runs).
    int end_result() const { return m_end; }
    // The button Enter presses: Next while it is offered, else Finish while it is; null when
    // neither is.
    QPushButton* default_button() const;

    CMyButton* back_button = nullptr;
    CMyButton* next_button = nullptr;
    CMyButton* finish_button = nullptr;
    CMyButton* cancel_button = nullptr;
    CMyButton* close_button = nullptr;
    QPushButton* close_picture = nullptr;
    // Resource id of the background; 0 or less means 379. Set by the creator before DoModal.
    int background_id = 0;
    int current_index = 0;
    int mode = 0;

protected:
    void end_dialog(int result);
    // Draws the default button (default_button()) as such, the other of Next and Finish not.
    void refresh_default_button();
    // Enter presses the default button as a click would (nothing with neither offered); true when
    // the key was Enter.
    bool press_default_on_enter(QKeyEvent* e);
    void destroy_pages();
    // Whether page `index` gets its window in OnInitDialog; the others get theirs when first needed
    // (ensure_page). Every page by default.
    virtual bool build_up_front(int index) const;
    // Makes the window of a registered page from its template and places it in `place`; the
    // frame's own builds from the program's resources and calls CWizardPageWindow::OnInitDialog.
    virtual void create_page_window(QWidget* page, unsigned template_id, const QRect& place);

    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    // Enter and Escape reach the frame's own handling only through its buttons.
    void accept() override { OnFinish(); }
    void reject() override { OnCancel(); }

    // The background picture at the frame's size, drawn when it is first painted.
    const QImage& background();
    QImage m_background;
    bool m_background_due = false;
    std::vector<QWidget*> m_pages;
    std::vector<std::string> m_titles;
    std::vector<unsigned> m_ids;
    std::vector<char> m_built;
    QRect m_page_place;

private:
    void apply_outline();

    int m_end = 0;
    bool m_dragging = false;
    QPoint m_drag_offset;
};

} // namespace zelmark
