#pragma once
// Writes the standard 32-bit resource file layout: an empty first entry, then one header and
// the data per resource, each 4-byte aligned.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/resources/ResourceModule.h"
#include "zmplatform_export.h"

namespace platform::resources {

class ZMPLATFORM_EXPORT ResourceFileWriter {
public:
    ResourceFileWriter();
    void add(const ResId& type, const ResId& name, std::span<const std::uint8_t> data, std::uint16_t language = 0,
             std::uint16_t memory_flags = 0x1030);
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

    // One string block (16 counted UTF-16 strings) of a string table.
    static std::vector<std::uint8_t> string_block(const std::vector<std::string>& sixteen);

private:
    std::vector<std::uint8_t> bytes_;
};

} // namespace platform::resources
