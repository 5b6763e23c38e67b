#pragma once
#include "zelfeed/database/CEachDataBase_OLEDB.h"
#include "zelfeed_export.h"

namespace zelfeed {

// Database kind 3: Oracle.
class ZELFEED_EXPORT CEachDataBase_oracle : public CEachDataBase_OLEDB {
    DECLARE_SERIAL(CEachDataBase_oracle)
public:
    CEachDataBase_oracle();
    ~CEachDataBase_oracle() override;

protected:
    CEachDataBase_OLEDB* make_same() const override;
};

} // namespace zelfeed
