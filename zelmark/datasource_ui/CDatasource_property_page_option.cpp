/*
 * Lets the user change where one database takes its data from. rebuild creates the controls and
 * wires them to the handlers, and the handlers that change a database fetch it through
 * selected_as, which throws when the kind does not fit. A new connection text has to connect, and
 * a new file or delimiter has to be readable, before the tree nodes and joins that rest on the old
 * source are dropped. For text files, FileBefore holds the state that a failed change is undone
 * with.
 */
#include "zelmark/datasource_ui/CDatasource_property_page_option.h"

#include <QComboBox>
#include <QFileInfo>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include "platform/errors/ErrorCode.h"
#include "platform/resources/DialogBuilder.h"
#include "platform/ui/MessageSink.h"
#include "platform/ui/PageFocus.h"
#include "zelfeed/database/CAllDataBase_SQLite.h"
#include "zelfeed/database/CCtrlDatasource.h"
#include "zelfeed/database/CEachDataBase_File.h"
#include "zelfeed/database/CEachDataBase_ODBC.h"
#include "zelfeed/database/CEachDataBase_OLEDB.h"
#include "zelfeed/database/ConnectionText.h"
#include "zelmark/datasource_ui/CConnectionSettingsDlg.h"
#include "zelmark/datasource_ui/CDatabaseSetHost.h"
#include "zelmark/datasource_ui/CDatasource_ODBC_source_dlg.h"
#include "zelmark/datasource_ui/DatasourceUi.h"
#include "zelmark/datasource_ui/QtText.h"
#include "zelmark/datasource_ui/ViewFile.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/services/CShellDialogs.h"

