/*
 * Reads a circle's centre and radius as text from the command XML and writes them as one DPL
 * record in the format pass.
 */
#include "printalk/CEllipse.h"

#include "printalk/CXml.h"
#include "zelmark/export/dpl/DplRecords.h"

namespace printalk {

IMPLEMENT_DYNAMIC(CEllipse, CDrawBase)

CEllipse::~CEllipse() = default;

int CEllipse::read_xml(const std::string&, int, CXml& xml, const std::string& path) {
    xml.read_texts(path + "/Detail/", {"CenterPointRowAddress", "CenterPointColumnAddress", "Radius"},
                   {&center_row, &center_column, &radius});
    return 0;
}

std::string CEllipse::build_record() const { return zelmark::dpl::circle_record(center_row, center_column, radius); }

int CEllipse::write_record(int pass, int, int, int, int* label_started, CommandFile& file, const ObjectList&,
                           Refusal*) {
    // The circle never varies, so it already went out in pass 0 and reaches each label through the
    // stored format.
    if (pass == 1) return kNothingWritten;
    write_with_label_start(build_record(), label_started, file);
    return kRecordWritten;
}

} // namespace printalk
