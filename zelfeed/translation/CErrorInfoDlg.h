#pragma once
// The details dialog of the database error dialog (template 5001); it shows its template texts.
#include <QDialog>

#include "zelfeed_export.h"

namespace zelfeed {

class ZELFEED_EXPORT CErrorInfoDlg : public QDialog {
public:
    explicit CErrorInfoDlg(QWidget* parent = nullptr);
    // Shows the dialog modally through the message sink ("CErrorInfoDlg"); IDOK or IDCANCEL.
    int DoModal();

protected:
    void DoDataExchange() {}
};

} // namespace zelfeed
