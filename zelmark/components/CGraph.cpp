/*
 * Archives a figure as one record and builds the bytes a new component file starts with.
 */
#include "zelmark/components/CGraph.h"

namespace zelmark {

using platform::CObject;
IMPLEMENT_SERIAL(CGraph, CObject, 0x80000001u)

CGraph::CGraph(int k, platform::CPoint first, platform::CPoint second)
    : first_point(first), second_point(second), kind(k) {}

void CGraph::Serialize(platform::CArchive& ar) {
    // One field list serves both storing and loading, so the order of the arguments is the file
    // format.
    ar.fields(platform::record_head(RUNTIME_CLASS(CGraph), version), kind, first_point.x, first_point.y, second_point.x,
              second_point.y);
}

std::string CGraph::placeholder_bytes() {
    platform::CArchive ar(platform::CArchive::store);
    ar << std::uint32_t{1};
    const CGraph line(kLine, platform::CPoint(10, 10), platform::CPoint(50, 50));
    ar.WriteObject(&line);
    return ar.GetBuffer();
}

} // namespace zelmark
