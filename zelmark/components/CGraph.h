#pragma once
// A simple figure record (pixel, line, rectangle or ellipse between two points). A new component
// file holds one line of it as its placeholder until a component is saved over it.
#include <cstdint>
#include <string>

#include "platform/archive/Archive.h"
#include "platform/gdi/CPoint.h"

namespace zelmark {

class CGraph : public platform::CObject {
    DECLARE_SERIAL(CGraph)
public:
    enum Kind { kPixel = 1, kLine = 2, kRectangle = 3, kEllipse = 4 };

    CGraph() = default;
    CGraph(int kind, platform::CPoint first, platform::CPoint second);

    // Class reference, version (low 28 bits 1, else badSchema), kind, first and second point.
    void Serialize(platform::CArchive& ar) override;

    // The bytes of a new component file: a 32-bit 1, then a line from (10, 10) to (50, 50) as an
    // archived object.
    static std::string placeholder_bytes();

    std::uint32_t version = 1;
    platform::CPoint first_point;
    platform::CPoint second_point;
    int kind = kLine;
};

} // namespace zelmark
