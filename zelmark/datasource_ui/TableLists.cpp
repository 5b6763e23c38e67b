/*
 * Sets up the two-column table lists and moves tables in and out of the chosen state. choose_table
 * adds both a name map entry and a list row, while unchoose_table takes back only the map entry,
 * so its caller has to remove the row.
 */
#include "zelmark/datasource_ui/TableLists.h"

#include <QTreeWidget>

#include "zelfeed/database/CAllDataBase_SQLite.h"
#include "zelmark/datasource_ui/DatasourceUi.h"
#include "zelmark/datasource_ui/QtText.h"

namespace zelmark::dsui {

void setup_table_list(QTreeWidget* list, int name_width, int type_width) {
    if (!list) return;
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setColumnCount(2);
    list->setHeaderLabels({qs(tr("Table")), qs(tr("Type"))});
    list->setColumnWidth(0, name_width);
    list->setColumnWidth(1, type_width);
}

std::string choose_table(const zelfeed::CAllDataBase_SQLite& set, std::map<std::string, std::string>& name_map,
                         QTreeWidget* chosen_list, const std::string& name, const std::string& type) {
    std::string chosen;
    set.modify_table_name(name, &chosen);
    // The set's name is the key, so choosing under a name already in the map replaces the source
    // behind it.
    name_map[chosen] = name;
    chosen_list->addTopLevelItem(new QTreeWidgetItem(QStringList{qs(chosen), qs(type)}));
    return chosen;
}

std::string unchoose_table(std::map<std::string, std::string>& name_map, const std::string& chosen) {
    std::string source;
    if (auto it = name_map.find(chosen); it != name_map.end()) {
        // Copied out first, because the erase destroys the entry.
        source = it->second;
        name_map.erase(it);
    }
    return source;
}

} // namespace zelmark::dsui
