#include "zelmark/model/CDataSource_ScreenData.h"

#include "platform/archive/TypedCopy.h"
#include "platform/text/CBase64.h"
#include "zelmark/model/CGlobal.h"

namespace zelmark {

IMPLEMENT_SERIAL(CDataSource_ScreenData, CDataSourceBase, 0x80000001u)

CDataSource_ScreenData::CDataSource_ScreenData() { init_kind(kScreenData, "Screen data"); }

CDataSource_ScreenData::~CDataSource_ScreenData() = default;

std::string CDataSource_ScreenData::stepped_value(const CPrint_ControlInfo& positions) const {
    int on = 0;
    is_serial(&on);
    if (!on) return value;
    int copies_on = 0, unit = 0;
    get_count_copies(&copies_on);
    get_step_unit(&unit);
    return step_for_positions(value, positions, [&](const CPrint_info& p) {
        const int s = p.serial_number, c = p.copy_number, r = p.record_number;
        const int C = p.copies_count, S = p.serialized_count;
        if (copies_on) return (r - 1) * S * C + (s - 1) * C + c;
        return unit == 0 ? (r - 1) * S + s : r;
    });
}

std::string CDataSource_ScreenData::get_text() const { return value; }

std::string CDataSource_ScreenData::get_print_text(const CLabelContext& label) const {
    return label.steps() ? stepped_value(*label.print_control) : value;
}

std::string CDataSource_ScreenData::get_record_text(zelfeed::CAllDataBase_SQLite*) const { return value; }

void CDataSource_ScreenData::set_value(const std::string& v) { value = v; }

int CDataSource_ScreenData::clone(std::unique_ptr<CDataSourceBase>* out, const CDataSourceBase& source) const {
    return clone_new(out, source, 0x50, 0xE800025Du);
}

int CDataSource_ScreenData::copy_from(const CDataSourceBase& other) {
    const bool ok = CGlobal::guard(0x1A2, [&] {
        const auto& o = platform::kind_cast<CDataSource_ScreenData>(other, 0xE40000D4u);
        CDataSourceBase::copy_from(o);
        value = o.value;
    });
    return ok ? 0 : 1;
}

std::string CDataSource_ScreenData::get_settings_text() const {
    return "[ScreenData][" + platform::text::CBase64::encode(value) + "]";
}

void CDataSource_ScreenData::Serialize(platform::CArchive& ar) {
    CDataSourceBase::Serialize(ar);
    ar.fields(platform::record_head(RUNTIME_CLASS(CDataSource_ScreenData), class_version), value);
}

} // namespace zelmark
