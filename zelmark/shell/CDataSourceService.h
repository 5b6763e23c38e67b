#pragma once
// The data-source dialogs as the shell reaches them: the data-source module installs them; until
// then the tool box's "Datasource" page is an empty tree.
#include "zelmark/model/ServiceSlot.h"

class QWidget;

namespace zelmark {

class CDataSourceService {
public:
    virtual ~CDataSourceService() = default;
    // The tree of the tool box's "Datasource" page (owned by the caller); null for an empty tree.
    virtual QWidget* create_data_tree() { return nullptr; }
};

using DataSourceServices = ServiceSlot<CDataSourceService>;

} // namespace zelmark
