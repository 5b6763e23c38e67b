#pragma once
// The "Browse" page: the records the selected tree node stands for (the joined cache of the whole
// set, a database's own select, a table, or one field) in a grid that reads the rows it draws, with
// First, Previous, Next, Last and a record box.
#include <QWidget>
#include <cstdint>
#include <string>

#include "zelmark/datasource_ui/CSheetPage.h"

class QLineEdit;

namespace zelfeed {
class CAllDataBase_SQLite;
class CEachDataBase_Base;
class CEachTable;
class CEachField;
} // namespace zelfeed

namespace zelmark {

class CBrowseGrid;
class CMyButton;

class CDatasource_property_page_browse : public QWidget, public CSheetPage {
public:
    enum {
        IDD = 259,
        IDC_NEXT = 1409,
        IDC_PREVIOUS = 1268,
        IDC_FIRST = 1441,
        IDC_LAST = 1414,
        IDC_RECORD = 1000,
        IDC_GRID = 1266
    };
    static constexpr int kShowFailed = 0x30016;
    static constexpr std::uint32_t kWrongDialog = 0xE40001F2u;
    static constexpr std::uint32_t kWrongDatabase = 0xE40001F3u;

    CDatasource_property_page_browse();
    ~CDatasource_property_page_browse() override;

    bool OnInitDialog() override;

    int show_data(zelfeed::CAllDataBase_SQLite* set);
    int show_database(zelfeed::CEachDataBase_Base* database);
    int show_table(zelfeed::CEachDataBase_Base* database, zelfeed::CEachTable* table);
    int show_field(zelfeed::CEachDataBase_Base* database, zelfeed::CEachTable* table, zelfeed::CEachField* field);
    int fill_grid_from_set(zelfeed::CAllDataBase_SQLite* set, int rows, int columns);
    int fill_grid_from_database(zelfeed::CEachDataBase_Base* database, int rows, int columns);
    // Empties the grid (the tree does it before every selection change).
    void clear_grid();

    // The text of one grid cell for the selected tree node.
    std::string cell_text(int row, int col);

    void OnFirst();
    void OnPrevious();
    void OnNext();
    void OnLast();
    void go_to_record();

    // The record box's key filter for a key with the system's key code `k`: true when the key
    // goes no further; Enter also moves to the typed record.
    bool filter_record_key(int k, bool shift);
    // The system's key code of a Qt key event.
    static int key_code(int qt_key, bool keypad);

    CMyButton* next_button = nullptr;
    CMyButton* previous_button = nullptr;
    CMyButton* first_button = nullptr;
    CMyButton* last_button = nullptr;
    QLineEdit* record_edit = nullptr;
    CBrowseGrid* grid = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // Reads the record box; the focus row when it is empty.
    int read_box();
    void set_box(int n);
    void scroll_to(int pos);
    void focus_row(int r);
    int heights_up_to(int n) const; // h(0) + ... + h(n-1)
    int show_sized(zelfeed::CEachDataBase_Base* database, const std::string& select, const std::string& count);
    // show_table (no field) and show_field: the table's or the field's select and count in the
    // forms the database's driver or provider wants, under the error guard `where`.
    int show_selected(std::uint32_t where, zelfeed::CEachDataBase_Base* database, const zelfeed::CEachTable& table,
                      const zelfeed::CEachField* field);
};

} // namespace zelmark
