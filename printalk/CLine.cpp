/*
 * Reads a line's four corners from the command XML as texts and writes them, unconverted, as one
 * record in the pass for constant content.
 */
#include "printalk/CLine.h"

#include "printalk/CXml.h"
#include "zelmark/export/dpl/DplRecords.h"

namespace printalk {

IMPLEMENT_DYNAMIC(CLine, CDrawBase)

CLine::~CLine() = default;

int CLine::read_xml(const std::string&, int, CXml& xml, const std::string& path) {
    // Names and targets pair by position, so both lists must change together.
    xml.read_texts(path + "/Detail/", {"StartX1", "StartY1", "StartX2", "StartY2", "EndX1", "EndY1", "EndX2", "EndY2"},
                   {&start_x1, &start_y1, &start_x2, &start_y2, &end_x1, &end_y1, &end_x2, &end_y2});
    return 0;
}

std::string CLine::build_record() const {
    const std::string corners[] = {start_x1, start_y1, start_x2, start_y2, end_x1, end_y1, end_x2, end_y2};
    return zelmark::dpl::line_record(corners);
}

int CLine::write_record(int pass, int, int, int, int* label_started, CommandFile& file, const ObjectList&, Refusal*) {
    // Nothing in a line changes between labels, so the second pass adds nothing.
    if (pass == 1) return kNothingWritten;
    write_with_label_start(build_record(), label_started, file);
    return kRecordWritten;
}

} // namespace printalk
