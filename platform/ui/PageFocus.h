#pragma once
// The keyboard focus of a page (a child dialog in a wizard or a tab sheet). A page hands the focus
// to its first control when it is shown, or when its window is activated with the focus nowhere;
// never from a paint, and never while a mouse button is held: a button that loses the focus
// between press and release drops the click. A page shown while a button is held gives the focus
// once every button is up again.
#include <functional>

#include "zmplatform_export.h"

class QWidget;

namespace platform {

// Installs the rule on `page` for its lifetime. `target` is asked at each occasion (the controls
// may be rebuilt meanwhile); nullptr gives nothing, the page itself gives the page the focus. The
// focus moves only when the window's focus is neither on the page nor inside it.
ZMPLATFORM_EXPORT void focus_on_show(QWidget* page, std::function<QWidget*()> target);

} // namespace platform
