#pragma once
// What the controllers ask of the side bar's data trees: the names under the Database branch (3)
// and the label-object branch (5). The data-source module implements it and the program gives it
// in its services; without it nothing happens.
#include <string>
#include <vector>

namespace zelmark {

class CDataTreeServices {
public:
    virtual ~CDataTreeServices() = default;
    // Adds a name under the branch (its "Empty" placeholder goes).
    virtual void add_item(int branch, const std::string& name) { (void)branch, (void)name; }
    virtual void delete_item(int branch, const std::string& name) { (void)branch, (void)name; }
    // Selects the name under the label-object branch of the main frame's second data tree.
    virtual void select_item(int branch, const std::string& name) { (void)branch, (void)name; }
    // Clears the branch and fills it from the names.
    virtual void set_items(int branch, const std::vector<std::string>& names) { (void)branch, (void)names; }
    // Refills the Database branch and the given branch from the names.
    virtual void set_all_items(int branch, const std::vector<std::string>& names) { (void)branch, (void)names; }
};

} // namespace zelmark
