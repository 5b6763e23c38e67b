// Delimited text files as a text-file database: the first bytes choose the delimiter, the header
// flag, up to three search conditions and the desktop's language (whose code page reads text
// without a mark); the rest is the file, written to a temporary file. The
// table's fields, grid sizes, pages of records, columns and single cells are read from it. With
// bit 4 of the first byte the file also fills the print cache (through the SQLite driver, under
// the alias that bits 5-6 choose) and its records are read back; without search conditions every
// value must come back as the file holds it. Read in pieces of a few bytes, the file must give
// what it gives read whole, and every record and value is UTF-8 whatever the file's encoding.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/text/Text.h"
#include "zelfeed/database/CAllDataBase_SQLite.h"
#include "zelfeed/database/CEachDataBase_File.h"
#include "zelfeed/database/CSearch_condition.h"
#include "zelfeed/database/CSpreadSheet.h"
#include "zelfeed/database/TextRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setup();
    static const char* const kDelimiters[] = {",", ";", "\t", "|", " ", "", "^~", "\",\""};
    static const char* const kOperators[] = {"=", ">", "<", ">=", "<=", "<>", " = ", "like"};
    static const char* const kConnectives[] = {"And", "Or", "end", ""};
    fuzz::Input in(data, size);
    const std::uint8_t flags = in.byte();
    const std::uint8_t choices = in.byte();
    const std::uint8_t conditions = choices % 4;
    static const char* const kLanguages[] = {"C.UTF-8",     "en_US.UTF-8", "pl_PL.UTF-8", "ru_RU.UTF-8",
                                             "el_GR.UTF-8", "tr_TR.UTF-8", "he_IL.UTF-8", "ar_EG.UTF-8",
                                             "lt_LT.UTF-8", "vi_VN.UTF-8", "th_TH.UTF-8", "ja_JP.UTF-8",
                                             "zh_CN.UTF-8", "ko_KR.UTF-8", "zh_TW.UTF-8", "fr_FR.UTF-8"};
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_CTYPE");
    ::setenv("LANG", kLanguages[(choices >> 2) % 16], 1);
    struct Condition {
        std::uint8_t field, op, connective;
        std::string value;
    };
    std::vector<Condition> wanted;
    for (int i = 0; i < conditions; ++i) {
        Condition c;
        c.field = in.byte();
        c.op = in.byte();
        c.connective = in.byte();
        c.value = in.text(16);
        wanted.push_back(c);
    }
    const std::uint8_t first_row = in.byte();
    const std::string path = fuzz::write_temp("table.txt", in.rest()).string();

    zelfeed::CEachDataBase_File db;
    db.source = path;
    db.delimiter = kDelimiters[flags & 7];
    db.first_row_names = (flags >> 3) & 1;
    db.alias = "t";
    zelfeed::CEachTable* table = nullptr;
    db.create_table(zelfeed::TableInfo{"table.txt", "TABLE", ""}, "table.txt", &table);
    if (!table) return 0;
    for (const Condition& c : wanted) {
        auto cond = std::make_unique<zelfeed::CSearch_condition>();
        cond->field =
            table->fields.empty() ? std::string("Field1") : table->fields[c.field % table->fields.size()]->name;
        cond->operate = kOperators[c.op & 7];
        cond->connective = kConnectives[c.connective & 3];
        cond->value = c.value;
        table->searches.list.push_back(std::move(cond));
    }

    zelfeed::GridSize grid;
    db.get_gridSize(&grid);
    db.get_table_gridsize(&grid);
    db.FetchData(first_row);
    db.FetchData(first_row * 100);
    db.fetch_table_data(first_row, table, nullptr);
    if (!table->fields.empty()) {
        const zelfeed::CEachField* field = table->fields[first_row % table->fields.size()].get();
        db.fetch_table_data(0, table, field);
        std::vector<std::string> column;
        db.get_column_data("table.txt", field->name, column);
    }
    std::vector<std::string> names, second;
    db._setup_column_name_array(names, second, std::string(), std::string());
    db.get_fieldlist_for_template(table);

    // The reader itself, row by row and cell by cell.
    zelfeed::CSpreadSheet sheet(path, db.delimiter, false);
    std::vector<std::string> row;
    while (sheet.ReadRow(row)) {}
    std::string cell;
    sheet.ReadCell(cell, 1, 1);
    sheet.ReadCell(cell, "B", 2, true);
    sheet.ReadCell(cell, sheet.field_names.empty() ? std::string("x") : sheet.field_names.back(), 0);
    sheet.ReadColumn(row, 2);
    sheet.ReadColumn(row, "AA", true);

    // Read in small pieces, the file gives the records and values it gives read whole.
    auto records = [&](std::size_t chunk) {
        std::vector<std::vector<std::string>> out;
        zelfeed::TextRecords file(db.delimiter, chunk);
        if (file.open(path)) {
            std::string_view record;
            std::vector<std::string_view> values;
            while (file.next(record, values)) {
                // Whatever the file's encoding, its text is read as UTF-8.
                if (!platform::text::is_valid_utf8(record)) __builtin_trap();
                for (const std::string_view v : values)
                    if (!platform::text::is_valid_utf8(v)) __builtin_trap();
                out.emplace_back(values.begin(), values.end());
                out.back().emplace_back(record);
            }
        }
        return out;
    };
    if (records(1 + first_row % 7) != records(std::size_t(1) << 20)) __builtin_trap();

    if (flags & 0x10) {
        static const char* const kAliases[] = {"t", "x;--y", "a]b", "Unit.Price"};
        zelfeed::CAllDataBase_SQLite print;
        auto* copy = static_cast<zelfeed::CEachDataBase_File*>(print.NewEachDataBase_Base(6));
        db.copy(*copy);
        copy->alias = kAliases[(flags >> 5) & 3];
        int rows = 0, columns = 0;
        if (print.open() == 0 && print.build_data(&rows, &columns) == 0) {
            std::vector<std::string> names;
            print._setup_column_name_array(names);
            const zelfeed::CSpreadSheet file(path, db.delimiter, false);
            const int first = db.first_row_names == 1 ? 2 : 1;
            unsigned counter = 1;
            print.first(&counter, rows, columns);
            for (int r = 0; r < rows && r < 20; ++r, ++counter) {
                std::vector<std::string> expected;
                const std::size_t line = static_cast<std::size_t>(first + r - 1);
                if (line < file.lines.size()) file.split_line(file.lines[line], expected);
                for (std::size_t k = 0; k < names.size(); ++k) {
                    std::string value;
                    print.get_field_value(&value, names[k]);
                    if (wanted.empty() && value != (k < expected.size() ? expected[k] : std::string()))
                        __builtin_trap();
                }
                print.next(&counter, rows, columns);
            }
        }
        print.close();
    }
    return 0;
}
