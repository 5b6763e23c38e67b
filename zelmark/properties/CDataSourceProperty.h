#pragma once
// The "Datasource" page of texts and barcodes: composes an object's content from its ordered list
// of data sources. The page edits a working copy of the list - in basic mode its first source, in
// advanced mode every source as a substring - and replaces the object's list by it on OK.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QWidget>

#include "zelmark/properties/CPropertyPage.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace zelmark {

class CAdvancePropertySheet;
class CDataSourceBase;
class CDataSourceMoreOptions_sequence;
class CDataSource_Label;
class CDataSource_Manager;
class CDataSourceProperty;
class CDataSourceService;
class CZelmarkDoc;

// The five kinds in kind-code order: display name and the templates of their editors.
struct DataSourceKindRow {
    std::string name;
    int advanced_template;
    int basic_template;
};
extern std::vector<DataSourceKindRow> data_source_kinds;

// Descriptions of the date (39) and time (22) layouts; the index is the layout.
extern const char* const date_layout_names[];
extern const char* const time_layout_names[];
constexpr int kDateLayouts = 39;
constexpr int kTimeLayouts = 22;

// The amount of a date offset edit, clamped to its unit's range after the range message (the
// limit is then written into the edit); a unit outside 0..2 counts in days.
int clamped_date_amount(QWidget* amount, int unit);
// An hour or minute offset edit, clamped to -999..9999 the same way.
int clamped_time_offset(QWidget* edit);

class CUnitSetting_DataSource_Base;

// One kind's editor in a panel. It holds no source: every change is written into the page's
// working-copy source that the panel shows.
class CDataSourceEditor : public QWidget {
public:
    CDataSourceEditor(int kind, bool advanced, CUnitSetting_DataSource_Base* panel);
    int kind() const { return m_kind; }
    bool advanced() const { return m_advanced; }

    // Date editor: reads amount and unit, clamps, stores into the source, refills the previews.
    void apply_date_offset();
    void apply_time_offset();
    void on_date_offset_toggled();
    void on_time_offset_toggled();
    // The layout lists with each layout's sample (date: the source's; time: now when `now`).
    void fill_date_layouts(CDataSourceBase* source);
    void fill_time_layouts(CDataSourceBase* source, bool now);
    // Database-field editor: "Database setup" opens the Database set dialog; on OK the field
    // list is filled again from the label's databases.
    void on_database_setup();
    void fill_field_list();
    void on_field_chosen();

    QLineEdit* value_edit = nullptr;     // 1360
    QComboBox* field_box = nullptr;      // 1218
    QLineEdit* sample_edit = nullptr;    // 1219
    QPushButton* setup_button = nullptr; // 1220
    QComboBox* date_layouts = nullptr;   // 1284
    QCheckBox* date_offset_on = nullptr; // 1246
    QLineEdit* date_amount = nullptr;    // 1283
    QComboBox* date_unit = nullptr;      // 1252
    QCheckBox* date_printer = nullptr;   // 1250
    QComboBox* time_layouts = nullptr;   // 1245
    QCheckBox* time_offset_on = nullptr; // 1286
    QLineEdit* time_hours = nullptr;     // 1285
    QLineEdit* time_minutes = nullptr;   // 1242
    QCheckBox* time_printer = nullptr;   // 1287
    QComboBox* object_box = nullptr;     // 1225

private:
    CDataSourceBase* current_source() const;
    CDataSourceProperty* page() const;
    int m_kind;
    bool m_advanced;
    CUnitSetting_DataSource_Base* m_panel;
};

class CUnitSetting_DataSource_Base : public QWidget {
public:
    CUnitSetting_DataSource_Base(CDataSourceProperty* page, bool advanced);
    CDataSourceProperty* page() const { return m_page; }
    bool advanced() const { return m_advanced; }
    CDataSourceEditor* editor(int kind) const;
    // Shows the editor of a kind and hides the others (an index outside hides all).
    int show_editor(int index);
    // The source the editors write: the current substring (advanced) or the first source.
    int source_index() const { return m_advanced ? current_index : 0; }
    // Forwarded to the page in advanced mode only.
    virtual void set_date_offset(int on);
    virtual void set_time_offset(int on);
    virtual void set_text(const std::string& text);

    QComboBox* kind_box = nullptr;
    std::string remembered_field;
    int current_index = 0;

protected:
    void make_editors(QWidget* area);
    CDataSourceProperty* m_page;
    bool m_advanced;
    std::vector<CDataSourceEditor*> m_editors;
};

class CUnitSetting_DataSource_AdvanceNew : public CUnitSetting_DataSource_Base {
public:
    explicit CUnitSetting_DataSource_AdvanceNew(CDataSourceProperty* page);
    void fill_source_box();
    void on_new();
    void on_delete();
    void on_up();
    void on_down();
    void on_list_select();
    void on_source_change();
    void on_source_closeup();
    int find_kind(const std::string& name) const;

