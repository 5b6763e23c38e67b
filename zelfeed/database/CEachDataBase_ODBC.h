#pragma once
#include <map>
#include <string>
#include <vector>

#include "zelfeed/database/CEachDataBase_Sql.h"
#include "zelfeed_export.h"

namespace zelfeed {

// Database kind 5: any ODBC data source of the machine, reached with an ODBC connection text.
class ZELFEED_EXPORT CEachDataBase_ODBC : public CEachDataBase_Sql {
    DECLARE_SERIAL(CEachDataBase_ODBC)
public:
    using DsnMap = std::map<std::string, std::string>; // data source name -> driver name

    CEachDataBase_ODBC();
    explicit CEachDataBase_ODBC(const DsnMap* map);
    ~CEachDataBase_ODBC() override;

    std::string data_source_name;    // a data source name, or a text beginning "FileDSN="
    std::string driver;              // driver of the data source when the wizard set it up
    const DsnMap* dsn_map = nullptr; // not owned, not archived, not copied

    void clone(CEachDataBase_Base** out) const override;
    // A deep copy into the target, an ODBC database (another class gets nothing).
    void copy(void* target) const override;
    void copy(CEachDataBase_ODBC& target) const;
    int get_setting_from_wizard(const std::string& setting, const std::string& second) override;
    void analysizalltable() override;
    int build_database_subtype(const std::string& text) override;
    // The table's name in the outside database ("_txt" back to ".txt" for text drivers).
    virtual std::string get_table_name(const CEachTable* table) const;

    int get_driver(const std::string& dsn, std::string* out) const;
    // The complete connection text of a chosen data source (opened once to ask the driver);
    // 0, 1 when it cannot be opened (the driver's reason in `why`, when given),
    // kConnectionTextUnknown for a text of no known shape.
    int setup_connection_sqlstr(std::string* out, const std::string& chosen, std::string* why = nullptr);
    // The wizard's rules on the text a driver reported (whole keys in any case; a file data source
    // named by "FILEDSN"); 0 or kConnectionTextUnknown. `catalog` is the database the opened
    // connection is in, taken where the text names none (MariaDB's driver reports "DSN=x;" alone).
    static int build_connection_sqlstr(const std::string& reported, std::string driver_name, std::string* out,
                                       const std::string& catalog = {});

    void Serialize(platform::CArchive& ar) override;

protected:
    OutsideQuery::Dialect dialect() const override;
    const OutsideQuery::Texts& texts() const override;
    // The driver of the data source.
    std::string driver_text() const override;
};

} // namespace zelfeed
