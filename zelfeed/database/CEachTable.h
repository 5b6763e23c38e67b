#pragma once
#include <string>
#include <vector>

#include "platform/archive/Archive.h"
#include "platform/archive/OwningList.h"
#include "zelfeed/database/CCtrlDatasource.h"
#include "zelfeed/database/CEachField.h"
#include "zelfeed/database/CSearch_conditionArray.h"
#include "zelfeed/database/TableInfo.h"
#include "zelfeed_export.h"

namespace zelfeed {

// One table chosen from an outside database, with its fields and search conditions.
class ZELFEED_EXPORT CEachTable : public platform::CObject {
    DECLARE_SERIAL(CEachTable)
public:
    CEachTable();
    ~CEachTable() override;

    std::string name; // unique in the set
    TableInfo info;
    CCtrlDatasource connection; // for reading this table; not archived
    platform::OwningList<CEachField> fields;
    CSearch_conditionArray searches;
    std::vector<std::string> pending_search_texts;

    void clear();
    virtual void ReleaseSelf();
    // A new table copied from this one; throws 0xE8000590 when it cannot be allocated.
    void clone(CEachTable** out) const;
    // Name, table record, clones of the fields and copies of the searches into the target, a
    // table (another class gets nothing).
    void copy(void* target) const;
    void copy(CEachTable& target) const;

    CEachField* GetEachField(const std::string& field_name) const;          // by name
    CEachField* GetEachFieldFromName(const std::string& second_name) const; // by second name
    // The column name (second name) of the field a search names; 1 for no such field.
    int get_field_name_from_search_condition(const CSearch_condition* condition, std::string* out) const;

    // name "," table_name "," table_schema "," table_type ";"
    std::string get_content_for_template() const;
    int build_content_from_template(const std::string& text);
    void set_message(int part, const std::string& text);
    void get_search_for_template(std::vector<std::string>& out) const;
    // Rebuilds search conditions from pending_search_texts.
    void analysizalltable();
    static int _convert_operate(const std::string& name, std::string& out);

    void Serialize(platform::CArchive& ar) override;
};

} // namespace zelfeed
