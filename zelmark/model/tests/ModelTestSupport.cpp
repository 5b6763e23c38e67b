/*
 * Supplies what the model tests share: a small barcode class family, barcode services that record
 * their input, an environment with one known printer, a sample picture and a label holding every
 * kind of object. Labels go to bytes and back through save_to_bytes and load_from_bytes, which run
 * the document's own Serialize over an archive in memory. The tests compare these bytes and count
 * the objects, so changing a value or the order here can change what they expect.
 */
#include "zelmark/model/tests/ModelTestSupport.h"

#include <QImage>

#include "zelmark/model/CDataSource_DataBase.h"
#include "zelmark/model/CDataSource_Date.h"
#include "zelmark/model/CDataSource_Label.h"
#include "zelmark/model/CDataSource_Time.h"

namespace modeltest {

using zelmark::CDrawBase;
// Registers the classes by name, so that an archive can create the right object from a stored
// class record.
IMPLEMENT_SERIAL(CBarcodeBase, CDrawBase, 0x80000001u)
IMPLEMENT_SERIAL(CBarcode_Code39, CBarcodeBase, 0x80000001u)

CBarcodeBase::CBarcodeBase() { kind = kBarcode; }

// The base record goes first, then this class's version and text. One path serves saving and
// loading, so both use the same field order.
void CBarcodeBase::Serialize(platform::CArchive& ar) {
    CDrawBase::Serialize(ar);
    std::uint32_t version = 1;
    ar.fields(platform::record_head(RUNTIME_CLASS(CBarcodeBase), version), data_text);
}

// Notes the dot size for any object, but sets fields only on a CBarcodeBase; for other kinds the
// cast gives null and they stay as they are.
void TestBarcodeServices::init_prototype_barcode(CDrawBase& barcode, double, double dot, int value) {
    last_dot = dot;
    if (auto* b = dynamic_cast<CBarcodeBase*>(&barcode)) {
        b->dot_size = dot;
        b->prototype_value = value;
    }
}

DocumentEnvironment::DocumentEnvironment(bool with_printer) : printer_guard_(&printers) {
    if (with_printer) {
        // Paper sizes are in tenths of a millimetre: 2100 by 2970 is A4. The name, port and 300
        // dpi reappear in the expected bytes of the label file tests, so change them together.
        auto& p = printers.add("Office", {{9, "A4", 2100, 2970}, {1, "Letter", 2159, 2794}});
        p.dpi_x = p.dpi_y = 300;
        p.info.port = "socket://127.0.0.1:9100";
        p.info.driver = "Office Driver";
        printers.default_name = "Office";
    }
}

DocumentEnvironment::~DocumentEnvironment() = default;

namespace {

// The caller must name the T that belongs to the kind, as the static_cast does not check it. Index
// -1 adds the source after the existing ones.
template <class T> T* add_source(CDrawBase* o, int kind) {
    zelmark::CDataSourceBase* s = nullptr;
    o->data_sources.insert_source(kind, -1, &s);
    return static_cast<T*>(s);
}

} // namespace

std::unique_ptr<platform::CxImage> sample_picture() {
    QImage img(6, 4, QImage::Format_RGB32);
    img.fill(qRgb(0, 0, 255));
    // Differs from the pure white pixel below by one step of blue, so a change that blurs
    // near-white and white can be noticed.
    img.setPixel(0, 0, qRgb(255, 255, 254));
    img.setPixel(5, 3, qRgb(255, 255, 255));
    return std::make_unique<platform::CxImage>(img, platform::CXIMAGE_FORMAT_PNG);
}

void fill_every_kind(zelmark::CZelmarkDoc& doc) {
    using namespace zelmark;
    auto* line = static_cast<CLine*>(doc.add_object(CDrawBase::kLine));
    line->first_corner = {100, 100};
    line->second_corner = {300, 120};
    line->reference_scale = 1.0;
    line->name = "Line1";
    line->id = doc.line_array.next_free_number();
    line->color = 0x0000FF;
    line->line_width = 0.3;

    auto* rect = static_cast<CRectangle*>(doc.add_object(CDrawBase::kRectangle));
    // Row by row: top left, top right, bottom left, bottom right. The text corners further down go
    // around the box instead.
    const platform::CPoint box[4] = {{50, 200}, {250, 200}, {50, 300}, {250, 300}};
    std::copy(std::begin(box), std::end(box), rect->corner);
    rect->reference_scale = 1.0;
    rect->corner_radius = 1.5;
    rect->fill = 1;
    rect->background_color = 0x00FF00;
    rect->name = "Rect1";

    auto* ellipse = static_cast<CEllipse*>(doc.add_object(CDrawBase::kEllipse));
    std::copy(std::begin(box), std::end(box), ellipse->corner);
    ellipse->reference_scale = 1.0;
    ellipse->angle = 0.25;
    ellipse->name = "Ellipse1";

    auto* text = static_cast<CText*>(doc.add_object(CDrawBase::kText));
    text->name = "Text1";
    text->reference_scale = 1.0;
    const platform::CPoint tc[4] = {{300, 300}, {700, 300}, {700, 400}, {300, 400}};
    text->set_corners(tc);
    // A new text already has one source, which is filled here; the three added below take places 1
    // to 3.
    text->data_sources.set_value_at(0, "AB");
    text->data_sources.sources[0]->sequence().counter_on = 1;
    add_source<CDataSource_DataBase>(text, CDataSourceBase::kDataBase)->set_value("Stock_Name");
    add_source<CDataSource_Date>(text, CDataSourceBase::kDate)->set_layout(3);
    add_source<CDataSource_Time>(text, CDataSourceBase::kTime)->set_layout(2);

    auto* barcode = doc.add_object(CDrawBase::kBarcode, 3);
    barcode->name = "Barcode1";
    barcode->reference_scale = 1.0;
    barcode->first_corner = {10, 10};
    barcode->second_corner = {90, 40};
    zelmark::CDataSourceBase* s = nullptr;
    barcode->data_sources.insert_source(CDataSourceBase::kScreenData, -1, &s);
    s->set_value("4711");

    auto* follower = static_cast<CText*>(doc.add_object(CDrawBase::kText));
    follower->name = "Text2";
    follower->reference_scale = 1.0;
    follower->set_corners(tc);
    // Drops the source a new text starts with, so the label source lands at index 0, where the
    // round-trip test looks for it.
    follower->data_sources.remove_all();
    auto* label = add_source<CDataSource_Label>(follower, CDataSourceBase::kLabel);
    label->set_source_object(text);

    auto* picture = static_cast<CImage*>(doc.add_object(CDrawBase::kImage));
    picture->name = "Picture1";
    picture->reference_scale = 1.0;
    picture->set_source_picture(sample_picture());
    picture->display_size = {60, 40};
    picture->place_corners(400, 50);
    picture->apply_effects();
}

std::string save_to_bytes(zelmark::CZelmarkDoc& doc) {
    // Rebuilt on each call, so a second save does not list objects twice. Deleted objects are
    // skipped here, which keeps them out of the file.
    doc.save_list.clear();
    for (auto* o : doc.all_objects)
        if (!o->deleted) doc.save_list.push_back(o);
    platform::CArchive ar(platform::CArchive::store);
    doc.Serialize(ar);
    return ar.GetBuffer();
}

// Returns nothing: a caller learns of damaged bytes from load_failed() on the document.
void load_from_bytes(zelmark::CZelmarkDoc& doc, const std::string& bytes) {
    platform::CArchive ar(bytes, "test.sav");
    doc.Serialize(ar);
}

} // namespace modeltest
