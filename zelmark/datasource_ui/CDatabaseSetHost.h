#pragma once
// The Database set dialog as its tree, its pages and the dialogs it opens see it: the working copy
// of the database set, the tree of databases, tables and fields, the tab sheet and the pages, and
// the program's file dialog. The dialog implements it; the others find it as the parent of their
// window (the pages: of their tab sheet).
#include <cstdint>
#include <string>

class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace zelfeed {
class CAllDataBase_SQLite;
class CEachDataBase_Base;
} // namespace zelfeed

namespace zelmark {

class CDatasource_TabSheet;
class CDatasource_property_page_SQL;
class CDatasource_property_page_browse;
class CDatasource_property_page_join;
class CDatasource_property_page_mult_database_join;
class CDatasource_property_page_option;
class CDatasource_property_page_search;
class CDatasource_property_page_sort;
class CDatasource_property_page_state;
class CDatasource_property_page_table;
class CShellDialogs;

class CDatabaseSetHost {
public:
    // The working copy the dialog edits.
    virtual zelfeed::CAllDataBase_SQLite& database_set() = 0;
    // The tree; the alias of the database it entered last, and the node its selection change
    // handled last.
    virtual QTreeWidget& database_tree() = 0;
    virtual std::string& tree_alias() = 0;
    virtual QTreeWidgetItem* tree_handled_node() const = 0;
    // The tree's "All database" node, or null.
    virtual QTreeWidgetItem* root_node() const = 0;
    // The database named by the tree's current alias / by the selected node's text, or null.
    virtual zelfeed::CEachDataBase_Base* current_database() const = 0;
    virtual zelfeed::CEachDataBase_Base* selected_database() const = 0;
    // A node for a database the wizard added, selected.
    virtual void add_database_node(zelfeed::CEachDataBase_Base* database) = 0;
    virtual CDatasource_TabSheet& tabs() = 0;
    // The Delete button.
    virtual QWidget* delete_control() const = 0;
    // The program's file dialog.
    virtual CShellDialogs& file_dialogs() = 0;
    // The dialog's window, the parent of the dialogs it opens.
    virtual QWidget& dialog_window() = 0;

    // The pages.
    virtual CDatasource_property_page_state& state() = 0;
    virtual CDatasource_property_page_browse& browse() = 0;
    virtual CDatasource_property_page_search& search() = 0;
    virtual CDatasource_property_page_option& option() = 0;
    virtual CDatasource_property_page_mult_database_join& mult_database_join() = 0;
    virtual CDatasource_property_page_table& table() = 0;
    virtual CDatasource_property_page_join& connection() = 0;
    virtual CDatasource_property_page_sort& sort() = 0;
    virtual CDatasource_property_page_SQL& sql() = 0;

protected:
    ~CDatabaseSetHost() = default;
};

// The dialog of a page: the parent of the page's parent window (its tab sheet); `code` is thrown
// when there is none.
CDatabaseSetHost* page_dialog(const QWidget* page, std::uint32_t code);
// The dialog that is the window's parent, or null.
CDatabaseSetHost* parent_dialog(const QWidget* window);

} // namespace zelmark
