#pragma once
// A page that edits one substring of a data page's working list with the controls of its kind,
// built at run time from the kind's template into the page's area and handled by the page itself.
// The data page does not show it: an owner creates its window (OnInitDialog), builds a kind
// (show_kind) and attaches itself.
#include <string>

#include "zelmark/widgets/CMultiDialog.h"

class QEvent;

namespace zelmark {

class CDataSourceBase;
class CDataSourceProperty;
class CZelmarkDoc;

class CDataSource_Advance_Tab_Dlg : public CMultiDialog {
public:
    enum { IDD = 222, IDC_AREA = 1658 };

    explicit CDataSource_Advance_Tab_Dlg(QWidget* parent = nullptr);
    ~CDataSource_Advance_Tab_Dlg() override;

    void attach(int advanced_flag, CDataSourceProperty* owner_page);
    int is_advanced() const { return advanced; }
    // Builds the page from its template and translates it.
    bool OnInitDialog();
    // The controls of a kind (0 screen data .. 4 label object string) in place of the last ones.
    void show_kind(int kind);
    // The owner's document; null without an owner.
    CZelmarkDoc* get_active_document() const;

    // The date and time offsets: the clamped values from the controls, the offset moment into
    // the source, the layout list rebuilt; notify_* hand the values to the owner.
    void apply_date_offset();
    void notify_date_offset();
    void apply_time_offset();
    void notify_time_offset();
    void on_date_offset_toggled();
    void on_time_offset_toggled();
    void on_database_setup();
    void on_object_chosen();
    // Alt+key: the focus to the first of the key's controls on the page; true when found.
    bool focus_mnemonic(int key);

    int offset_checked = 0;
    int advanced = 0;
    CDataSourceProperty* owner = nullptr;
    int key_flag = 0;
    std::string chosen_field;

protected:
    bool event(QEvent* e) override;

private:
    CDataSourceBase* current_source() const;
    bool owner_advanced() const;
    void fill_date_list(bool keep_selection);
    void fill_time_list(bool now, bool keep_selection);
};

} // namespace zelmark
