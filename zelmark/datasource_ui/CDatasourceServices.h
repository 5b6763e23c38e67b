#pragma once
// The data-source dialogs installed for the shell.
#include "zelmark/shell/CDataSourceService.h"

namespace zelmark {

class CDatasourceServices : public CDataSourceService {
public:
    // The tree of data-source kinds, with "Database Setup" on its "Database" node.
    QWidget* create_data_tree() override;
};

} // namespace zelmark
