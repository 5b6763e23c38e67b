#pragma once
#include "platform/gdi/FontMetrics.h"

namespace platform {

// Metrics of the installed fonts as the device contexts draw them: a negative height is the
// character height (em size), a positive one the cell height (ascent + descent); a width other
// than 0 stretches the glyphs so the average character width becomes that width.
class QtFontMetrics : public FontMetrics {
public:
    TEXTMETRIC text_metrics(const LOGFONT& font) override;
    CSize text_extent(const LOGFONT& font, const std::string& text) override;
};

} // namespace platform
