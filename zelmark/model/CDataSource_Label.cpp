#include "zelmark/model/CDataSource_Label.h"

#include <algorithm>
#include <vector>

#include "platform/archive/TypedCopy.h"
#include "platform/text/CBase64.h"
#include "zelmark/model/CGlobal.h"

namespace zelmark {

IMPLEMENT_SERIAL(CDataSource_Label, CDataSourceBase, 0x80000001u)

const char* const CDataSource_Label::kEmptyPlaceholder = "<空>";

namespace {

// The objects whose texts are being composed through label sources right now: a source that
// meets one of them again (an object following itself, or a ring) gives an empty text.
std::vector<const CFollowedObject*>& composing() {
    static thread_local std::vector<const CFollowedObject*> objects;
    return objects;
}

} // namespace

CDataSource_Label::CDataSource_Label() { init_kind(kLabel, "Label object string"); }

CDataSource_Label::~CDataSource_Label() = default;

template <class F> std::string CDataSource_Label::compose_followed(F&& compose) const {
    auto& active = composing();
    if (std::find(active.begin(), active.end(), source_object) != active.end()) return {};
    active.push_back(source_object);
    struct Pop {
        std::vector<const CFollowedObject*>& a;
        ~Pop() { a.pop_back(); }
    } pop{active};
    return compose(*source_object);
}

std::string CDataSource_Label::get_text() const {
    if (!source_object) return {};
    if (source_object->followed_deleted() && !source_object->followed_controller_hidden())
        return translate(kEmptyPlaceholder);
    return compose_followed([](const CFollowedObject& o) { return o.followed_text(); });
}

std::string CDataSource_Label::get_record_text(zelfeed::CAllDataBase_SQLite* db) const {
    if (!source_object) return {};
    if (source_object->followed_deleted()) return translate(kEmptyPlaceholder);
    return compose_followed([db](const CFollowedObject& o) { return o.followed_record_text(db); });
}

std::string CDataSource_Label::get_print_text(const CLabelContext& label) const {
    std::string s = get_record_text(label.record);
    int on = 0;
    is_serial(&on);
    if (!on || !label.steps()) return s;
    int copies_on = 0, unit = 0;
    get_count_copies(&copies_on);
    get_step_unit(&unit);
    return step_for_positions(s, *label.print_control, [&](const CPrint_info& p) {
        if (copies_on) return (p.serial_number - 1) * p.copies_count + p.copy_number;
        return unit == 0 ? p.serial_number : 1;
    });
}

void CDataSource_Label::set_value(const std::string& value) {
    CGlobal::guard(0x19F, [&] {
        if (!source_object) return;
        if (source_object->followed_kind() == 4) {
            if (!source_object->set_followed_data_text(value)) platform::throw_code(0xE40000D0u);
        } else if (source_object->followed_kind() == 3) {
            if (!source_object->set_followed_text(value)) platform::throw_code(0xE40000D1u);
        }
    });
}

int CDataSource_Label::clone(std::unique_ptr<CDataSourceBase>* out, const CDataSourceBase& source) const {
    return clone_new(out, source, 0x4C, 0xE8000251u);
}

int CDataSource_Label::copy_from(const CDataSourceBase& other) {
    const bool ok = CGlobal::guard(0x1A0, [&] {
        const auto& o = platform::kind_cast<CDataSource_Label>(other, 0xE40000D2u);
        CDataSourceBase::copy_from(o);
        source_object = o.source_object;
    });
    return ok ? 0 : 1;
}

std::string CDataSource_Label::get_settings_text() const {
    const std::string name = source_object ? source_object->followed_name() : object_name;
    return "[LabelString][" + platform::text::CBase64::encode(name) + "]";
}

void CDataSource_Label::Serialize(platform::CArchive& ar) {
    CDataSourceBase::Serialize(ar);
    if (ar.IsStoring() && source_object) object_name = source_object->followed_name();
    ar.fields(platform::record_head(RUNTIME_CLASS(CDataSource_Label), class_version), object_name);
}

} // namespace zelmark
