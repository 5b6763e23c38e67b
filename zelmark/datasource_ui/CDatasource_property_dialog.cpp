#include "zelmark/datasource_ui/CDatasource_property_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <stdexcept>

#include "platform/errors/ErrorCode.h"
#include "platform/resources/DialogBuilder.h"
#include "platform/ui/MessageSink.h"
#include "zelfeed/database/CEachDataBase_File.h"
#include "zelfeed/database/CEachDataBase_ODBC.h"
#include "zelfeed/database/CEachDataBase_Sql.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/datasource_ui/CDatasource_TabSheet.h"
#include "zelmark/datasource_ui/CDatasource_tree_ctrl.h"
#include "zelmark/datasource_ui/CWzdDlg_Datasource.h"
#include "zelmark/datasource_ui/DatabaseDialogServices.h"
#include "zelmark/datasource_ui/DatasourceUi.h"
#include "zelmark/datasource_ui/PageHandOver.h"
#include "zelmark/datasource_ui/QtText.h"
#include "zelmark/datasource_ui/resource.h"
#include "zelmark/editing/CCommand.h"
#include "zelmark/editing/CCommandEditor.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CZelmarkDoc.h"
#include "zelmark/widgets/CComboGridCtrl.h"
#include "zelmark/widgets/CMyButton.h"

