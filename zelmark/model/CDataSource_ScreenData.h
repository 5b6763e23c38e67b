#pragma once
// Data source of kind 0: a fixed text, optionally stepped by its counter from label to label.
#include "zelmark/model/CDataSourceBase.h"

namespace zelmark {

class CDataSource_ScreenData : public CDataSourceBase {
    DECLARE_SERIAL(CDataSource_ScreenData)
public:
    CDataSource_ScreenData();
    ~CDataSource_ScreenData() override;

    void Serialize(platform::CArchive& ar) override;
    // The value, stepped by the counter for the label's print position.
    std::string get_print_text(const CLabelContext& label) const override;
    // The value.
    std::string get_text() const override;
    std::string get_record_text(zelfeed::CAllDataBase_SQLite* db) const override;
    void set_value(const std::string& value) override;
    int clone(std::unique_ptr<CDataSourceBase>* out, const CDataSourceBase& source) const override;
    int copy_from(const CDataSourceBase& other) override;
    std::string get_settings_text() const override;

    const std::string& get_value() const { return value; }

    std::uint32_t class_version = 1;
    std::string value = "12345678";

private:
    std::string stepped_value(const CPrint_ControlInfo& positions) const;
};

} // namespace zelmark
