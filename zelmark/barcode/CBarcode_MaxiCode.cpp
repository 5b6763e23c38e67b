/*
 * Turns the texts of the data sources into message fields, has them encoded into hexagon centres
 * and keeps those in a layout. The work is done by const methods that write to the layout they are
 * given: encode and compose_fields pass the object's own, lay_out the caller's. Serialize stores
 * points only for a symbol that is not valid and encodes a valid one again on loading. The box is
 * a square whose side depends on the zoom alone, so it is the same whether or not the text could
 * be encoded.
 */
#include "zelmark/barcode/CBarcode_MaxiCode.h"

#include <algorithm>

#include "platform/archive/TypedCopy.h"
#include "platform/errors/Allocate.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/barcode/CSymbolBox.h"
#include "zelmark/barcode/encoders/CMaxiCodeEncoder.h"
#include "zelmark/barcode/encoders/CountryCodes.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/ObjectUnits.h"
#include "zelmark/rules/CClock.h"

namespace zelmark {

IMPLEMENT_SERIAL(CBarcode_MaxiCode, CBarcodeBase, 0x80000001u)

namespace {

constexpr const char* kGroupEscape = "\\GS";
constexpr const char* kEndEscape = "\\EOT";

} // namespace

CBarcode_MaxiCode::CBarcode_MaxiCode() {
    kind = kBarcode;
    type_index = symbology::kMaxiCode;
    layout.measures.symbol_width = 300;
    layout.measures.bar_height = 300;
}

CBarcode_MaxiCode::~CBarcode_MaxiCode() { data_sources.remove_all(); }

void CBarcode_MaxiCode::Serialize(platform::CArchive& ar) {
    CBarcodeBase::Serialize(ar);
    std::uint32_t version = 1;
    ar.fields(platform::record_head(RUNTIME_CLASS(CBarcode_MaxiCode), version), mode);
    // A valid symbol has no points in its record, since loading rebuilds them from the fields.
    // Storing and loading must take the same branch here, or the reads that follow would be out of
    // step.
    if (layout.valid != 0) {
        if (ar.IsLoading()) encode();
        return;
    }
    if (ar.IsStoring()) {
        // The least of the count and both array sizes, and not below 0, keeps the loops within the
        // arrays and makes the stored count match the values written.
        int n = std::max(0, std::min({layout.maxi.point_count, static_cast<int>(layout.maxi.xs.size()),
                                      static_cast<int>(layout.maxi.ys.size())}));
        ar.fields(n);
        for (int i = 0; i < n; ++i) ar << static_cast<std::int32_t>(layout.maxi.xs[i]);
        for (int i = 0; i < n; ++i) ar << static_cast<std::int32_t>(layout.maxi.ys[i]);
        return;
    }
    int n = 0;
    ar.fields(n);
    // The count sizes two arrays and the points are drawn scaled: both must be those of a symbol.
    check_range(ar, n, 0, kMaxPoints);
    // A point takes 8 bytes in the record, two 32-bit values; all the x values come first, then
    // all the y values.
    ar.CheckCount(static_cast<std::uint64_t>(n), 8);
    std::vector<int> x =
        platform::on_bad_alloc(0xE8000204u, [&] { return std::vector<int>(static_cast<std::size_t>(n)); });
    std::vector<int> y =
        platform::on_bad_alloc(0xE8000205u, [&] { return std::vector<int>(static_cast<std::size_t>(n)); });
    // The values are read into local arrays and reach the layout only after the range check, so an
    // exception on the way leaves its points as they were.
    for (int& v : x) ar >> v;
    for (int& v : y) ar >> v;
    for (const std::vector<int>* axis : {&x, &y})
        for (int v : *axis) check_range(ar, v, -kMaxCoordinate, kMaxCoordinate);
    layout.maxi.xs = std::move(x);
    layout.maxi.ys = std::move(y);
    layout.maxi.point_count = n;
}

void CBarcode_MaxiCode::copy_from(const CDrawBase* source) {
    CBarcodeBase::copy_from(source);
    CGlobal::guard(0xB18, [&] {
        if (!source) platform::throw_code(0xE400006Au);
        const auto& s = platform::kind_cast<CBarcode_MaxiCode>(*source, 0xE400006Au);
        // Copying an object onto itself ends here, before its data sources would be copied from
        // themselves.
        if (&s == this) return;
        mode = s.mode;
        data_sources.copy_from(s.data_sources);
    });
}

void CBarcode_MaxiCode::compose_fields(const CLabelContext* label) { compose_fields_into(label, &layout.maxi); }

void CBarcode_MaxiCode::compose_fields_into(const CLabelContext* label, CBarcodeLayout::Maxi* out) const {
    // The secondary message is built by appending, and a structured message with fewer than three
    // sources leaves some fields unset, so texts of an earlier call must go first.
    out->secondary_message.clear();
    out->postal_code.clear();
    out->country_code.clear();
    out->service_class.clear();
    // In modes 2 and 3 the first three sources are the carrier fields, taken by position. Sources
    // A, B, C, D, E give postal code A, country B, service class C and the secondary message
    // "D\GSE\EOT"; in other modes all five go into the secondary message.
    const bool structured = mode == "2" || mode == "3";
    int k = 0;
    for (const auto& source : data_sources.sources) {
        // Each field steps with the label being printed, as the manager's own texts do.
        const std::string text = label ? source->get_print_text(*label) : source->get_text();
        if (structured && k == 0) out->postal_code = text;
        else if (structured && k == 1) out->country_code = text;
        else if (structured && k == 2) out->service_class = text;
        else out->secondary_message += text + kGroupEscape;
        ++k;
    }
    std::string& secondary = out->secondary_message;
    // The last three characters are the separator after the final text, which becomes the end
    // mark. An empty message has no separator, and the subtraction would wrap below zero.
    if (!secondary.empty()) secondary.replace(secondary.size() - 3, 3, kEndEscape);
}

int CBarcode_MaxiCode::encode(const CLabelContext* label) { return encode_into(label, &layout); }

int CBarcode_MaxiCode::encode_into(const CLabelContext* label, CBarcodeLayout* out) const {
    return CGlobal::guard_or(0xB43, 0, [&] {
        CBarcodeLayout::Maxi& own = out->maxi;
        compose_fields_into(label, &own);
        CMaxiMessage message;
        message.mode = mode;
        message.postal_code = own.postal_code;
        // The encoder takes the country as its ISO 3166 number; the label keeps the text it shows.
        const std::optional<int> country = iso_country_number(own.country_code);
        // A country that has no number in the table goes to the encoder as typed.
        message.country_code = country ? std::to_string(*country) : own.country_code;
        message.service_class = own.service_class;
        message.secondary_message = own.secondary_message;
        CMaxiCodeEncoder encoder;
        std::optional<std::vector<CMaxiPoint>> points = encoder.encode_message(message);
        if (!points) {
            // A refused text leaves no symbol: the points of an earlier text are not this one's.
            own.xs.clear();
            own.ys.clear();
            own.point_count = 0;
            out->valid = 0;
            // Only these two reasons are looked up in the program's translations; the text of
            // another failure is shown as the encoder gives it.
            const bool ours = encoder.failure() == CMaxiCodeEncoder::Failure::no_formation_title ||
                              encoder.failure() == CMaxiCodeEncoder::Failure::bad_character;
            out->error_text =
                ours ? zelfeed::CLanguage::TranslateTab_s(encoder.GetErrorMessage()) : encoder.GetErrorMessage();
            return 0;
        }
        std::vector<int> x, y;
        x.reserve(points->size());
        y.reserve(points->size());
        for (const CMaxiPoint& p : *points) x.push_back(p.x), y.push_back(p.y);
        // Both arrays are complete before they replace the old ones, so running out of memory
        // while filling them cannot leave x and y of different lengths.
        own.xs = std::move(x);
        own.ys = std::move(y);
        own.point_count = static_cast<int>(points->size());
        out->valid = 1;
        return 1;
    });
}

void CBarcode_MaxiCode::lay_out(double zoom, platform::CPoint origin, const CLabelContext* label, CBarcodeLayout& l,
                                bool) const {
    l.origin = origin;
    // The result is not needed here: a refused text leaves no points and an error text in the
    // layout, and the box is still placed.
    encode_into(label, &l);
    const int side = box_side(zoom);
    l.measures.symbol_width = l.measures.bar_height = side;
    const platform::CPoint p = scaled(origin, zoom);
    CSymbolBox::place_corners(l.box_corners, rotation_degrees, p.x, p.y, side, side);
}

std::string CBarcode_MaxiCode::build_structured_message() {
    static constexpr char RS = 30, GS = 29, EOT = 4;
    const std::string year = std::to_string(CClock::now().wYear);
    // The year gives its last two digits and runs straight into the first source's text, with no
    // separator between them.
    std::string message = std::string("[)>") + RS + "01" + GS + year.substr(year.size() > 2 ? year.size() - 2 : 0);
    for (auto& source : data_sources.sources) message += source->get_text() + GS;
    if (!message.empty()) {
        // Each source text ends in GS, so the last one is cut off before the closing marks:
        // sources A and B end the message as A GS B RS EOT.
        message.erase(message.rfind(GS));
        message += RS;
        message += EOT;
    }
    return message;
}

// The side at zoom 1 is 300 * 0.88 = 264 pixels.
int CBarcode_MaxiCode::box_side(double zoom) { return units::trunc(300 * zoom * 0.88); }

platform::CSize CBarcode_MaxiCode::box_extent(const CBarcodeLayout&, double zoom) const {
    const int side = box_side(zoom);
    return {side, side};
}

void CBarcode_MaxiCode::set_corners(int x, int y, double zoom) {
    // The side for this zoom goes into the layout before the base class places the corners.
    measure_box(zoom);
    CBarcodeBoxed::set_corners(x, y, zoom);
}

platform::CSize CBarcode_MaxiCode::measure_box(double scale) {
    const int side = box_side(scale);
    layout.measures.symbol_width = layout.measures.bar_height = side;
    return {side, side};
}

} // namespace zelmark
