#pragma once
// Field-list adapters for points: a point is written as its x and then its y, 32 bits each.
#include <cstddef>

#include "platform/archive/Archive.h"
#include "platform/gdi/CPoint.h"

namespace zelmark {

struct PointField {
    platform::CPoint& p;
    void transfer(platform::CArchive& ar) { ar.fields(p.x, p.y); }
};

// A group of points written one after another, `repeat` times (each reading replaces them).
template <std::size_t N> struct PointsField {
    platform::CPoint (&points)[N];
    int repeat = 1;
    void transfer(platform::CArchive& ar) {
        for (int r = 0; r < repeat; ++r)
            for (auto& p : points) ar.fields(p.x, p.y);
    }
};

inline PointField point(platform::CPoint& p) { return {p}; }
template <std::size_t N> PointsField<N> points(platform::CPoint (&p)[N], int repeat = 1) { return {p, repeat}; }

} // namespace zelmark
