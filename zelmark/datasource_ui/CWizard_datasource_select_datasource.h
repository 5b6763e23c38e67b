#pragma once
// The kind of source: seven rows, one per database kind (0 Access ... 6 text file).
#include "zelmark/datasource_ui/CWizardPage.h"

class QTreeWidget;

namespace zelmark {

class CWizard_datasource_select_datasource : public CWizardPage {
public:
    enum { IDD = 231, IDC_LIST = 1443 };
    static constexpr std::uint32_t kWrongParent = 0xE4000310u;

    bool OnInitDialog() override;
    // The row that holds the selection mark; 0 when none does.
    int get_selected_kind() const;

    QTreeWidget* list = nullptr;

protected:
    QWidget* first_control() const override;
};

} // namespace zelmark
