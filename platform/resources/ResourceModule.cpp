#include "platform/resources/ResourceModule.h"

#include <cstdint>
#include <string>

#include "platform/paths/RegularFile.h"
#include "platform/resources/ResourceBytes.h"

namespace platform::resources {

ResId::ResId(const char* name) {
    if (!name) {
        is_number_ = true;
        return;
    }
    for (const char* p = name; *p; ++p) {
        char c = *p;
        name_.push_back(c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c);
    }
}

bool ResId::operator<(const ResId& o) const {
    if (is_number_ != o.is_number_) return is_number_; // numbers first
    if (is_number_) return number_ < o.number_;
    return name_ < o.name_;
}

std::unique_ptr<ResourceModule> ResourceModule::from_bytes(std::span<const std::uint8_t> bytes, std::string name) {
    std::unique_ptr<ResourceModule> m(new ResourceModule);
    m->name_ = std::move(name);
    m->bytes_.assign(bytes.begin(), bytes.end());
    ByteReader r(m->bytes_);
    bool first = true;
    while (!r.at_end()) {
        r.align(4);
        if (r.at_end()) break;
        std::size_t start = r.pos;
        std::uint32_t data_size = r.u32();
        std::uint32_t header_size = r.u32();
        std::uint16_t num = 0;
        std::string text;
        bool type_is_num = r.sz_or_ord(num, text);
        ResId type = type_is_num ? ResId(num) : ResId(text);
        bool name_is_num = r.sz_or_ord(num, text);
        ResId rname = name_is_num ? ResId(num) : ResId(text);
        if (r.failed || header_size < 32 || start + header_size > r.size()) return nullptr;
        if (first) {
            // A 32-bit resource file starts with an empty entry.
            if (data_size != 0 || !type_is_num || type.number() != 0) return nullptr;
            first = false;
        }
        std::size_t data_at = start + header_size;
        if (data_size > r.size() - data_at) return nullptr;
        if (data_size > 0 || !(type_is_num && type.number() == 0)) m->index_[{type, rname}] = {data_at, data_size};
        r.pos = data_at + data_size;
    }
    if (first) return nullptr;
    return m;
}

std::unique_ptr<ResourceModule> ResourceModule::load_file(const std::filesystem::path& path) {
    // Only a regular file is read: a pipe or device is not waited on.
    std::string read, why;
    if (platform::files::read_regular(path, UINT64_MAX, read, why) != platform::files::ReadResult::ok) return nullptr;
    const std::vector<std::uint8_t> bytes(read.begin(), read.end());
    return from_bytes(bytes, path.stem().string());
}

std::optional<std::span<const std::uint8_t>> ResourceModule::find(const ResId& type, const ResId& name) const {
    auto it = index_.find({type, name});
    if (it == index_.end()) return std::nullopt;
    return std::span<const std::uint8_t>(bytes_.data() + it->second.first, it->second.second);
}

std::vector<ResId> ResourceModule::names(const ResId& type) const {
    std::vector<ResId> out;
    for (const auto& [key, where] : index_)
        if (key.first == type) out.push_back(key.second);
    return out;
}

std::optional<std::string> ResourceModule::load_string(unsigned id) const {
    if (id > 0xFFFF) return std::nullopt;
    auto block = find(RT_STRING, ResId((id >> 4) + 1));
    if (!block) return std::nullopt;
    ByteReader r(*block);
    for (unsigned i = 0; i < (id & 15); ++i) {
        r.skip(std::size_t(r.u16()) * 2);
        if (r.failed) return std::nullopt;
    }
    std::uint16_t len = r.u16();
    auto chars = r.take(std::size_t(len) * 2);
    if (r.failed || len == 0) return std::nullopt;
    std::u16string s;
    for (std::size_t i = 0; i < len; ++i) s.push_back(char16_t(chars[2 * i] | (chars[2 * i + 1] << 8)));
    return utf16_to_utf8(s);
}

} // namespace platform::resources
