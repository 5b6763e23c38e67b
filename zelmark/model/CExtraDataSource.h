#pragma once
// The holder of a data source's counter settings.
#include <cstdint>
#include <memory>

#include "zelmark/model/CSequenceSetup.h"

namespace zelmark {

class CExtraDataSource {
public:
    CExtraDataSource() = default;
    CExtraDataSource(const CExtraDataSource& other);
    CExtraDataSource& operator=(const CExtraDataSource& other);
    ~CExtraDataSource() = default;

    // Writes or reads exactly the counter record.
    void Serialize(platform::CArchive& ar);

    // The counter settings. A source keeps its own only once they differ from a new source's
    // (most never count): reading gives the shared defaults until then, writing makes them.
    CSequenceSetup& sequence();
    const CSequenceSetup& sequence() const { return sequence_ ? *sequence_ : defaults(); }

private:
    static const CSequenceSetup& defaults();
    std::unique_ptr<CSequenceSetup> sequence_;
};

} // namespace zelmark
