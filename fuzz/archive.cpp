// Archive records of every persistent class, the barcode classes included: the first byte picks the class whose record
// the rest holds (past the list: any object record, its class named by the record); a record that loads is stored again
// and must load back to the same bytes, and a loaded data source composes its texts.
#include <cstdint>
#include <memory>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/archive/Archive.h"
#include "zelfeed/database/CAllDataBase.h"
#include "zelfeed/database/CAllDataBase_SQLite.h"
#include "zelfeed/database/CCtrlDatasource.h"
#include "zelfeed/database/CCtrlDatasource_SQLite.h"
#include "zelfeed/database/CEachDataBase_File.h"
#include "zelfeed/database/CEachDataBase_ODBC.h"
#include "zelfeed/database/CEachDataBase_OLEDB.h"
#include "zelfeed/database/CEachDataBase_SqlServer.h"
#include "zelfeed/database/CEachDataBase_access.h"
#include "zelfeed/database/CEachDataBase_excel.h"
#include "zelfeed/database/CEachDataBase_oracle.h"
#include "zelfeed/database/CEachField.h"
#include "zelfeed/database/CEachTable.h"
#include "zelfeed/database/CJoin_condition.h"
#include "zelfeed/database/CSearch_condition.h"
#include "zelfeed/database/CSort_condition.h"
#include "zelmark/barcode/CBarcodeList.h"
#include "zelmark/model/CDataSourceBase.h"
#include "zelmark/model/CDataSource_DataBase.h"
#include "zelmark/model/CDataSource_Date.h"
#include "zelmark/model/CDataSource_Label.h"
#include "zelmark/model/CDataSource_ScreenData.h"
#include "zelmark/model/CDataSource_Time.h"
#include "zelmark/model/CFontInfo.h"
#include "zelmark/model/CSequenceSetup.h"
#include "zelmark/rules/CClock.h"

namespace {

using platform::CArchive;
using platform::CObject;
using platform::CRuntimeClass;

const std::vector<const CRuntimeClass*>& classes() {
    static const std::vector<const CRuntimeClass*> list = {
        zelmark::CSequenceSetup::GetThisClass(),
        zelmark::CDataSourceBase::GetThisClass(),
        zelmark::CDataSource_ScreenData::GetThisClass(),
        zelmark::CDataSource_DataBase::GetThisClass(),
        zelmark::CDataSource_Date::GetThisClass(),
        zelmark::CDataSource_Time::GetThisClass(),
        zelmark::CDataSource_Label::GetThisClass(),
        zelmark::CFontInfo::GetThisClass(),
        zelfeed::CEachField::GetThisClass(),
        zelfeed::CEachTable::GetThisClass(),
        zelfeed::CSearch_condition::GetThisClass(),
        zelfeed::CJoin_condition::GetThisClass(),
        zelfeed::CSort_condition::GetThisClass(),
        zelfeed::CEachDataBase_Base::GetThisClass(),
        zelfeed::CEachDataBase_OLEDB::GetThisClass(),
        zelfeed::CEachDataBase_ODBC::GetThisClass(),
        zelfeed::CEachDataBase_File::GetThisClass(),
        zelfeed::CEachDataBase_access::GetThisClass(),
        zelfeed::CEachDataBase_excel::GetThisClass(),
        zelfeed::CEachDataBase_SqlServer::GetThisClass(),
        zelfeed::CEachDataBase_oracle::GetThisClass(),
        zelfeed::CAllDataBase::GetThisClass(),
        zelfeed::CAllDataBase_SQLite::GetThisClass(),
        zelfeed::CCtrlDatasource::GetThisClass(),
        zelfeed::CCtrlDatasource_SQLite::GetThisClass(),
    };
    return list;
}

// The classes above, then the barcode object base and the 24 barcode classes by type index.
const std::vector<const CRuntimeClass*>& all_classes() {
    static const std::vector<const CRuntimeClass*> list = [] {
        std::vector<const CRuntimeClass*> all = classes();
        all.push_back(CRuntimeClass::FromName("CBarcodeBase"));
        for (int type = 0; type < zelmark::CBarcodeList::kCount; ++type)
            all.push_back(zelmark::CBarcodeList::get(type)->cls);
        return all;
    }();
    return list;
}

bool encoded_on_reading(const CRuntimeClass* cls) {
    for (const char* name : {"CBarcode_QrCode", "CBarcode_DataMatrix", "CBarcode_Pdf417"})
        if (cls->IsDerivedFrom(CRuntimeClass::FromName(name))) return true;
    return false;
}

std::unique_ptr<CObject> load(const CRuntimeClass* cls, const std::string& bytes, std::size_t* left) {
    std::unique_ptr<CObject> obj(cls->CreateObject());
    CArchive ar(bytes, "fuzz");
    try {
        obj->Serialize(ar);
    } catch (...) {
        return nullptr; // a refused record
    }
    *left = ar.BytesLeft();
    return obj;
}

std::string store(CObject& obj) {
    CArchive ar(CArchive::store);
    obj.Serialize(ar);
    return ar.GetBuffer();
}

// What a label does with a loaded source: its texts, unstepped and for a few print positions.
void compose(zelmark::CDataSourceBase& s) {
    s.get_text();
    s.get_record_text(nullptr);
    s.get_settings_text();
    s.get_base_settings_text();
    for (int label = 0; label < 4; ++label) {
        zelmark::CPrint_info p;
        p.set_job_position(label, 2, 2);
        zelmark::CPrint_ControlInfo positions;
        positions.RemoveAll();
        positions.flag = 0;
        positions.Add(p);
        s.get_print_text(zelmark::CLabelContext{&positions, nullptr});
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setup();
    static bool once = (zelmark::CClock::set_fixed(zelmark::CClock::make(2026, 3, 5, 14, 5, 9)), true);
    (void)once;
    fuzz::Input in(data, size);
    const std::size_t pick = in.byte();
    const std::string bytes = in.rest();

    if (pick >= all_classes().size()) {
        // Any object record, created by the class its record names.
        CArchive ar(bytes, "fuzz");
        try {
            bool is_new = false;
            CObject* obj = ar.ReadObject(RUNTIME_CLASS(CObject), &is_new);
            if (obj && is_new) delete obj;
            fuzz::note("loaded");
        } catch (...) {
            fuzz::note("refused");
        }
        return 0;
    }

    const CRuntimeClass* cls = all_classes()[pick];
    std::size_t left = 0;
    std::unique_ptr<CObject> obj = load(cls, bytes, &left);
    fuzz::note(obj ? "loaded" : "refused");
    if (!obj) return 0;
    // Stored again, a loaded record loads back to the same record. A 2-D symbol is encoded again
    // when it is read, and one stored as not encodable reads with the sample text in place of its
    // data: its record settles one reading later.
    std::string once_stored = store(*obj);
    if (encoded_on_reading(cls)) {
        std::unique_ptr<CObject> settled = load(cls, once_stored, &left);
        if (!settled || left != 0) __builtin_trap();
        once_stored = store(*settled);
    }
    std::unique_ptr<CObject> again = load(cls, once_stored, &left);
    if (!again || left != 0 || store(*again) != once_stored) __builtin_trap();

    if (obj->IsKindOf(zelmark::CDataSourceBase::GetThisClass())) compose(static_cast<zelmark::CDataSourceBase&>(*obj));
    return 0;
}
