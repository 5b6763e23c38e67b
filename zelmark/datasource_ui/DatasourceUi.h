#pragma once
// What the database dialogs share: translated texts and their message boxes, the controls they
// put in place of template controls, the page windows inside the tab sheet, the grids' rows and
// the tree's node depth.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class QAbstractButton;
class QObject;
class QTreeWidgetItem;
class QWidget;

namespace platform::resources {
class ResourceModule;
}

namespace zelmark {

class CComboGridCtrl;
class CGridCtrl;

namespace dsui {

// The file dialog's filter for a text-file database: text files and CSV exports, or any file.
inline constexpr const char* kTextFileFilter = "txt file (*.txt;*.csv)|*.txt;*.csv|all file (*.*)|*.*||";

// The resources the dialogs are built from.
const platform::resources::ResourceModule& resources();

// A text translated in a buffer of `size` bytes (a longer translation is cut).
std::string tr(const std::string& text, std::size_t size = 500);
// A message box with an OK button and the system's default caption, the text translated first.
void message(const std::string& text);
// The same with `reason` (untranslated) on the line after the text, when there is one.
void message(const std::string& text, const std::string& reason);
// The same with the program's name as caption (the database wizard's messages).
void app_message(const std::string& text);
// The same with `reason` (untranslated) on the line after the text, when there is one.
void app_message(const std::string& text, const std::string& reason);

// Puts a widget of class T in place of the template control `id` of `dialog` (same parent,
// place, id, enabled and visible state); nullptr when there is no such control.
template <class T> T* replace_control(QWidget* dialog, int id);
QWidget* replace_control_with(QWidget* dialog, int id, QWidget* made);

// Runs `handler` under the error guard `where` when `button` is clicked (while `context` lives);
// nothing without a button.
void on_clicked(QAbstractButton* button, QObject* context, std::uint32_t where, std::function<void()> handler);

// Where Enter and Escape that reach a page go: nowhere (the page closes nothing), Escape on to the
// dialog that holds the page, or both keys on to it (a wizard's pages: Enter presses the wizard's
// default button, Escape cancels it).
enum class PageKeys { kept, escape_to_window, to_window };
// Builds `page` from its template as a hidden child of `parent`, its Enter and Escape as `keys`
// says. False when the template is missing.
bool create_page(QWidget* page, unsigned template_id, QWidget* parent, PageKeys keys = PageKeys::kept);
// Lets Enter and Escape reaching `w` go no further than `keys` says.
void swallow_enter_escape(QWidget* w, PageKeys keys = PageKeys::kept);

// Splits a "table.field" text at its first ".": (table, field); without a "." the table is empty
// and the whole text is the field.
std::pair<std::string, std::string> split_domain(const std::string& text);

// Grid rows: row 0 is the heading row, column 0 the row headings.
void grid_setup(CGridCtrl& grid, const std::vector<std::string>& headings, const std::string& first_row);
// Deletes the rows from the last down to row 1.
void grid_delete_data_rows(CGridCtrl& grid);
// Appends a row with heading " "; its index.
int grid_append_row(CGridCtrl& grid, const std::string& heading = " ");
// Column widths and row heights to the contents.
void grid_autosize(CGridCtrl& grid);
// Leaves one empty data row ("Delete all" of the grid pages).
void grid_reset(CGridCtrl& grid);

// A join grid: left table, left field, operator (with its choices), right table, right field and
// connection type.
void join_grid_setup(CComboGridCtrl& grid, const std::string& first_row);
// A join row that is complete (`with_operator`: the operator counts too) gets "Inner Join" and an
// empty row below the grid's rows.
void complete_join_row(CComboGridCtrl& grid, int row, bool with_operator);

// Depth of a tree node: 0 root, 1 database, 2 table, 3 field.
int node_depth(const QTreeWidgetItem* item);
std::string node_text(const QTreeWidgetItem* item);

} // namespace dsui

template <class T> T* dsui::replace_control(QWidget* dialog, int id) {
    T* made = new T();
    if (!replace_control_with(dialog, id, made)) {
        delete made;
        return nullptr;
    }
    return made;
}

} // namespace zelmark
