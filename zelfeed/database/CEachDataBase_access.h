#pragma once
#include "zelfeed/database/CEachDataBase_OLEDB.h"
#include "zelfeed_export.h"

namespace zelfeed {

// Database kind 0: Access files through the Jet provider.
class ZELFEED_EXPORT CEachDataBase_access : public CEachDataBase_OLEDB {
    DECLARE_SERIAL(CEachDataBase_access)
public:
    CEachDataBase_access();
    ~CEachDataBase_access() override;

protected:
    CEachDataBase_OLEDB* make_same() const override;
};

} // namespace zelfeed
