// Builds the built-in component module: for each symbology of the symbology tree, a component of
// one barcode of that symbology with a new barcode's defaults, as a "BARCODE" resource named by
// the tree's text. With --check it reads every component of a module back instead.
//
//     zelmark_shapeshelf <out.res>          write the module
//     zelmark_shapeshelf --check <in.res>   every tree item loads as one barcode of its symbology
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <span>
#include <string>

#include <QGuiApplication>
#include <QImage>

#include "platform/archive/Archive.h"
#include "platform/gdi/CDC.h"
#include "platform/resources/ResourceFileWriter.h"
#include "zelmark/barcode/CBarcodeBase.h"
#include "zelmark/barcode/CBarcodeList.h"
#include "zelmark/barcode_controllers/CSymbologyControllers.h"
#include "zelmark/components/CComShapes.h"
#include "zelmark/components/SymbologyItems.h"

namespace {

using zelmark::CComShapes;

std::span<const zelmark::SymbologyGroup> groups() {
    int count = 0;
    const zelmark::SymbologyGroup* g = zelmark::symbology_groups(&count);
    return {g, std::size_t(count)};
}

// The component of one new barcode of `type` at the origin, at zoom 1.
std::string component_bytes(int type) {
    const zelmark::CSymbology* symbology = zelmark::CBarcodeList::get(type);
    std::unique_ptr<zelmark::CCtrlBarcodeBase> controller = zelmark::CSymbologyControllers::create(type);
    if (!symbology || !controller) return {};
    std::unique_ptr<zelmark::CDrawBase> barcode(static_cast<zelmark::CDrawBase*>(symbology->cls->CreateObject()));
    controller->init_new_barcode(barcode.get(), nullptr, 0, 0, 1.0);
    // The origin is the centre of the symbol, as a saved component's: the drop point centres it.
    // A drawing gives the symbol its size.
    QImage image(2000, 2000, QImage::Format_RGB32);
    image.fill(Qt::white);
    platform::CDC dc;
    dc.AttachImage(&image);
    controller->draw_barcode(&dc, barcode.get(), 1.0);
    dc.DeleteDC();
    platform::CRect bounds;
    barcode->get_bounds(&bounds, 1.0, 0);
    bounds.NormalizeRect();
    if (std::getenv("ZELMARK_SHAPESHELF_VERBOSE"))
        std::fprintf(stderr, "%d: %d %d %d %d\n", type, bounds.left, bounds.top, bounds.right, bounds.bottom);
    CComShapes holder;
    holder.origin = {(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
    holder.zoom = 1.0;
    holder.objects.push_back(std::move(barcode));
    platform::CArchive ar(platform::CArchive::store);
    holder.Serialize(ar);
    return ar.GetBuffer();
}

int write_module(const char* out) {
    platform::resources::ResourceFileWriter writer;
    for (const zelmark::SymbologyGroup& g : groups())
        for (int i = 0; i < g.count; ++i) {
            const std::string bytes = component_bytes(g.items[i].type);
            if (bytes.empty()) {
                std::fprintf(stderr, "zelmark_shapeshelf: no barcode for %s\n", g.items[i].text);
                return 1;
            }
            writer.add("BARCODE", g.items[i].text,
                       std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        }
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(writer.bytes().data()), std::streamsize(writer.bytes().size()));
    file.close();
    if (!file) {
        std::fprintf(stderr, "zelmark_shapeshelf: cannot write %s\n", out);
        return 1;
    }
    return 0;
}

int check_module(const char* in) {
    CComShapes::set_resource_module_path(in);
    int failures = 0;
    for (const zelmark::SymbologyGroup& g : groups())
        for (int i = 0; i < g.count; ++i) {
            CComShapes holder;
            bool ok = holder.LoadFromResource(g.items[i].text) && holder.objects.size() == 1 && holder.zoom == 1.0;
            if (ok) {
                const auto* barcode = dynamic_cast<const zelmark::CBarcodeBase*>(holder.objects[0].get());
                ok = barcode && barcode->type_index == g.items[i].type &&
                     barcode->IsKindOf(zelmark::CBarcodeList::get(g.items[i].type)->cls) &&
                     !barcode->layout.data_text.empty();
            }
            holder.RemoveAllObjects();
            if (!ok) {
                std::fprintf(stderr, "zelmark_shapeshelf: %s does not load as its barcode\n", g.items[i].text);
                ++failures;
            }
        }
    return failures ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv); // fonts of the readable text
    if (argc == 3 && std::strcmp(argv[1], "--check") == 0) return check_module(argv[2]);
    if (argc == 2) return write_module(argv[1]);
    std::fprintf(stderr, "usage: zelmark_shapeshelf <out.res> | --check <in.res>\n");
    return 2;
}
