#pragma once

#include <string>

#include "zelfeed/translation/CLanguage.h"

// Helpers several files of this folder share.

namespace zelmark::print_detail {

inline std::string translated(const char* text) { return zelfeed::CLanguage::TranslateTab_s(text); }

} // namespace zelmark::print_detail
