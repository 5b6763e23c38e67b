#pragma once
// The frame of the program's wizards: a modal dialog that hosts its pages (child dialogs) in one
// rectangle between two rules, with the buttons Back, Next, Finish, Cancel and Close below them.
// The frame owns the lists of pages, titles and template ids and routes the buttons to virtual
// operations; a derived wizard supplies the pages, their order and the buttons shown. This is the
// database wizard's frame.
#include <QDialog>
#include <QImage>
#include <QRect>
#include <string>
#include <vector>

class QPushButton;

namespace zelmark {
class CMyButton;
}

namespace zelmark::dsui {

using zelmark::CMyButton;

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

    // OnInitDialog, then the modal run under `name`: IDOK or IDCANCEL.
    int DoModal(const std::string& name);
    virtual bool OnInitDialog();

    virtual int navigate(QWidget* from, QWidget** target, bool back);
    virtual int SetActivePage(int index) = 0;
    virtual void OnBack() {}
    virtual void OnNext() {}
    virtual void OnFinish() { OnOK(); }
    virtual void OnCancelButton();
    virtual void OnCloseButton();
    virtual void paint_background(QPainter& p);
    virtual int AddPages() = 0;
    virtual void UpdateButtons() = 0;
    // Destroys the page windows and ends the dialog with IDOK / IDCANCEL.
    virtual void OnOK();
    virtual void OnCancel();

    int AddPage(QWidget* page, const std::string& title, unsigned template_id);
    // 0 and the page when the slot holds one.
    int get_page(int index, QWidget** page) const;
    int get_page_rect(int* left, int* top, int* width, int* height) const;
    int on_page_shown(int index);
    int page_count() const { return int(m_pages.size()); }
    const std::string& page_title(int index) const { return m_titles[std::size_t(index)]; }

    CMyButton* back_button = nullptr;
    CMyButton* next_button = nullptr;
    CMyButton* finish_button = nullptr;
    CMyButton* cancel_button = nullptr;
    CMyButton* close_button = nullptr;
    QPushButton* close_picture = nullptr;
    int background_id = 0;
    int current_index = 0;
    int mode = 0;

protected:
    void paintEvent(QPaintEvent* e) override;
    void accept() override { OnFinish(); }
    void reject() override { OnCancel(); }

    QImage m_background;
    std::vector<QWidget*> m_pages;
    std::vector<std::string> m_titles;
    std::vector<unsigned> m_ids;
};

} // namespace zelmark::dsui
