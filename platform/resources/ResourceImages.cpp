#include "platform/resources/ResourceImages.h"

#include <QImage>

#include "platform/resources/ResourceBytes.h"

namespace platform::resources {

QImage ResourceImages::bitmap(const ResourceModule& module, const ResId& id) {
    auto dib = module.find(RT_BITMAP, id);
    if (!dib || dib->size() < 40) return {};
    ByteReader r(*dib);
    std::uint32_t header = r.u32();
    r.skip(10);
    std::uint16_t bits = r.u16();
    std::uint32_t compression = r.u32();
    r.skip(12);
    std::uint32_t used = r.u32();
    // The bits follow the header, the colour masks and the palette.
    std::uint32_t palette = bits <= 8 ? (used ? used : (1u << bits)) * 4 : 0;
    std::uint32_t masks = (header == 40 && compression == 3) ? 12 : 0;
    ByteWriter file;
    file.u8('B');
    file.u8('M');
    file.u32(std::uint32_t(14 + dib->size()));
    file.u32(0);
    file.u32(14 + header + masks + palette);
    file.append(*dib);
    QImage img;
    img.loadFromData(file.bytes.data(), int(file.bytes.size()), "BMP");
    return img;
}

QImage ResourceImages::icon(const ResourceModule& module, const ResId& id, bool cursor) {
    auto group = module.find(cursor ? RT_GROUP_CURSOR : RT_GROUP_ICON, id);
    if (!group) return {};
    ByteReader r(*group);
    r.u16();
    r.u16();
    std::uint16_t count = r.u16();
    QImage best;
    for (unsigned i = 0; i < count && !r.failed; ++i) {
        r.skip(12); // icon and cursor entries alike: size, planes, bits, byte count
        std::uint16_t image_id = r.u16();
        if (r.failed) break;
        auto data = module.find(cursor ? RT_CURSOR : RT_ICON, ResId(image_id));
        if (!data) continue;
        std::span<const std::uint8_t> bytes = *data;
        if (cursor) {
            if (bytes.size() < 4) continue;
            bytes = bytes.subspan(4);
        }
        QImage img;
        if (bytes.size() >= 8 && bytes[0] == 0x89 && bytes[1] == 'P') {
            img.loadFromData(bytes.data(), int(bytes.size()), "PNG");
        } else {
            // A DIB with its AND mask: wrap it as a one-image icon file.
            ByteWriter ico;
            ico.u16(0);
            ico.u16(1);
            ico.u16(1);
            ByteReader h(bytes);
            h.u32();
            std::int32_t wdt = std::int32_t(h.u32()), hgt = std::int32_t(h.u32()) / 2;
            ico.u8(std::uint8_t(wdt >= 256 ? 0 : wdt));
            ico.u8(std::uint8_t(hgt >= 256 ? 0 : hgt));
            ico.u8(0);
            ico.u8(0);
            ico.u16(1);
            ico.u16(32);
            ico.u32(std::uint32_t(bytes.size()));
            ico.u32(22);
            ico.append(bytes);
            img.loadFromData(ico.bytes.data(), int(ico.bytes.size()), "ICO");
        }
        if (!img.isNull() && img.width() * img.height() > best.width() * best.height()) best = img;
    }
    return best;
}

} // namespace platform::resources
