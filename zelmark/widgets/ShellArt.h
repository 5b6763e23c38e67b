#pragma once
// The shell's pictures, drawn in code so they stay sharp at every device pixel ratio: tool bar
// images by command id and the skins of the shell's controls by bitmap id.
#include <cstdint>

class QIcon;
class QImage;
class QPainter;
class QSize;

namespace zelmark {

// Bitmap ids of the skins.
enum ShellBitmap : int {
    IDB_PIN_SMALL_PINNED = 178,
    IDB_PIN_LARGE_PINNED = 179,
    IDB_PIN_SMALL_UNPINNED = 180,
    IDB_PIN_LARGE_UNPINNED = 181,
    IDB_QUICKMENU_CAPTION = 318,
    IDB_TOOLBAR_BACKGROUND = 336,
    IDB_ABOUT_BACKGROUND = 353,
    IDB_CAPTION_BACKGROUND = 360,
    IDB_BUTTON_NORMAL = 361,
    IDB_BUTTON_HOVER = 362,
    IDB_BUTTON_PRESSED = 363,
    IDB_COMBO_CAP = 374,
    IDB_COMBO_BUTTON = 375,
    IDB_COMBO_MIDDLE = 376,
    IDB_COMBO_CAP_DISABLED = 385,
    IDB_COMBO_BUTTON_DISABLED = 386,
    IDB_COMBO_MIDDLE_DISABLED = 387,
    IDB_SPIN_UP = 389,
    IDB_SPIN_DOWN = 390,
    IDB_SPIN_DOWN_DISABLED = 391,
    IDB_SPIN_UP_DISABLED = 392,
    IDB_LOGO = 405,
    IDB_BITSPIN_DISABLED = 429,
    IDB_BITSPIN = 430,
};

// The picture of a skin bitmap at its own size (logical pixels) and `dpr` device pixels per
// logical pixel; a null image for an unknown id. Pixels outside a skin's shape are transparent.
QImage shell_bitmap(int id, double dpr = 1.0);
// The logical size of a skin bitmap (0 x 0 for an unknown id).
QSize shell_bitmap_size(int id);

// A tool bar image for a command: `size` logical pixels, drawn at the screen's pixel ratio when first shown, lit
// for the hover (active) state. A null icon for a command without a picture.
QIcon command_icon(std::uint32_t command_id, const QSize& size);
// True when a picture is drawn for the command.
bool has_command_icon(std::uint32_t command_id);
// Draws the command's picture in a 24 x 24 grid; false, drawing nothing, for a command without
// one.
bool draw_command_picture(QPainter& painter, std::uint32_t command_id);

} // namespace zelmark
