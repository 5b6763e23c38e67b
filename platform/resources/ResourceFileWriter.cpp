#include "platform/resources/ResourceFileWriter.h"

#include "platform/resources/ResourceBytes.h"

namespace platform::resources {

namespace {
void write_id(ByteWriter& w, const ResId& id) {
    if (id.is_number()) w.sz_or_ord(true, id.number(), {});
    else w.sz(id.name());
}
} // namespace

ResourceFileWriter::ResourceFileWriter() {
    // The empty entry that marks a 32-bit resource file.
    ByteWriter w;
    w.u32(0);
    w.u32(32);
    w.u16(0xFFFF);
    w.u16(0);
    w.u16(0xFFFF);
    w.u16(0);
    w.u32(0);
    w.u16(0);
    w.u16(0);
    w.u32(0);
    w.u32(0);
    bytes_ = std::move(w.bytes);
}

void ResourceFileWriter::add(const ResId& type, const ResId& name, std::span<const std::uint8_t> data,
                             std::uint16_t language, std::uint16_t memory_flags) {
    ByteWriter h;
    h.u32(std::uint32_t(data.size()));
    h.u32(0); // header size, set below
    write_id(h, type);
    write_id(h, name);
    h.align(4);
    h.u32(0); // data version
    h.u16(memory_flags);
    h.u16(language);
    h.u32(0); // version
    h.u32(0); // characteristics
    h.put_u32_at(4, std::uint32_t(h.size()));
    bytes_.insert(bytes_.end(), h.bytes.begin(), h.bytes.end());
    bytes_.insert(bytes_.end(), data.begin(), data.end());
    while (bytes_.size() % 4) bytes_.push_back(0);
}

std::vector<std::uint8_t> ResourceFileWriter::string_block(const std::vector<std::string>& sixteen) {
    ByteWriter w;
    for (std::size_t i = 0; i < 16; ++i) {
        std::u16string s = i < sixteen.size() ? utf8_to_utf16(sixteen[i]) : std::u16string();
        w.u16(std::uint16_t(s.size()));
        for (char16_t c : s) w.u16(c);
    }
    return std::move(w.bytes);
}

} // namespace platform::resources
