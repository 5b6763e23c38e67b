/*
 * Moves joins, search conditions, sort orders, tables and SQL text between the dialog pages and
 * the database objects. The load and fill functions show what a database holds, and the take
 * functions write the page's contents back. For joins, searches and sorts, taking empties the
 * stored list first and rebuilds it from the page, so whatever the page no longer holds is gone. A
 * take function returns 0 on success and 1 when it stops early, in which case the entries stored
 * up to then remain. Sort and SQL data exist only for databases of the SQL class; others are
 * passed over.
 */
#include "zelmark/datasource_ui/PageHandOver.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QTreeWidget>

#include "zelfeed/database/CAllDataBase_SQLite.h"
#include "zelfeed/database/CEachDataBase_Sql.h"
#include "zelmark/datasource_ui/CDatasource_property_page_SQL.h"
#include "zelmark/datasource_ui/CDatasource_property_page_sort.h"
#include "zelmark/datasource_ui/CDatasource_property_page_table.h"
#include "zelmark/datasource_ui/DatasourceUi.h"
#include "zelmark/datasource_ui/QtText.h"
#include "zelmark/widgets/CComboGridCtrl.h"

namespace zelmark::dsui {

using zelfeed::CEachDataBase_Base;
using zelfeed::CEachDataBase_Sql;

void load_join_grid(CComboGridCtrl& grid, const zelfeed::CJoin_conditionArray& joins) {
    grid_delete_data_rows(grid);
    // r is the blank last row throughout: each join fills it and a new blank row follows. Two
    // joins leave rows 1 and 2 filled and row 3 free for input.
    int r = grid_append_row(grid);
    for (const auto& j : joins.list) {
        if (!j) continue;
        grid.SetItemText(r, 1, j->left_table);
        grid.SetItemText(r, 2, j->left_field);
        grid.SetItemText(r, 3, j->operate);
        grid.SetItemText(r, 4, j->right_table);
        grid.SetItemText(r, 5, j->right_field);
        // The connection type is a fixed text, not read from the join; take_join_grid does not
        // read this column back.
        grid.SetItemText(r, 6, "Inner Join");
        r = grid_append_row(grid);
    }
}

int take_join_grid(const CComboGridCtrl& grid, zelfeed::CJoin_conditionArray& joins,
                   const JoinTableFinder& find_table) {
    joins.CleanArray();
    // The loop has no row limit of its own. The first row with an empty cell in columns 1 to 5
    // ends it, normally the blank input row; rows below that one are not read.
    for (int r = 1;; ++r) {
        std::string cell[6];
        bool complete = true;
        for (int c = 1; c <= 5; ++c) {
            cell[c] = grid.GetItemText(r, c);
            if (cell[c].empty()) complete = false;
        }
        if (!complete) break;
        const zelfeed::CEachTable* left = nullptr;
        const zelfeed::CEachTable* right = nullptr;
        // The finder is optional. With one, both tables of a row must be found or the taking stops
        // with a message; without one, names are stored unchecked and the source names are left as
        // the new join has them.
        if (find_table) {
            left = find_table(cell[1]);
            right = find_table(cell[4]);
            if (!left || !right) {
                message("Errors in searching condition!");
                return 1;
            }
        }
        zelfeed::CJoin_condition* j = joins.NewJoin_condition();
        if (!j) return 1;
        j->left_table = cell[1];
        j->left_field = cell[2];
        j->operate = cell[3];
        j->right_table = cell[4];
        j->right_field = cell[5];
        // The join keeps two names per side: the one shown in the grid, and the table's name in
        // its source, taken from the table that was found.
        if (left) j->left_table_source = left->info.table_name;
        if (right) j->right_table_source = right->info.table_name;
    }
    return 0;
}

void load_search_grid(CComboGridCtrl& grid, const CEachDataBase_Base* database) {
    grid_delete_data_rows(grid);
    bool any = false;
    if (database) {
        for (const auto& t : database->tables) {
            if (!t) continue;
            for (const auto& c : t->searches.list) {
                if (!c) continue;
                const int r = grid_append_row(grid);
                // Table and field share one cell as "table.field", which take_search_grid splits
                // again at the first dot. Columns 2, 3, 4 and 6 are the ones both functions use,
                // so they must change together.
                grid.SetItemText(r, 2, t->name + "." + c->field);
                grid.SetItemText(r, 3, c->operate);
                grid.SetItemText(r, 4, c->value);
                grid.SetItemText(r, 6, c->connective);
                any = true;
            }
        }
    }
    // With no condition to show, or no database, the grid still gets one blank row to type into.
    if (!any) grid_append_row(grid);
}

int take_search_grid(const CComboGridCtrl& grid, const zelfeed::CAllDataBase_SQLite& set,
                     CEachDataBase_Base& database) {
    // The conditions live on the single tables, so each table of the database is emptied before
    // the rows are read; otherwise old conditions would be kept beside the new ones.
    for (const auto& t : database.tables)
        if (t && t->searches.GetArraySize() > 0) t->searches.Clean_array();
    for (int r = 1;; ++r) {
        const std::string domain = grid.GetItemText(r, 2), op = grid.GetItemText(r, 3), value = grid.GetItemText(r, 4);
        // A row counts only with field, operator and value filled; the first one that lacks any of
        // them ends the reading with success. The connective may be empty.
        if (domain.empty() || op.empty() || value.empty()) break;
        const auto [table_name, field_name] = split_domain(domain);
        zelfeed::CEachTable* table = nullptr;
        if (!set.GetEachDataBase_Base(table_name, &table) || !table) {
            message("Errors in searching condition!");
            return 1;
        }
        zelfeed::CSearch_condition* c = table->searches.NewSearch_condition();
        if (!c) return 1;
        c->field = field_name;
        c->operate = op;
        c->value = value;
        // An empty connective cell leaves the value that the new condition already has.
        if (const std::string connective = grid.GetItemText(r, 6); !connective.empty()) c->connective = connective;
    }
    return 0;
}

void load_sort_page(CDatasource_property_page_sort& page, CEachDataBase_Base* database, UnmatchedSorts unmatched) {
    page.clear_available_list();
    page.clear_sort_list();
    page.sort_records.clear();
    // The cast gives null for a null database as well as for one of another class; the page then
    // stays cleared and its direction choice is disabled.
    if (auto* sql = dynamic_cast<CEachDataBase_Sql*>(database)) {
        for (const auto& c : sql->sorts.list)
            if (c) page.sort_records.push_back({c->table, c->field, c->descending});
        // Every field starts out as available. The sort records then pull their entries over to
        // the sort list, so the available list must be complete before any matching.
        for (const auto& t : sql->tables)
            if (t)
                for (const auto& f : t->fields)
                    if (f) CDatasource_property_page_sort::add_sorted(page.available_list, t->name + "." + f->name);
        // The first available entry whose table and field are the record's, or -1.
        auto match = [&](const sort_record& r) {
            for (int i = 0; i < page.available_list->count(); ++i) {
                const auto [table, field] = split_domain(page.available_list->item(i)->text().toStdString());
                if (table == r.table && field == r.field) return i;
            }
            return -1;
        };
        // The record's entry moves to the sort list and shows its direction.
        auto move = [&](const sort_record& r) {
            const int i = match(r);
            if (i < 0) return;
            // takeItem gives up the list's ownership, so the entry is deleted here and a new one
            // with the same text is made in the sort list.
            delete page.available_list->takeItem(i);
            CDatasource_property_page_sort::add_sorted(page.sort_list, r.table + "." + r.field);
            page.sort_list->setCurrentRow(page.sort_list->count() - 1);
            page.direction = r.direction;
            page.UpdateData(false);
        };
        if (unmatched == UnmatchedSorts::dropped) {
            // Unmatched records have to be erased before the first move: moving removes entries
            // from the list that match() searches, so a record already moved would look unmatched.
            std::erase_if(page.sort_records, [&](const sort_record& r) { return match(r) < 0; });
            for (auto it = page.sort_records.rbegin(); it != page.sort_records.rend(); ++it) move(*it);
        } else {
            // Here a record without an available entry stays in sort_records though the sort list
            // does not show it, and take_sort_page stores it again.
            for (const sort_record& r : page.sort_records) move(r);
        }
    }
    page.enable_direction(page.sort_list->count() > 0);
}

int take_sort_page(const CDatasource_property_page_sort& page, CEachDataBase_Base* database) {
    auto* sql = dynamic_cast<CEachDataBase_Sql*>(database);
    if (!sql) return 0;
    sql->sorts.Clean_array();
    // The records are the source, not the visible list, and their order becomes the order of the
    // stored sort conditions.
    for (const sort_record& r : page.sort_records) {
        zelfeed::CSort_condition* c = sql->sorts.NewSort_condition();
        if (!c) return 1;
        c->descending = r.direction;
        c->field = r.field;
        c->table = r.table;
    }
    return 0;
}

void fill_table_page(CDatasource_property_page_table& page, const CEachDataBase_Base& database) {
    for (const zelfeed::TableInfo& t : database.table_infos)
        page.available_list->addTopLevelItem(new QTreeWidgetItem(QStringList{qs(t.table_name), qs(t.table_type)}));
    for (const auto& table : database.tables) {
        if (!table) continue;
        // The used list shows the table's name in the set; name_map leads from it to the name in
        // the source. A table "B" used as "B1" gives name_map["B1"] = "B".
        page.name_map[table->name] = table->info.table_name;
        const QString source = qs(table->info.table_name);
        for (int i = 0; i < page.available_list->topLevelItemCount(); ++i) {
            if (page.available_list->topLevelItem(i)->text(0).startsWith(source)) {
                // The taken item belongs to the caller and is deleted. The search ends there, so
                // one table removes at most one available entry.
                delete page.available_list->takeTopLevelItem(i);
                break;
            }
        }
        page.used_list->addTopLevelItem(new QTreeWidgetItem(QStringList{qs(table->name), qs(table->info.table_type)}));
    }
}

int take_sql_page(const CDatasource_property_page_SQL& page, CEachDataBase_Base* database) {
    // The edited text replaces the stored SQL whole, even when it is empty. A database that is not
    // of the SQL class is left alone and still counts as success.
    if (auto* sql = dynamic_cast<CEachDataBase_Sql*>(database))
        sql->custom_sql = page.sql_edit->toPlainText().toStdString();
    return 0;
}

} // namespace zelmark::dsui
