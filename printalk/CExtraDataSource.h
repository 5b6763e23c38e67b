#pragma once
// A data source's counter settings.
#include "printalk/CSequenceSetup.h"

namespace printalk {

class CExtraDataSource {
public:
    virtual ~CExtraDataSource() = default;
    CSequenceSetup sequence;
};

} // namespace printalk
