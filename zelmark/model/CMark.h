#pragma once
// The look of the selection handles of a label object: the cursor over each handle, square and
// round handles, and the dotted outline of a selected object.
#include <cstdint>

#include "platform/gdi/CPoint.h"
#include "platform/gdi/GdiDefs.h"
#include "zelmark/services/CViewServices.h"

namespace platform {
class CDC;
}

namespace zelmark {

class CMark {
public:
    // Handle colours by the object's handle colour flag.
    static constexpr platform::COLORREF kGreen = 0x14FF00;
    static constexpr platform::COLORREF kOrange = 0x00C8FF;

    CMark() = default;

    // The cursor of a handle id (1-10); none for any other id.
    static HandleCursor get_handle_cursor(int id);
    static platform::COLORREF handle_color(int color_flag) { return color_flag ? kGreen : kOrange; }

    // A square handle centred on (x, y): style 0 filled with the handle colour, 1 white, 2 a
    // cross then the coloured square, 3 the cross and a white square; other styles draw nothing.
    static void draw_square_mark(platform::CDC* dc, int x, int y, int style, int color_flag);
    // A round handle: styles 0-2 as the square, 3 the coloured circle with a black dot, 4 the
    // cross, the coloured circle and the dot.
    static void draw_round_mark(platform::CDC* dc, int x, int y, int style, int color_flag);
    // The polyline through the points with a dotted pen of the handle colour.
    static void draw_outline(platform::CDC* dc, const platform::CPoint* points, int count, int color_flag);

    platform::CPoint points[9];
    static constexpr int ids[8] = {2, 3, 4, 5, 6, 7, 8, 9}; // the handle ids round the box
};

} // namespace zelmark
