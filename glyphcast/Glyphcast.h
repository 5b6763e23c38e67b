#pragma once
// Glyphcast's API: one barcode, described by a display record, drawn into a device context in
// printer dots, and the place where its human-readable text starts.
#include <cstdint>
#include <string>

#include "glyphcast_export.h"
#include "platform/gdi/CSize.h"

namespace platform {
class CDC;
}

namespace glyphcast {

// The caller owns and fills the record; it is only read during a call. Number texts hold decimal
// numbers: bar widths in dots, heights and addresses in hundredths of an inch, readable offsets in
// millimetres, the font size in points.
struct _s_displaybarcode_param {
    std::int32_t dpi = 0;             // printer resolution, dots per inch
    std::int32_t label_width_mm = 0;  // not used by the drawing
    std::int32_t label_height_mm = 0; // rows count from the label's bottom edge
    std::string symbology_key;        // printer barcode letter or symbology name
    std::string RotationAngle;        // "1" 0, "2" 270, "3" 180, "4" 90 degrees
    std::string BarcodeType;          // printer barcode letter; not used by the drawing
    std::string WideBarWidth;
    std::string NarrowBarWidth;
    std::string BarcodeHeight;
    std::string RowAddress;
    std::string ColumnAddress;
    std::string ReadableFontName;
    std::string ReadableFontSize;
    std::string ReadableHOffset;
    std::string ReadableVOffset;
    std::string ReadablePosition; // "OVER_BARCODE" or below
    std::string ReadableTemplate;
    std::string ReadableAlign; // "LEFT", "RIGHT" or "CENTER"
    std::string Special;       // the symbology's option string
    std::string print_data;
    std::string IsUnderLine;
    std::string IsStrikeOut;
    std::string IsReverse;
    std::int32_t LabelDirection = 0; // handed on, changes nothing
};

// What draw returns for data the symbology refuses, and what it says of it: the symbology's name
// and the reason, in the program's language.
inline constexpr std::int32_t kRefused = 1;
struct Refusal {
    std::string symbology;
    std::string reason;
};

// Draws the barcode into `dc`: 0 when the key names a symbology (a failure inside is shown in
// the error box; empty data draws nothing); kRefused when the symbology refuses the data, which
// is drawn as the invalid mark alone, `refusal` (when given) saying which and why (emptied
// otherwise); -1 when the key names none or `param` is null.
GLYPHCAST_EXPORT std::int32_t draw(platform::CDC* dc, const _s_displaybarcode_param* param, Refusal* refusal = nullptr);

// Lays the barcode out and writes where its readable text starts, in hundredths of an inch in
// the printer's frame ("%4d" with blanks as "0"): 0, or -1 with the outputs untouched when the key
// names no symbology. `dc` may be null; `label_size` is width and height in millimetres.
GLYPHCAST_EXPORT std::int32_t
get_font_start(platform::CDC* dc, int dpi, platform::CSize label_size, std::string symbology_key,
               std::string RotationAngle, std::string BarcodeType, std::string WideBarWidth, std::string NarrowBarWidth,
               std::string BarcodeHeight, std::string RowAddress, std::string ColumnAddress, std::string Special,
               std::string print_data, std::string ReadableFontName, std::string ReadableFontSize,
               std::string ReadableHOffset, std::string ReadableVOffset, std::string ReadablePosition,
               std::string ReadableTemplate, std::string ReadableAlign, std::string* start_row,
               std::string* start_column);

} // namespace glyphcast
