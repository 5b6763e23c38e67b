#pragma once
// Data source of kind 1: a field of the record being printed, read from the label's database set.
#include "zelmark/model/CDataSourceBase.h"

namespace zelmark {

class CDataSource_DataBase : public CDataSourceBase {
    DECLARE_SERIAL(CDataSource_DataBase)
public:
    CDataSource_DataBase();
    ~CDataSource_DataBase() override;

    void Serialize(platform::CArchive& ar) override;
    // The field value of the label's record, stepped by the counter within the record.
    std::string get_print_text(const CLabelContext& label) const override;
    // The field name.
    std::string get_text() const override;
    // The field value in the set's current record; empty without a set, field or value.
    std::string get_record_text(zelfeed::CAllDataBase_SQLite* db) const override;
    // Sets the field name.
    void set_value(const std::string& value) override;
    int clone(std::unique_ptr<CDataSourceBase>* out, const CDataSourceBase& source) const override;
    int copy_from(const CDataSourceBase& other) override;
    std::string get_settings_text() const override;

    // The text shown while the label is edited.
    std::string get_current_value() const { return current_value; }
    int set_current_value(const std::string& value) {
        current_value = value;
        return 0;
    }

    std::uint32_t class_version = 1;
    std::string reserved_text1;
    std::string field_name; // the column name in the local cache
    std::string reserved_text2;
    std::string current_value;
};

} // namespace zelmark
