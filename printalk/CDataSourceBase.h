#pragma once
// The base of Printalk's data sources: a text or barcode's value is the texts of its sources
// joined in order. A source that counts steps its text for the label's place in the job.
#include <cstdint>
#include <string>

#include "platform/archive/Archive.h"
#include "printalk/CDrawBase.h"
#include "printalk/CExtraDataSource.h"
#include "printalk/CPrint_ControlInfo.h"

namespace printalk {

class CAllDataBaseEx;

class CDataSourceBase : public platform::CObject {
    DECLARE_DYNAMIC(CDataSourceBase)
public:
    enum Kind : std::int32_t { kScreenData = 0, kDataBase = 1, kDate = 2, kTime = 3, kLabel = 4 };

    CDataSourceBase() = default;
    ~CDataSourceBase() override;
    CDataSourceBase(const CDataSourceBase&) = delete;
    CDataSourceBase& operator=(const CDataSourceBase&) = delete;

    virtual void set_database(CAllDataBaseEx* db);
    // 1 when the text comes from the database (directly or through a followed object).
    virtual int uses_database(const ObjectList& objects);
    // The text for the current label.
    virtual std::string get_print_text(const ObjectList& objects);
    virtual std::string get_text();
    virtual void set_value(const std::string& value);
    virtual std::string get_display_name() const { return display_name; }
    virtual int get_kind() const { return kind; }
    virtual std::string get_value_text(const ObjectList& objects);
    // The settings part of the bracketed settings text.
    virtual void parse_settings(const std::string& settings);
    // The ExtraOption text: the counter settings.
    virtual void parse_counter_settings(const std::string& text);
    virtual int is_serial(int* flag);

    std::int32_t kind = -1;
    std::int32_t english = 0;
    CAllDataBaseEx* database = nullptr;
    std::string display_name;
    CExtraDataSource extra;
    CPrint_ControlInfo control_info;

protected:
    enum class Counting { ScreenData, DataBase, Label };
    // `base` without blanks at both ends, stepped once per `every` labels of the place of each
    // print record in control_info. The last result is kept, so a later label steps on from it.
    std::string counted(const std::string& base, Counting how);

private:
    std::string kept_base_;
    std::string kept_text_;
    long long kept_steps_ = -1;
};

} // namespace printalk
