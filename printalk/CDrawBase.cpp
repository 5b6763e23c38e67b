/*
 * Supplies the defaults that printer objects inherit: no values read, no record, no bitmap, no
 * counter, no variation. Turns points and angles for labels that do not print in direction 1. It
 * also opens a label ahead of its first record; the caller's label_started counter, shared by the
 * objects of a label, decides when.
 */
#include "printalk/CDrawBase.h"

#include <cmath>

#include "printalk/CommandFile.h"
#include "printalk/PrinterNumbers.h"
#include "zelmark/export/dpl/DplRecords.h"

namespace printalk {

using platform::CObject;
IMPLEMENT_DYNAMIC(CDrawBase, CObject)

CDrawBase::~CDrawBase() = default;

int CDrawBase::read_xml(const std::string&, int, CXml&, const std::string&) { return 0; }

int CDrawBase::write_record(int, int, int, int, int*, CommandFile&, const ObjectList&, Refusal*) {
    return kRecordWritten;
}

int CDrawBase::draw_bitmap(platform::CDC*, const LabelParams& params, int* drawn, const ObjectList&, Refusal*) {
    int flag = 0;
    needs_bitmap(&flag, params.dpi);
    // A nonzero flag is passed back as the result and leaves *drawn as the caller set it.
    if (flag == 0) {
        *drawn = 0;
        return 0;
    }
    return flag;
}

int CDrawBase::needs_bitmap(int* flag, int) {
    *flag = 0;
    return 0;
}

int CDrawBase::varies_by_sequence(int* flag, int) {
    *flag = 0;
    return 0;
}

int CDrawBase::write_label_start(CommandFile& file, int no_a2) {
    file.append(zelmark::dpl::label_start(recall_text, no_a2 == 0));
    return 0;
}

int CDrawBase::turn_origin(int direction, int dpi, int width_mm, int, int x, int y, platform::CPoint* out, int* angle) {
    if (direction == 1) {
        *out = platform::CPoint(x, y);
        return 0;
    }
    // For 100 mm at 203 dpi the width is 799.2 dots, so x 30, y 50 gives (749.2, 30) before
    // clamp_dots. The angle gains 360 - 270 = 90, summed as long long so that it cannot overflow
    // an int.
    const double p = width_mm * 0.03937007874015748 * dpi - y;
    *out = platform::CPoint(clamp_dots(p), x);
    *angle = normal_degrees(static_cast<long long>(*angle) + 360 - 270);
    return 0;
}

int CDrawBase::turn_origin_alt(int direction, int dpi, int width_mm, int height_mm, int x, int y, platform::CPoint* out,
                               int* angle) {
    if (direction == 1) return turn_origin(direction, dpi, width_mm, height_mm, x, y, out, angle);
    // Mirrors the other axis: the same point gives (50, 769.2) before clamping.
    const double q = width_mm * 0.03937007874015748 * dpi - x;
    *out = platform::CPoint(y, clamp_dots(q));
    *angle = normal_degrees(static_cast<long long>(*angle) + 360 - 270);
    return 0;
}

void CDrawBase::set_database(CAllDataBaseEx*) {}
void CDrawBase::set_control_info(const CPrint_ControlInfo&) {}

int CDrawBase::has_counter(int* flag) {
    *flag = 0;
    return 0;
}

int CDrawBase::is_variable(int* flag, const ObjectList&) {
    *flag = 0;
    return 0;
}

void CDrawBase::write_with_label_start(const std::string& record, int* label_started, CommandFile& file) {
    if (*label_started == 0) {
        write_label_start(file, 0);
        ++*label_started;
    }
    file.append(record);
}

} // namespace printalk
