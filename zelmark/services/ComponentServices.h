#pragma once
// What the canvas asks of the tool box's component tree: a new component file for "Create
// module". The tree implements it; the main frame passes the request on to its tool box's tree.
#include <string>

namespace zelmark {

class CComponentTreeServices {
public:
    virtual ~CComponentTreeServices() = default;
    // The full path of a new component file holding the placeholder, in the tree's selected
    // folder; empty when none was created.
    virtual std::string create_component_file() { return {}; }
};

} // namespace zelmark
