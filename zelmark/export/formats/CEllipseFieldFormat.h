#pragma once
// The printer field format of an ellipse (object kind 2); the ellipse renderer makes none.
#include <cstdint>

#include "zelmark/model/CLabelStaticFieldFormatBase.h"

namespace zelmark {

class CEllipseFieldFormat : public CLabelStaticFieldFormatBase {
public:
    CEllipseFieldFormat();
    ~CEllipseFieldFormat() override;

    std::int32_t ellipse_version = 1;
    // The centre (row up from the bottom edge, column from the left edge) and radius, millimetres.
    double center_row_mm = 0.0;
    double center_column_mm = 0.0;
    double radius = 0.0;
};

} // namespace zelmark
