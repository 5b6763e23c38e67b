/*
 * Creates the data-source trees and passes each node operation on to those that still exist.
 * create_data_tree fills, translates and registers a tree; the other operations then reach it
 * through each_tree. The list holds guarded pointers and does not own the trees.
 */
#include "zelmark/datasource_ui/CDatasourceServices.h"

#include "zelmark/datasource_ui/CDataTree.h"
#include "zelmark/datasource_ui/CDialog_save_file.h"
#include "zelmark/datasource_ui/DatabaseSetup.h"

namespace zelmark {

QWidget* CDatasourceServices::create_data_tree() {
    auto* tree = new CDataTree();
    tree->fill_datasource_kinds();
    tree->translate_items(nullptr);
    // The lambda reads dialog_services through this when it runs, so it sees later changes to it,
    // and this object must still exist then.
    tree->database_setup = [this] { zelmark::run_database_setup(dialog_services, nullptr); };
    // A QPointer turns null when its tree is destroyed; dropping those here keeps the list from
    // growing with each new tree.
    std::erase_if(trees_, [](const QPointer<CDataTree>& t) { return t.isNull(); });
    trees_.emplace_back(tree);
    return tree;
}

int CDatasourceServices::run_database_setup(QWidget* parent) {
    return zelmark::run_database_setup(dialog_services, parent);
}

int CDatasourceServices::ask_save_question(const std::string& text) {
    CDialog_save_file dlg(text);
    return dlg.DoModal();
}

// The null test is needed because destroyed trees stay listed until the next create_data_tree.
template <class F> void CDatasourceServices::each_tree(F f) {
    for (const QPointer<CDataTree>& t : trees_)
        if (t) f(*t);
}

void CDatasourceServices::retranslate_data_trees() {
    each_tree([](CDataTree& t) { t.translate_items(nullptr); });
}

void CDatasourceServices::add_item(int branch, const std::string& name) {
    each_tree([&](CDataTree& t) { t.add_item(branch, name); });
}

void CDatasourceServices::delete_item(int branch, const std::string& name) {
    each_tree([&](CDataTree& t) { t.delete_item(branch, name); });
}

void CDatasourceServices::select_item(int branch, const std::string& name) {
    each_tree([&](CDataTree& t) { t.select_item(branch, name); });
}

void CDatasourceServices::set_items(int branch, const std::vector<std::string>& names) {
    each_tree([&](CDataTree& t) { t.set_items(branch, names); });
}

void CDatasourceServices::set_all_items(int branch, const std::vector<std::string>& names) {
    each_tree([&](CDataTree& t) {
        t.set_items(CDataTree::kDatabaseNode, names);
        t.clear_items(branch);
        for (const std::string& n : names) t.add_item(CDataTree::kLabelObjectNode, n);
    });
}

} // namespace zelmark
