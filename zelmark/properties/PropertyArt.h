#pragma once
// The pictures of the skinned property sheets, drawn in code: the tab faces, the band behind the
// buttons and the painted close button.
class QImage;

namespace zelmark {

enum PropertyBitmap : int {
    IDB_SHEET_CAPTION = 360,     // caption strip, 1024 x 29
    IDB_TAB_FACE = 365,          // face of an enabled tab, 60 x 23
    IDB_TAB_SELECTED = 367,      // face of the selected tab
    IDB_SHEET_BAND = 368,        // band behind the buttons, 502 x 42
    IDB_SHEET_CLOSE = 372,       // close button, 28 x 20
    IDB_SHEET_CLOSE_HOVER = 373, // close button under the pointer
    IDB_TAB_HIDDEN = 435,        // face of a hidden tab
};

// The bitmap at its own size; a null image for another id.
QImage property_bitmap(int id);

} // namespace zelmark
