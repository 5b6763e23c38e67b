#pragma once
// The place of a dialog the window manager draws no frame for.
class QDialog;

namespace zelmark {

// Places a frameless dialog over the middle of its owner window (else of the screen), inside the
// screen's free area, as an explicit position, unless it already has one. The window manager
// keeps a position the program gives, so Qt knows where the window is: a window left for the
// manager to place may be moved without Qt hearing of it, and then drop-down lists and the
// dialogs it opens appear away from it.
void place_frameless_dialog(QDialog* dialog);

} // namespace zelmark
