#pragma once
#include "zelfeed/database/CEachDataBase_OLEDB.h"
#include "zelfeed_export.h"

namespace zelfeed {

// Database kind 2: SQL Server.
class ZELFEED_EXPORT CEachDataBase_SqlServer : public CEachDataBase_OLEDB {
    DECLARE_SERIAL(CEachDataBase_SqlServer)
public:
    CEachDataBase_SqlServer();
    ~CEachDataBase_SqlServer() override;

protected:
    CEachDataBase_OLEDB* make_same() const override;
};

} // namespace zelfeed
