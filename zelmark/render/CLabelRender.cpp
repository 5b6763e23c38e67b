#include "zelmark/render/CLabelRender.h"

#include "platform/archive/TypedCopy.h"
#include "platform/errors/ErrorCode.h"
#include "zelmark/barcode/CBarcodeBase.h"
#include "zelmark/model/CEllipse.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CImage.h"
#include "zelmark/model/CLine.h"
#include "zelmark/model/CRectangle.h"
#include "zelmark/model/CText.h"
#include "zelmark/render/CBarcodePainter.h"

namespace zelmark {

namespace {

using Use = CLabelRender::Use;

// The handler locations and wrong-class codes of the controllers' print and preview drawings.
struct KindCodes {
    std::uint32_t print_location, print_code, picture_location, picture_code;
};

template <class T> const T& as(const CDrawBase& o, std::uint32_t code) {
    if (!o.IsKindOf(T::GetThisClass())) platform::throw_code(code);
    return static_cast<const T&>(o);
}

// How an object of each kind is drawn into a device; the barcode is the renderer's own.
struct KindDrawing {
    KindCodes codes;
    void (*draw)(const CDrawContext& ctx, const CDrawBase& o, Use use, std::uint32_t code);
};

template <class T> void draw_shape(const CDrawContext& ctx, const CDrawBase& o, Use use, std::uint32_t code) {
    const T& t = as<T>(o, code);
    if (use == Use::view) t.draw(ctx);
    else if (use == Use::picture || t.printable) t.draw_print(ctx);
}

void draw_text(const CDrawContext& ctx, const CDrawBase& o, Use use, std::uint32_t code) {
    const CText& t = as<CText>(o, code);
    if (use == Use::view) t.draw(ctx);
    else if (use == Use::picture) t.draw_on_device(ctx);
    else if (t.printable && !t.deleted) t.draw_print(ctx);
}

// By kind code: 0 line, 1 rectangle, 2 ellipse, 3 text, 4 barcode, 5 picture.
constexpr KindDrawing kKinds[] = {
    {{0x223, 0xE4000186u, 0x222, 0xE4000185u}, &draw_shape<CLine>},
    {{0x230, 0xE4000197u, 0x22F, 0xE4000196u}, &draw_shape<CRectangle>},
    {{0x201, 0xE4000160u, 0x200, 0xE400015Fu}, &draw_shape<CEllipse>},
    {{0x247, 0xE40001B2u, 0x246, 0xE40001B1u}, &draw_text},
    {{0xC03, 0xE40000BEu, 0xC02, 0xE40000BDu}, nullptr},
    {{0x211, 0xE4000172u, 0x210, 0xE4000171u}, &draw_shape<CImage>},
};

} // namespace

CLabelRender::CLabelRender(SymbolDrawers drawers, ViewBarcode view_barcode)
    : make_drawer_(drawers), view_barcode_(std::move(view_barcode)) {}

CLabelRender::~CLabelRender() = default;

CSymbolDrawer* CLabelRender::drawer(int type_index) {
    if (!symbology::valid(type_index) || !make_drawer_) return nullptr;
    auto& d = drawers_[static_cast<std::size_t>(type_index)];
    if (!d) d = make_drawer_(type_index);
    return d.get();
}

int CLabelRender::render(const CDrawContext& ctx, const std::vector<CDrawBase*>& objects, Use use) {
    int failed = 0;
    for (CDrawBase* o : objects)
        if (o && (use == Use::view ? render_view(ctx, *o) : render_object(ctx, *o, use)) != 0) ++failed;
    return failed;
}

int CLabelRender::render_view(const CDrawContext& ctx, CDrawBase& object) {
    if (object.get_type() != CDrawBase::kBarcode) return render_object(ctx, object, Use::view);
    // The view lays the barcode out in place.
    auto* o = dynamic_cast<CBarcodeBase*>(&object);
    if (!o) return 0;
    if (view_barcode_) {
        view_barcode_(ctx, *o);
        return 0;
    }
    CSymbolDrawer* d = drawer(o->type_index);
    if (!d) return 0;
    CBarcodePainter painter(ctx.dc);
    d->draw_with(painter, *o, ctx.scale);
    return 0;
}

int CLabelRender::render_object(const CDrawContext& ctx, const CDrawBase& object, Use use) {
    const int kind = object.get_type();
    if (kind < 0 || kind >= static_cast<int>(std::size(kKinds))) return 0;
    const KindDrawing& k = kKinds[kind];
    if (!k.draw) return render_barcode(ctx, object, use);
    const bool print = use != Use::picture;
    const bool ok = CGlobal::guard(print ? k.codes.print_location : k.codes.picture_location, [&] {
        k.draw(ctx, object, use, print ? k.codes.print_code : k.codes.picture_code);
    });
    return ok ? 0 : 1;
}

CBarcodeLayout* CLabelRender::layout_value(const CBarcodeBase& o) {
    auto found = layouts_.find(&o);
    if (found == layouts_.end()) found = layouts_.emplace(&o, o.layout_to_draw()).first;
    return &found->second;
}

int CLabelRender::render_barcode(const CDrawContext& ctx, const CDrawBase& object, Use use) {
    const bool print = use == Use::print;
    const KindCodes& codes = kKinds[CDrawBase::kBarcode].codes;
    const CBarcodeBase* o = nullptr;
    CBarcodeLayout* value = nullptr;
    CSymbolDrawer* c = nullptr;
    if (!CGlobal::guard(print ? codes.print_location : codes.picture_location, [&] {
            o = &as<CBarcodeBase>(object, print ? codes.print_code : codes.picture_code);
            c = drawer(o->type_index);
            if (!c || (print && o->printable == 0)) return;
            value = layout_value(*o);
        }))
        return 1;
    if (!value) return 0;
    int failed = 0;
    if (ctx.dpi > 0) {
        CDrawContext in_dots = ctx;
        if (!print) in_dots.label = nullptr;
        failed = c->draw_laid_out_in_dots(in_dots, *o, *value, print);
    } else {
        // In view units, where the object stands, its readable font at the context's resolution.
        CBarcodePainter painter(ctx.dc, 0, ctx.font_dpi, print ? ctx.label : nullptr);
        c->draw_laid_out_with(painter, *o, *value, ctx.scale);
    }
    if (value->valid == 0 && !refusal_) refusal_ = Refusal{o->type_index, value->error_text};
    return failed;
}

} // namespace zelmark