namespace zelmark {

namespace res = platform::resources;
using zelfeed::CEachDataBase_Base;
using zelfeed::CEachDataBase_Sql;

namespace {

using dsui::qs;

// The titles of the nine pages by page index; all but "SQL" are translated.
const char* const kTitles[9] = {
    "Multi-Database Joins", "Connection", "Search", "Table", "Sort", "SQL", "Option", "State", "Browse"};

// The tree images: a database drum, of which every node shows the first picture.
QIcon tree_icon() {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setPen(QColor(40, 70, 140));
    p.setBrush(QColor(200, 215, 245));
    p.drawRect(3, 4, 9, 9);
    p.drawEllipse(3, 1, 9, 5);
    p.drawEllipse(3, 10, 9, 5);
    return QIcon(QPixmap::fromImage(image));
}

} // namespace

CDatasource_property_dialog::CDatasource_property_dialog(const CDatabaseDialogServices& services, QWidget* parent)
    : QDialog(parent), services_(&services) {
    res::DialogBuilder::build(this, dsui::resources(), IDD);
    delete_button = CMyButton::SubclassDlgItem(IDC_DELETE, this);
    add_button = CMyButton::SubclassDlgItem(IDC_ADD, this);
    ok_button = CMyButton::SubclassDlgItem(1, this);
    cancel_button = CMyButton::SubclassDlgItem(2, this);
    tree = dsui::replace_control<CDatasource_tree_ctrl>(this, IDC_TREE);
    tab_sheet = dsui::replace_control<CDatasource_TabSheet>(this, IDC_TAB);
    tab_sheet->add_sheet_keys(this);
    dsui::on_clicked(add_button, this, 0x3A0, [this] { on_add(); });
    dsui::on_clicked(delete_button, this, 0x3A1, [this] { on_delete(); });
}

CDatasource_property_dialog::~CDatasource_property_dialog() {
    // The tree and the sheet outlive the pages (which are members): keep the tree from handling
    // selection changes while the windows go.
    if (tree) QObject::disconnect(tree, nullptr, nullptr, nullptr);
    delete tree;
    tree = nullptr;
    working_set.clear();
}

CZelmarkDoc* CDatasource_property_dialog::get_active_document() const { return services_->document(); }

QTreeWidget& CDatasource_property_dialog::database_tree() { return *tree; }
std::string& CDatasource_property_dialog::tree_alias() { return tree->current_alias; }
QTreeWidgetItem* CDatasource_property_dialog::tree_handled_node() const { return tree->current_item; }
QWidget* CDatasource_property_dialog::delete_control() const { return delete_button; }
CShellDialogs& CDatasource_property_dialog::file_dialogs() { return services_->dialogs; }

CEachDataBase_Base* CDatasource_property_dialog::current_database() const {
    return tree ? working_set.GetEachDataBase_Base(tree->current_alias) : nullptr;
}

CEachDataBase_Base* CDatasource_property_dialog::selected_database() const {
    QTreeWidgetItem* node = tree ? tree->currentItem() : nullptr;
    return node ? working_set.GetEachDataBase_Base(dsui::node_text(node)) : nullptr;
}

bool CDatasource_property_dialog::event(QEvent* e) {
    if (e->type() == NotifyEvent::notify_type()) {
        auto* n = static_cast<NotifyEvent*>(e);
        if (n->hdr.code == CTabCtrlEx::TCN_SELCHANGE && n->hdr.hwndFrom == tab_sheet) {
            CGlobal::guard(0x3A2, [&] { on_tab_selchange(); });
            return true;
        }
    }
    return QDialog::event(e);
}

bool CDatasource_property_dialog::OnInitDialog() {
    zelfeed::CLanguage::TranslateDialog(this, std::uint32_t(IDD));
    for (int i = 0; i < 9; ++i) tab_titles[std::size_t(i)] = i == 5 ? std::string(kTitles[i]) : dsui::tr(kTitles[i]);
    QWidget* pages[9] = {&mult_database_join_page,
                         &connection_page,
                         &search_page,
                         &table_page,
                         &sort_page,
                         &sql_page,
                         &option_page,
                         &state_page,
                         &browse_page};
    const unsigned templates[9] = {IDD_DS_PAGE_MULT_JOIN, IDD_DS_PAGE_JOIN,  IDD_DS_PAGE_SEARCH,
                                   IDD_DS_PAGE_TABLE,     IDD_DS_PAGE_SORT,  IDD_DS_PAGE_SQL,
                                   IDD_DS_PAGE_OPTION,    IDD_DS_PAGE_STATE, IDD_DS_PAGE_BROWSE};
    for (int i = 0; i < 9; ++i) tab_sheet->add_page(tab_titles[std::size_t(i)], pages[i], templates[i]);
    tab_sheet->show_pages_state_browse();
    active_document = get_active_document();
    if (active_document) active_document->database_set.copy(working_set);
    int empty = 0;
    fill_tree(&empty);
    if (empty) run_wizard(1, this);
    return true;
}

int CDatasource_property_dialog::DoModal() {
    bool ready = false;
    CGlobal::guard(0x3A3, [&] { ready = OnInitDialog(); });
    if (!ready) return platform::IDCANCEL;
    return platform::message_sink().modal_dialog("CDatasource_property_dialog", [this] {
        return exec() == platform::IDOK ? platform::IDOK : platform::IDCANCEL;
    });
}

void CDatasource_property_dialog::run_wizard(int mode, QWidget* owner) {
    run_database_wizard(*services_, mode, &working_set, owner ? owner : this);
}

void CDatasource_property_dialog::fill_tree(int* empty) {
    *empty = 1;
    tree->delete_database_nodes();
    root_item = new QTreeWidgetItem(tree, QStringList(qs(dsui::tr("All database"))));
    tree->setIconSize(QSize(16, 16));
    root_item->setIcon(0, tree_icon());
    for (const auto& db : working_set.database_list) {
        if (!db) continue;
        *empty = 0;
        db->setup_connection();
        add_database_node(db.get());
    }
}

void CDatasource_property_dialog::add_database_node(CEachDataBase_Base* database) {
    auto* node = new QTreeWidgetItem(root_item, QStringList(qs(database->get_database_alias())));
    node->setIcon(0, root_item->icon(0));
    const auto* sql = dynamic_cast<const CEachDataBase_Sql*>(database);
    if (!(sql && database->kind <= 5 && !sql->custom_sql.empty())) {
        for (const auto& table : database->tables) {
            if (!table) continue;
            auto* t = new QTreeWidgetItem(node, QStringList(qs(table->name)));
            t->setIcon(0, root_item->icon(0));
            for (const auto& f : table->fields) {
                if (!f) continue;
                auto* fi = new QTreeWidgetItem(t, QStringList(qs(f->name)));
                fi->setIcon(0, root_item->icon(0));
            }
            root_item->setExpanded(true);
            node->setExpanded(true);
        }
    }
    tree->setCurrentItem(node);
}

void CDatasource_property_dialog::on_add() { run_wizard(0, nullptr); }

void CDatasource_property_dialog::delete_node(QTreeWidgetItem* node) {
    // The tree then selects the next sibling, else the one before: the selection handling sees the
    // tree without the node. Without a sibling the parent is selected as it stands.
    QTreeWidgetItem* parent = node->parent();
    QTreeWidgetItem* next = nullptr;
    if (parent) {
        const int i = parent->indexOfChild(node);
        next = parent->child(i + 1) ? parent->child(i + 1) : i > 0 ? parent->child(i - 1) : nullptr;
    }
    {
        const QSignalBlocker quiet(tree);
        delete node;
        if (!next && parent) tree->setCurrentItem(parent);
    }
    if (next) tree->setCurrentItem(next);
}

void CDatasource_property_dialog::on_delete() {
    QTreeWidgetItem* node = tree->currentItem();
    if (!node) return;
    const std::string text = dsui::node_text(node);
    const int depth = dsui::node_depth(node);
    if (depth == 1) {
        CEachDataBase_Base* db = working_set.GetEachDataBase_Base(text);
        if (!db) return;
        if (working_set.GetEachDatabaseCount() == 1) {
            tab_sheet->show_pages_state_browse();
            tab_sheet->select_page_titled(tab_titles[7]);
            state_page.rebuild(IDD_DS_STATE_ROOT);
            state_page.set_text(CDatasource_property_page_state::IDC_DATABASE_COUNT, "0");
            tab_sheet->set_cur_page(tab_sheet->currentIndex());
        }
        db->connection.cut_connection();
        working_set.DeleteEachDataBase_Base(db);
        working_set.join_list.clear();
        delete_node(node);
    } else if (depth == 2) {
        zelfeed::CEachTable* table = nullptr;
        CEachDataBase_Base* db = working_set.GetEachDataBase_Base(text, &table);
        if (!db) return;
        if (db->GetEachTableCount() <= 1) {
            dsui::message("Must be with one datasheet!");
            return;
        }
        table_page.name_map.erase(text);
        delete_node(node);
        working_set.delete_table(text);
        if (connection_page.grid) dsui::grid_delete_data_rows(*connection_page.grid);
        db->joins.clear();
        if (auto* sql = dynamic_cast<CEachDataBase_Sql*>(db)) sql->custom_sql.clear();
    }
}

void CDatasource_property_dialog::on_tab_selchange() {
    const std::string& mult = tab_titles[0];
    const std::string& connection = tab_titles[1];
    const std::string& search = tab_titles[2];
    const std::string& table = tab_titles[3];
    const std::string& sort = tab_titles[4];
    const std::string& option = tab_titles[6];
    const std::string& browse = tab_titles[8];
    (void)option;
    const std::string sql_title = "SQL";
    CEachDataBase_Base* current = selected_database();

    if (tab_sheet->current_title == table && current && current->GetEachTableCount() < 1) {
        dsui::message("Should be one datasheet in database at least!");
        tab_sheet->select_page_titled(table);
        return;
    }
    tab_sheet->select_page_titled(tab_sheet->get_cur_page_title());
    tree->setFocus();
    const std::string& now = tab_sheet->current_title;
    const std::string& old = tab_sheet->previous_title;
    QTreeWidgetItem* selected = tree->currentItem();
    CEachDataBase_Base* by_alias = current_database();

    if (now.find(mult) != std::string::npos) {
        load_mult_database_join_page(&working_set);
        tree->update_grid_choices(selected);
    }
    if (old.find(mult) != std::string::npos) take_mult_database_join_page(&working_set);
    if (now == connection) {
        if (current) load_connection_page(current);
        tree->update_grid_choices(selected);
    }
    if (old == connection && by_alias) take_connection_page(by_alias);
    if (now == search) {
        if (current) load_search_page(current);
        tree->update_grid_choices(selected);
    }
    if (old == search && current) take_search_page(current);
    if (now == table && current && load_table_page(current) != 0) return;
    if (now == sort && by_alias) load_sort_page(by_alias);
    if (old == sort && by_alias) take_sort_page(by_alias);
    if (now == sql_title && by_alias) load_sql_page(by_alias);
    if (old == sql_title && sql_page.use_sql_check && sql_page.use_sql_check->isChecked() && by_alias)
        take_sql_page(by_alias);
    if (old == browse) {
        if (by_alias) {
            by_alias->row_texts.clear();
            if (by_alias->kind != 6) by_alias->connection.cut_recordset();
        }
        working_set.row_texts.clear();
    }
    if (tab_sheet->get_cur_page_title() == browse) {
        working_set.row_texts.clear();
        show_browse_page(selected);
    }
    tab_sheet->set_cur_page(tab_sheet->currentIndex());
}

void CDatasource_property_dialog::record_database_snapshot(CCommand* step, int flag) {
    auto snapshot = platform::allocate<zelfeed::CAllDataBase_SQLite>(kNoSnapshot);
    active_document->database_set.copy(*snapshot);
    (flag == 0 ? step->databases_before : step->databases_after).push_back(std::move(snapshot));
}

void CDatasource_property_dialog::OnOK() {
    CGlobal::guard(0x3A4, [&] {
        CZelmarkDoc* doc = get_active_document();
        if (!doc) throw std::logic_error("no active document");
        active_document = doc;
        const std::string& current = tab_sheet->current_title;
        // The page in view goes into the working copy first; a take that stops at a bad row keeps
        // the dialog open (its message is shown) and records nothing.
        if (current == tab_titles[4]) {
            CEachDataBase_Base* db = current_database();
            if (!db) platform::throw_code(kNoSortDatabase);
            take_sort_page(db);
        } else if (current == "SQL" && sql_page.use_sql_check && sql_page.use_sql_check->isChecked()) {
            CEachDataBase_Base* db = current_database();
            if (!db) platform::throw_code(kNoSqlDatabase);
            take_sql_page(db);
        } else if (current == tab_titles[2]) {
            if (CEachDataBase_Base* db = selected_database(); db && take_search_page(db) != 0) return;
        } else if (current.find(tab_titles[0]) != std::string::npos) {
            take_mult_database_join_page(&working_set);
        } else if (current == tab_titles[1]) {
            if (CEachDataBase_Base* db = current_database(); db && take_connection_page(db) != 0) return;
        }
        for (const auto& db : working_set.database_list) {
            if (!db || db->kind != 5) continue;
            auto* odbc = dynamic_cast<zelfeed::CEachDataBase_ODBC*>(db.get());
            if (!odbc) platform::throw_code(kNotOdbc);
            odbc->get_driver(odbc->data_source_name, &odbc->driver);
        }
        CCommand* step = doc->undo_manager ? doc->undo_manager->record() : nullptr;
        if (!step) doc->SetModifiedFlag(true);
        if (step) record_database_snapshot(step, 0);
        working_set.copy(doc->database_set);
        doc->refresh_database_tree();
        doc->publish_data_object_names();
        for (const auto& db : working_set.database_list)
            if (db && db->kind != 6) db->connection.cut_connection();
        working_set.cut_connection();
        working_set.delete_mdb();
        if (step) record_database_snapshot(step, 1);
        done(platform::IDOK);
    });
}

void CDatasource_property_dialog::OnCancel() {
    working_set.cut_connection();
    working_set.delete_mdb();
    done(platform::IDCANCEL);
}

// The page hand-over on tab changes and on OK.

int CDatasource_property_dialog::load_mult_database_join_page(zelfeed::CAllDataBase_SQLite* set) {
    dsui::load_join_grid(*mult_database_join_page.grid, set->join_list);
    return 0;
}

int CDatasource_property_dialog::take_mult_database_join_page(zelfeed::CAllDataBase_SQLite* set) {
    return dsui::take_join_grid(*mult_database_join_page.grid, set->join_list);
}

int CDatasource_property_dialog::load_connection_page(CEachDataBase_Base* database) {
    dsui::load_join_grid(*connection_page.grid, database->joins);
    return 0;
}

int CDatasource_property_dialog::take_connection_page(CEachDataBase_Base* database) {
    // The dialog looks a row's tables up across the whole set.
    return dsui::take_join_grid(*connection_page.grid, database->joins, [this](const std::string& name) {
        zelfeed::CEachTable* table = nullptr;
        working_set.GetEachDataBase_Base(name, &table);
        return table;
    });
}

int CDatasource_property_dialog::load_search_page(CEachDataBase_Base* database) {
    dsui::load_search_grid(*search_page.condition_grid, database);
    return 0;
}

int CDatasource_property_dialog::take_search_page(CEachDataBase_Base* database) {
    return dsui::take_search_grid(*search_page.condition_grid, working_set, *database);
}

int CDatasource_property_dialog::load_table_page(CEachDataBase_Base* database) {
    int result = 1;
    CGlobal::guard(0x3A5, [&] {
        table_page.clear_available_list();
        table_page.clear_used_list();
        auto* sql = dynamic_cast<CEachDataBase_Sql*>(database);
        if (!sql) {
            result = 0;
            return;
        }
        if (sql->table_infos.empty()) {
            std::unique_ptr<QDialog> reading;
            if (sql->connection_text.find("Oracle") != std::string::npos ||
                sql->connection_text.find("MSDAORA") != std::string::npos) {
                reading = std::make_unique<QDialog>(this);
                res::DialogBuilder::build(reading.get(), dsui::resources(), IDD_DS_READING);
                if (QWidget* text = res::find_control(reading.get(), 1356))
                    res::set_window_text(text, dsui::tr("Is reading data..."));
                reading->setAttribute(Qt::WA_ShowWithoutActivating);
                reading->show();
                QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            }
            const int listed = sql->enum_tables_in_database(sql->connection_text, &sql->table_infos);
            if (listed != 0) {
                result = listed;
                return;
            }
        }
        dsui::fill_table_page(table_page, *sql);
        result = 0;
    });
    return result;
}

int CDatasource_property_dialog::load_sort_page(CEachDataBase_Base* database) {
    dsui::load_sort_page(sort_page, database, dsui::UnmatchedSorts::dropped);
    return 0;
}

int CDatasource_property_dialog::take_sort_page(CEachDataBase_Base* database) {
    return dsui::take_sort_page(sort_page, database);
}

int CDatasource_property_dialog::load_sql_page(CEachDataBase_Base* database) {
    if (auto* sql = dynamic_cast<CEachDataBase_Sql*>(database)) {
        std::string select, count;
        sql->setup_sql(&select, &count);
        sql_page.use_sql_check->setChecked(!sql->custom_sql.empty());
        sql_page.sql_edit->setPlainText(qs(select));
    } else {
        sql_page.sql_edit->clear();
    }
    return 0;
}

int CDatasource_property_dialog::take_sql_page(CEachDataBase_Base* database) {
    return dsui::take_sql_page(sql_page, database);
}

int CDatasource_property_dialog::show_browse_page(QTreeWidgetItem* item) {
    if (!item) return 0;
    const std::string text = dsui::node_text(item);
    switch (dsui::node_depth(item)) {
    case 0: return browse_page.show_data(&working_set);
    case 1:
        if (CEachDataBase_Base* db = working_set.GetEachDataBase_Base(text)) browse_page.show_database(db);
        return 0;
    case 2: {
        zelfeed::CEachTable* table = nullptr;
        if (CEachDataBase_Base* db = working_set.GetEachDataBase_Base(text, &table); db && table)
            browse_page.show_table(db, table);
        return 0;
    }
    default: {
        zelfeed::CEachTable* table = nullptr;
        CEachDataBase_Base* db = working_set.GetEachDataBase_Base(dsui::node_text(item->parent()), &table);
        zelfeed::CEachField* field = table ? table->GetEachField(text) : nullptr;
        if (db && field) browse_page.show_field(db, table, field);
        return 0;
    }
    }
}

} // namespace zelmark
