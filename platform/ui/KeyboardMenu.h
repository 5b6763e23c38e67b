#pragma once
// Shift+F10 opens the context menu of the widget with the keyboard focus, as the Menu key does:
// the widget gets a context menu event of the keyboard at its input cursor (the current item of a
// list or tree), and the key goes no further. Qt makes that event of the Menu key by itself.
#include "zmplatform_export.h"

namespace platform {

// Installs the rule on the application for its lifetime; once is enough.
ZMPLATFORM_EXPORT void open_context_menus_on_shift_f10();

} // namespace platform
