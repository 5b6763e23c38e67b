#pragma once
// The "Regular" page: the object's name (unique among all objects of the label, deleted ones
// included), a free property text and the two flags that keep an object off the printed label
// and off the print preview. The sheet closes after OK only while both name flags are set.
#include <array>

#include "zelmark/properties/CPropertyPage.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

namespace zelmark {

class CRegularProperty : public CPropertyPage {
public:
    enum Control {
        IDC_NAME_LABEL = 1171,
        IDC_NAME = 1119,
        IDC_PROPERTY_GROUP = 1122,
        IDC_NON_PRINT = 1120,
        IDC_NO_PREVIEW = 1121,
        IDC_PROPERTY_TEXT = 1001,
    };

    CRegularProperty();

    int page_kind() const override { return kRegular; }
    void set_kind_controllers(const std::vector<CCtrlDrawBase*>& controllers) override;
    int apply(CCommand* step) override;

    // The controller of a kind code 0-5, or null.
    CCtrlDrawBase* kind_controller(int kind_code) const;
    // The number of selected objects over every kind.
    int selection_count() const;
    void show_objects(CCtrlDrawBase* controller);
    void show_several_objects();
    void apply_names(CCtrlDrawBase* controller);

    // 0 after OK met an empty name of a single object; 0 after it met a name another object has.
    int name_given = 1;
    int name_unique = 1;

    QLineEdit* name_edit() const { return m_name; }
    QPlainTextEdit* property_edit() const { return m_property; }
    QCheckBox* non_print_box() const { return m_non_print; }
    QCheckBox* no_preview_box() const { return m_no_preview; }

protected:
    void DoDataExchange() override;
    bool OnInitDialog() override;

private:
    // The controller of the target's kind bit; throws `code_base` + its index when its slot is
    // empty, null for an unknown kind bit.
    CCtrlDrawBase* target_controller(std::uint32_t code_base) const;

    int m_initialised = -1;
    std::array<CCtrlDrawBase*, 6> m_kinds{};
    QLineEdit* m_name = nullptr;
    QPlainTextEdit* m_property = nullptr;
    QCheckBox* m_non_print = nullptr;
    QCheckBox* m_no_preview = nullptr;
    // Several objects whose property texts differ: the field is empty and is written only once
    // the user edits it.
    bool m_property_mixed = false;
    bool m_property_edited = false;
};

} // namespace zelmark
