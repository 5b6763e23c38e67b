#include "zelmark/editing/CCommand.h"

namespace zelmark {

using platform::CObject;
IMPLEMENT_DYNAMIC(CCommand, CObject)

CCommand::CCommand() = default;

CCommand::~CCommand() { clear(); }

void CCommand::clear() {
    after_objects.clear();
    before_objects.clear();
    databases_after.clear();
    databases_before.clear();
}

} // namespace zelmark
