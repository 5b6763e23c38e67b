#pragma once
// What the controllers of the two-dimensional symbols share: the printer dot that a corner drag
// steps the module width by, the painter of a module matrix turned by the rotation, the corner
// handle test, and the arithmetic of a corner drag.
#include <cstdint>

#include "platform/gdi/CPoint.h"
#include "platform/gdi/CRect.h"
#include "zelmark/barcode/encoders/CModuleMatrix.h"

namespace platform {
class CDC;
}

namespace zelmark {

class CBarcodeBase;
class CCtrlBarcodeBase;
class CMark;
class CViewServices;

class CTwoDimensionalSupport {
public:
    // The dot of a printer without a known resolution.
    static constexpr double kDefaultDotMm = 0.125;

    // The program-wide printer dot in millimetres, as the view sets it from the printer's
    // resolution; a resolution of 0 (no printer) gives the default dot.
    static void set_printer_resolution(int dpi);
    static void set_printer_dot_mm(double mm);
    // The dot, or the default dot when none that can be divided by is set.
    static double printer_dot_mm();

    // Paints the dark modules of a matrix (rows of modules, row 0 at the top) at the object's
    // origin for `zoom`, turned by the object's rotation, in view units or, while the
    // controller draws in printer dots, in dots. `row_ratio` above 0 makes the modules that many
    // module widths tall (PDF417). `alloc_code` is thrown when the turned copy cannot be made.
    static void draw_matrix(CCtrlBarcodeBase& controller, const CBarcodeBase& object, const CModuleMatrix& matrix,
                            double zoom, double row_ratio, std::uint32_t alloc_code);
    // The same with the object placed at `origin` (its units at its reference scale).
    static void draw_matrix(CCtrlBarcodeBase& controller, const CBarcodeBase& object, platform::CPoint origin,
                            const CModuleMatrix& matrix, double zoom, double row_ratio, std::uint32_t alloc_code);

    // The corner handle under (x, y) at `zoom`: the resize code (0x1f top-left, 0x21 bottom-left,
    // 0x23 bottom-right, 0x25 top-right) with its cursor set in select mode, 4 in another edit
    // mode, -1 for none. A symbol that is never resized only answers 4 (and -1).
    static int hit_test_corners(CBarcodeBase& object, int x, int y, double zoom, bool resizable, CViewServices& view);

    // The corner that stays where it is while another is dragged, with the factors of the
    // symbol's size that lead from it back to the box's top-left corner.
    struct Anchor {
        platform::CPoint fixed;
        int fx = 0;
        int fy = 0;
        double distance = 0; // the drag's distance from the fixed corner
    };
    enum class Measure { shorter_side, horizontal, vertical };
    // The fixed corner of a drag of handle `hit` to (x, y), from the handles at the grab.
    static Anchor anchor(int hit, const CMark& start, int x, int y, Measure measure);
    // The module width (mm) after a drag `distance` long against the old extent, in whole steps
    // of `step` mm and kept between the object's smallest and largest module width.
    static double grown_module_width(const CBarcodeBase& object, double distance, int old_extent, double zoom,
                                     double step);
    // What every new two-dimensional object gets: the place (x, y) at `zoom` as its reference
    // scale, rotation 0 about its top-left corner, no flags, no mark offsets.
    static void place_new_object(CBarcodeBase& object, int x, int y, double zoom);
    // Appends a screen-data source holding `value`; `alloc_code` is thrown when there is no memory.
    static void append_screen_data(CBarcodeBase& object, const char* value, std::uint32_t alloc_code);
};

} // namespace zelmark
