#pragma once

#include <cmath>

#include "zelmark/model/ObjectUnits.h"

// Helpers several files of this folder share.

namespace zelmark::model_detail {

inline bool near_quarter_turn(double angle, double tolerance) {
    return std::fabs(std::fabs(angle) - units::kHalfPiF) < tolerance;
}

} // namespace zelmark::model_detail
