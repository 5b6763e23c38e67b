/*
 * Keeps a counter record only while it differs from a new one: a null sequence_ stands for the
 * defaults, and copying, reading and writing all preserve that meaning.
 */
#include "zelmark/model/CExtraDataSource.h"

namespace zelmark {

CExtraDataSource::CExtraDataSource(const CExtraDataSource& other)
    : sequence_(other.sequence_ ? std::make_unique<CSequenceSetup>(*other.sequence_) : nullptr) {}

CExtraDataSource& CExtraDataSource::operator=(const CExtraDataSource& other) {
    if (this == &other) return *this;
    sequence_ = other.sequence_ ? std::make_unique<CSequenceSetup>(*other.sequence_) : nullptr;
    return *this;
}

const CSequenceSetup& CExtraDataSource::defaults() {
    static const CSequenceSetup d;
    return d;
}

CSequenceSetup& CExtraDataSource::sequence() {
    if (!sequence_) sequence_ = std::make_unique<CSequenceSetup>();
    return *sequence_;
}

void CExtraDataSource::Serialize(platform::CArchive& ar) {
    // The defaults are still written out in full, so a reader finds the same record layout either
    // way.
    if (ar.IsStoring() && !sequence_) {
        CSequenceSetup d;
        ar.fields(d);
        return;
    }
    if (ar.IsStoring()) {
        ar.fields(*sequence_);
        return;
    }
    // Reading into a local leaves the held settings untouched if the read throws.
    CSequenceSetup read;
    ar.fields(read);
    if (read.same_as(defaults())) sequence_.reset();
    else sequence_ = std::make_unique<CSequenceSetup>(std::move(read));
}

} // namespace zelmark
