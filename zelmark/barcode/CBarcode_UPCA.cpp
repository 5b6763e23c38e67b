#include "zelmark/barcode/CBarcode_UPCA.h"

#include "platform/archive/TypedCopy.h"
#include "platform/errors/Allocate.h"
#include "zelmark/model/CGlobal.h"

namespace zelmark {

IMPLEMENT_SERIAL(CBarcode_UPCA, CBarcodeBase, 0x80000001u)

namespace {

// The member of the add-on kind, created when it does not exist; a failed allocation is shown
// and fails the record, whose next bytes would otherwise be read as something else.
template <class T>
T& member(std::unique_ptr<T>& slot, platform::CArchive& ar, std::uint32_t code) {
    if (!slot && !CGlobal::guard(0xB0C, [&] { slot = platform::allocate<T>(code); }))
        throw platform::CArchiveException(platform::CArchiveException::generic, ar.GetFileName());
    return *slot;
}

} // namespace

CBarcode_UPCA::CBarcode_UPCA() {
    kind = kBarcode;
    type_index = 20;
    variable_flag = 1;
}

CBarcode_UPCA::~CBarcode_UPCA() {
    addon2.reset();
    addon5.reset();
}

void CBarcode_UPCA::Serialize(platform::CArchive& ar) {
    CBarcodeBase::Serialize(ar);
    ar.fields(platform::record_head(RUNTIME_CLASS(CBarcode_UPCA), upca_version), addon_kind, addon_layout,
              outer_digits_in_quiet_zone, outer_digits_small);
    if (addon_kind == kAddon2) member(addon2, ar, 0xE8000223u).Serialize(ar);
    else if (addon_kind == kAddon5) member(addon5, ar, 0xE8000224u).Serialize(ar);
}

void CBarcode_UPCA::copy_from(const CDrawBase* source) {
    CBarcodeBase::copy_from(source);
    CGlobal::guard(0xB0D, [&] {
        if (!source) platform::throw_code(0xE4000070u);
        const auto& s = platform::kind_cast<CBarcode_UPCA>(*source, 0xE4000070u);
        if (&s == this) return;
        addon_kind = s.addon_kind;
        addon_layout = s.addon_layout;
        if (addon_kind == kAddon2) {
            addon2 = platform::allocate<CBarcode_EANUPC_2digit>(0xE8000221u);
            if (s.addon2) addon2->copy_from(s.addon2.get());
        } else if (addon_kind == kAddon5) {
            addon5 = platform::allocate<CBarcode_EANUPC_5digit>(0xE8000222u);
            if (s.addon5) addon5->copy_from(s.addon5.get());
        }
        outer_digits_in_quiet_zone = s.outer_digits_in_quiet_zone;
        outer_digits_small = s.outer_digits_small;
    });
}

} // namespace zelmark
