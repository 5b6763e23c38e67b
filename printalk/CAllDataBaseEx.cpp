/*
 * Rebuilds a job's databases, tables, fields and conditions from XML and steps through the joined
 * records in a local cache. read_from_xml comes first and fills database_list and join_list;
 * open_records then runs the select, next_record moves on, and column_value reads the record at
 * hand. The record methods all work on local_cache.database, whose file lies in the object's own
 * work folder, so they share one current record.
 */
#include "printalk/CAllDataBaseEx.h"

#include "platform/errors/Allocate.h"
#include "platform/ui/MessageSink.h"
#include "printalk/CGlobal.h"
#include "printalk/CXml.h"
#include "zelfeed/database/CEachDataBase_File.h"
#include "zelfeed/database/CEachDataBase_ODBC.h"
#include "zelfeed/database/CEachDataBase_OLEDB.h"
#include "zelfeed/database/CEachDataBase_SqlServer.h"
#include "zelfeed/database/CEachDataBase_access.h"
#include "zelfeed/database/CEachDataBase_excel.h"
#include "zelfeed/database/CEachDataBase_oracle.h"
#include "zelfeed/database/CEachField.h"
#include "zelfeed/database/CEachTable.h"
#include "zelfeed/database/DatabaseMessages.h"

namespace printalk {

CAllDataBaseEx::CAllDataBaseEx() { local_cache.use_cache_file((work_ / "sqlitedbtest.db3").string()); }

// C++ destroys work_, a member of this class, before the members of the base class. Leaving the
// disconnect to the base would therefore come too late.
CAllDataBaseEx::~CAllDataBaseEx() {
    // The connection goes before the work folder that holds its file.
    local_cache.cut_connection();
}

namespace {
// Builds the path of one numbered element: base "/a", element "EachTable" and id 2 give
// "/a/EachTable [@ID=2]".
std::string with_id(const std::string& base, const char* element, std::size_t id) {
    return base + "/" + element + " [@ID=" + std::to_string(id) + "]";
}
} // namespace

// An unknown type takes the same way out as a failed allocation: the code is thrown inside the
// guard, which reports it and returns false. *out is written on success only, so the caller's
// pointer keeps its value otherwise.
int CAllDataBaseEx::create_database(const std::string& type, std::unique_ptr<zelfeed::CEachDataBase_Base>* out) {
    std::unique_ptr<zelfeed::CEachDataBase_Base> made;
    const bool ok = CGlobal::guard("00000400", [&] {
        const std::uint32_t code = 0xE8000662u;
        if (type == "TextFile") made = platform::allocate<zelfeed::CEachDataBase_File>(code);
        else if (type == "ODBC") made = platform::allocate<zelfeed::CEachDataBase_ODBC>(code);
        else if (type == "OleDB") made = platform::allocate<zelfeed::CEachDataBase_OLEDB>(code);
        else if (type == "Excel") made = platform::allocate<zelfeed::CEachDataBase_excel>(code);
        else if (type == "SQLServer") made = platform::allocate<zelfeed::CEachDataBase_SqlServer>(code);
        else if (type == "Oracle") made = platform::allocate<zelfeed::CEachDataBase_oracle>(code);
        else if (type == "Access") made = platform::allocate<zelfeed::CEachDataBase_access>(code);
        else platform::throw_code(code);
    });
    if (!ok || !made) return 1;
    *out = std::move(made);
    return 0;
}

// Numbered elements are read from ID 0 up to the first missing one, so IDs 0, 1 and 3 yield two
// items. cross_join_texts and database_list are appended to, not cleared, so the object should be
// fresh.
void CAllDataBaseEx::read_from_xml(CXml& xml, const std::string& path) {
    std::string text;
    for (std::size_t i = 0;; ++i) {
        const std::string p = with_id(path + "/Detail/AllDataBase", "Joincondition", i);
        if (xml.findnode(p) != 0) break;
        xml.getnodetext(p, text);
        cross_join_texts.push_back(text);
    }
    parse_cross_joins();

    for (std::size_t k = 0;; ++k) {
        const std::string d = with_id(path + "/Detail", "EachDataBase", k);
        if (xml.findnode(d) != 0) break;
        zelfeed::CEachDataBase_Base* db = nullptr;
        static const char* const kParts[] = {"Type", "SubType", "CustomerSQL", "Source"};
        // "Type" has to come first, because it creates the object that takes the other parts. The
        // index is also the number set_message receives (CustomerSQL is 2), so the order of kParts
        // must not change.
        for (int part = 0; part < 4; ++part) {
            const std::string p = d + "/" + kParts[part];
            if (xml.findnode(p) != 0) continue;
            xml.getnodetext(p, text);
            if (part == 0) {
                std::unique_ptr<zelfeed::CEachDataBase_Base> made;
                // Databases read before this one stay in database_list, and the cross joins parsed
                // above stay too.
                if (create_database(text, &made) != 0) return; // the rest of the file is not read
                db = made.get();
                database_list.push_back(std::move(made));
            }
            if (db) db->set_message(part, text);
        }
        if (!db) continue; // no "Type": nothing to hand the other parts to
        db->pending_join_texts.clear();
        for (std::size_t i = 0;; ++i) {
            const std::string p = with_id(d + "/Join", "JoinCondition", i);
            if (xml.findnode(p) != 0) break;
            xml.getnodetext(p, text);
            db->pending_join_texts.push_back(text);
        }
        db->pending_sort_texts.clear();
        for (std::size_t i = 0;; ++i) {
            const std::string p = with_id(d + "/Sort", "SortCondition", i);
            if (xml.findnode(p) != 0) break;
            xml.getnodetext(p, text);
            db->pending_sort_texts.push_back(text);
        }
        // Called once the join and sort texts are in place, and before the tables are added below.
        db->analysizalltable();
        for (std::size_t t = 0;; ++t) {
            const std::string tp = with_id(d, "EachTable", t);
            if (xml.findnode(tp) != 0) break;
            auto table = std::make_unique<zelfeed::CEachTable>();
            // The plain pointer stays valid after the move, since moving a unique_ptr hands over
            // the table without relocating it.
            zelfeed::CEachTable* tb = table.get();
            db->tables.push_back(std::move(table));
            xml.getnodetext(tp + "/Content", text);
            tb->set_message(0, text);
            tb->pending_search_texts.clear();
            for (std::size_t s = 0;; ++s) {
                const std::string p = with_id(tp + "/Query", "SearchCondition", s);
                if (xml.findnode(p) != 0) break;
                xml.getnodetext(p, text);
                tb->pending_search_texts.push_back(text);
            }
            // As with the database, the search texts are collected before this call and the fields
            // follow it.
            tb->analysizalltable();
            for (std::size_t f = 0;; ++f) {
                const std::string fp = with_id(tp, "EachField", f);
                if (xml.findnode(fp) != 0) break;
                auto field = std::make_unique<zelfeed::CEachField>();
                xml.getnodetext(fp + "/Content", text);
                field->set_message(0, text);
                tb->fields.push_back(std::move(field));
            }
        }
    }
}

int CAllDataBaseEx::operator_symbol(const std::string& word, std::string* text) {
    static const std::pair<const char*, const char*> kWords[] = {{"less", " < "},        {"lessequal", " <= "},
                                                                 {"equal", " = "},       {"large", " > "},
                                                                 {"largeequal", " >= "}, {"notequal", " <> "}};
    for (auto [w, symbol] : kWords)
        if (word == w) {
            *text = symbol;
            return 0;
        }
    return 1;
}

// Splits the texts into seven parallel lists, one for each part of a join, so that index i in all
// of them describes the same join. A comma ends a part and a semicolon ends a join; one text may
// hold several joins. For example "A,s,f,equal,B,t,g;" puts "A" in list 0, "equal" in list 3 and
// "g" in list 6.
void CAllDataBaseEx::parse_cross_joins() {
    for (auto& list : join_parts) list.clear();
    for (const std::string& t : cross_join_texts) {
        std::string part;
        std::size_t n = 0;
        bool ended = false;
        for (char c : t) {
            if (c == ',') {
                if (n < 7) join_parts[n++].push_back(part);
                else platform::message_box(zelfeed::translate("格式不正确"), "Error");
                part.clear();
            } else if (c == ';') {
                if (n < 7) join_parts[n++].push_back(part);
                // A text of fewer than seven parts gets empty ones, so the lists stay in step.
                while (n < 7) join_parts[n++].push_back(std::string());
                n = 0;
                part.clear();
                ended = true;
            } else {
                part += c;
            }
        }
        (void)ended;
        // Parts after the last ";" are dropped; parts of an unended text are dropped with them.
        if (n != 0) {
            // The n parts of the unfinished join went to lists 0 to n-1, one each, so removing one
            // entry from each of these makes the seven lists equally long again. After "a,b"
            // without a semicolon, n is 2 and lists 0 and 1 lose their last entry.
            for (std::size_t i = 0; i < n; ++i) join_parts[i].pop_back();
        }
    }
    // Word and result are the same string here. That works because operator_symbol assigns only
    // after the match and returns at once; an unknown word stays as it was written.
    for (std::string& op : join_parts[3]) operator_symbol(op, &op);
    for (std::size_t i = 0; i < join_parts[3].size(); ++i) {
        zelfeed::CJoin_condition* j = join_list.NewJoin_condition();
        if (!j) break;
        j->left_table = join_parts[0][i];
        j->left_table_source = join_parts[1][i];
        j->left_field = join_parts[2][i];
        j->operate = join_parts[3][i];
        j->right_table = join_parts[4][i];
        j->right_table_source = join_parts[5][i];
        j->right_field = join_parts[6][i];
    }
}

int CAllDataBaseEx::get_record_count(std::int32_t* count) {
    std::string select, count_sql;
    setup_sql(&select, &count_sql);
    *count = local_cache.database.GetRecordCount_with_multitable(count_sql);
    // A negative count is passed on as no records, so callers can use the number as a loop limit.
    if (*count < 0) *count = 0;
    return 0;
}

// setup_sql fills both statements, and only the select is used here. The result is turned round:
// Execute_With_Return's 0 becomes 1, anything else becomes 0. The column names are set in either
// case.
int CAllDataBaseEx::open_records() {
    std::string select, count_sql;
    setup_sql(&select, &count_sql);
    const int r = local_cache.database.Execute_With_Return(select);
    name_cache_columns();
    return r == 0 ? 1 : 0;
}

int CAllDataBaseEx::next_record() {
    local_cache.database.NextMatchingRecord();
    return 0;
}

// The search stops at the smaller of column_count and the number of names, so a count of 5 with 3
// names looks at 3. The first of several equal names wins, and a column without a stored value
// reads as empty.
std::string CAllDataBaseEx::column_value(const std::string& column) const {
    const zelfeed::CDataBase& db = local_cache.database;
    const int n = std::min<int>(db.column_count, static_cast<int>(db.column_names.size()));
    for (int i = 0; i < n; ++i)
        if (db.column_names[static_cast<std::size_t>(i)] == column)
            return static_cast<std::size_t>(i) < db.column_values.size() ? db.column_values[static_cast<std::size_t>(i)]
                                                                         : std::string();
    return {};
}

} // namespace printalk
