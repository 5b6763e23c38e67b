#pragma once
// The save question of a modified label: "OK" saves (1), "No" closes without saving (4), the
// "Cancel" button (3) and Escape or the close box (2) keep the label open.
#include <QDialog>
#include <string>

namespace zelmark {

class CMyButton;

class CDialog_save_file : public QDialog {
public:
    enum { IDD = 354, IDC_QUESTION = 1441, IDC_NO = 1694, IDC_CANCEL_BUTTON = 3 };
    enum { kNo = 4 };

    explicit CDialog_save_file(std::string question, QWidget* parent = nullptr);
    ~CDialog_save_file() override;

    int DoModal();
    // Translates the dialog, then shows the caller's question (a language entry for the template's
    // text does not replace it).
    bool OnInitDialog();

    CMyButton* no_button = nullptr;
    CMyButton* cancel_button = nullptr;
    CMyButton* ok_button = nullptr;

private:
    std::string question_;
};

} // namespace zelmark
