#pragma once
// What the Table page and the database wizard's table page share: two lists of tables (name and
// type), the chosen tables shown under their names in the database set, each with the source
// table behind it in a name map.
#include <map>
#include <string>

class QTreeWidget;

namespace zelfeed {
class CAllDataBase_SQLite;
}

namespace zelmark::dsui {

// A list of a "Table" and a "Type" column of the given widths, whole rows selected one at a time.
void setup_table_list(QTreeWidget* list, int name_width, int type_width);

// Chooses the source table `name`: the set gives it a name of its own, which enters `name_map`
// and, with `type`, the end of `chosen_list`. That name.
std::string choose_table(const zelfeed::CAllDataBase_SQLite& set, std::map<std::string, std::string>& name_map,
                         QTreeWidget* chosen_list, const std::string& name, const std::string& type);

// The source name behind the chosen name `chosen`, which leaves `name_map`; empty when it has none.
std::string unchoose_table(std::map<std::string, std::string>& name_map, const std::string& chosen);

} // namespace zelmark::dsui
