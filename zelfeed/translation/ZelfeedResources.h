#pragma once
// Zelfeed's own resources (dialogs 5000 and 5001), compiled from zelfeed.rc by the build.
#include "platform/resources/ResourceModule.h"

namespace zelfeed {

const platform::resources::ResourceModule& zelfeed_resources();

} // namespace zelfeed
