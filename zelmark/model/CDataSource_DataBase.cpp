#include "zelmark/model/CDataSource_DataBase.h"

#include "platform/archive/TypedCopy.h"
#include "zelfeed/database/CAllDataBase_SQLite.h"
#include "zelmark/model/CGlobal.h"

namespace zelmark {

IMPLEMENT_SERIAL(CDataSource_DataBase, CDataSourceBase, 0x80000001u)

CDataSource_DataBase::CDataSource_DataBase() { init_kind(kDataBase, "Database field"); }

CDataSource_DataBase::~CDataSource_DataBase() = default;

std::string CDataSource_DataBase::get_text() const { return field_name; }

void CDataSource_DataBase::set_value(const std::string& value) { field_name = value; }

std::string CDataSource_DataBase::get_record_text(zelfeed::CAllDataBase_SQLite* db) const {
    if (!db || field_name.empty()) return {};
    std::string value;
    if (db->get_field_value(&value, field_name) != 0) return {};
    return value;
}

std::string CDataSource_DataBase::get_print_text(const CLabelContext& label) const {
    std::string t = get_record_text(label.record);
    int on = 0;
    is_serial(&on);
    if (!on || !label.steps()) return t;
    int copies_on = 0;
    get_count_copies(&copies_on);
    return step_for_positions(t, *label.print_control, [&](const CPrint_info& p) {
        return copies_on ? (p.serial_number - 1) * p.copies_count + p.copy_number : p.serial_number;
    });
}

int CDataSource_DataBase::clone(std::unique_ptr<CDataSourceBase>* out, const CDataSourceBase& source) const {
    return clone_new(out, source, 0x4A, 0xE800024Fu);
}

int CDataSource_DataBase::copy_from(const CDataSourceBase& other) {
    const bool ok = CGlobal::guard(0x19D, [&] {
        const auto& o = platform::kind_cast<CDataSource_DataBase>(other, 0xE40000CEu);
        CDataSourceBase::copy_from(o);
        reserved_text1 = o.reserved_text1;
        field_name = o.field_name;
        current_value = o.current_value;
        reserved_text2 = o.reserved_text2;
    });
    return ok ? 0 : 1;
}

std::string CDataSource_DataBase::get_settings_text() const { return "[DataBase][" + field_name + "]"; }

void CDataSource_DataBase::Serialize(platform::CArchive& ar) {
    CDataSourceBase::Serialize(ar);
    ar.fields(platform::record_head(RUNTIME_CLASS(CDataSource_DataBase), class_version), field_name, reserved_text2,
              reserved_text1, current_value);
}

} // namespace zelmark