    QListWidget* list = nullptr;        // 1202
    QLineEdit* total = nullptr;         // 1243
    QPushButton* new_button = nullptr;  // 1206
    QPushButton* del_button = nullptr;  // 1249
    QPushButton* up_button = nullptr;   // 1403
    QPushButton* down_button = nullptr; // 1406

private:
    void move(int delta);
};

class CUnitSetting_DataSource_BaseNew : public CUnitSetting_DataSource_Base {
public:
    explicit CUnitSetting_DataSource_BaseNew(CDataSourceProperty* page);
    void on_kind_change();
    void show_kind(int index);
    int current_kind = 0;
};

class CDataSourceProperty : public CPropertyPage {
public:
    enum Control { IDC_MODE = 1198, IDC_MORE = 1618, IDC_GROUP = 1200 };

    // `data_sources` runs the Database set dialog for the page's field editors.
    explicit CDataSourceProperty(CDataSourceService& data_sources);
    ~CDataSourceProperty() override;

    int page_kind() const override { return kDatasource; }
    bool serves_kind(int kind_code) const override { return kind_code == 0 || kind_code == 1; }
    int apply(CCommand* step) override;

    bool opened() const { return m_opened; }
    bool advanced_mode() const { return m_advanced_mode; }
    CDataSource_Manager& working_copy() { return *m_working; }
    CUnitSetting_DataSource_AdvanceNew* advanced_panel() const { return m_advanced; }
    CUnitSetting_DataSource_BaseNew* basic_panel() const { return m_basic; }
    QPushButton* mode_button() const { return m_mode_button; }
    QPushButton* more_button() const { return m_more_button; }
    const std::vector<CDrawBase*>& candidates() const { return label_object_candidates; }
    CDataSourceMoreOptions_sequence* counter_page() const { return m_counter_page.get(); }
    CAdvancePropertySheet* options_sheet() const { return m_options_sheet.get(); }
    // The counter page into or from the counter settings of the working-copy source at `index`
    // (nothing when there is none).
    void store_counter(int index);
    void load_counter(int index);
    // The counter page follows a kind; date and time disable "More option" and hide the sheet.
    void follow_kind(int kind);
    void on_more_option();
    CZelmarkDoc* document() const;
    // The Database set dialog over `parent`: IDOK or IDCANCEL.
    int run_database_setup(QWidget* parent);
    // The field names of the label's databases, database by database.
    std::vector<std::string> database_fields() const;
    // The sample of a field: its value in the first record the label prints, else the field's
    // name ("<NULL>" for no field). The records are read once, until forget_first_record.
    std::string field_sample(const std::string& field);
    void forget_first_record();
    // The value of a field in the first record; false when the records give none.
    bool first_record_value(const std::string& field, std::string* value);

    void on_toggle_mode();
    void apply_basic_kind();
    void apply_advanced_kind();
    void show_advanced_editor(int kind);
    void load_basic_panel();
    void load_advanced_panel();
    void refresh_substring_list();

    // The current substring: the advanced list's selection (-1 without one); 0 in basic mode.
    int current_row() const;
    void set_current_value(const std::string& value);
    void set_current_date_offset(int amount, int unit);
    void set_current_time_offset(int hours, int minutes);

    static int kind_from_name(const std::string& name);
    void fill_editor(int mode, CDataSourceBase* source);
    void store_editor(int kind, CUnitSetting_DataSource_Base* panel, CDataSourceBase* source);
    void fill_object_choices(int mode, CDataSource_Label* source);
    // 1 when the object's label-object sources reach `target`, directly or through other objects;
    // each object is visited once, so cycles elsewhere end the walk.
    static int leads_to_object(CDrawBase* object, CDrawBase* target);

    bool kind_follows_list = false;

protected:
    bool OnInitDialog() override;
    void OnDestroyWindow() override;

private:
    void enter_basic_mode();
    void enter_advanced_mode();
    int write_back(CUnitSetting_DataSource_Base* panel);
    // The values of a panel's editor, as typed, into the working-copy source at `index`.
    void keep_typed(CUnitSetting_DataSource_Base* panel, int index);
    void read_first_record();
    void set_total();
    CDrawBase* edited() const { return m_target; }

    CDataSourceService* m_data_sources;
    std::unique_ptr<CDataSource_Manager> m_working;
    CUnitSetting_DataSource_AdvanceNew* m_advanced = nullptr;
    CUnitSetting_DataSource_BaseNew* m_basic = nullptr;
    QPushButton* m_mode_button = nullptr;
    QPushButton* m_more_button = nullptr;
    std::vector<CDrawBase*> label_object_candidates;
    // The sheet goes before its page.
    std::unique_ptr<CDataSourceMoreOptions_sequence> m_counter_page;
    std::unique_ptr<CAdvancePropertySheet> m_options_sheet;
    bool m_opened = false;
    bool m_advanced_mode = false;
    bool m_first_record_read = false;
    std::map<std::string, std::string> m_first_record;
};

} // namespace zelmark
