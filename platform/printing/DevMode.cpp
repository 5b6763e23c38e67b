#include "platform/printing/DevMode.h"

#include "platform/text/Text.h"
#include <algorithm>
#include <cstring>
#include <string_view>

namespace platform {

DevMode DevMode::make_default(const std::string& device_name, short paper_code, short paper_width, short paper_length,
                              short resolution, const std::string& form_name) {
    DevMode dm(std::vector<std::uint8_t>(kPublicSize, 0));
    dm.set_name(dmDeviceName, device_name);
    dm.set16(dmSpecVersion, static_cast<std::int16_t>(kSpecVersion));
    dm.set16(dmSize, static_cast<std::int16_t>(kPublicSize));
    dm.set16(dmDriverExtra, 0);
    std::uint32_t fields = DM_ORIENTATION | DM_COPIES | DM_SCALE;
    dm.set_orientation(DMORIENT_PORTRAIT);
    dm.set_copies(1);
    dm.set16(dmScale, 100);
    if (paper_code != 0) {
        dm.set_paper_size(paper_code);
        fields |= DM_PAPERSIZE;
    }
    if (paper_width > 0 && paper_length > 0) {
        dm.set_paper_width(paper_width);
        dm.set_paper_length(paper_length);
        fields |= DM_PAPERWIDTH | DM_PAPERLENGTH;
    }
    if (resolution > 0) {
        dm.set_print_quality(resolution);
        dm.set_y_resolution(resolution);
        fields |= DM_PRINTQUALITY | DM_YRESOLUTION;
    }
    if (!form_name.empty()) {
        dm.set_form_name(form_name);
        fields |= DM_FORMNAME;
    }
    dm.set_fields(fields);
    return dm;
}

std::int16_t DevMode::get16(std::size_t offset) const {
    if (offset + 2 > bytes_.size()) return 0;
    return static_cast<std::int16_t>(bytes_[offset] | (bytes_[offset + 1] << 8));
}

std::uint32_t DevMode::get32(std::size_t offset) const {
    if (offset + 4 > bytes_.size()) return 0;
    return static_cast<std::uint32_t>(bytes_[offset]) | (static_cast<std::uint32_t>(bytes_[offset + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes_[offset + 2]) << 16) |
           (static_cast<std::uint32_t>(bytes_[offset + 3]) << 24);
}

void DevMode::set16(std::size_t offset, std::int16_t value) {
    if (offset + 2 > bytes_.size()) return;
    auto v = static_cast<std::uint16_t>(value);
    bytes_[offset] = static_cast<std::uint8_t>(v & 0xFF);
    bytes_[offset + 1] = static_cast<std::uint8_t>(v >> 8);
}

void DevMode::set32(std::size_t offset, std::uint32_t value) {
    if (offset + 4 > bytes_.size()) return;
    for (int i = 0; i < 4; ++i) bytes_[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::string DevMode::get_name(std::size_t offset) const {
    if (offset >= bytes_.size()) return {};
    std::size_t n = std::min(kNameSize, bytes_.size() - offset);
    const char* p = reinterpret_cast<const char*>(bytes_.data() + offset);
    return std::string(p, strnlen(p, n));
}

void DevMode::set_name(std::size_t offset, const std::string& name) {
    if (offset + kNameSize > bytes_.size()) return;
    std::memset(bytes_.data() + offset, 0, kNameSize);
    std::string cut = text::cut_utf8(name, kNameSize - 1);
    std::memcpy(bytes_.data() + offset, cut.data(), cut.size());
}

} // namespace platform
