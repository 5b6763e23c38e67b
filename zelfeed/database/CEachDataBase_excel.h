#pragma once
#include "zelfeed/database/CEachDataBase_OLEDB.h"
#include "zelfeed_export.h"

namespace zelfeed {

// Database kind 1: Excel workbooks through the Jet provider.
class ZELFEED_EXPORT CEachDataBase_excel : public CEachDataBase_OLEDB {
    DECLARE_SERIAL(CEachDataBase_excel)
public:
    CEachDataBase_excel();
    ~CEachDataBase_excel() override;

protected:
    CEachDataBase_OLEDB* make_same() const override;
};

} // namespace zelfeed
