#pragma once
// The program's resources, compiled by the build from its resource scripts (library
// zelmark_resources). The program hands them to CLanguage::Initialize.
#include "platform/resources/ResourceModule.h"

namespace zelmark {

const platform::resources::ResourceModule& zelmark_resources();

} // namespace zelmark
