/*
 * Reads a rectangle's position, sides and line width as texts and writes them as one box record in
 * the pass for constant content.
 */
#include "printalk/CRectangle.h"

#include "printalk/CXml.h"
#include "zelmark/export/dpl/DplRecords.h"

namespace printalk {

IMPLEMENT_DYNAMIC(CRectangle, CDrawBase)

CRectangle::~CRectangle() = default;

int CRectangle::read_xml(const std::string&, int, CXml& xml, const std::string& path) {
    xml.read_texts(path + "/Detail/",
                   {"StartPointRowAddress", "StartPointColumnAddress", "LineWidth", "HWidth", "VWidth"},
                   {&start_row, &start_column, &line_width, &h_width, &v_width});
    return 0;
}

std::string CRectangle::build_record() const {
    // The line width goes last here although it is read third; all five are strings, so the
    // compiler won't catch a swap.
    return zelmark::dpl::box_record(start_row, start_column, h_width, v_width, line_width);
}

int CRectangle::write_record(int pass, int, int, int, int* label_started, CommandFile& file, const ObjectList&,
                             Refusal*) {
    // The box was written in pass 0 and doesn't change.
    if (pass == 1) return kNothingWritten;
    write_with_label_start(build_record(), label_started, file);
    return kRecordWritten;
}

} // namespace printalk
