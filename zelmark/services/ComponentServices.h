#pragma once
// What the canvas asks of the tool box's component tree: a new component file for "Create
// module". The tree installs itself; without it no file is made.
#include <string>

#include "zelmark/services/ServiceSlot.h"

namespace zelmark {

class CComponentTreeServices {
public:
    virtual ~CComponentTreeServices() = default;
    // The full path of a new component file holding the placeholder, in the tree's selected
    // folder; empty when none was created.
    virtual std::string create_component_file() { return {}; }
};

using ComponentTreeServices = ServiceSlot<CComponentTreeServices>;

} // namespace zelmark
