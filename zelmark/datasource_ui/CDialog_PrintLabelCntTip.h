#pragma once
// The label-count notice: the number of the label a printer-command job is sending, with
// "Continue" (hidden unless asked for) and Cancel answers kept for the job to read.
#include <QDialog>

class QLineEdit;

namespace zelmark {

class CMyButton;

class CDialog_PrintLabelCntTip : public QDialog {
public:
    enum { IDD = 418, IDC_NUMBER = 1647, IDC_CONTINUE = 1648 };
    // The message that carries a label number in its first parameter.
    enum { WM_LABEL_NUMBER = 0x8D2 };

    explicit CDialog_PrintLabelCntTip(QWidget* parent = nullptr);
    ~CDialog_PrintLabelCntTip() override;

    bool OnInitDialog();
    // WM_LABEL_NUMBER: the number into the edit, repainted at once.
    void on_label_number(int number);
    void on_continue();
    void on_cancel();

    int hide_continue = 1;
    int continued = 0;
    int cancelled = 0;
    CMyButton* continue_button = nullptr;
    CMyButton* cancel_button = nullptr;
    QLineEdit* number = nullptr;

protected:
    void reject() override { on_cancel(); }
};

} // namespace zelmark
