#include "printalk/CCom.h"

#include "platform/errors/Allocate.h"
#include "printalk/CBarcode.h"
#include "printalk/CBarcodeText.h"
#include "printalk/CBarcode_AP4SCC.h"
#include "printalk/CBarcode_Codabar.h"
#include "printalk/CBarcode_Code128.h"
#include "printalk/CBarcode_Code39.h"
#include "printalk/CBarcode_Code39FullASCII.h"
#include "printalk/CBarcode_Code93.h"
#include "printalk/CBarcode_DataMatrix.h"
#include "printalk/CBarcode_EAN13.h"
#include "printalk/CBarcode_EAN8.h"
#include "printalk/CBarcode_EANUPC_2digit.h"
#include "printalk/CBarcode_EANUPC_5digit.h"
#include "printalk/CBarcode_I2of5.h"
#include "printalk/CBarcode_JP4SCC.h"
#include "printalk/CBarcode_KIX4SCC.h"
#include "printalk/CBarcode_MSI.h"
#include "printalk/CBarcode_Maxi.h"
#include "printalk/CBarcode_MicroQrCode.h"
#include "printalk/CBarcode_PDF417.h"
#include "printalk/CBarcode_PostNet.h"
#include "printalk/CBarcode_QrCode.h"
#include "printalk/CBarcode_RM4SCC.h"
#include "printalk/CBarcode_Telepen.h"
#include "printalk/CBarcode_UPCA.h"
#include "printalk/CBarcode_UPCE.h"
#include "printalk/CEllipse.h"
#include "printalk/CGlobal.h"
#include "printalk/CLine.h"
#include "printalk/CRectangle.h"
#include "printalk/CText.h"
#include "printalk/CWholeBitmap.h"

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
        default: made = make<CBarcodeText>(0xE800062Eu, sub_type, relation_name); break;
        }
    });
    if (!ok || !made) return 1;
    *out = std::move(made);
    return 0;
}

int CCom::create_barcode(const std::string& sub_type, std::unique_ptr<CDrawBase>* out) {
    std::unique_ptr<CDrawBase> made;
    struct Keyword {
        const char* sub_type;
        std::unique_ptr<CDrawBase> (*make)();
    };
    static const Keyword kKeywords[] = {
        {"MicroQr", [] { return make<CBarcode_MicroQrCode>(0xE8000646u); }},
        {"CODE128", [] { return make<CBarcode_Code128>(0xE8000647u); }},
        {"DataMatrix", [] { return make<CBarcode_DataMatrix>(0xE8000648u); }},
        {"PDF417", [] { return make<CBarcode_PDF417>(0xE8000649u); }},
        {"QrCode", [] { return make<CBarcode_QrCode>(0xE800064Au); }},
        {"CODABAR", [] { return make<CBarcode_Codabar>(0xE800064Bu); }},
        {"CODE39ALLASCII", [] { return make<CBarcode_Code39FullASCII>(0xE800064Cu); }},
        {"CODE39", [] { return make<CBarcode_Code39>(0xE800064Du); }},
        {"CODE93", [] { return make<CBarcode_Code93>(0xE800064Fu); }},
        {"EAN13", [] { return make<CBarcode_EAN13>(0xE8000650u); }},
        {"EAN8", [] { return make<CBarcode_EAN8>(0xE8000651u); }},
        {"EANUPC2DIGIT", [] { return make<CBarcode_EANUPC_2digit>(0xE8000652u); }},
        {"EANUPC5DIGIT", [] { return make<CBarcode_EANUPC_5digit>(0xE8000653u); }},
        {"I2OF5", [] { return make<CBarcode_I2of5>(0xE8000654u); }},
        {"TELEPEN", [] { return make<CBarcode_Telepen>(0xE8000655u); }},
        {"UPCA", [] { return make<CBarcode_UPCA>(0xE8000656u); }},
        {"UPCE", [] { return make<CBarcode_UPCE>(0xE8000657u); }},
        {"POSTNET", [] { return make<CBarcode_PostNet>(0xE8000658u); }},
        {"RM4SCC", [] { return make<CBarcode_RM4SCC>(0xE8000659u); }},
        {"AP4SCC", [] { return make<CBarcode_AP4SCC>(0xE800065Au); }},
        {"JP4SCC", [] { return make<CBarcode_JP4SCC>(0xE800065Bu); }},
        {"KIX4SCC", [] { return make<CBarcode_KIX4SCC>(0xE800065Cu); }},
        {"MSIPLESSEY", [] { return make<CBarcode_MSI>(0xE800065Du); }},
        {"MaxiCode", [] { return make<CBarcode_Maxi>(0xE800065Eu); }},
    };
    const bool ok = CGlobal::guard("000003fd", [&] {
        for (const Keyword& k : kKeywords)
            if (sub_type == k.sub_type) {
                made = k.make();
                return;
            }
        made = make<CBarcode>(0xE800065Fu);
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
