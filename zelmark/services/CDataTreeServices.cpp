/*
 * By default, hands a new tree name and its branch unchanged to the shell.
 */
#include "zelmark/services/CDataTreeServices.h"

#include "zelmark/services/CShellServices.h"

namespace zelmark {

void CDataTreeServices::add_item(int branch, const std::string& name) {
    ShellServices::get().add_data_tree_item(branch, name);
}

} // namespace zelmark
