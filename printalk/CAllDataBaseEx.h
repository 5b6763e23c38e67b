#pragma once
// The job's database set: Zelfeed's set read back from the command XML, with the label loop's
// record operations. Its local cache is a file of the job's own work folder.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/paths/Paths.h"
#include "zelfeed/database/CAllDataBase_SQLite.h"

namespace printalk {

class CXml;

class CAllDataBaseEx : public zelfeed::CAllDataBase_SQLite {
public:
    CAllDataBaseEx();
    ~CAllDataBaseEx() override;

    // "TextFile", "ODBC", "OleDB", "Excel", "SQLServer", "Oracle", "Access"; 1 and none after the
    // error box for any other text.
    static int create_database(const std::string& type, std::unique_ptr<zelfeed::CEachDataBase_Base>* out);
    // Reads the databases, tables, fields and conditions below the database element `path`.
    void read_from_xml(CXml& xml, const std::string& path);
    // The number of joined records; 0.
    int get_record_count(std::int32_t* count);
    // Runs the joined select and reads its first record; 1 when it gave none, else 0.
    int open_records();
    int next_record();
    // The cross-database joins from cross_join_texts. A text of more than seven parts shows
    // "格式不正确" for each comma past the seventh part; a text of fewer gets empty parts.
    void parse_cross_joins();
    // "less" -> " < " ... "notequal" -> " <> "; 0, or 1 with the text unchanged for another word.
    static int operator_symbol(const std::string& word, std::string* text);

    // The value of the current record's first column named `column`; empty when there is none.
    std::string column_value(const std::string& column) const;

    std::vector<std::string> cross_join_texts;
    std::array<std::vector<std::string>, 7> join_parts;
    std::int32_t in_use = 0;

private:
    platform::paths::WorkFolder work_;
};

} // namespace printalk
