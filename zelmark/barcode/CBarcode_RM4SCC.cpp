#include "zelmark/barcode/CBarcode_RM4SCC.h"

#include "platform/archive/TypedCopy.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/LoadLimits.h"
#include "zelmark/model/ObjectUnits.h"

namespace zelmark {

IMPLEMENT_SERIAL(CBarcode_RM4SCC, CBarcode_PostNet, 0x80000001u)

CBarcode_RM4SCC::CBarcode_RM4SCC() {
    kind = kBarcode;
    type_index = symbology::kRM4SCC;
}

void CBarcode_RM4SCC::Serialize(platform::CArchive& ar) {
    CBarcode_PostNet::Serialize(ar);
    ar.fields(platform::record_head(RUNTIME_CLASS(CBarcode_RM4SCC), record_version), ascender_height_mm,
              tracker_height_mm, ascender_height, tracker_height);
    if (ar.IsLoading()) {
        for (double mm : {ascender_height_mm, tracker_height_mm})
            limits::check(ar, mm, -limits::kMaxLengthMm, limits::kMaxLengthMm);
        for (int h : {ascender_height, tracker_height}) limits::check_length(ar, h, reference_scale);
    }
}

void CBarcode_RM4SCC::copy_from(const CDrawBase* source) {
    CBarcode_PostNet::copy_from(source);
    CGlobal::guard(0xB10, [&] {
        if (!source) platform::throw_code(0xE400006Eu);
        const auto& s = platform::kind_cast<CBarcode_RM4SCC>(*source, 0xE400006Eu);
        tracker_height_mm = s.tracker_height_mm;
        ascender_height_mm = s.ascender_height_mm;
        tracker_height = s.tracker_height;
        ascender_height = s.ascender_height;
    });
}

int CBarcode_RM4SCC::filter_data() {
    encodable_text.clear();
    for (char c : symbol_text(data_text))
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) encodable_text += c;
    if (encodable_text.size() < 7) encodable_text.insert(0, 7 - encodable_text.size(), '0');
    if (encodable_text.size() > 12) encodable_text.erase(11, encodable_text.size() - 12);
    return 0;
}

void CBarcode_RM4SCC::update_four_state_metrics(double zoom, int width_modules, bool thousandths_cut) {
    update_postal_metrics(zoom, width_modules, thousandths_cut);
    tracker_height_mm = bar_height_mm * 0.255;
    ascender_height_mm = bar_height_mm * 0.627;
    tracker_height = units::trunc(10 * tracker_height_mm * zoom);
    ascender_height = units::trunc(10 * ascender_height_mm * zoom);
}

int CBarcode_RM4SCC::update_metrics(double zoom) {
    // One character more for the check character the controller appends.
    update_four_state_metrics(zoom, 8 * static_cast<int>(encodable_text.size()) + 11);
    return 0;
}

} // namespace zelmark
