#include "zelmark/barcode/CBarcode_MaxiCode.h"

#include <algorithm>

#include "platform/archive/TypedCopy.h"
#include "platform/errors/Allocate.h"
#include "zelmark/model/CGlobal.h"

namespace zelmark {

IMPLEMENT_SERIAL(CBarcode_MaxiCode, CBarcodeBase, 0x80000001u)

CBarcode_MaxiCode::CBarcode_MaxiCode() {
    kind = kBarcode;
    type_index = 23;
    symbol_width = 300;
    bar_height = 300;
}

CBarcode_MaxiCode::~CBarcode_MaxiCode() { data_sources.remove_all(); }

void CBarcode_MaxiCode::Serialize(platform::CArchive& ar) {
    CBarcodeBase::Serialize(ar);
    std::uint32_t version = 1;
    ar.fields(platform::record_head(RUNTIME_CLASS(CBarcode_MaxiCode), version), mode);
    if (valid != 0) return;
    if (ar.IsStoring()) {
        int n = std::max(0, std::min({point_count, static_cast<int>(xs.size()), static_cast<int>(ys.size())}));
        ar.fields(n);
        for (int i = 0; i < n; ++i) ar << static_cast<std::int32_t>(xs[i]);
        for (int i = 0; i < n; ++i) ar << static_cast<std::int32_t>(ys[i]);
        return;
    }
    int n = 0;
    ar.fields(n);
    // The count sizes two arrays: it must fit the bytes the record has left.
    if (n < 0) throw platform::CArchiveException(platform::CArchiveException::badIndex, ar.GetFileName());
    ar.CheckCount(static_cast<std::uint64_t>(n), 8);
    xs = platform::on_bad_alloc(0xE8000204u, [&] { return std::vector<int>(static_cast<std::size_t>(n)); });
    ys = platform::on_bad_alloc(0xE8000205u, [&] { return std::vector<int>(static_cast<std::size_t>(n)); });
    for (int& x : xs) ar >> x;
    for (int& y : ys) ar >> y;
    point_count = n;
}

void CBarcode_MaxiCode::copy_from(const CDrawBase* source) {
    CBarcodeBase::copy_from(source);
    CGlobal::guard(0xB18, [&] {
        if (!source) platform::throw_code(0xE400006Au);
        const auto& s = platform::kind_cast<CBarcode_MaxiCode>(*source, 0xE400006Au);
        if (&s == this) return;
        mode = s.mode;
        point_count = s.point_count;
        xs = platform::on_bad_alloc(0xE8000206u, [&] { return s.xs; });
        ys = platform::on_bad_alloc(0xE8000207u, [&] { return s.ys; });
        data_sources.copy_from(s.data_sources);
    });
}

} // namespace zelmark
