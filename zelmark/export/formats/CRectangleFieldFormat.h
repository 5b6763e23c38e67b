#pragma once
// The printer field format of an upright, square-cornered rectangle (object kind 1).
#include <cstdint>

#include "zelmark/model/CLabelStaticFieldFormatBase.h"

namespace zelmark {

class CRectangleFieldFormat : public CLabelStaticFieldFormatBase {
public:
    CRectangleFieldFormat();
    ~CRectangleFieldFormat() override;

    std::int32_t rectangle_version = 1;
    // The lower-left corner (row up from the bottom edge, column from the left edge), the
    // horizontal and vertical extent and the line width, millimetres.
    double start_row_mm = 0.0;
    double start_column_mm = 0.0;
    double h_width = 0.0;
    double v_width = 0.0;
    double line_width = 0.0;
};

} // namespace zelmark
