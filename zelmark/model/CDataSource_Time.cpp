#include "zelmark/model/CDataSource_Time.h"

#include <new>

#include "platform/archive/TypedCopy.h"
#include "platform/text/Text.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/rules/CDateTimeFormat.h"

namespace zelmark {

IMPLEMENT_SERIAL(CDataSource_Time, CDataSourceBase, 0x80000001u)

CDataSource_Time::CDataSource_Time() : offset_time(CClock::now()) { init_kind(kTime, "Time"); }

CDataSource_Time::~CDataSource_Time() = default;

std::string CDataSource_Time::write_layout(const SYSTEMTIME& t, int layout) {
    return CDateTimeFormat::time_layout(t, layout, translate(CDateTimeFormat::designator(t)));
}

SYSTEMTIME CDataSource_Time::moment(bool always_offset) const {
    SYSTEMTIME t = CClock::now();
    if (always_offset || offset_on != 0) t = CClock::add_minutes(t, std::int64_t(offset_hours) * 60 + offset_minutes);
    return t;
}

std::string CDataSource_Time::format_time(int l) {
    if (l < 0) return {};
    offset_time = moment(false);
    return write_layout(offset_time, l);
}

std::string CDataSource_Time::format_now(int l) { return format_time(l); }

std::string CDataSource_Time::get_text() const {
    return layout < 0 ? std::string() : write_layout(moment(false), layout);
}

std::string CDataSource_Time::get_print_text(const CLabelContext&) const { return write_layout(moment(true), layout); }

// The value of a date or time comes from the clock: a text given is not kept.
void CDataSource_Time::set_value(const std::string&) {}

int CDataSource_Time::is_serial(int* out) const {
    *out = 0;
    return 0;
}

int CDataSource_Time::clone(std::unique_ptr<CDataSourceBase>* out, const CDataSourceBase& source) const {
    std::unique_ptr<CDataSource_Time> p;
    try {
        p = std::make_unique<CDataSource_Time>();
    } catch (const std::bad_alloc&) {
        return 1;
    }
    p->copy_from(source);
    *out = std::move(p);
    return 0;
}

int CDataSource_Time::copy_from(const CDataSourceBase& other) {
    const bool ok = CGlobal::guard(0x1A3, [&] {
        const auto& o = platform::kind_cast<CDataSource_Time>(other, 0xE40000D5u);
        CDataSourceBase::copy_from(o);
        layout = o.layout;
        option = o.option;
        offset_hours = o.offset_hours;
        offset_minutes = o.offset_minutes;
        offset_on = o.offset_on;
    });
    return ok ? 0 : 1;
}

std::string CDataSource_Time::get_settings_text() const {
    using platform::text::format;
    const std::string l = layout >= 0 && layout <= kLastLayout ? format("%d", layout) : "99";
    return "[Time][" + l + ";" + (offset_on == 0 ? "0" : "1") + "," + format("%d", offset_hours) + "," +
           format("%d", offset_minutes) + "," + (option == 0 ? "0" : "1") + "]";
}

void CDataSource_Time::Serialize(platform::CArchive& ar) {
    CDataSourceBase::Serialize(ar);
    ar.fields(platform::record_head(RUNTIME_CLASS(CDataSource_Time), class_version), layout, option, offset_hours,
              offset_minutes, offset_on);
}

} // namespace zelmark
