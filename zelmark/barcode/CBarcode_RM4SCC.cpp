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
    const CBarcodeMeasures stored = ar.IsStoring() ? stored_measures() : CBarcodeMeasures{};
    int ascender = stored.extra[0], tracker = stored.extra[1];
    ar.fields(platform::record_head(RUNTIME_CLASS(CBarcode_RM4SCC), record_version), ascender_height_mm,
              tracker_height_mm, ascender, tracker);
    if (ar.IsLoading()) {
        ascender_height() = ascender, tracker_height() = tracker;
        for (double mm : {ascender_height_mm, tracker_height_mm})
            limits::check(ar, mm, -limits::kMaxLengthMm, limits::kMaxLengthMm);
        for (int h : {ascender, tracker}) limits::check_length(ar, h, reference_scale);
    }
}

void CBarcode_RM4SCC::copy_from(const CDrawBase* source) {
    CBarcode_PostNet::copy_from(source);
    CGlobal::guard(0xB10, [&] {
        if (!source) platform::throw_code(0xE400006Eu);
        const auto& s = platform::kind_cast<CBarcode_RM4SCC>(*source, 0xE400006Eu);
        tracker_height_mm = s.tracker_height_mm;
        ascender_height_mm = s.ascender_height_mm;
    });
}

std::string CBarcode_RM4SCC::filtered_text(const std::string& data_text) const {
    std::string encodable;
    for (char c : symbol_text(data_text))
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) encodable += c;
    if (encodable.size() < 7) encodable.insert(0, 7 - encodable.size(), '0');
    if (encodable.size() > 12) encodable.erase(11, encodable.size() - 12);
    return encodable;
}

void CBarcode_RM4SCC::four_state_metrics(double zoom, int width_modules, CBarcodeMeasures* m,
                                         bool thousandths_cut) const {
    postal_metrics(zoom, width_modules, m, thousandths_cut);
    m->extra[0] = units::trunc(10 * (bar_height_mm * kAscenderShare) * zoom);
    m->extra[1] = units::trunc(10 * (bar_height_mm * kTrackerShare) * zoom);
}

void CBarcode_RM4SCC::lay_out_metrics(double zoom, CBarcodeLayout* l) const {
    // One character more for the check character the controller appends.
    four_state_metrics(zoom, 8 * static_cast<int>(l->encodable_text.size()) + 11, &l->measures);
}

} // namespace zelmark
