#pragma once
#include <string>

#include "platform/gdi/CSize.h"
#include "platform/gdi/GdiDefs.h"
#include "zmplatform_export.h"

namespace platform {

// Where device contexts take text metrics and extents from. The font's height and width are in
// device pixels. Tests install their own to pin the numbers; the default measures real fonts.
class ZMPLATFORM_EXPORT FontMetrics {
public:
    virtual ~FontMetrics() = default;
    virtual TEXTMETRIC text_metrics(const LOGFONT& font) = 0;
    // Width and height of one line of UTF-8 text, unrotated.
    virtual CSize text_extent(const LOGFONT& font, const std::string& text) = 0;
};

// The metrics in use; the default is QtFontMetrics.
ZMPLATFORM_EXPORT FontMetrics& font_metrics();
// Installs metrics (not owned) and returns the previous ones; nullptr restores the default.
ZMPLATFORM_EXPORT FontMetrics* set_font_metrics(FontMetrics* metrics);

class ScopedFontMetrics {
public:
    explicit ScopedFontMetrics(FontMetrics* m) : prev_(set_font_metrics(m)) {}
    ~ScopedFontMetrics() { set_font_metrics(prev_); }
    ScopedFontMetrics(const ScopedFontMetrics&) = delete;
    ScopedFontMetrics& operator=(const ScopedFontMetrics&) = delete;

private:
    FontMetrics* prev_;
};

} // namespace platform
