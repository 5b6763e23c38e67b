#pragma once
// The machine's ODBC data sources, user and system, as the driver manager lists them: the user
// chooses the one an ODBC database takes its data from. A name defined for the user and for the
// system is listed once, as the user's, which is the one a connection by that name reaches.
#include <QDialog>
#include <string>

class QTreeWidget;

namespace zelmark {

class CDatasource_ODBC_source_dlg : public QDialog {
public:
    enum { IDD = 5102, IDC_LIST = 1002 };

    // Lists the data sources with `current` selected when it is among them.
    explicit CDatasource_ODBC_source_dlg(const std::string& current, QWidget* owner = nullptr);
    ~CDatasource_ODBC_source_dlg() override;

    int DoModal();
    // Selects the data source of this name; false when it is not listed.
    bool select(const std::string& name);
    // The selected data source and its driver; empty when none is selected.
    std::string chosen() const;
    std::string chosen_driver() const;

    // Columns: name, driver, "User" or "System".
    QTreeWidget* list = nullptr;

private:
    void update_ok();
};

} // namespace zelmark
