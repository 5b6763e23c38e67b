#pragma once
// The list management both database sets share.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/archive/OwningList.h"
#include "zelfeed/database/CEachDataBase_Base.h"
#include "zelfeed/database/CJoin_conditionArray.h"

namespace zelfeed::dbset {

using DatabaseList = platform::OwningList<CEachDataBase_Base>;

// A new database of kind 0-6 appended with its instance number (one more than the databases of
// that kind in the list); nullptr when the kind cannot be created, after the error box (the
// handler's location for anything but the kind's allocation code).
CEachDataBase_Base* append_new(DatabaseList& list, int kind, std::uint32_t location);
// The first database whose alias is `alias`.
CEachDataBase_Base* find_by_alias(const DatabaseList& list, const std::string& alias);
// The first database holding a chosen table of that name; *table (when given) gets the table,
// nullptr when none holds it.
CEachDataBase_Base* find_by_table(const DatabaseList& list, const std::string& table_name, CEachTable** table);
// Removes and frees the database if it is in the list.
void remove(DatabaseList& list, const CEachDataBase_Base* database);

// The next candidate of a unique name.
using NextName = std::string (*)(const std::string&);
// `proposed` with "." made "_", raised by `next` until no chosen table of the list has the name.
std::string unique_table_name(const DatabaseList& list, const std::string& proposed, NextName next);
// `proposed` raised by `next` until no database of the list has it as alias.
std::string unique_alias(const DatabaseList& list, const std::string& proposed, NextName next);

// The text before / after the first "." of a join operand "alias.table"; 1 and *out untouched
// when there is no ".".
int operand_database(const std::string& operand, std::string* out);
int operand_table(const std::string& operand, std::string* out);
// True with fewer than two databases, or when every database's alias is the database part of
// a side of some join.
bool joins_reach_every_database(const DatabaseList& list, const CJoin_conditionArray& joins);
// The message of joins that leave databases out: `incomplete` (translated), then the tables
// ("alias.table", or the alias of a database without chosen tables) of every database that is a
// side of no join, and where joins between databases are made.
std::string joins_incomplete_message(const DatabaseList& list, const CJoin_conditionArray& joins,
                                     const std::string& incomplete);

// Appends the cache columns of the database's chosen tables (cache prefix of the table, "_",
// field name); 1 on a missing field.
int append_cache_fields(const CEachDataBase_Base& database, std::vector<std::unique_ptr<CEachField>>& out);

} // namespace zelfeed::dbset
