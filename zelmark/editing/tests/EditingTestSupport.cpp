#include "zelmark/editing/tests/EditingTestSupport.h"

#include "zelmark/model/CBarcodeArray.h"

namespace editingtest {

using namespace zelmark;

int PinnedMetrics::char_width(const platform::LOGFONT& f) {
    const int h = f.lfHeight < 0 ? -f.lfHeight : f.lfHeight;
    return f.lfWidth > 0 ? f.lfWidth : std::max(1, h / 2);
}

platform::TEXTMETRIC PinnedMetrics::text_metrics(const platform::LOGFONT& f) {
    platform::TEXTMETRIC tm;
    const int h = f.lfHeight < 0 ? -f.lfHeight : f.lfHeight;
    tm.tmHeight = h;
    tm.tmAscent = h - h / 4;
    tm.tmDescent = h / 4;
    tm.tmAveCharWidth = char_width(f);
    tm.tmMaxCharWidth = char_width(f);
    return tm;
}

platform::CSize PinnedMetrics::text_extent(const platform::LOGFONT& f, const std::string& text) {
    const int h = f.lfHeight < 0 ? -f.lfHeight : f.lfHeight;
    return platform::CSize(char_width(f) * static_cast<int>(text.size()), h);
}

Environment::Environment() : printer_guard_(&printers) {
    fake_barcodes_registered();
    auto& p = printers.add("Office", {{9, "A4", 2100, 2970}});
    p.dpi_x = p.dpi_y = 300;
    printers.default_name = "Office";
}

Environment::~Environment() = default;

Label::Label(Environment& e) : doc(e.services), view(&doc), env(e) { env.shell.active = &doc; }

Label::~Label() {
    if (env.shell.active == &doc) env.shell.active = nullptr;
}

std::string Label::save() {
    doc.save_list.clear();
    for (auto* o : doc.all_objects)
        if (!o->deleted) doc.save_list.push_back(o);
    platform::CArchive ar(platform::CArchive::store);
    doc.Serialize(ar);
    return ar.GetBuffer();
}

Canvas::Canvas(int w, int h) : img(w, h, QImage::Format_RGB32) {
    img.fill(0xFFFFFFFF);
    dc.AttachImage(&img);
}

QRgb Canvas::at(int x, int y) {
    dc.DeleteDC();
    const QRgb p = img.pixel(x, y);
    dc.AttachImage(&img);
    return p;
}

int Canvas::ink() {
    dc.DeleteDC();
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != 0xFFFFFFFF) ++n;
    dc.AttachImage(&img);
    return n;
}

namespace {

// A barcode object as far as the editing controllers see one.
class FakeBarcodeBase : public CDrawBase, public CBarcodeAccess {
public:
    static const platform::CRuntimeClass classFakeBarcodeBase;
    const platform::CRuntimeClass* GetRuntimeClass() const override { return &classFakeBarcodeBase; }
    FakeBarcodeBase() { kind = kBarcode; }
    std::string readable_line() const override { return {}; }
    void copy_from(const CDrawBase* source) override { CDrawBase::copy_from(source); }
};

template <int N> class FakeSymbology : public FakeBarcodeBase {
public:
    static const platform::CRuntimeClass cls;
    const platform::CRuntimeClass* GetRuntimeClass() const override { return &cls; }
    static platform::CObject* make() { return new FakeSymbology<N>; }
};

const platform::CRuntimeClass FakeBarcodeBase::classFakeBarcodeBase = {CBarcodeArray::kBaseClassName, 1, nullptr,
                                                                       RUNTIME_CLASS(CDrawBase)};
template <int N>
const platform::CRuntimeClass FakeSymbology<N>::cls = {CBarcodeArray::class_name(N), 1, &FakeSymbology<N>::make,
                                                       &FakeBarcodeBase::classFakeBarcodeBase};

} // namespace

bool fake_barcodes_registered() {
    static const bool registered = [] {
        if (platform::CRuntimeClass::FromName(CBarcodeArray::kBaseClassName)) return false;
        platform::module_classes().Register(&FakeBarcodeBase::classFakeBarcodeBase);
        platform::module_classes().Register(&FakeSymbology<3>::cls); // Code 39
        platform::module_classes().Register(&FakeSymbology<5>::cls); // Code 128
        return true;
    }();
    return registered;
}

} // namespace editingtest
