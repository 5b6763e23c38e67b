/*
 * Works on a list that owns its databases: adds and removes them, finds them by alias or table,
 * makes names unique, and checks that joins take in each database. Joins refer to databases by
 * text, "alias.table", so the checks split the operands and compare aliases. The pointers handed
 * out stay owned by the list.
 */
#include "zelfeed/database/DatabaseSet.h"

#include <algorithm>

#include "platform/errors/Allocate.h"
#include "platform/text/Text.h"
#include "zelfeed/database/DatabaseKinds.h"
#include "zelfeed/database/DatabaseMessages.h"

namespace zelfeed::dbset {

CEachDataBase_Base* append_new(DatabaseList& list, int kind, std::uint32_t location) {
    const DatabaseKind* row = database_kind(kind);
    if (!row || !row->create) return nullptr;
    CEachDataBase_Base* out = nullptr;
    // A failure inside is reported by the guard and does not leave this function; `out` is then
    // still null, which is how the caller learns of it.
    guarded_db(location, [&] {
        std::unique_ptr<CEachDataBase_Base> d = platform::on_bad_alloc(row->allocation_code, row->create);
        // Counted before the append, so the new database does not count itself: with two of the
        // kind in the list it gets instance 3.
        int same = 0;
        for (const auto& e : list)
            if (e && e->kind == kind) ++same;
        d->instance = same + 1;
        out = list.append(std::move(d));
    });
    return out;
}

CEachDataBase_Base* find_by_alias(const DatabaseList& list, const std::string& alias) {
    for (const auto& d : list)
        if (d && d->get_database_alias() == alias) return d.get();
    return nullptr;
}

CEachDataBase_Base* find_by_table(const DatabaseList& list, const std::string& table_name, CEachTable** table) {
    if (table) *table = nullptr;
    for (const auto& d : list) {
        if (!d) continue;
        if (CEachTable* t = d->GetEachTable(table_name)) {
            if (table) *table = t;
            return d.get();
        }
    }
    return nullptr;
}

void remove(DatabaseList& list, const CEachDataBase_Base* database) {
    // Compares addresses only and does nothing when there is no match. After the erase the
    // caller's pointer must not be used.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == database; });
    if (it != list.end()) list.erase(it);
}

// `next` must reach a free name in the end, as the loop has no other limit. The dots are replaced
// before the first test, so the name tested is the name returned.
std::string unique_table_name(const DatabaseList& list, const std::string& proposed, NextName next) {
    std::string candidate = proposed;
    std::replace(candidate.begin(), candidate.end(), '.', '_');
    while (find_by_table(list, candidate, nullptr)) candidate = next(candidate);
    return candidate;
}

std::string unique_alias(const DatabaseList& list, const std::string& proposed, NextName next) {
    std::string candidate = proposed;
    while (find_by_alias(list, candidate)) candidate = next(candidate);
    return candidate;
}

int operand_database(const std::string& operand, std::string* out) {
    std::size_t dot = operand.find('.');
    if (dot == std::string::npos) return 1;
    *out = operand.substr(0, dot);
    return 0;
}

// Only the first dot splits, so a table part may hold more of them: "a.b.c" gives "b.c".
int operand_table(const std::string& operand, std::string* out) {
    std::size_t dot = operand.find('.');
    if (dot == std::string::npos) return 1;
    *out = operand.substr(dot + 1);
    return 0;
}

namespace {

// An operand without a dot leaves its text empty, so it matches no database that has an alias.
// Entries of `joins` must not be null.
bool database_joined(const CEachDataBase_Base& d, const CJoin_conditionArray& joins) {
    const std::string alias = d.get_database_alias();
    for (const auto& j : joins.list) {
        std::string l, r;
        operand_database(j->left_table, &l);
        operand_database(j->right_table, &r);
        if (alias == l || alias == r) return true;
    }
    return false;
}

} // namespace

bool joins_reach_every_database(const DatabaseList& list, const CJoin_conditionArray& joins) {
    if (list.size() < 2) return true;
    for (const auto& d : list) {
        if (d && !database_joined(*d, joins)) return false;
    }
    return true;
}

// Applies the same test as joins_reach_every_database, so the databases named are those that made
// that check fail.
std::string joins_incomplete_message(const DatabaseList& list, const CJoin_conditionArray& joins,
                                     const std::string& incomplete) {
    std::string tables;
    for (const auto& d : list) {
        if (!d || database_joined(*d, joins)) continue;
        const std::string alias = d->get_database_alias();
        if (d->tables.empty()) tables += (tables.empty() ? "" : ", ") + alias;
        for (const auto& t : d->tables)
            if (t) tables += (tables.empty() ? "" : ", ") + alias + "." + t->name;
    }
    return incomplete + "\n" + platform::text::fill_s(translate("Tables joined to no other database: %s."), tables) +
           "\n" + translate("Joins between databases are made in Database Setup, under \"Multi-Database Joins\".");
}

// On a missing field the columns appended before it stay in `out`, so a caller that gets 1 must
// not take the list as complete.
int append_cache_fields(const CEachDataBase_Base& database, std::vector<std::unique_ptr<CEachField>>& out) {
    for (const auto& t : database.tables) {
        if (!t) continue;
        std::string prefix;
        CEachDataBase_Base::modify_table_name_to_field(t->name, &prefix);
        for (const auto& f : t->fields) {
            if (!f) return 1;
            CEachField* c = nullptr;
            // The clone belongs to this function until `out` takes it over below. Both of its
            // names are set to the prefixed form, so prefix "T" and field "Id" give "T_Id" twice.
            f->clone(&c);
            c->name = prefix + "_" + f->name;
            c->second_name = c->name;
            out.emplace_back(c);
        }
    }
    return 0;
}

} // namespace zelfeed::dbset
