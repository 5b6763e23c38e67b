#include "printalk/CCom.h"

#include "platform/errors/Allocate.h"
#include "printalk/CBarcode.h"
#include "printalk/CDataSource_DataBase.h"
#include "printalk/CDataSource_Date.h"
#include "printalk/CDataSource_Label.h"
#include "printalk/CDataSource_ScreenData.h"
#include "printalk/CDataSource_Time.h"
#include "printalk/CEllipse.h"
#include "printalk/CGlobal.h"
#include "printalk/CLine.h"
#include "printalk/CRectangle.h"
#include "printalk/CText.h"
#include "printalk/CWholeBitmap.h"
#include "zelfeed/database/CEachDataBase_File.h"
#include "zelfeed/database/CEachDataBase_ODBC.h"
#include "zelfeed/database/CEachDataBase_OLEDB.h"
#include "zelfeed/database/CEachDataBase_SqlServer.h"
#include "zelfeed/database/CEachDataBase_access.h"
#include "zelfeed/database/CEachDataBase_excel.h"
#include "zelfeed/database/CEachDataBase_oracle.h"

namespace printalk {

namespace {

template <class T, class... A> std::unique_ptr<CDrawBase> make(std::uint32_t code, A&&... args) {
    return platform::allocate<T>(code, std::forward<A>(args)...);
}

} // namespace

int CCom::create_object(int kind, const std::string& sub_type, const std::string& relation_name,
                        std::unique_ptr<CDrawBase>* out) {
    if (kind < 0 || kind > 6) return 1;
    std::unique_ptr<CDrawBase> made;
    const bool ok = CGlobal::guard("000003fc", [&] {
        switch (kind) {
        case CDrawBase::kLine: made = make<CLine>(0xE8000642u); break;
        case CDrawBase::kText: made = make<CText>(0xE800062Eu, sub_type, relation_name); break;
        case CDrawBase::kEllipse: made = make<CEllipse>(0xE8000643u); break;
        case CDrawBase::kRectangle: made = make<CRectangle>(0xE8000644u); break;
        case CDrawBase::kBarcode: create_barcode(sub_type, &made); break;
        case CDrawBase::kWholeBitmap: made = make<CWholeBitmap>(0xE8000645u); break;
        default: made = make<CText>(0xE800062Eu, sub_type, relation_name); break; // readable text of a barcode
        }
    });
    if (!ok || !made) return 1;
    *out = std::move(made);
    return 0;
}

int CCom::create_barcode(const std::string& sub_type, std::unique_ptr<CDrawBase>* out) {
    std::unique_ptr<CDrawBase> made;
    const bool ok = CGlobal::guard("000003fd", [&] {
        (void)sub_type;
        made = make<CBarcode>(0xE800065Fu);
    });
    if (!ok || !made) return 1;
    *out = std::move(made);
    return 0;
}

int CCom::create_data_source(int kind, std::unique_ptr<CDataSourceBase>* out) {
    std::unique_ptr<CDataSourceBase> made;
    const bool ok = CGlobal::guard("000003fe", [&] {
        switch (kind) {
        case 0: made = platform::allocate<CDataSource_Label>(0xE8000660u); break;
        case 1: made = platform::allocate<CDataSource_DataBase>(0xE8000660u); break;
        case 2: made = platform::allocate<CDataSource_Time>(0xE8000660u); break;
        case 3: made = platform::allocate<CDataSource_Date>(0xE8000660u); break;
        case 4: made = platform::allocate<CDataSource_ScreenData>(0xE8000660u); break;
        default: platform::throw_code(0xE8000660u);
        }
    });
    if (!ok || !made) return 1;
    *out = std::move(made);
    return 0;
}

int CCom::create_database(const std::string& type, std::unique_ptr<zelfeed::CEachDataBase_Base>* out) {
    std::unique_ptr<zelfeed::CEachDataBase_Base> made;
    const bool ok = CGlobal::guard("00000400", [&] {
        const std::uint32_t code = 0xE8000662u;
        if (type == "TextFile") made = platform::allocate<zelfeed::CEachDataBase_File>(code);
        else if (type == "ODBC") made = platform::allocate<zelfeed::CEachDataBase_ODBC>(code);
        else if (type == "OleDB") made = platform::allocate<zelfeed::CEachDataBase_OLEDB>(code);
        else if (type == "Excel") made = platform::allocate<zelfeed::CEachDataBase_excel>(code);
        else if (type == "SQLServer") made = platform::allocate<zelfeed::CEachDataBase_SqlServer>(code);
        else if (type == "Oracle") made = platform::allocate<zelfeed::CEachDataBase_oracle>(code);
        else if (type == "Access") made = platform::allocate<zelfeed::CEachDataBase_access>(code);
        else platform::throw_code(code);
    });
    if (!ok || !made) return 1;
    *out = std::move(made);
    return 0;
}

int CCom::mm_to_inch(int width_mm, int height_mm, double* width_in, double* height_in) {
    *width_in = width_mm * 0.03937007874015748;
    *height_in = height_mm * 0.03937007874015748;
    return 0;
}

int CCom::mm_to_dots(int width_mm, int height_mm, double* width_dots, double* height_dots, int dpi) {
    mm_to_inch(width_mm, height_mm, width_dots, height_dots);
    *width_dots *= dpi;
    *height_dots *= dpi;
    return 0;
}

} // namespace printalk
