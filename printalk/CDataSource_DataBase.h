#pragma once
// A field of the job's current record, which may count.
#include "printalk/CDataSourceBase.h"

namespace printalk {

class CDataSource_DataBase : public CDataSourceBase {
    DECLARE_DYNAMIC(CDataSource_DataBase)
public:
    CDataSource_DataBase() { kind = kDataBase; }
    ~CDataSource_DataBase() override;

    // Marks the job's database in use.
    void set_database(CAllDataBaseEx* db) override;
    int uses_database(const ObjectList&) override { return 1; }
    std::string get_print_text(const ObjectList& objects) override;
    std::string get_text() override;
    std::string get_value_text(const ObjectList& objects) override;
    // The reference's part after its last comma is the column name.
    void parse_settings(const std::string& settings) override;

    std::string table_part;
    std::string column_name;
};

} // namespace printalk
