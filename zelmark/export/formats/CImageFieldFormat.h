#pragma once
// The printer field format of a picture; no renderer makes one (pictures go to the label bitmap).
#include <cstdint>

#include "zelmark/model/CLabelStaticFieldFormatBase.h"

namespace zelmark {

class CImageFieldFormat : public CLabelStaticFieldFormatBase {
public:
    CImageFieldFormat();
    ~CImageFieldFormat() override;

    std::int32_t image_version = 1;
};

} // namespace zelmark
