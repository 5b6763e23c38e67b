/*
 * Shows the rows of the selected set, database, table or field in a virtual grid that asks for its
 * cells as it draws them. The show functions prepare the source, work out its size, store that
 * size and shape the grid; cell_text then fetches each value from whatever the tree's current node
 * names. Any nonzero result empties the grid. Row 0 and column 0 are fixed headings, so record n
 * sits in grid row n, and the record box, the four buttons and the key filter all count in that
 * way.
 */
#include "zelmark/datasource_ui/CDatasource_property_page_browse.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include "platform/errors/ErrorCode.h"
#include "platform/resources/DialogBuilder.h"
#include "platform/resources/NumberEdit.h"
#include "platform/text/Text.h"
#include "zelfeed/database/CAllDataBase_SQLite.h"
#include "zelfeed/database/CEachDataBase_File.h"
#include "zelfeed/database/CEachDataBase_Sql.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/datasource_ui/CBrowseGrid.h"
#include "zelmark/datasource_ui/CDatabaseSetHost.h"
#include "zelmark/datasource_ui/DatasourceUi.h"
#include "zelmark/datasource_ui/QtText.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/widgets/CMyButton.h"

namespace zelmark {

namespace res = platform::resources;
using zelfeed::CEachDataBase_Base;

namespace {

// Why a text file cannot be read ("" when it can, and for the other kinds, which say why as they
// are read).
std::string file_failure(const CEachDataBase_Base* database) {
    // A null database also gives "", since the cast of a null pointer is null.
    const auto* file = dynamic_cast<const zelfeed::CEachDataBase_File*>(database);
    return file ? file->read_failure() : std::string();
}

// The same for every text file of the set, one line each.
std::string file_failures(const zelfeed::CAllDataBase_SQLite& set) {
    std::string text;
    for (const auto& database : set.database_list) {
        const std::string why = file_failure(database.get());
        if (why.empty()) continue;
        if (!text.empty()) text += "\n";
        text += why;
    }
    return text;
}

// Says why a file cannot be read, when there is a reason; whether there was.
bool said_unreadable(const std::string& why) {
    // True means failure and that the user has already been told, so callers can put this straight
    // into a chain of || checks.
    if (why.empty()) return false;
    dsui::message("Fail to open the file!", why);
    return true;
}

} // namespace

CDatasource_property_page_browse::CDatasource_property_page_browse() = default;
CDatasource_property_page_browse::~CDatasource_property_page_browse() = default;

bool CDatasource_property_page_browse::OnInitDialog() {
    next_button = CMyButton::SubclassDlgItem(IDC_NEXT, this);
    previous_button = CMyButton::SubclassDlgItem(IDC_PREVIOUS, this);
    first_button = CMyButton::SubclassDlgItem(IDC_FIRST, this);
    last_button = CMyButton::SubclassDlgItem(IDC_LAST, this);
    record_edit = res::control<QLineEdit>(this, IDC_RECORD);
    grid = dsui::replace_control<CBrowseGrid>(this, IDC_GRID);
    // The grid keeps no cell texts of its own from this page; it calls back into cell_text, so the
    // tree selection must still match what was last shown.
    if (grid) grid->set_cell_text([this](int row, int col) { return cell_text(row, col); });
    if (record_edit) {
        // The filter lets eventFilter see each key press before the edit does.
        record_edit->installEventFilter(this);
        res::numedit::attach(record_edit);
    }
    dsui::on_clicked(first_button, this, 0x3E0, [this] { OnFirst(); });
    dsui::on_clicked(previous_button, this, 0x3E0, [this] { OnPrevious(); });
    dsui::on_clicked(next_button, this, 0x3E0, [this] { OnNext(); });
    dsui::on_clicked(last_button, this, 0x3E0, [this] { OnLast(); });
    zelfeed::CLanguage::TranslateDialog(this, std::uint32_t(IDD));
    return true;
}

void CDatasource_property_page_browse::clear_grid() {
    if (grid) grid->SetVirtualMode(false);
}

// Runs while the grid is drawing, so a failure must not change the grid at once: the cell comes
// back blank and the clearing is queued on the event loop.
std::string CDatasource_property_page_browse::cell_text(int row, int col) {
    std::string out;
    bool failed = false;
    const bool ran = CGlobal::guard(0x3E1, [&] {
        CDatabaseSetHost* dlg = page_dialog(this, kWrongDialog);
        // Each cell request copies the focus row into the record box, which keeps the box in step
        // when the user moves through the grid itself.
        if (record_edit) res::numedit::show(record_edit, QString::number(grid->GetFocusCell().row));
        QTreeWidgetItem* node = dlg->database_tree().currentItem();
        if (!node) return;
        zelfeed::CAllDataBase_SQLite& set = dlg->database_set();
        const std::string text = dsui::node_text(node);
        // Starts as failure, so a name that no longer resolves to a database, table or field
        // empties the grid just as a failed read does.
        int r = 1;
        // The depth of the node tells what its text names: 0 the whole set, 1 a database, 2 a
        // table, deeper a field whose table is named by the parent node.
        switch (dsui::node_depth(node)) {
        case 0: r = set.get_data(out, row, col); break;
        case 1:
            if (CEachDataBase_Base* db = set.GetEachDataBase_Base(text))
                r = db->get_data(out, row, col, nullptr, nullptr);
            break;
        case 2: {
            zelfeed::CEachTable* table = nullptr;
            if (CEachDataBase_Base* db = set.GetEachDataBase_Base(text, &table))
                r = db->get_data(out, row, col, table, nullptr);
            break;
        }
        default: {
            zelfeed::CEachTable* table = nullptr;
            CEachDataBase_Base* db = set.GetEachDataBase_Base(dsui::node_text(node->parent()), &table);
            zelfeed::CEachField* field = table ? table->GetEachField(text) : nullptr;
            if (db && field) r = db->get_data(out, row, col, table, field);
            break;
        }
        }
        // Not reached when there is no current node; that case leaves failed false and gives a
        // blank cell only.
        failed = r != 0;
    });
    if (!ran || failed) {
        // The grid is emptied once the drawing that asked is over.
        QTimer::singleShot(0, this, [this] { clear_grid(); });
        return std::string();
    }
    // The text "null" is drawn as an empty cell, even if the data holds that very word.
    if (out == "null") return std::string();
    return out;
}

// Adds one row and one column for the headings: 10 records of 3 columns make a grid of 11 by 4.
// Too few column names return 1 when the grid has already been resized, so the caller must clear
// it.
int CDatasource_property_page_browse::fill_grid_from_set(zelfeed::CAllDataBase_SQLite* set, int rows, int columns) {
    grid->SetVirtualMode(true);
    grid->SetRowCount(rows + 1);
    grid->SetFixedRowCount(1);
    grid->SetColumnCount(columns + 1);
    grid->SetFixedColumnCount(1);
    std::vector<std::string> names;
    set->_setup_column_name_array(names);
    if (int(names.size()) < columns) return 1;
    const QFontMetrics fm(grid->font());
    // Data column i goes to grid column i + 1. The width follows the heading alone, so a name 60
    // pixels wide gives a column of 80 and longer values do not widen it.
    for (int i = 0; i < columns; ++i)
        grid->SetColumnWidth(i + 1, fm.horizontalAdvance(QString::fromStdString(names[std::size_t(i)])) + 20);
    grid->ResetScrollBars();
    return 0;
}

// Works as fill_grid_from_set does, with the same duty on the caller to clear the grid after a 1,
// but takes the names from one database.
int CDatasource_property_page_browse::fill_grid_from_database(CEachDataBase_Base* database, int rows, int columns) {
    grid->SetVirtualMode(true);
    grid->SetRowCount(rows + 1);
    grid->SetFixedRowCount(1);
    grid->SetColumnCount(columns + 1);
    grid->SetFixedColumnCount(1);
    std::vector<std::string> names, second;
    database->_setup_column_name_array(names, second, std::string(), std::string());
    if (int(names.size()) < columns) return 1;
    const QFontMetrics fm(grid->font());
    for (int i = 0; i < columns; ++i)
        grid->SetColumnWidth(i + 1, fm.horizontalAdvance(QString::fromStdString(names[std::size_t(i)])) + 20);
    grid->ResetScrollBars();
    return 0;
}

// Rebuilds the local database from all members of the set before showing it. The failure value may
// be kShowFailed or the 1 of fill_grid_from_set, so test the result against 0.
int CDatasource_property_page_browse::show_data(zelfeed::CAllDataBase_SQLite* set) {
    int result = 0;
    if (set->_judge_join_condition_is_rounded() != 0) {
        dsui::message("Database connecting conditions are incomplete.");
        result = kShowFailed;
    } else {
        // The connection is cut before the local database is deleted and set up again afterwards,
        // even when the deletion failed, because clear_mdb_tables and the later steps come after
        // it.
        set->cut_connection();
        const int deleted = set->delete_mdb();
        set->setup_connection();
        std::string select, count;
        zelfeed::GridSize size;
        if (deleted != 0) {
            set->clear_mdb_tables();
            const std::string text = dsui::tr("Could not create local database");
            dsui::app_message(text);
            CGlobal::log_error("KW_HRESULT CDatasource_property_page_browse::show_data(LOCAL_DATABASE_AllDataBase "
                               "*p_allDataBase)" +
                               text);
            result = kShowFailed;
        } else if (set->put_database_to_local_database() != 0 || said_unreadable(file_failures(*set)) ||
                   set->setup_sql(&select, &count) != 0 || set->_get_gridSize(&size, select, count) != 0) {
            // The checks above stop at the first failure and their order matters: the data is
            // copied first, then unreadable text files are reported, and setup_sql must fill
            // select and count before _get_gridSize uses them.
            result = kShowFailed;
        } else {
            set->grid_size = size;
            result = fill_grid_from_set(set, size.counted_rows(), size.columns);
        }
    }
    if (result != 0) clear_grid();
    return result;
}

// Throws for a database of neither family, so it is called inside the guard of show_selected. The
// selects are ignored for a text file, which works out its own size.
int CDatasource_property_page_browse::show_sized(CEachDataBase_Base* database, const std::string& select,
                                                 const std::string& count) {
    zelfeed::GridSize size;
    if (auto* file = dynamic_cast<zelfeed::CEachDataBase_File*>(database)) {
        if (file->get_table_gridsize(&size) != 0 || said_unreadable(file->read_failure())) return kShowFailed;
    } else {
        auto* sql = dynamic_cast<zelfeed::CEachDataBase_Sql*>(database);
        if (!sql) platform::throw_code(kWrongDatabase);
        if (sql->_get_gridSize(&size, select, count) != 0) return kShowFailed;
    }
    // Stored only once the size is known, so a failed attempt leaves the database's earlier values
    // in place.
    database->grid_size = size;
    database->fetch_count = size.columns;
    return fill_grid_from_database(database, size.counted_rows(), size.columns) == 0 ? 0 : kShowFailed;
}

int CDatasource_property_page_browse::show_database(CEachDataBase_Base* database) {
    // Stays 1 if the guarded code is left by an exception before a result is set, so the grid is
    // still cleared below.
    int result = 1;
    CGlobal::guard(0x3E2, [&] {
        zelfeed::GridSize size;
        // Kind 6 must be a file database and every other kind an SQL one; a mismatch throws
        // instead of going on with a null cast.
        if (database->kind == 6) {
            auto* file = dynamic_cast<zelfeed::CEachDataBase_File*>(database);
            if (!file) platform::throw_code(kWrongDatabase);
            result = file->get_gridSize(&size) != 0 || said_unreadable(file->read_failure()) ? kShowFailed : 0;
        } else {
            auto* sql = dynamic_cast<zelfeed::CEachDataBase_Sql*>(database);
            if (!sql) platform::throw_code(kWrongDatabase);
            std::string select, count;
            result =
                sql->setup_sql(&select, &count) != 0 || sql->_get_gridSize(&size, select, count) != 0 ? kShowFailed : 0;
        }
        if (result == 0) {
            database->grid_size = size;
            database->fetch_count = size.columns;
            result = fill_grid_from_database(database, size.counted_rows(), size.columns) == 0 ? 0 : kShowFailed;
        }
    });
    if (result != 0) clear_grid();
    return result;
}

// The table is dereferenced here and must not be null. The null field asks for all columns.
int CDatasource_property_page_browse::show_table(CEachDataBase_Base* database, zelfeed::CEachTable* table) {
    return show_selected(0x3E3, database, *table, nullptr);
}

int CDatasource_property_page_browse::show_field(CEachDataBase_Base* database, zelfeed::CEachTable* table,
                                                 zelfeed::CEachField* field) {
    return show_selected(0x3E4, database, *table, field);
}

int CDatasource_property_page_browse::show_selected(std::uint32_t where, CEachDataBase_Base* database,
                                                    const zelfeed::CEachTable& table,
                                                    const zelfeed::CEachField* field) {
    int result = 1;
    CGlobal::guard(where, [&] {
        // The selects are the database's own, in its family's forms; a text file's need none.
        std::string select, count;
        if (const auto* sql = dynamic_cast<const zelfeed::CEachDataBase_Sql*>(database)) {
            select = field ? sql->column_select(table.info, field->second_name) : sql->table_select(table.info);
            // The count is the table's own even when a single column is shown, since one column
            // has as many rows as its table.
            count = sql->table_count(table.info);
        } else if (database->kind != 6) {
            platform::throw_code(kWrongDatabase);
        }
        result = show_sized(database, select, count);
    });
    if (result != 0) clear_grid();
    return result;
}

// Record navigation.

int CDatasource_property_page_browse::heights_up_to(int n) const {
    // Sums rows 0 to n - 1, heading included: with rows 20 high, n = 3 gives 60 and n = 0 gives 0.
    // This is the scroll position that passes over those n rows.
    int sum = 0;
    for (int i = 0; i < n; ++i) sum += grid->GetRowHeight(i);
    return sum;
}

void CDatasource_property_page_browse::set_box(int n) { res::numedit::show(record_edit, QString::number(n)); }

int CDatasource_property_page_browse::read_box() {
    std::string text = record_edit ? record_edit->text().toStdString() : std::string();
    // An empty box first takes the focus row, so Next and Previous then move on from where the
    // grid stands.
    if (text.empty()) {
        set_box(grid->GetFocusCell().row);
        text = record_edit ? record_edit->text().toStdString() : std::string();
    }
    return platform::text::to_int(text);
}

void CDatasource_property_page_browse::scroll_to(int pos) { grid->SetScrollPos(pos); }

void CDatasource_property_page_browse::focus_row(int r) {
    grid->SetFocusCell(r, 0);
    grid->Redraw();
}

void CDatasource_property_page_browse::OnFirst() {
    set_box(1);
    scroll_to(0);
    focus_row(1);
}

// R counts the heading row, so with 10 records R is 11 and the last record is row 10.
void CDatasource_property_page_browse::OnLast() {
    const int R = grid->GetRowCount();
    set_box(R - 1);
    scroll_to(heights_up_to(R));
    focus_row(R - 1);
}

// Moves from the number in the box, which may have been typed, not from the focus cell. With R =
// 11, a 3 scrolls past rows 0 to 2 and focuses row 4, while 10 or more goes to the last record and
// a negative number to the first.
void CDatasource_property_page_browse::OnNext() {
    const int R = grid->GetRowCount();
    const int n = read_box();
    if (n >= R - 1) {
        OnLast();
    } else if (n >= 0) {
        scroll_to(heights_up_to(n));
        focus_row(n + 1);
        set_box(n + 1);
    } else {
        set_box(1);
        OnFirst();
    }
}

// With R = 11, a 4 scrolls past rows 0 and 1 and focuses row 3; 11 lands on row 10, as does
// anything larger through OnLast. Below 2 there is no earlier record, so it goes to the first.
void CDatasource_property_page_browse::OnPrevious() {
    const int R = grid->GetRowCount();
    const int n = read_box();
    if (n > R) {
        OnLast();
    } else if (n >= 2) {
        scroll_to(heights_up_to(n - 2));
        focus_row(n - 1);
        set_box(n - 1);
    } else {
        set_box(1);
        OnFirst();
    }
}

void CDatasource_property_page_browse::go_to_record() {
    const int R = grid->GetRowCount();
    const int n = read_box();
    if (n >= R - 1) {
        OnLast();
    } else if (n >= 0) {
        // Stops 18 short of the full height above row n. With rows 18 high, n = 5 gives 72, the
        // same position that Next and Previous use when they land on row 5. The box already holds
        // n and is not rewritten.
        scroll_to(heights_up_to(n) - 18);
        focus_row(n);
    } else {
        set_box(1);
        OnFirst();
    }
}

// Turns Qt keys into Windows virtual key codes, the numbering filter_record_key tests. The keypad
// flag separates keys that Qt reports alike: 5 gives 53 on the main row and 101 on the keypad.
// Unlisted keys give 0, which the filter swallows.
int CDatasource_property_page_browse::key_code(int qt_key, bool keypad) {
    if (qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z) return 'A' + (qt_key - Qt::Key_A);
    if (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9) return (keypad ? 96 : 48) + (qt_key - Qt::Key_0);
    if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F24) return 112 + (qt_key - Qt::Key_F1);
    switch (qt_key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Asterisk: return keypad ? 106 : 56;
    case Qt::Key_Plus: return keypad ? 107 : 187;
    case Qt::Key_Minus: return keypad ? 109 : 189;
    case Qt::Key_Period: return keypad ? 110 : 190;
    case Qt::Key_Slash: return keypad ? 111 : 191;
    case Qt::Key_Comma: return 188;
    case Qt::Key_Semicolon: return 186;
    case Qt::Key_Equal: return 187;
    case Qt::Key_Apostrophe: return 222;
    default: return 0;
    }
}

