#pragma once
// Records of the label file written and read by one list of fields: `io & a & b` stores the
// fields when the archive stores and loads them in the same order when it loads.
#include <cstdint>
#include <string>

#include "platform/archive/Archive.h"
#include "platform/gdi/CPoint.h"

namespace zelmark {

class RecordIo {
public:
    explicit RecordIo(platform::CArchive& ar) : ar_(ar) {}

    template <class T>
    RecordIo& operator&(T& v) {
        if (ar_.IsStoring()) ar_ << v;
        else ar_ >> v;
        return *this;
    }
    RecordIo& operator&(platform::CPoint& p) { return *this & p.x & p.y; }
    RecordIo& operator&(std::int8_t& v) {
        auto b = static_cast<std::uint8_t>(v);
        *this & b;
        v = static_cast<std::int8_t>(b);
        return *this;
    }
    template <std::size_t N>
    RecordIo& operator&(platform::CPoint (&points)[N]) {
        for (auto& p : points) *this & p;
        return *this;
    }

    platform::CArchive& archive() { return ar_; }

private:
    platform::CArchive& ar_;
};

// The head of a record: the class reference and a 32-bit version. Storing writes version 1 (or
// `version`); loading reads it into `version` and refuses one whose low 28 bits are not accepted.
void write_record_head(platform::CArchive& ar, const platform::CRuntimeClass* cls, std::uint32_t version = 1);
void read_record_head(platform::CArchive& ar, const platform::CRuntimeClass* cls, std::uint32_t& version,
                      std::uint32_t lowest = 1, std::uint32_t highest = 1);

} // namespace zelmark
