#pragma once
// The "State" page: what the selected tree node is, built by the tree from the template of the
// node's kind inside the page's placeholder, with "Alia&s" to rename the node.
#include <cstdint>

#include "zelmark/datasource_ui/CSheetPage.h"
#include "zelmark/widgets/CMulti_CDialog.h"

namespace zelmark {

class CDatasource_property_page_state : public CMulti_CDialog, public CSheetPage {
public:
    enum { IDD = 258, IDC_PLACEHOLDER = 1029, IDC_ALIAS_BUTTON = 1317, IDC_ALIAS = 1310, IDC_DATABASE_COUNT = 1324 };
    static constexpr std::uint32_t kWrongDialog = 0xE4000204u;

    CDatasource_property_page_state();
    ~CDatasource_property_page_state() override;

    // Removes the controls built before and builds template `template_id` (0: none).
    void rebuild(unsigned template_id);
    // Renames the selected node's database, table or field.
    void on_alias();
    // Writes a text into a built control; false when the control is missing.
    bool set_text(int control, const std::string& text);

protected:
    void reject() override {}
};

} // namespace zelmark
