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
    // The Database set dialog on the active document's database set, which it replaces on OK;
    // IDOK (1) or IDCANCEL (2). Without the module nothing opens.
    virtual int run_database_setup(QWidget* parent) {
        (void)parent;
        return 2;
    }
};

using DataSourceServices = ServiceSlot<CDataSourceService>;

} // namespace zelmark
