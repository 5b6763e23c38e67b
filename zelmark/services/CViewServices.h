#pragma once
// What the label objects ask of the active view of the main window: its edit mode, its second
// drawing flag, and the cursor over a handle. The shell implements it; without a shell the view
// is in select mode with the flag set and cursors go nowhere.
#include "zelmark/services/ServiceSlot.h"

namespace zelmark {

// The cursors of the handles; the shell maps them to its own cursors.
enum class HandleCursor {
    none,
    size_all,  // handle 1: inside the object (move)
    size_nwse, // handles 2 and 6
    size_ns,   // handles 3 and 7
    size_nesw, // handles 4 and 8
    size_we,   // handles 5 and 9
    rotate,    // handle 10: the rotation centre (the program's rotate cursor)
};

class CViewServices {
public:
    virtual ~CViewServices() = default;
    // 0 select, 1 rotate, 2 data edit.
    virtual int edit_mode() { return 0; }
    // The view's second drawing flag (initially 1).
    virtual int second_flag() { return 1; }
    // The cursor a hit handle asks for.
    virtual void set_cursor(HandleCursor cursor) { (void)cursor; }
};

// The label objects' one way to their view: they are handed no view in their hit tests and mark
// drawing. The program installs none (select mode, flag set); tests install one to drive rotate
// mode.
using ViewServices = ServiceSlot<CViewServices>;

} // namespace zelmark
