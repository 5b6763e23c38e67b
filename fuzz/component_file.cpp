// Component files and tool box drag payloads. The first byte picks the reader: even, the rest is
// a component file (a component that loads is stored again and must load back with as many
// objects); odd, the rest is a drag payload checked against a component folder.
#include <cstdint>
#include <filesystem>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/archive/Archive.h"
#include "zelmark/components/CComShapes.h"
#include "zelmark/components/ObjectDragPayload.h"

namespace {

std::string store(zelmark::CComShapes& holder) {
    platform::CArchive ar(platform::CArchive::store);
    holder.Serialize(ar);
    return ar.GetBuffer();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setup();
    fuzz::Input in(data, size);
    const std::uint8_t pick = in.byte();
    const std::string bytes = in.rest();

    if (pick & 1) {
        static const std::filesystem::path root = [] {
            std::filesystem::path r = fuzz::temp_dir() / "Components";
            std::filesystem::create_directories(r);
            fuzz::write_temp("Components/a.xxx", "x");
            return r;
        }();
        const auto p = zelmark::decode_drag_payload(bytes, root);
        fuzz::note(p ? "payload" : "refused");
        if (p && p->name.empty()) __builtin_trap();
        return 0;
    }

    zelmark::CComShapes holder;
    if (!holder.load_bytes(bytes, "fuzz")) {
        fuzz::note("refused");
        if (!holder.objects.empty()) __builtin_trap();
        return 0;
    }
    fuzz::note("loaded");
    const std::string stored = store(holder);
    zelmark::CComShapes again;
    if (!again.load_bytes(stored, "fuzz") || again.objects.size() != holder.objects.size()) __builtin_trap();
    holder.RemoveAllObjects();
    again.RemoveAllObjects();
    return 0;
}
