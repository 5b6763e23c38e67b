#pragma once
// The database error dialog (template 5000): the place text of the failure and one row with the
// code, the provider's message and the failing statement. Modal; the only way out is Cancel.
#include <QDialog>
#include <cstdint>
#include <string>

#include "zelfeed_export.h"

class QPushButton;
class QTreeWidget;

namespace zelfeed {

class ZELFEED_EXPORT CErrorDlg : public QDialog {
public:
    CErrorDlg(std::int32_t code, std::string error_message, std::string description, std::string place,
              std::string extra);
    ~CErrorDlg() override;

    // Fills the dialog and shows it modally through the message sink ("CErrorDlg"); IDCANCEL.
    int DoModal();
    // Fills the dialog (done by DoModal). Returns true.
    bool OnInitDialog();
    void OnErrorDlgInfo();
    void OnCancel();
    void OnCancelMode() {}

protected:
    void DoDataExchange();

private:
    std::string m_strPlace;
    std::int32_t m_nErrorCode;
    std::string m_strErrorMessage;
    std::string m_strDescription;
    std::string m_strExtra;             // kept, never shown
    QPushButton* m_btnInfo = nullptr;   // control 5000
    QPushButton* m_btnCancel = nullptr; // control 2
    QTreeWidget* m_listError = nullptr; // control 5002
};

} // namespace zelfeed