// Returns true when the key must not reach the edit. Plain digits from either block pass, while
// letters, space and unknown keys are swallowed.
bool CDatasource_property_page_browse::filter_record_key(int k, bool shift) {
    bool to_step4 = false;
    if (k >= 1 && k <= 47 && k != 32 && k != 13) {
        to_step4 = true;
    } else if ((k >= 48 && k <= 57) || (k >= 96 && k <= 105)) {
        // A shifted digit would type a symbol, not a number.
        if (shift) return true;
        to_step4 = true;
    } else {
        // Enter jumps to the record and is then swallowed by the else below, since 13 is not 229.
        if (k == 13) go_to_record();
        if (k == 229 && !shift) to_step4 = true;
        else return true;
    }
    (void)to_step4;
    switch (k) {
    case 43:
    case 45:
    case 42:
    case 47:
    case 44:
    case 39: return true;
    default: return false; // 46 only with Num Lock and Caps Lock both on, which is not read here
    }
}

bool CDatasource_property_page_browse::eventFilter(QObject* watched, QEvent* e) {
    if (watched == record_edit && e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        const int k = key_code(key->key(), key->modifiers() & Qt::KeypadModifier);
        // Stays false if the guarded code is left early, so the key then goes on to the edit as
        // usual.
        bool swallow = false;
        CGlobal::guard(0x3E5, [&] { swallow = filter_record_key(k, key->modifiers() & Qt::ShiftModifier); });
        if (swallow) return true;
    }
    return QWidget::eventFilter(watched, e);
}

} // namespace zelmark
