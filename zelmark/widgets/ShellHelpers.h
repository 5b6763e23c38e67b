#pragma once

#include <QColor>

#include <string>

#include "platform/gdi/GdiDefs.h"
#include "zelfeed/translation/CLanguage.h"

// Helpers several files of this folder share.

namespace zelmark::shell_detail {

inline QColor qcolor(platform::COLORREF c) {
    return QColor(platform::GetRValue(c), platform::GetGValue(c), platform::GetBValue(c));
}

inline std::string translate(const char* text) { return zelfeed::CLanguage::TranslateTab_s(text); }

} // namespace zelmark::shell_detail
