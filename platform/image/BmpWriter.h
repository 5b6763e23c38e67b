#pragma once
// Windows BMP files of a bitmap: the 14-byte file header ("BM", file size, two reserved words 0,
// offset of the rows), the 40-byte information header (1 plane, the bit count, no compression,
// image size, resolutions and colour counts 0), a colour table of 2^bits entries for 8 or fewer
// bits, and the rows bottom-up, each padded to a multiple of 4 bytes. Nothing follows the rows.
#include <filesystem>
#include <string>

#include <QImage>

#include "zmplatform_export.h"

namespace platform {

class ZMPLATFORM_EXPORT BmpWriter {
public:
    // The bit count of a bitmap of this format: 1 for monochrome, 8 for indexed, 16, 24, else 32.
    static int bit_count_of(const QImage& bitmap);
    // The file's bytes; bit_count 0 takes the bitmap's own.
    static std::string encode(const QImage& bitmap, int bit_count = 0);
    // Creates or empties the file and writes it; false when it cannot be written.
    static bool save(const QImage& bitmap, const std::filesystem::path& path, int bit_count = 0);
};

} // namespace platform
