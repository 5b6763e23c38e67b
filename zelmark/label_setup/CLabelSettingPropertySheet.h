#pragma once
// The label setup sheet behind the Page Setup command: the Shape, Layout, Page and Sequence pages
// edit a working copy of the document's paper format with a live preview; OK writes the copy
// back and marks the document modified, Cancel and the close box leave the document as it was.
#include <QDialog>
#include <memory>
#include <string>

class QPushButton;
class QTabWidget;

namespace zelmark {

class CLabelSettingBase;
class CLabelSettingLayout;
class CLabelSettingOrder;
class CLabelSettingPage;
class CLabelSettingShape;
class CMyButton;
class CPaperFormat;
class CZelmarkDoc;

class CLabelSettingPropertySheet : public QDialog {
public:
    explicit CLabelSettingPropertySheet(const std::string& caption, QWidget* parent = nullptr);
    ~CLabelSettingPropertySheet() override;

    // Copies the document's paper format into the working copy, then makes page 1 Layout, 2
    // Shape, 3 Page or 4 Sequence bound to it (any other number makes none). 0.
    int set_page_data(int page_number, CPaperFormat& document_format);
    // Adds the page made by the last set_page_data as the next tab.
    void AddPage(CLabelSettingBase* page);
    CLabelSettingBase* last_made() const { return m_last; }

    bool OnInitDialog();
    // Writes the working copy back, marks the document modified, closes.
    void OnOK();
    void OnCancel();
    // OnInitDialog, then the modal run through the message sink: IDOK or IDCANCEL.
    int DoModal();

    QPushButton* ok_button() const;
    QTabWidget* tabs() const { return m_tabs; }
    CPaperFormat& working() { return *m_working; }

    CZelmarkDoc* document = nullptr;
    CLabelSettingPage* page_page = nullptr;
    CLabelSettingLayout* layout_page = nullptr;
    CLabelSettingShape* shape_page = nullptr;
    CLabelSettingOrder* order_page = nullptr;

protected:
    void reject() override { OnCancel(); }

private:
    QTabWidget* m_tabs = nullptr;
    CMyButton* m_ok = nullptr;
    CMyButton* m_cancel = nullptr;
    std::unique_ptr<CPaperFormat> m_working;
    CPaperFormat* m_document_format = nullptr;
    CLabelSettingBase* m_last = nullptr;
    int m_result = 0;
};

// The Page Setup command on a document: "No Printer information" without a printer DEVMODE,
// else the sheet with the tabs Shape, Layout, Page, Sequence. The sheet's result.
int run_label_setup(CZelmarkDoc& document);

} // namespace zelmark
