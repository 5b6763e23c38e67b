#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "zelfeed/database/CEachDataBase_Sql.h"
#include "zelfeed_export.h"

namespace zelfeed {

// Database kind 4: a database reached through an OLE DB provider's connection text; the base of
// the Access, Excel, SQL Server and Oracle kinds, which differ only by kind and provider.
class ZELFEED_EXPORT CEachDataBase_OLEDB : public CEachDataBase_Sql {
    DECLARE_SERIAL(CEachDataBase_OLEDB)
public:
    CEachDataBase_OLEDB();
    ~CEachDataBase_OLEDB() override;

    std::string provider; // chooses the SQL forms (Oracle and SQL Server families)

    void clone(CEachDataBase_Base** out) const override;
    // A deep copy into the target, a database of this object's own class (another gets nothing).
    void copy(void* target) const override;
    void copy(CEachDataBase_OLEDB& target) const;
    int get_setting_from_wizard(const std::string& setting, const std::string& second) override;
    void analysizalltable() override;
    int build_database_subtype(const std::string& text) override;

    // The database name of a connection text ("Initial Catalog", else the stem of "Data Source").
    static int get_database_from_connStr(std::string* out, const std::string& text);
    int get_driver(const std::string& unused, std::string* out) const;

    void Serialize(platform::CArchive& ar) override;

protected:
    // A new object of the same class, or null after the failure was shown.
    virtual CEachDataBase_OLEDB* make_same() const;
    // A new object of class `cls` made under the handler `location`; `code` is thrown (and shown)
    // when it cannot be allocated, and the result is then null.
    static CEachDataBase_OLEDB* make_guarded(const platform::CRuntimeClass* cls, std::uint32_t location,
                                             std::uint32_t code);

    OutsideQuery::Dialect dialect() const override;
    const OutsideQuery::Texts& texts() const override;
    // The provider.
    std::string driver_text() const override;
};

} // namespace zelfeed