namespace zelmark {

namespace res = platform::resources;

namespace {

using dsui::qs;

// The database of the selected node as a `T`; the dialog's and the class's codes are thrown.
template <class T>
T* selected_as(QWidget* page, std::uint32_t dialog_code, std::uint32_t class_code, CDatabaseSetHost** dialog) {
    CDatabaseSetHost* dlg = page_dialog(page, dialog_code);
    *dialog = dlg;
    zelfeed::CEachDataBase_Base* db = dlg->selected_database();
    // A null database fails the cast too, so it ends in class_code just like a database of the
    // wrong kind.
    auto* typed = dynamic_cast<T*>(db);
    if (!typed) platform::throw_code(class_code);
    return typed;
}

// A table node with its field nodes as the last child of `node`.
void insert_table_node(QTreeWidgetItem* node, const zelfeed::CEachTable& table) {
    // The constructor that takes a parent appends the new item to it and gives the parent
    // ownership, so nothing is kept or deleted here.
    auto* t = new QTreeWidgetItem(node, QStringList(qs(table.name)));
    for (const auto& f : table.fields)
        if (f) new QTreeWidgetItem(t, QStringList(qs(f->name)));
}

// takeChild only detaches a child and hands it over, so each one is deleted here; a null node is
// allowed because the tree may have no current item.
void delete_children(QTreeWidgetItem* node) {
    if (node)
        while (node->childCount() > 0) delete node->takeChild(0);
}

// A text-file database's file, delimiter and table as they were before a change.
struct FileBefore {
    // Has to be built before the source or delimiter is assigned, or it would record the new
    // values. With no table in the database, the member table stays empty.
    explicit FileBefore(const zelfeed::CEachDataBase_File& db) : source(db.source), delimiter(db.delimiter) {
        if (const zelfeed::CEachTable* table = db.GetOnlyEachTable()) table->copy(this->table);
    }
    std::string source, delimiter;
    zelfeed::CEachTable table;
};

// Whether the text file, its fields read again, can be read; else the reason is said and the
// database is put back as it was.
bool file_read_or_put_back(zelfeed::CEachDataBase_File& db, const FileBefore& before) {
    // Meaningful only after init_field_name_type_size_Array has run on the new source or
    // delimiter; an empty reason means success.
    const std::string why = db.read_failure();
    if (why.empty()) return true;
    db.source = before.source;
    db.delimiter = before.delimiter;
    // copy writes into its argument, so this call runs the opposite way to the one in FileBefore.
    // The database is whole again before the message is shown.
    if (zelfeed::CEachTable* table = db.GetOnlyEachTable()) before.table.copy(*table);
    dsui::message("Fail to open the file!", why);
    return false;
}

} // namespace

// The page itself takes the focus, since its controls do not exist yet and are replaced by each
// rebuild.
CDatasource_property_page_option::CDatasource_property_page_option() {
    platform::focus_on_show(this, [this] { return this; });
}
CDatasource_property_page_option::~CDatasource_property_page_option() = default;

// The function lives in a static and is returned by reference, so assigning to the result replaces
// it for every later caller.
std::function<bool(QWidget*)>& CDatasource_property_page_option::odbc_administrator() {
    static std::function<bool(QWidget*)> run = [](QWidget*) {
        dsui::message("There is no ODBC administrator window on this system: data sources are set up in the "
                      "odbc.ini files.");
        return false;
    };
    return run;
}

// The old controls go before the new ones are created, as templates share control ids and a lookup
// by id must find the new control. Connections belong to the widgets, so they are made afresh each
// time.
void CDatasource_property_page_option::rebuild(unsigned template_id) {
    PostNcDestroy();
    create_controls_from_template(template_id, IDC_PLACEHOLDER, &dsui::resources());
    auto on = [this](int id, std::uint32_t where, std::function<void()> handler) {
        dsui::on_clicked(res::control<QPushButton>(this, id), this, where, std::move(handler));
    };
    on(IDC_ODBC_MANAGER, 0x3D0, [this] { OnOdbcManager(); });
    on(IDC_SETTINGS, 0x3D1, [this] { OnSettings(); });
    on(IDC_SELECT_FILE, 0x3D2, [this] { OnSelectFile(); });
    on(IDC_VIEW_FILE, 0x3D3, [this] { OnViewFile(); });
    // A template need not contain the delimiter list. The activated signal comes only from a
    // choice by the user, so the setCurrentIndex in OnSelchangeDelimiter does not call the handler
    // again.
    if (auto* c = res::control<QComboBox>(this, IDC_DELIMITER))
        connect(c, &QComboBox::activated, this, [this] { CGlobal::guard(0x3D4, [&] { OnSelchangeDelimiter(); }); });
}

// Chooses a data source, builds its connection text, tries that text on a separate connection and
// only then assigns it to the database. Cancelling, a failed build, an unchanged text or a failed
// test each return before that assignment.
void CDatasource_property_page_option::OnOdbcManager() {
    CDatabaseSetHost* dlg = nullptr;
    auto* db = selected_as<zelfeed::CEachDataBase_ODBC>(this, 0xE40001FBu, 0xE40001FCu, &dlg);
    // In place of the platform's administrator: the machine's data sources, one to choose.
    CDatasource_ODBC_source_dlg sources(db->data_source_name, this);
    if (sources.DoModal() != platform::IDOK) return;
    const std::string chosen = sources.chosen();
    // The connection text of the chosen source, built from what its driver reports when opened;
    // the database's own driver serves for its own source.
    std::string text, driver = db->driver, why;
    int built = 0;
    if (chosen == db->data_source_name) {
        built = db->setup_connection_sqlstr(&text, chosen, &why);
    } else {
        driver = sources.chosen_driver();
        // A temporary database object carries the other source and driver while the text is built,
        // so the selected database keeps its own names until the text has been tested.
        zelfeed::CEachDataBase_ODBC probe;
        probe.data_source_name = chosen;
        probe.driver = driver;
        built = probe.setup_connection_sqlstr(&text, chosen, &why);
    }
    if (built != 0) {
        dsui::message("Fail to open connections!", why);
        return;
    }
    // The same text means the same source, so the chosen tables and joins are kept.
    if (text == db->connection_text) return;
    {
        // The inner block ends the trial connection before the database opens its own.
        zelfeed::CCtrlDatasource test;
        if (test.setup_connection(text) != 0) {
            dsui::message("Fail to open connections!", test.last_error());
            return;
        }
        test.cut_connection();
    }
    db->data_source_name = chosen;
    db->driver = driver;
    db->connection_text = text;
    db->cut_connection();
    db->setup_connection();
    db->table_infos.clear();
    if (db->enum_tables_in_database(text, &db->table_infos) != 0) return;
    db->connection_text = text;
    db->get_setting_from_wizard(std::string(), ",");
    // The nodes, tables and joins name things in the old source. join_list belongs to the whole
    // set and is emptied entirely, including joins that do not involve this database.
    delete_children(dlg->database_tree().currentItem());
    db->tables.clear();
    dlg->database_set().join_list.clear();
    db->joins.clear();
}

int CDatasource_property_page_option::parse_access_connection(std::string* provider, std::string* data_source,
                                                              std::string* user_id, std::string* password,
                                                              const std::string& text) {
    using zelfeed::conntext::key_value;
    key_value(text, "Provider", provider);
    key_value(text, "Data Source", data_source);
    key_value(text, "User ID", user_id);
    // The Jet key wins and the plain one is only a fallback: "Password=a;Jet OLEDB:Database
    // Password=b" yields b, and "Password=a" alone yields a.
    if (!key_value(text, "Jet OLEDB:Database Password", password)) key_value(text, "Password", password);
    return 0;
}

// Edits the connection text, tries the result and then renames the database after its new source.
// The tree, tables and joins are emptied only once the text has connected.
void CDatasource_property_page_option::OnSettings() {
    CDatabaseSetHost* dlg = nullptr;
    auto* db = selected_as<zelfeed::CEachDataBase_OLEDB>(this, 0xE40001FDu, 0xE40001FEu, &dlg);
    const std::string old_text = db->connection_text;
    std::string working = old_text;
    if (!CConnectionSettingsDlg::prompt_edit(this, working)) return;
    db->connection_text = working;
    if (working == old_text) return;
    std::string provider, source, user, password;
    const bool has_password = zelfeed::conntext::key_value(working, "Password", &password) ||
                              zelfeed::conntext::key_value(working, "Jet OLEDB:Database Password", &password);
    // Only kind 0 with a password is rewritten: the password moves to the Jet key and the plain
    // key is left empty. "Provider=P;Data Source=d;User ID=u;Password=b" becomes
    // "Provider=P;Persist Security Info=True;Data Source=d;User ID=u;Password=;Jet OLEDB:Database
    // Password=b", apart from any quoting by quote_value. Other keys of the edited text are not
    // carried over.
    if (db->kind == 0 && has_password) {
        parse_access_connection(&provider, &source, &user, &password, working);
        using zelfeed::conntext::quote_value;
        working = "Provider=" + quote_value(provider) +
                  ";Persist Security Info=True;Data Source=" + quote_value(source) + ";User ID=" + quote_value(user) +
                  ";Password=;Jet OLEDB:Database Password=" + quote_value(password);
    }
    {
        // The text tried is the rewritten one, the same that is stored below.
        zelfeed::CCtrlDatasource test;
        if (test.setup_connection(working) != 0) {
            dsui::message("Fail to open the connections\r\n if require for ID validation, please be sure to press "
                          "'allow to save password' button in connection setting",
                          test.last_error());
            return;
        }
        test.cut_connection();
    }
    db->connection_text = working;
    db->cut_connection();
    db->setup_connection();
    db->get_setting_from_wizard(std::string(), ",");
    std::string name;
    zelfeed::CEachDataBase_OLEDB::get_database_from_connStr(&name, working);
    db->name = name;
    // The alias is emptied first so that modify_database_name does not meet this database's old
    // alias while it settles the new one.
    db->alias.clear();
    std::string alias;
    dlg->database_set().modify_database_name(name, alias);
    db->alias = alias;
    QTreeWidgetItem* node = dlg->database_tree().currentItem();
    delete_children(node);
    // The node's text and the dialog's tree_alias must both follow the new alias, or the tree and
    // the database would disagree.
    if (node) node->setText(0, qs(alias));
    dlg->tree_alias() = alias;
    db->tables.clear();
    db->table_infos.clear();
    dlg->database_set().join_list.clear();
    db->joins.clear();
}

// Takes another text file for the database. The order matters: snapshot, new path, new table name,
// fields read again, check, and only then the searches, tree and joins.
void CDatasource_property_page_option::OnSelectFile() {
    CDatabaseSetHost* dlg = nullptr;
    auto* db = selected_as<zelfeed::CEachDataBase_File>(this, 0xE40001FFu, 0xE4000200u, &dlg);
    file_dialog_request request;
    request.open = true;
    request.filter = dsui::kTextFileFilter;
    if (!dlg->file_dialogs().run_file_dialog(request)) return;
    QWidget* edit = res::find_control(this, IDC_PATH);
    if (!edit) platform::throw_code(0xE80003B5u);
    res::set_window_text(edit, request.path);
    // Choosing the same file again keeps its fields, searches and joins.
    if (request.path == db->source) return;
    const FileBefore before(*db);
    db->source = request.path;
    zelfeed::CEachTable* table = db->GetOnlyEachTable();
    if (!table) return;
    // Only the last suffix is cut off: "/data/sales.north.txt" gives "sales.north".
    const std::string title = QFileInfo(qs(request.path)).completeBaseName().toStdString();
    table->info.table_name = title;
    table->name.clear();
    std::string name;
    dlg->database_set().modify_table_name(title, &name);
    table->name = name;
    // Reads the fields from the path just assigned, so it cannot move above that assignment.
    db->init_field_name_type_size_Array(nullptr);
    // A file that cannot be read is not taken: the database keeps its file and fields.
    if (!file_read_or_put_back(*db, before)) {
        // The source has been put back by now, so the box shows the old path again.
        res::set_window_text(edit, db->source);
        return;
    }
    table->searches.clear();
    QTreeWidgetItem* node = dlg->database_tree().currentItem();
    if (node) {
        // A text-file database has a single table, hence a single child node to replace; the new
        // one brings the fields just read.
        if (node->childCount() > 0) delete node->takeChild(0);
        insert_table_node(node, *table);
    }
    dlg->database_set().join_list.clear();
}

// Opens the path shown in the box and does not consult the selected database, so no node of a
// certain kind is needed.
void CDatasource_property_page_option::OnViewFile() {
    QWidget* edit = res::find_control(this, IDC_PATH);
    if (!edit) platform::throw_code(0xE80003B6u);
    const std::string path = res::window_text(edit);
    std::string why;
    if (!view_text_file(path, &why))
        platform::message_box(view_failure_text(path, why), dsui::tr("Error"), platform::MB_OK);
}

// Applies another delimiter. The fields depend on it, so they are read again and the joins,
// searches and field nodes made for the old split are dropped.
void CDatasource_property_page_option::OnSelchangeDelimiter() {
    CDatabaseSetHost* dlg = nullptr;
    auto* db = selected_as<zelfeed::CEachDataBase_File>(this, 0xE4000201u, 0xE4000202u, &dlg);
    auto* combo = res::control<QComboBox>(this, IDC_DELIMITER);
    if (!combo) platform::throw_code(0xE80003B7u);
    const int sel = combo->currentIndex();
    // Index 1 is tab and 2 is space; 0 and anything else, including -1 for no selection, count as
    // comma.
    const std::string delimiter = sel == 1 ? "\t" : sel == 2 ? " " : ",";
    if (delimiter == db->delimiter || delimiter.empty()) return;
    const FileBefore before(*db);
    db->delimiter = delimiter;
    db->init_field_name_type_size_Array(nullptr);
    // A file that cannot be read keeps its delimiter and fields.
    if (!file_read_or_put_back(*db, before)) {
        // The reverse of the mapping above, applied to the restored delimiter: after a failed
        // change from tab to space the list returns to index 1. A delimiter that is not in the
        // list shows as no selection.
        combo->setCurrentIndex(db->delimiter == "," ? 0 : db->delimiter == "\t" ? 1 : db->delimiter == " " ? 2 : -1);
        return;
    }
    dlg->database_set().join_list.clear();
    zelfeed::CEachTable* table = db->GetOnlyEachTable();
    if (table) table->searches.clear();
    QTreeWidgetItem* node = dlg->tree_handled_node();
    if (node && table) {
        if (node->childCount() > 0) delete node->takeChild(0);
        insert_table_node(node, *table);
    }
}

} // namespace zelmark
