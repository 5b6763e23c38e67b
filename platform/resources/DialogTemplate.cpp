#include "platform/resources/DialogTemplate.h"

#include "platform/resources/ResourceBytes.h"

namespace platform::resources {

namespace {

NameOrNumber read_name(ByteReader& r) {
    NameOrNumber n;
    n.is_number = r.sz_or_ord(n.number, n.text);
    return n;
}

void write_name(ByteWriter& w, const NameOrNumber& n) {
    if (n.is_number) w.sz_or_ord(true, n.number, {});
    else w.sz(n.text);
}

} // namespace

std::optional<DialogTemplate> DialogTemplate::parse(std::span<const std::uint8_t> bytes) {
    ByteReader r(bytes);
    DialogTemplate t;
    t.style = r.u32();
    if ((t.style & 0xFFFF) == 1 && (t.style >> 16) == 0xFFFF) return std::nullopt; // extended form
    t.ex_style = r.u32();
    std::uint16_t count = r.u16();
    t.x = std::int16_t(r.u16());
    t.y = std::int16_t(r.u16());
    t.cx = std::int16_t(r.u16());
    t.cy = std::int16_t(r.u16());
    t.menu = read_name(r);
    t.window_class = read_name(r);
    t.title = r.sz();
    if (t.style & DS_SETFONT) {
        t.point_size = r.u16();
        t.face_name = r.sz();
    }
    if (r.failed) return std::nullopt;
    for (unsigned i = 0; i < count; ++i) {
        r.align(4);
        DialogItem it;
        it.style = r.u32();
        it.ex_style = r.u32();
        it.x = std::int16_t(r.u16());
        it.y = std::int16_t(r.u16());
        it.cx = std::int16_t(r.u16());
        it.cy = std::int16_t(r.u16());
        it.id = r.u16();
        it.window_class = read_name(r);
        it.title = read_name(r);
        std::uint16_t extra = r.u16();
        if (extra > 2) {
            // The size counts the size word itself.
            auto data = r.take(std::size_t(extra) - 2);
            it.creation_data.assign(data.begin(), data.end());
        }
        if (r.failed) return std::nullopt;
        t.items.push_back(std::move(it));
    }
    return t;
}

std::vector<std::uint8_t> DialogTemplate::write() const {
    ByteWriter w;
    std::uint32_t st = style;
    if (!face_name.empty()) st |= DS_SETFONT;
    w.u32(st);
    w.u32(ex_style);
    w.u16(std::uint16_t(items.size()));
    w.u16(std::uint16_t(x));
    w.u16(std::uint16_t(y));
    w.u16(std::uint16_t(cx));
    w.u16(std::uint16_t(cy));
    write_name(w, menu);
    write_name(w, window_class);
    w.sz(title);
    if (st & DS_SETFONT) {
        w.u16(point_size);
        w.sz(face_name);
    }
    for (const DialogItem& it : items) {
        w.align(4);
        w.u32(it.style);
        w.u32(it.ex_style);
        w.u16(std::uint16_t(it.x));
        w.u16(std::uint16_t(it.y));
        w.u16(std::uint16_t(it.cx));
        w.u16(std::uint16_t(it.cy));
        w.u16(it.id);
        write_name(w, it.window_class);
        write_name(w, it.title);
        if (it.creation_data.empty()) {
            w.u16(0);
        } else {
            w.u16(std::uint16_t(it.creation_data.size() + 2));
            w.append(it.creation_data);
        }
    }
    return std::move(w.bytes);
}

} // namespace platform::resources
