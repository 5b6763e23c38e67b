#pragma once
// Applying a display record to a new barcode object: the geometry, module widths, data and
// readable text (SetDisplayParams, one rule for every symbology) and the symbology's option
// string (SetDisplayOptions, one rule per symbology family).
#include <string>

#include "zelmark/barcode/CBarcodeBase.h"
#include "zelmark/barcode_controllers/CCtrlBarcodeBase.h"

namespace glyphcast {

// Glyphcast draws in printer dots. The objects measure their sizes as 10 units per millimetre
// times the zoom; at this zoom a "millimetre" field holding a number of dots gives exactly that
// many units, so the objects hold dots in their millimetre fields and draw at this zoom.
inline constexpr double kDotZoom = 0.1;

// The texts of a display record that the object takes: the caller's own, only read.
struct DisplayTexts {
    const std::string& RotationAngle;
    const std::string& WideBarWidth;
    const std::string& NarrowBarWidth;
    const std::string& BarcodeHeight;
    const std::string& RowAddress;
    const std::string& ColumnAddress;
    const std::string& ReadableFontName;
    const std::string& ReadableFontSize;
    const std::string& ReadableHOffset;
    const std::string& ReadableVOffset;
    const std::string& ReadablePosition;
    const std::string& ReadableTemplate;
    const std::string& ReadableAlign;
    const std::string& Special;
    const std::string& print_data;
    const std::string& IsUnderLine;
    const std::string& IsStrikeOut;
    const std::string& IsReverse;
};

// Sets the object's angle, anchor (dots from the label's top-left corner), module widths, bar
// height, data, readable text and font from the texts. 0; 1 after a failure shown in the error
// box (values outside what a printer can have are refused), and the object is then not to be
// drawn. `symbology_id` tells which sizes the symbology draws with.
int SetDisplayParams(zelmark::CCtrlBarcodeBase& ctrl, zelmark::CBarcodeBase* object, platform::CDC* dc, int dpi,
                     int label_height_mm, const DisplayTexts& texts, int symbology_id);

// Applies the option string of the symbology `symbology_id` to the object. 0; 1 after a failure
// shown in the error box.
int SetDisplayOptions(zelmark::CBarcodeBase* object, const std::string& options, int symbology_id);

} // namespace glyphcast
