#pragma once
// ZSoft PCX files (version 5, run-length encoded): monochrome bitmaps as one plane of 1 bit,
// indexed and grey images as one plane of 8 bits with the 256-colour palette at the end, other
// images as three planes of 8 bits (red, green, blue).
#include <cstddef>
#include <cstdint>
#include <string>

#include <QImage>

#include "zmplatform_export.h"

namespace platform {

class ZMPLATFORM_EXPORT PcxWriter {
public:
    static constexpr std::size_t kHeaderSize = 128;
    // The file's bytes; empty for a null image.
    static std::string encode(const QImage& image);
    // Appends the run-length code of one plane of one scan line: runs of up to 63 equal bytes
    // as a count byte 0xC0 | n and the value; single bytes below 0xC0 as themselves.
    static void encode_line(const std::uint8_t* data, std::size_t n, std::string& out);
};

} // namespace platform
