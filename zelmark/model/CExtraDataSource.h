#pragma once
// The holder of a data source's counter settings.
#include <cstdint>

#include "zelmark/model/CSequenceSetup.h"

namespace zelmark {

class CExtraDataSource {
public:
    CExtraDataSource() = default;
    CExtraDataSource(const CExtraDataSource&) = default;
    CExtraDataSource& operator=(const CExtraDataSource&) = default;
    virtual ~CExtraDataSource() = default;

    // Writes or reads exactly the counter record.
    virtual void Serialize(platform::CArchive& ar) { ar.fields(sequence); }

    std::uint32_t record_version = 1; // never stored
    CSequenceSetup sequence;
};

} // namespace zelmark
