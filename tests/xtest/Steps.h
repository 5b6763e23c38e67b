#pragma once
// Steps a person takes in the program, made of clicks and keys on a Session: the wizards, the
// drawing tools, the property sheet.
#include <QString>
#include <filesystem>
#include <optional>
#include <vector>

#include "tests/xtest/Session.h"

namespace xtest {

// The control ids of the wizard frame's buttons (the new-label and the database wizard).
enum WizardButton { kBack = 1071, kNext = 1072, kFinish = 1073, kCancel = 1074, kCloseBox = 1628 };

// The sheet of labels the new-label wizard made, as its pages showed it.
struct Sheet {
    QString printer, paper;
    int rows = 0, columns = 0;
    double width_mm = 0, height_mm = 0, top_mm = 0, left_mm = 0, hgap_mm = 0, vgap_mm = 0;
};

// The program shows its start-up wizard first: a click on Cancel leaves the main window empty.
void cancel_startup_wizard(Session& s);
// File > New, then the new-label wizard page by page to a 2 x 5 A4 sheet on the "PDF file"
// printer; waits for the label's window.
Sheet new_label(Session& s);
// The top modal window (a dialog or a wizard) once it has settled.
Window modal_window(Session& s, const std::string& what);
// A window by its title, once it is shown and active (a modeless dialog).
Window titled_window(Session& s, const QString& title);
// Clicks a button of the top modal window by its text or its control id; Qt must deliver it.
void press(Session& s, const QString& text);
void press(Session& s, int cid);
// A drawing command from the menu, a click on the label where the object goes (or a drag to `to`
// for a shape drawn by its corners), then the Select tool again. The part of the screen that
// changed: where the new object is.
QRect draw(Session& s, const std::vector<QString>& menu_path, QPoint at, const QRect& label,
           std::optional<QPoint> to = std::nullopt);
// A double-click on an object opens its property sheet; waits for it.
Window open_properties(Session& s, QPoint on_object);
// Shows a page of the property sheet by clicking its tab.
Window show_tab(Session& s, const QString& tab);
// Clicks the row of an item view (its first column's text) and waits until it is the current or
// a selected row.
void click_row(Session& s, const Widget& view, const QString& row);
// The combo box, edit or button of the top modal window with that control id.
Widget control(Session& s, int cid, const char* qt_class = nullptr);
// The message box on top: its text; a click on OK closes it.
std::string answer_message(Session& s, const std::string& what);
// On a new label: a text drawn, its property sheet's Datasource page set to a database field, and
// "Database setup" clicked (the label has no database, so the database wizard runs); `kind` chosen
// on the wizard's list of kinds and Next clicked. The wizard on that kind's page.
Window open_database_kind(Session& s, const QString& kind, const std::string& page);
// From the Datasource page of a property sheet on "Database field", "Database setup" clicked, or
// from the Database set dialog it opened: the database wizard (at once for a label without
// databases, else by "Add" of the Database set dialog), `kind` chosen on its list of kinds and Next
// clicked. The wizard on that kind's page.
Window database_kind(Session& s, const QString& kind, const std::string& page);
// On the database wizard's table page: the table `table` clicked in the list of tables, "Add"
// clicked, then Next until Finish, which closes the wizard.
void add_table_and_finish(Session& s, const QString& table);
// After the database wizard, opened from a text's property sheet, closed: OK of the Database set
// dialog, the field of that name chosen on the sheet's Datasource page and OK of the sheet. The
// field's first value as the page showed it.
std::string bind_text_to_field(Session& s, const QString& field);
// The database wizard (shown at once for a label without databases, else by "Add" of the
// Database set dialog): the text-file kind, the typed path of the CSV file, comma-separated with
// the field names in the first row; from whichever of its pages is on top, to Finish.
void add_csv_database(Session& s, const std::filesystem::path& csv);
// Printing runs in the program's own loop: waits until no dialog is left and `file` exists and
// stays the same size.
void wait_for_printed_file(Session& s, const std::filesystem::path& file);
// File > Print with every record, to the PDF file `pdf` on the "PDF file" printer; waits until the
// file is written.
void print_to_pdf(Session& s, const std::filesystem::path& pdf);
// File > Save to `file` (the file dialog answered when Save asks for a name), until the file is
// written anew.
void save_label(Session& s, const std::filesystem::path& file);

} // namespace xtest
