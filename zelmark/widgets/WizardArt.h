#pragma once
// The wizards' pictures, drawn in code: the frame's backgrounds and its close button.
class QImage;
class QSize;

namespace zelmark {

enum WizardBitmap : int {
    IDB_WIZARD_BACKGROUND = 364,    // the new-label and password wizards
    IDB_WIZARD_CLOSE_UP = 377,      // close picture button, 16 x 12 units
    IDB_WIZARD_CLOSE_DOWN = 378,    // the same pressed
    IDB_WIZARD_BACKGROUND_DB = 379, // the default background (the database wizard)
};

// A background at `size`; the close pictures at their own size. A null image for another id.
QImage wizard_bitmap(int id, const QSize& size);

} // namespace zelmark
