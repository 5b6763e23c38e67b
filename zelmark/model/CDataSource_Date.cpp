#include "zelmark/model/CDataSource_Date.h"

#include "platform/archive/TypedCopy.h"
#include "platform/text/Text.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/rules/CDateTimeFormat.h"

namespace zelmark {

IMPLEMENT_SERIAL(CDataSource_Date, CDataSourceBase, 0x80000001u)

CDataSource_Date::CDataSource_Date() : offset_date(CClock::now()) { init_kind(kDate, "Date"); }

CDataSource_Date::~CDataSource_Date() = default;

int CDataSource_Date::apply_offset(SYSTEMTIME* out, int amount, int unit) {
    if (unit >= 0 && unit <= 2) *out = moved(CClock::now(), amount, unit);
    return 0;
}

std::string CDataSource_Date::write_layout(const SYSTEMTIME& date, int layout, bool last_three) {
    CDateTimeFormat::DateStyle style;
    style.codes = !language_file_in_use();
    style.last_three = last_three;
    return CDateTimeFormat::date_layout(date, layout, style);
}

std::string CDataSource_Date::get_text() const {
    SYSTEMTIME date = CClock::now();
    if (offset_on == 1) apply_offset(&date, offset_amount, offset_unit);
    return write_layout(date, layout);
}

std::string CDataSource_Date::format_date(int l) {
    if (l < 0) return {};
    if (offset_on == 0) offset_date = CClock::now();
    return write_layout(offset_date, l, true);
}

// The value of a date or time comes from the clock: a text given is not kept.
void CDataSource_Date::set_value(const std::string&) {}

int CDataSource_Date::is_serial(int* out) const {
    *out = 0;
    return 0;
}

int CDataSource_Date::clone(std::unique_ptr<CDataSourceBase>* out, const CDataSourceBase& source) const {
    return clone_new(out, source, 0x4B, 0xE8000250u);
}

int CDataSource_Date::copy_from(const CDataSourceBase& other) {
    const bool ok = CGlobal::guard(0x19E, [&] {
        const auto& o = platform::kind_cast<CDataSource_Date>(other, 0xE40000CFu);
        CDataSourceBase::copy_from(o);
        layout = o.layout;
        option = o.option;
        offset_amount = o.offset_amount;
        offset_unit = o.offset_unit;
        offset_on = o.offset_on;
    });
    return ok ? 0 : 1;
}

std::string CDataSource_Date::get_settings_text() const {
    using platform::text::format;
    const std::string l = layout >= 0 && layout < kLayoutCount ? format("%d", layout) : "99";
    const std::string unit = offset_unit >= 0 && offset_unit <= 2 ? format("%d", offset_unit) : "";
    // An offset switched off moves nothing: the job reads no switch, only the amount.
    const int amount = offset_on == 1 ? offset_amount : 0;
    return "[Date][" + l + ";" + format("%d", amount) + "," + unit + "," + (option == 0 ? "0" : "1") + "]";
}

void CDataSource_Date::Serialize(platform::CArchive& ar) {
    CDataSourceBase::Serialize(ar);
    ar.fields(platform::record_head(RUNTIME_CLASS(CDataSource_Date), class_version), layout, option, offset_amount,
              offset_unit, offset_on);
}

} // namespace zelmark
