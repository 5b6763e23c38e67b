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

    std::string provider;  // chooses the SQL forms (Oracle and SQL Server families)

    void clone(CEachDataBase_Base** out) const override;
    void copy(void* target) const override;
    int get_setting_from_wizard(const std::string& setting, const std::string& second) override;
    void analysizalltable() override;
    int build_database_subtype(const std::string& text) override;

    // The database name of a connection text ("Initial Catalog", else the stem of "Data Source").
    static int get_database_from_connStr(std::string* out, const std::string& text);
    int get_driver(const std::string& unused, std::string* out) const;
    bool oracle_family() const;
    bool sql_server_family() const;

    void Serialize(platform::CArchive& ar) override;

protected:
    // A new object of the same class, or null after the failure was shown.
    virtual CEachDataBase_OLEDB* make_same() const;
    // The object `make` gives; a failed allocation is shown (its code thrown at the handler's
    // location) and gives null.
    static CEachDataBase_OLEDB* make_guarded(std::uint32_t location, std::uint32_t code,
                                             CEachDataBase_OLEDB* (*make)());
    OutsideQuery::Dialect dialect() const override;
    const OutsideQuery::Texts& texts() const override;
    // The provider.
    std::string driver_text() const override;
};

} // namespace zelfeed
