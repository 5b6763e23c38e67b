/*
 * Exercises the text-file data source on small files written to a temporary folder. Each case
 * builds a file, delimiter and header setting into a table, adds search conditions where needed,
 * then fetches rows and compares the stored texts, grid sizes or field lists. In those texts row 0
 * holds the headings, records count from 1, and "^~" ends every value. Later cases change the
 * file, its backup copy or the delimiter between calls, to tell a kept reading from a fresh one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "tests/common/TestSupport.h"
#include "zelfeed/database/CEachDataBase_File.h"

using namespace zelfeed;
using testsupport::write_file;
using Values = std::vector<std::string>;

namespace {

// The folder is declared before the database, so it is destroyed after it and the file outlives
// its reader. The table pointer is filled by create_table and is not freed here.
struct FileDb {
    testsupport::TempDir dir;
    CEachDataBase_File db;
    CEachTable* table = nullptr;

    // The delimiter and header setting must be in place before create_table, because the fields
    // are built from them. The check is an EXPECT since gtest's ASSERT macros return from the
    // function, which a constructor does not allow.
    FileDb(const std::string& content, const std::string& delimiter, int header) {
        write_file(dir / "data.txt", content);
        db.get_setting_from_wizard((dir / "data.txt").string(), delimiter);
        db.first_row_names = header;
        db.alias = "Text1";
        EXPECT_EQ(db.create_table(TableInfo{"data.txt", "TABLE", ""}, "file", &table), 0);
    }
    // Conditions apply in the order they are added. The connective links a condition to the next
    // one, and "end" marks the last.
    void search(const char* field, const char* op, const char* value, const char* connective) {
        CSearch_condition* c = table->searches.NewSearch_condition();
        c->field = field;
        c->operate = op;
        c->value = value;
        c->connective = connective;
    }
    // Skips the heading row and cuts each text at its first "^~", so "x^~y^~" gives "x".
    Values kept_first_column() {
        db.FetchData(1);
        Values out;
        for (const auto& [row, text] : db.row_texts)
            if (row > 0) out.push_back(text.substr(0, text.find("^~")));
        return out;
    }
};

std::string fields_of(const CEachTable* t) {
    std::string s;
    for (const auto& f : t->fields) s += f->get_content_for_template();
    return s;
}

} // namespace

TEST(TextFileDatabase, FieldsFromFileWithAndWithoutHeader) {
    // The longest line, not the first, sets the column count: "c;d;e" makes three fields although
    // the first line has two values.
    FileDb plain("a;b\nc;d;e\nf\n", ";", 0);
    EXPECT_EQ(fields_of(plain.table), "Field1,Field1,64,TEXT;Field2,Field2,64,TEXT;Field3,Field3,64,TEXT;");
    GridSize size;
    plain.db.get_table_gridsize(&size);
    EXPECT_EQ(size.rows, 3);
    EXPECT_EQ(size.columns, 3);
    Values col3;
    plain.db.get_column_data("", "Field3", col3);
    // Lines too short to reach the third column still give an entry, an empty one, so the values
    // stay aligned with the rows.
    EXPECT_EQ(col3, (Values{"", "e", ""}));
    EXPECT_TRUE(std::filesystem::exists(plain.dir / "data.txt.bak"));

    // The header names only two columns, so the third falls back to its numbered name, and the
    // header line leaves the row count at 2.
    FileDb header("a;b\nc;d;e\nf\n", ";", 1);
    EXPECT_EQ(fields_of(header.table), "a,a,64,TEXT;b,b,64,TEXT;Field3,Field3,64,TEXT;");
    header.db.get_table_gridsize(&size);
    EXPECT_EQ(size.rows, 2);
    EXPECT_EQ(size.columns, 3);
    EXPECT_EQ(header.db.get_fieldlist_for_template(nullptr), "a,SQL_TEXT,64,1;b,SQL_TEXT,64,1;Field3,SQL_TEXT,64,1;");
}

TEST(TextFileDatabase, FieldSizes) {
    // 64 is the smallest size given; a longer value gets its length plus one, so 70 characters
    // give 71.
    FileDb db(std::string(70, 'x') + "," + std::string(64, 'y') + "\n", ",", 0);
    EXPECT_EQ(db.table->fields[0]->size, "71");
    EXPECT_EQ(db.table->fields[1]->size, "64");
    // The longest value of each column over all lines, quotes of the quoted form not counted.
    FileDb lines("\"" + std::string(66, 'q') + "\",\"b\"\nshort\n1,2," + std::string(80, 'r') + "\n", ",", 0);
    ASSERT_EQ(lines.table->fields.size(), 3u);
    EXPECT_EQ(lines.table->fields[0]->size, "67");
    EXPECT_EQ(lines.table->fields[1]->size, "64");
    EXPECT_EQ(lines.table->fields[2]->size, "81");
}

TEST(TextFileDatabase, MissingFileAndSpreadsheetPath) {
    CEachDataBase_File db;
    db.get_setting_from_wizard("/nonexistent/data.XLS", ",");
    CEachTable* t = nullptr;
    EXPECT_EQ(db.create_table(TableInfo{}, "file", &t), 0);
    EXPECT_TRUE(t->fields.empty());
    // Starts at nonzero values so that the zeros below prove the call wrote them.
    GridSize size{9, 9};
    db.get_gridSize(&size);
    EXPECT_EQ(size.rows, 0);
    EXPECT_EQ(size.columns, 0);
    db.FetchData(0);
    EXPECT_EQ(db.row_texts.size(), 1u);
    CEachDataBase_File no_table;
    EXPECT_EQ(no_table.init_field_name_type_size_Array(nullptr), 1);
}

TEST(TextFileDatabase, SearchFilter) {
    const std::string file = "x,y\nx,n\nz,y\n5,a\n6,b\n50,c\n10,d\n";
    struct Case {
        std::vector<std::array<const char*, 4>> conditions;
        Values expected;
    };
    // Values compare as text, so "10" sorts before "5" while "50" and "6" sort after it. A record
    // matching both sides of an Or is kept twice: "x,y" twice, "x,n" and "z,y" once make four
    // rows. In the And-Or chain the record with "z" is not kept, so the chain is not read as (And)
    // Or. An unknown operator or field keeps nothing.
    const Case cases[] = {
        {{{"Field1", "=", "x", "Or"}, {"Field2", "=", "y", "end"}}, {"x", "x", "x", "z"}},
        {{{"Field1", " = ", "x", "And"}, {"Field2", "=", "y", "end"}}, {"x"}},
        {{{"Field1", ">", "5", "end"}}, {"x", "x", "z", "6", "50"}},
        {{{"Field1", "<=", "10", "end"}}, {"10"}},
        {{{"Field1", "=", "none", "And"}, {"Field2", "=", "y", "Or"}, {"Field1", "=", "z", "end"}}, {}},
        {{{"Field1", "~", "x", "end"}}, {}},
        {{{"Missing", "=", "x", "end"}}, {}},
    };
    for (const auto& c : cases) {
        FileDb db(file, ",", 0);
        for (const auto& cond : c.conditions) db.search(cond[0], cond[1], cond[2], cond[3]);
        EXPECT_EQ(db.kept_first_column(), c.expected) << c.conditions[0][1];
        GridSize size;
        db.db.get_gridSize(&size);
        EXPECT_EQ(size.rows, static_cast<int>(c.expected.size()));
    }
}

TEST(TextFileDatabase, PagesOfKeptRows) {
    auto numbered = [](int n) {
        std::string s;
        for (int i = 1; i <= n; ++i) s += std::to_string(i) + ",v\n";
        return s;
    };
    FileDb big(numbered(1000), ",", 0);
    struct Case {
        int first, lo, hi;
    };
    // The pages run on one object, so each fetch must also drop the rows of the page before. Row
    // 700 gets 250 rows on either side, while row 300 starts at 251, not 50.
    for (const Case& c : {Case{0, 1, 500}, Case{700, 450, 950}, Case{300, 251, 550}}) {
        big.db.FetchData(c.first);
        // Both ends count and the heading adds one: 450 to 950 is 501 records, 502 entries. This
        // goes before the lookup by index below, which would insert a missing row.
        EXPECT_EQ(big.db.row_texts.size(), static_cast<std::size_t>(c.hi - c.lo + 2)) << c.first;
        EXPECT_EQ(big.db.row_texts.begin()->second, "file_Field1^~file_Field2^~");
        EXPECT_EQ(std::next(big.db.row_texts.begin())->first, c.lo);
        EXPECT_EQ(big.db.row_texts.rbegin()->first, c.hi);
        EXPECT_EQ(big.db.row_texts[c.lo], std::to_string(c.lo) + "^~v^~");
    }
    FileDb small(numbered(100), ",", 0);
    small.db.FetchData(1);
    EXPECT_EQ(small.db.row_texts.size(), 101u);

    FileDb empties("a,,c\n", ",", 0);
    empties.db.FetchData(1);
    // An empty value between delimiters is stored as the word null, which keeps its place in the
    // row.
    EXPECT_EQ(empties.db.row_texts[1], "a^~null^~c^~");
    std::string cell = "x";
    EXPECT_EQ(empties.db.get_data(cell, 1, 3, nullptr, nullptr), 0);
    EXPECT_EQ(cell, "c");
    // Column 0 is the row number; the file's own columns start at 1.
    EXPECT_EQ(empties.db.get_data(cell, 1, 0, nullptr, nullptr), 0);
    EXPECT_EQ(cell, "1");
}

TEST(TextFileDatabase, TablePagesStartAtFirstRecord) {
    FileDb db("h1,h2\na,b\nc\n", ",", 1);
    // The requested first row, 5, lies past the two records, yet the page starts at record 1. A
    // null field asks for whole rows, a given field for that column alone.
    db.db.fetch_table_data(5, db.table, nullptr);
    EXPECT_EQ(db.db.row_texts[0], "h1^~h2^~");
    EXPECT_EQ(db.db.row_texts[1], "a^~b^~");
    EXPECT_EQ(db.db.row_texts[2], "c^~");
    db.db.fetch_table_data(0, db.table, db.table->fields[1].get());
    EXPECT_EQ(db.db.row_texts[0], "h2^~");
    EXPECT_EQ(db.db.row_texts[1], "b^~");
    // The line "c" has no second value, so its text is empty, without even the "^~".
    EXPECT_EQ(db.db.row_texts[2], "");
}

TEST(TextFileDatabase, CopyAndCloneAreDeep) {
    FileDb db("a,b\n", ",", 1);
    CEachDataBase_Base* clone = nullptr;
    db.db.clone(&clone);
    std::unique_ptr<CEachDataBase_Base> owned(clone);
    auto* c = dynamic_cast<CEachDataBase_File*>(clone);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->get_database_subtypeascii(), db.db.get_database_subtypeascii());
    ASSERT_EQ(c->GetEachTableCount(), 1);
    // A different pointer with equal fields shows that the table itself was copied, not shared.
    EXPECT_NE(c->GetOnlyEachTable(), db.table);
    EXPECT_EQ(fields_of(c->GetOnlyEachTable()), fields_of(db.table));
}

// Operations share one reading of the file while it stays as it was: a changed file (also one
// of the same size changed right after a read), a new delimiter or a lost backup copy is read
// again.
TEST(TextFileDatabase, FileIsReadAgainWhenItChanges) {
    FileDb db("a,b\n1,2\n", ",", 1);
    const auto file = db.dir / "data.txt";
    GridSize size;
    auto rows_and_columns = [&] {
        db.db.get_table_gridsize(&size);
        return std::to_string(size.rows) + "x" + std::to_string(size.columns);
    };
    EXPECT_EQ(rows_and_columns(), "1x2");
    // Both contents are eight bytes long, so size alone cannot reveal the change.
    write_file(file, "abc,d,e\n"); // the same size
    EXPECT_EQ(rows_and_columns(), "0x3");
    write_file(file, "a;b;c\n1\n2\n");
    EXPECT_EQ(rows_and_columns(), "2x1");
    db.db.delimiter = ";";
    EXPECT_EQ(rows_and_columns(), "2x3");

    // A file last changed long ago: its reading is kept while the file stays the same.
    const auto old_time = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    std::filesystem::last_write_time(file, old_time);
    EXPECT_EQ(rows_and_columns(), "2x3");
    // A fresh reading would write the backup copy again, so this marker surviving shows that the
    // kept reading was used.
    write_file(db.dir / "data.txt.bak", "kept");
    EXPECT_EQ(rows_and_columns(), "2x3");
    EXPECT_EQ(testsupport::read_file(db.dir / "data.txt.bak"), "kept"); // not read again
    std::filesystem::remove(db.dir / "data.txt.bak");
    EXPECT_EQ(rows_and_columns(), "2x3");
    EXPECT_TRUE(std::filesystem::exists(db.dir / "data.txt.bak"));
    write_file(file, "a;b\n1\n2\n3\n");
    // The new content is ten bytes like the old, and the time is set back to the same value, so
    // neither size nor modification time gives the change away.
    std::filesystem::last_write_time(file, old_time);
    EXPECT_EQ(rows_and_columns(), "3x2");
}

// The record lookups' answer agrees with the cache column list, names with the table's
// awkward characters and near misses included.
TEST(TextFileDatabase, CacheColumnLookupAgreesWithTheList) {
    // The trailing comma makes a third column with an empty name, which becomes F3 in the cache.
    FileDb db("k\"ey,va'l,\n1,2,3\n", ",", 1);
    db.table->name = "it's $a`b";
    Values names, types;
    db.db._setup_column_name_array(names, types, "", "");
    // Only the table's part has its quote, space, dollar sign and backtick turned into
    // underscores; the field names keep their quotes.
    ASSERT_EQ(names, (Values{"it_s__a_b_k\"ey", "it_s__a_b_va'l", "it_s__a_b_F3"}));
    // The near misses include the bare prefix, the unconverted table name, one character too few
    // or too many, and a wrong character where the underscore joins table and field.
    const Values candidates = {
        "it_s__a_b_k\"ey", "it_s__a_b_va'l",  "it_s__a_b_",      "it's $a`b_va'l", "it_s__a_b_F3",
        "it_s__a_b_va'",   "it_s__a_b_va'lx", "xit_s__a_b_va'l", "it_s__a_bxva'l", ""};
    for (const auto& c : candidates)
        EXPECT_EQ(db.db.has_cache_column(c), std::find(names.begin(), names.end(), c) != names.end()) << c;
}
