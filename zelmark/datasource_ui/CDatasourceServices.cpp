#include "zelmark/datasource_ui/CDatasourceServices.h"

#include "zelmark/datasource_ui/CDataTree.h"
#include "zelmark/datasource_ui/DatabaseSetup.h"

namespace zelmark {

QWidget* CDatasourceServices::create_data_tree() {
    auto* tree = new CDataTree();
    tree->fill_datasource_kinds();
    return tree;
}

int CDatasourceServices::run_database_setup(QWidget* parent) { return zelmark::run_database_setup(parent); }

} // namespace zelmark
