#pragma once
// The printer field format of a line (object kind 0).
#include <cstdint>

#include "zelmark/model/CLabelStaticFieldFormatBase.h"

namespace zelmark {

class CLineFieldFormat : public CLabelStaticFieldFormatBase {
public:
    CLineFieldFormat();
    ~CLineFieldFormat() override;

    std::int32_t line_version = 1;
    // The four outer corners of the drawn stroke, millimetres (x the column from the left edge, y
    // the row up from the bottom edge): two at its start, two at its end, round the stroke.
    double start_x1 = 0.0, start_y1 = 0.0;
    double start_x2 = 0.0, start_y2 = 0.0;
    double end_x1 = 0.0, end_y1 = 0.0;
    double end_x2 = 0.0, end_y2 = 0.0;
};

} // namespace zelmark
