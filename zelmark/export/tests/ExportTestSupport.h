#pragma once
// The printer-command export driven end to end on a canvas board, as a printer-command print
// would run it: attach, build the field formats with the whole-label bitmap at the printer's
// resolution, save the bitmap, write the command XML.
#include <QImage>
#include <string>

#include "tests/common/CanvasTestSupport.h"

namespace exporttest {

struct Exported {
    int built = 0;   // result of build_field_formats
    int painted = 0; // controllers that painted into the bitmap
    int written = 0; // result of write_command_xml
    QImage bitmap;   // the whole-label bitmap
    std::string xml; // "command.xml" as written
};

// A label printer in the fake backend that takes DPL, with the table's Latin faces and the CJK face
// resident.
void add_label_printer(canvastest::Environment& env, const std::string& name, int dpi);
// Points the board's document at a printer and a label of `width` x `height` mm.
void use_printer(canvastest::Board& board, const std::string& printer, double width, double height);
// Runs the export up to "command.xml" (the work files stay until clear_field_formats).
Exported run_export(canvastest::Board& board, int direction);

} // namespace exporttest

namespace exporttest {
// The text ZXing reads in the image (any symbology of `formats`); "<none>" when nothing.
std::string decode(const QImage& image, int formats);
} // namespace exporttest
