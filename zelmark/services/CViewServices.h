#pragma once
// What the label objects ask of the view that draws or hit-tests them: its edit mode, its second
// drawing flag, and the cursor over a handle. The editing view implements it and hands it down
// with each marks drawing and hit test; without a view (the defaults) the objects are in select
// mode with the flag set and cursors go nowhere.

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

    // No view: the defaults.
    static CViewServices& none() {
        static CViewServices v;
        return v;
    }
};

} // namespace zelmark
