#include "platform/resources/MenuTemplate.h"

#include "platform/resources/ResourceBytes.h"

namespace platform::resources {

namespace {

constexpr int kMaxDepth = 32;

bool read_v0(ByteReader& r, std::vector<MenuItem>& out, int depth) {
    if (depth > kMaxDepth) return false;
    for (;;) {
        MenuItem it;
        std::uint16_t flags = r.u16();
        it.popup = flags & MF_POPUP;
        if (!it.popup) it.id = r.u16();
        it.text = r.sz();
        it.flags = std::uint16_t(flags & ~(MF_POPUP | MF_END));
        if (r.failed) return false;
        if (it.popup && !read_v0(r, it.items, depth + 1)) return false;
        out.push_back(std::move(it));
        if (flags & MF_END) return true;
        if (r.at_end()) return false;
    }
}

bool read_v1(ByteReader& r, std::vector<MenuItem>& out, int depth) {
    if (depth > kMaxDepth) return false;
    for (;;) {
        MenuItem it;
        it.type = r.u32();
        it.state = r.u32();
        it.id = r.u32();
        std::uint16_t res = r.u16();
        it.text = r.sz();
        r.align(4);
        it.popup = res & 0x01;
        if (r.failed) return false;
        if (it.popup) {
            it.help_id = r.u32();
            if (r.failed || !read_v1(r, it.items, depth + 1)) return false;
        }
        out.push_back(std::move(it));
        if (res & 0x80) return true;
        if (r.at_end()) return false;
    }
}

void write_v0(ByteWriter& w, const std::vector<MenuItem>& items) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        const MenuItem& it = items[i];
        std::uint16_t flags = it.flags;
        if (it.popup) flags |= MF_POPUP;
        if (i + 1 == items.size()) flags |= MF_END;
        w.u16(flags);
        if (!it.popup) w.u16(std::uint16_t(it.id));
        w.sz(it.text);
        if (it.popup) write_v0(w, it.items);
    }
}

void write_v1(ByteWriter& w, const std::vector<MenuItem>& items) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        const MenuItem& it = items[i];
        w.u32(it.type);
        w.u32(it.state);
        w.u32(it.id);
        std::uint16_t res = 0;
        if (it.popup) res |= 0x01;
        if (i + 1 == items.size()) res |= 0x80;
        w.u16(res);
        w.sz(it.text);
        w.align(4);
        if (it.popup) {
            w.u32(it.help_id);
            write_v1(w, it.items);
        }
    }
}

} // namespace

std::optional<MenuTemplate> MenuTemplate::parse(std::span<const std::uint8_t> bytes) {
    ByteReader r(bytes);
    MenuTemplate t;
    t.version = r.u16();
    std::uint16_t offset = r.u16();
    if (r.failed) return std::nullopt;
    if (t.version == 0) {
        r.skip(offset);
        if (r.failed || r.at_end()) return r.failed ? std::nullopt : std::optional<MenuTemplate>(t);
        if (!read_v0(r, t.items, 0)) return std::nullopt;
    } else if (t.version == 1) {
        // The offset counts from behind the version and offset words; the help id comes first.
        std::size_t start = r.pos;
        t.help_id = r.u32();
        r.pos = start;
        r.skip(offset);
        if (r.failed) return std::nullopt;
        if (r.at_end()) return t;
        if (!read_v1(r, t.items, 0)) return std::nullopt;
    } else {
        return std::nullopt;
    }
    return t;
}

std::vector<std::uint8_t> MenuTemplate::write() const {
    ByteWriter w;
    w.u16(version);
    if (version == 1) {
        w.u16(4);
        w.u32(help_id);
        write_v1(w, items);
    } else {
        w.u16(0);
        write_v0(w, items);
    }
    return std::move(w.bytes);
}

} // namespace platform::resources
