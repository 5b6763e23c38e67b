#include "zelmark/model/RecordIo.h"

namespace zelmark {

void write_record_head(platform::CArchive& ar, const platform::CRuntimeClass* cls, std::uint32_t version) {
    ar.WriteClass(cls);
    ar << version;
}

void read_record_head(platform::CArchive& ar, const platform::CRuntimeClass* cls, std::uint32_t& version,
                      std::uint32_t lowest, std::uint32_t highest) {
    ar.ReadClass(cls);
    ar >> version;
    const std::uint32_t v = version & 0x0FFFFFFFu;
    if (v < lowest || v > highest)
        throw platform::CArchiveException(platform::CArchiveException::badSchema, ar.GetFileName());
}

} // namespace zelmark
