#include "zelmark/datasource_ui/CDatasourceServices.h"

#include "zelmark/datasource_ui/CDataTree.h"

namespace zelmark {

QWidget* CDatasourceServices::create_data_tree() {
    auto* tree = new CDataTree();
    tree->fill_datasource_kinds();
    return tree;
}

} // namespace zelmark
